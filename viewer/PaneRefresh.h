#pragma once

#include <QObject>

#include <functional>

class QWidget;

// A pane's content is built only while the pane is shown: a change while it is
// hidden (closed, or a tab behind another) marks it stale, and it is built when
// the pane is next shown, once however many changes came meanwhile.
class CPaneRefresh : public QObject
{
public:
    // build makes the pane's content from the document as it is now.
    CPaneRefresh(QWidget* pane, std::function<void()> build);

    // What the pane shows changed: built now when the pane is shown, else at its next showing.
    void Invalidate();
    // True while a change waits for the pane to be shown.
    bool IsStale() const { return m_bStale; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();

    QWidget* m_pPane;
    std::function<void()> m_build;
    bool m_bStale = true;
};
