/*
 * Watches a text widget and its viewport through one event filter and emits activated with the
 * link name found at the mouse or the text cursor. Mouse events arrive at the viewport and key
 * presses at the text itself, so both are filtered. A left release over a link stores its name and
 * starts a one-shot timer, and the signal goes out when that runs out unless a double click stops
 * it first. Enter emits at once.
 */
#include "TextLinks.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>

CTextLinks::CTextLinks(QPlainTextEdit* text, std::function<QString(int)> linkAt)
    : QObject(text), m_pText(text), m_pViewport(text->viewport()), m_linkAt(std::move(linkAt))
{
    m_click.setSingleShot(true);
    m_click.setInterval(QApplication::doubleClickInterval());
    connect(&m_click, &QTimer::timeout, this, [this] { emit activated(m_clicked); });
    text->installEventFilter(this);
    m_pViewport->installEventFilter(this);
    // Without tracking, moves arrive only while a button is held and the pointer would not change
    // on hovering.
    m_pViewport->setMouseTracking(true);
}

bool CTextLinks::eventFilter(QObject* watched, QEvent* event)
{
    // The text is not asked for its viewport here: this filter still sees events while the text is destroyed.
    const bool viewport = watched == m_pViewport;
    switch (event->type()) {
    case QEvent::MouseMove:
        if (viewport) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            m_pViewport->setCursor(m_linkAt(m_pText->cursorForPosition(at).position()).isEmpty() ? Qt::IBeamCursor
                                                                                                  : Qt::PointingHandCursor);
        }
        break;
    case QEvent::MouseButtonRelease:
        // A drag that selected text was for copying, not for following.
        if (viewport && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
            !m_pText->textCursor().hasSelection()) {
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            const QString name = m_linkAt(m_pText->cursorForPosition(at).position());
            if (!name.isEmpty()) {
                m_clicked = name;
                m_click.start();
            }
        }
        break;
    case QEvent::MouseButtonDblClick:
        // The release that ends the double click starts no new wait, because the word is selected
        // by then.
        if (viewport)
            m_click.stop();
        break;
    case QEvent::KeyPress:
        if (watched == m_pText) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                const QString name = m_linkAt(m_pText->textCursor().position());
                if (!name.isEmpty()) {
                    emit activated(name);
                    // Consumed, so the text does not handle the key too; Enter outside a link
                    // passes on.
                    return true;
                }
            }
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
