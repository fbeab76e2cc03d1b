#pragma once

#include "BaseView.h"

#include <QDockWidget>

#include <vector>

class CDamageNotice;
class CJavaMember;
class CPaneFindBar;
class CPaneRefresh;
class CTessarinDoc;
class QPlainTextEdit;

// View > Class File: the whole class file as tessarin --print --verbose writes it
// (javap -v -p's text), in a fixed-width font, with the panes' find bar (F3 and
// Shift+F3 for the next and previous match, a match count, ignoring case as an
// option); the member the list makes current is scrolled to; a click on a "#n"
// operand or pool index goes to that entry of the constant pool. The text is
// built only while the pane is shown. What it reads that is malformed or names what
// the pool does not hold is written as javap writes it, under a notice that says why,
// and the document hears of it.
class CClassFilePane : public QDockWidget, public CBaseView
{
    Q_OBJECT

public:
    CClassFilePane(CTessarinDoc* document, QWidget* parent = nullptr);
    ~CClassFilePane() override;

    QWidget* Widget() override { return this; }
    void OnUpdate(CBaseView* sender, int hint) override;
    // Scrolls to member's entry (a member of the document's record; null for none).
    void ShowMember(const CJavaMember* member);
    // Moves to the constant pool's entry index; false when there is none.
    bool ShowEntry(int index);

    // The text shown.
    QString Text() const;
    // The line the cursor is on, from 0.
    int CurrentLine() const;

    QPlainTextEdit* m_ctlText = nullptr;
    CPaneFindBar* m_pFind = nullptr;
    CDamageNotice* m_pDamage = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    // Puts the start of line at the top of the view and the cursor on it.
    void GoToLine(int line);
    // The pool index of the "#n" under the point in the text's viewport; 0 for none.
    int OperandAt(const QPoint& point) const;

    std::vector<int> m_memberLines;  // where each member's entry starts, by line
    const CJavaMember* m_pMember = nullptr;
    CPaneRefresh* m_pRefresh = nullptr;
};
