/*
 * Holds a rebuild back until the pane is visible: Invalidate sets a stale flag, then either builds
 * at once or leaves it to the pane's next Show event.
 */
#include "PaneRefresh.h"

#include <QEvent>
#include <QWidget>

CPaneRefresh::CPaneRefresh(QWidget* pane, std::function<void()> build)
    : QObject(pane), m_pPane(pane), m_build(std::move(build))
{
    pane->installEventFilter(this);
}

void CPaneRefresh::Invalidate()
{
    m_bStale = true;
    if (m_pPane->isVisible())
        Build();
}

bool CPaneRefresh::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pPane && event->type() == QEvent::Show && m_bStale)
        Build();
    // The event is not consumed, so the pane still handles its own showing.
    return false;
}

void CPaneRefresh::Build()
{
    // Cleared first, so what build calls sees the content as current.
    m_bStale = false;
    m_build();
}
