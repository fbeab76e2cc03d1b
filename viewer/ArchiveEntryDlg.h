#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QListView;
class QModelIndex;
class QSortFilterProxyModel;
class QStringListModel;

// Picks one class entry of an archive. Typing goes to the filter field, which
// narrows the list to the entries containing it (ignoring case); Up, Down,
// Page Up and Page Down move in the list from there, Enter opens, Escape cancels.
class CArchiveEntryDlg : public QDialog
{
    Q_OBJECT

public:
    CArchiveEntryDlg(const QString& archive, const QStringList& entries, QWidget* parent = nullptr);

    // The entry current in the list; empty when none is shown.
    QString SelectedEntry() const;
    // Its place in the entries the dialog was given (two entries may have one name); -1 for none.
    int SelectedIndex() const;

    QLineEdit* m_pFilter;
    QListView* m_pList;
    QLabel* m_pCount;
    QDialogButtonBox* m_pButtons;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnFilterChanged(const QString& text);
    void UpdateState();

    QStringListModel* m_pEntries;
    QSortFilterProxyModel* m_pShown;
    qsizetype m_total;
};
