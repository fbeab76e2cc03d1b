#pragma once

#include "BaseView.h"

#include <QDockWidget>

class CDamageNotice;
class CJavaMember;
class CPaneRefresh;
class CTessarinDoc;
class QListView;
class QStringListModel;

// View > Code: the current method's code as javap -c -l writes it (and its stack
// map frames as javap -v writes them), under its
// line, in a fixed-width font. The text is built when a method becomes current
// (and only while the pane is shown), never for every method at load; its lines
// are rows of one height, so a method of 65,535 bytes shows at once. Rows can be
// selected and copied (Ctrl+A, Ctrl+C); a click on a #n operand asks for that pool entry.
// Code that names what the pool does not hold, or cannot be decoded to its end, is
// shown as javap writes it under a notice that says why, and the document hears of it.
class CCodePane : public QDockWidget, public CBaseView
{
    Q_OBJECT

public:
    CCodePane(CTessarinDoc* document, QWidget* parent = nullptr);
    ~CCodePane() override;

    QWidget* Widget() override { return this; }
    // A new record: nothing is current until the member list says so.
    void OnUpdate(CBaseView* sender, int hint) override;
    // Shows member's code (a member of the document's record, or null for none).
    void ShowMember(const CJavaMember* member);

    // The pool index of the "#n" that the character at column of line belongs to; 0 for none.
    static int OperandAt(const QString& line, int column);
    // The text shown, lines joined by '\n'.
    QString Text() const;
    // The selected rows (every row when none is selected), one per line.
    QString CopyText() const;
    // Where the character at column of row is drawn, in the list's viewport.
    QPoint CharacterPosition(int row, int column) const;

    QListView* m_ctlCode = nullptr;
    QStringListModel* m_pLines = nullptr;
    CDamageNotice* m_pDamage = nullptr;

signals:
    void operandClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();
    // The column of row that x (viewport) falls on; -1 before the text.
    int ColumnAt(int row, int x) const;

    const CJavaMember* m_pMember = nullptr;
    CPaneRefresh* m_pRefresh = nullptr;
};
