#include "ClassLink.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

CClassLink::CClassLink(QLabel* label) : QObject(label), m_pLabel(label)
{
    m_click.setSingleShot(true);
    m_click.setInterval(QApplication::doubleClickInterval());
    connect(&m_click, &QTimer::timeout, this, &CClassLink::activated);
    label->installEventFilter(this);
    Refresh();
}

void CClassLink::Refresh()
{
    const bool link = !m_pLabel->text().isEmpty();
    // Tab passes a link by (it would show no focus mark): the keys reach it through Go > Super Class.
    m_pLabel->setFocusPolicy(Qt::ClickFocus);
    // Only the underline and the colour are set: size and family still follow the form.
    QFont font;
    font.setUnderline(link);
    m_pLabel->setFont(font);
    QPalette palette;
    if (link)
        palette.setColor(QPalette::WindowText, m_pLabel->palette().color(QPalette::Link));
    m_pLabel->setPalette(palette);
    if (link)
        m_pLabel->setCursor(Qt::PointingHandCursor);
    else
        m_pLabel->unsetCursor();
}

bool CClassLink::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_pLabel || m_pLabel->text().isEmpty())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::ApplicationPaletteChange:
        // The link's colour comes from the palette, which a dark desktop has just changed.
        Refresh();
        break;
    case QEvent::MouseButtonRelease:
        // A drag that selected text was for copying, not for following.
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !m_pLabel->hasSelectedText())
            m_click.start();
        break;
    case QEvent::MouseButtonDblClick:
        m_click.stop();
        break;
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            emit activated();
            return true;
        }
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
