#pragma once

#include <QAbstractListModel>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

class CJavaClass;

// The rows of the interface list: the interface names of one record, sorted as a
// list box sorts them (ignoring case, then by bytes). A row holds an index into
// the record; its text is made when it is shown.
class CInterfaceListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    using QAbstractListModel::QAbstractListModel;

    // Shows the interfaces of record; null shows none.
    void SetRecord(const CJavaClass* record);
    const CJavaClass* Record() const { return m_pRecord; }
    // The index in the record's interfaces of the name on row; -1 when there is no such row.
    int RecordIndex(int row) const;
    // The whole name on row; empty when there is no such row.
    QString Text(int row) const;
    // Calls visit with every name, once for each name the record keeps once.
    void ForEachDistinctText(const std::function<void(const QString& text)>& visit) const;
    // The size of every row, so the list scrolls as wide as its widest name; empty gives the delegate's.
    void SetItemSize(const QSize& size);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const CJavaClass* m_pRecord = nullptr;
    std::vector<std::uint32_t> m_order;  // by row: the index in the record's interfaces
    QSize m_itemSize;
};
