#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QPlainTextEdit;
class QWidget;

// Follows the class names a read-only text draws as links: the pointer turns
// to a hand over one, a click that selects nothing opens it, and so does Enter
// with the text cursor in one. A double click still selects a word: the click
// waits that long before it counts.
class CTextLinks : public QObject
{
    Q_OBJECT

public:
    // linkAt gives the dotted class name at a position of text's document, or empty for none.
    CTextLinks(QPlainTextEdit* text, std::function<QString(int)> linkAt);

signals:
    void activated(const QString& name);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPlainTextEdit* m_pText;
    QWidget* m_pViewport;
    std::function<QString(int)> m_linkAt;
    QTimer m_click;
    QString m_clicked;
};
