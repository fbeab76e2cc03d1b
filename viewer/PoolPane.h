#pragma once

#include "BaseView.h"

#include <QDockWidget>

class CDamageNotice;
class CPaneRefresh;
class CPoolListModel;
class CTessarinDoc;
class QLineEdit;
class QSortFilterProxyModel;
class QTableView;

// View > Constant Pool: a pane beside the class view with one row per pool
// entry (index, tag, value), a filter like the member list's, and Copy of the
// selected rows as javap writes them. It follows the document as a second view;
// the rows are built only while the pane is shown. Entries that name what the
// pool does not hold are marked, and a notice above the rows says why.
class CPoolPane : public QDockWidget, public CBaseView
{
    Q_OBJECT

public:
    CPoolPane(CTessarinDoc* document, QWidget* parent = nullptr);
    ~CPoolPane() override;

    QWidget* Widget() override { return this; }
    void OnUpdate(CBaseView* sender, int hint) override;

    // Shows only the rows that contain text in any column, ignoring case.
    void SetFilter(const QString& text);
    // Shows the pane with the entry of pool index selected (the filter cleared); false when there is none.
    bool ShowEntry(int index);
    // The selected rows (every row when none is selected) as javap -v lines, one per line.
    QString CopyText() const;

    CPoolListModel* m_pModel = nullptr;
    QSortFilterProxyModel* m_pFiltered = nullptr;
    QTableView* m_ctlEntries = nullptr;
    QLineEdit* m_pFilter = nullptr;
    CDamageNotice* m_pDamage = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refresh();

    CPaneRefresh* m_pRefresh = nullptr;
};
