#pragma once

#include "MemberIcons.h"

#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <vector>

class CJavaClass;
class CJavaMember;

// The rows of the member list: one signature text and icon per member of one
// record. Rows are handed over in one piece, so a refresh of tens of thousands
// of members costs one reset and no per-row work in the view. A filter shows
// only the entries whose text contains it; it searches the cached texts.
class CMemberListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    struct Entry {
        const CJavaMember* m_pMember;
        QString m_text;
        int m_image;
    };
    using Compare = std::function<int(const CJavaMember& a, const CJavaMember& b)>;

    explicit CMemberListModel(const CMemberIcons& icons, QObject* parent = nullptr);

    // Shows those of entries that pass the filter; they refer to members of record.
    void SetEntries(const CJavaClass* record, std::vector<Entry> entries);
    void Clear();
    // The record the rows refer to; null when there are none.
    const CJavaClass* Record() const { return m_pRecord; }
    // Every entry, shown or filtered out, in the order the list shows them.
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The entry on row; null when there is no such row.
    const Entry* EntryAt(int row) const;
    // The row showing member; -1 when it is filtered out or not in the list.
    int RowOf(const CJavaMember* member) const;

    // Shows only the entries whose text contains text, ignoring case; empty shows all.
    void SetFilter(const QString& text);

    // Ascending by compare; rows with equal keys keep their order.
    void SortEntries(const Compare& compare);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CMemberIcons& m_icons;
    const CJavaClass* m_pRecord = nullptr;
    std::vector<Entry> m_entries;
    QString m_strFilter;
    std::vector<std::size_t> m_rows;  // by row: the index of its entry

    void SelectRows();
    bool Passes(const Entry& entry) const;
};
