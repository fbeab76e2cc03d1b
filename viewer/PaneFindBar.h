#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// A find field for a pane of text: Enter or F3 goes to the next match, Shift+Enter or
// Shift+F3 to the one before (both wrap around), the count tells how many there are and
// which one is selected, and case is ignored when asked. The keys answer wherever the
// focus is inside the pane the bar is made for.
class CPaneFindBar : public QWidget
{
    Q_OBJECT

public:
    CPaneFindBar(QPlainTextEdit* text, QWidget* pane);

    void FindNext() { Find(false); }
    void FindPrevious() { Find(true); }
    // Counts again, as after the pane's text changed.
    void Recount();
    int MatchCount() const { return m_count; }
    // 1 for the first match, 0 while none is selected.
    int CurrentMatch() const { return m_current; }

    QLineEdit* m_pField;
    QCheckBox* m_pIgnoreCase;
    QLabel* m_pCount;

private:
    void Find(bool backward);
    void ShowCount();
    bool IsMatch(int start, int end) const;

    QPlainTextEdit* m_pText;
    int m_count = 0;
    int m_current = 0;
};
