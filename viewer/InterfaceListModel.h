#pragma once

#include "ClassComparison.h"

#include <QAbstractListModel>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

class CJavaClass;

// The rows of the interface list: the interface names of one record, sorted as a
// list box sorts them (ignoring case, then by bytes). A row holds an index into
// the record; its text is made when it is shown. In a comparison the rows are
// the comparison's, the union of both sides, each marked and coloured by its change.
class CInterfaceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Shows the interfaces of record; null shows none.
    void SetRecord(const CJavaClass* record);
    // Shows the interface rows of comparison, of which record is the new side.
    void SetComparison(const CJavaClass* record, const CClassComparison* comparison);
    // Leaves out the comparison rows that are the same on both sides.
    void SetDifferencesOnly(bool only);
    const CJavaClass* Record() const { return m_pRecord; }
    // The name on row as the class file stores it (dotted); empty when there is no such row.
    std::string_view Name(int row) const;
    // The whole name on row, marked in a comparison; empty when there is no such row.
    QString Text(int row) const;
    // Calls visit with every name, once for each name the record keeps once.
    void ForEachDistinctText(const std::function<void(const QString& text)>& visit) const;
    // The size of every row, so the list scrolls as wide as its widest name; empty gives the delegate's.
    void SetItemSize(const QSize& size);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const CJavaClass* m_pRecord = nullptr;
    const CClassComparison* m_pComparison = nullptr;
    bool m_bDifferencesOnly = false;
    // By row: the index in the record's interfaces, or in the comparison's rows.
    std::vector<std::uint32_t> m_order;

    void Fill();
    // The change of a shown row; changeSame outside a comparison.
    CClassComparison::Change Change(int row) const;
    QSize m_itemSize;
};
