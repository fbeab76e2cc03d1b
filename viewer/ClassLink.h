#pragma once

#include <QObject>
#include <QTimer>

class QLabel;

// Makes a selectable header text a link to the class it names: drawn as a link
// while it holds text, opened by a click that selects nothing or by Enter while
// it has the focus. A double click still selects a word: the click waits that
// long before it counts.
class CClassLink : public QObject
{
    Q_OBJECT

public:
    explicit CClassLink(QLabel* label);

    // Draws the label as a link, or as plain text when it is empty; call after its text changes.
    void Refresh();

signals:
    void activated();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_pLabel;
    QTimer m_click;
};
