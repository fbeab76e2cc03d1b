#pragma once

#include "ClassComparison.h"
#include "MemberIcons.h"

#include <QAbstractListModel>
#include <QString>
#include <functional>
#include <vector>

class CJavaClass;
class CJavaMember;

// The rows of the member list: one line of Java and an icon per member of one
// record. A row holds its member and icon only; its line is made from the record
// when it is shown, so a class that names one long text from thousands of
// members costs no text per member. Rows are handed over in one piece, so a
// refresh of tens of thousands of members costs one reset and no per-row work in
// the view. A filter shows only the entries whose line contains it. Members the
// compiler made are drawn in the disabled text colour, with a tooltip saying
// which they are. In a comparison an entry is also a row of it: its line is the
// row's, marked and coloured by its change, and Differences Only leaves out the
// rows that are the same.
class CMemberListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    struct Entry {
        const CJavaMember* m_pMember;
        int m_image;
        const char* m_generated = nullptr;  // "synthetic" or "bridge" for a member the compiler made
        // The comparison's row, when the list shows one; m_pMember is then the new
        // side's member, or for a removed one the old side's.
        const CClassComparison::SMember* m_pRow = nullptr;
    };
    using Compare = std::function<int(const CJavaMember& a, const CJavaMember& b)>;

    explicit CMemberListModel(const CMemberIcons& icons, QObject* parent = nullptr);

    // Shows those of entries that pass the filter; they refer to members of record.
    void SetEntries(const CJavaClass* record, std::vector<Entry> entries, bool fullNames);
    void Clear();
    // The record the rows refer to; null when there are none.
    const CJavaClass* Record() const { return m_pRecord; }
    // Every entry, shown or filtered out, in the order the list shows them.
    const std::vector<Entry>& Entries() const { return m_entries; }
    // The entry on row; null when there is no such row.
    const Entry* EntryAt(int row) const;
    // The row showing member; -1 when it is filtered out or not in the list.
    int RowOf(const CJavaMember* member) const;
    // The entry's member in Record(); null for a member only the old side has.
    static const CJavaMember* RecordMember(const Entry& entry);
    // The whole line of entry, as Copy and the filter see it; its row may show it cut.
    QString Text(const Entry& entry) const;
    // Calls visit with the line of every entry, once for lines that are equal by
    // construction (the same name, type and access), shown or filtered out.
    void ForEachDistinctText(const std::function<void(const QString& text)>& visit) const;

    // Shows only the entries whose text contains text, ignoring case; empty shows all.
    void SetFilter(const QString& text);
    // Leaves out the members the compiler made, as the filter does.
    void SetHideGenerated(bool hide);
    // Leaves out the comparison rows that are the same on both sides.
    void SetDifferencesOnly(bool only);

    // Ascending by compare; rows with equal keys keep their order.
    void SortEntries(const Compare& compare);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const CMemberIcons& m_icons;
    const CJavaClass* m_pRecord = nullptr;
    bool m_bFullNames = true;
    std::vector<Entry> m_entries;
    QString m_strFilter;
    bool m_bHideGenerated = false;
    bool m_bDifferencesOnly = false;
    std::vector<std::size_t> m_rows;  // by row: the index of its entry

    void SelectRows();
};
