/*
 * Feeds a list view with one row per entry that passes the filter and the two leave-out settings.
 * SetEntries stores the entries, SelectRows works out m_rows, the indexes of those that pass, and
 * EntryAt leads from a row back through m_rows to its entry. Line texts are not stored: Text makes
 * them again for display, filtering and visiting. A change of the entries, their order or a
 * setting has to run SelectRows between the matching begin and end signals, or the view would hold
 * rows that no longer fit.
 */
#include "MemberListModel.h"

#include "ChangeMarks.h"
#include "ClassText.h"
#include "JavaMember.h"
#include "JavaText.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <functional>
#include <numeric>
#include <unordered_map>

namespace {

// Below this many bytes of name and type a line is cheaper to make again than to look up.
constexpr std::size_t kWorthRemembering = 256;

// What a member's line is made of: members with the same key have the same line.
struct SLineKey {
    // Name and type are compared by address and length, not by content, so a key costs the same
    // however long the text is. Equal texts at different addresses merely count as different
    // lines. The pointers are borrowed, so a key must not outlive its member's text.
    const char* m_name;
    std::size_t m_nameSize;
    const char* m_descriptor;
    std::size_t m_descriptorSize;
    int m_access;
    int m_kind;
    bool operator==(const SLineKey&) const = default;
};

struct SLineKeyHash {
    std::size_t operator()(const SLineKey& key) const
    {
        std::size_t hash = std::hash<const void*>()(key.m_name);
        for (const std::size_t part :
             {key.m_nameSize, std::hash<const void*>()(key.m_descriptor), key.m_descriptorSize,
              static_cast<std::size_t>(key.m_access), static_cast<std::size_t>(key.m_kind)})
            hash = hash * 31 + part;
        return hash;
    }
};

// Whether a long line was seen before in one pass over the entries, and what was found for it.
template <typename Value>
class CLineMemo
{
public:
    // Null when member's line is short or not seen yet; the value remembered otherwise.
    const Value* Find(const CJavaMember& member) const
    {
        // Null also stands for a short line, so the caller has to be ready to make the line
        // itself.
        if (!IsLong(member))
            return nullptr;
        const auto found = m_seen.find(Key(member));
        return found == m_seen.end() ? nullptr : &found->second;
    }
    void Remember(const CJavaMember& member, Value value)
    {
        if (IsLong(member))
            m_seen.emplace(Key(member), std::move(value));
    }

private:
    static bool IsLong(const CJavaMember& member)
    {
        // A name of 6 bytes with a type of 250 makes 256 and is not remembered; one byte more is.
        return member.m_name.size() + member.m_descriptor.size() > kWorthRemembering;
    }
    static SLineKey Key(const CJavaMember& member)
    {
        return {member.m_name.data(), member.m_name.size(), member.m_descriptor.data(), member.m_descriptor.size(),
                member.m_access, member.m_kind};
    }
    std::unordered_map<SLineKey, Value, SLineKeyHash> m_seen;
};

} // namespace

CMemberListModel::CMemberListModel(const CMemberIcons& icons, QObject* parent)
    : QAbstractListModel(parent), m_icons(icons)
{
}

void CMemberListModel::SetEntries(const CJavaClass* record, std::vector<Entry> entries, bool fullNames)
{
    // The entries' pointers are kept as they are, so the record and any comparison rows must live
    // until the next SetEntries or Clear.
    beginResetModel();
    m_pRecord = record;
    m_bFullNames = fullNames;
    m_entries = std::move(entries);
    SelectRows();
    endResetModel();
}

void CMemberListModel::Clear()
{
    // The filter and both leave-out settings stay, and apply to the next entries.
    SetEntries(nullptr, {}, m_bFullNames);
}

const CMemberListModel::Entry* CMemberListModel::EntryAt(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return nullptr;
    // The pointer leads into m_entries and does not hold past the next SetEntries or SortEntries.
    return &m_entries[m_rows[static_cast<std::size_t>(row)]];
}

int CMemberListModel::RowOf(const CJavaMember* member) const
{
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        if (m_entries[m_rows[row]].m_pMember == member)
            return static_cast<int>(row);
    }
    return -1;
}

const CJavaMember* CMemberListModel::RecordMember(const Entry& entry)
{
    // A removed row's member belongs to the old side, so handing it out as one of the record's
    // would mix the two classes.
    return entry.m_pRow && entry.m_pRow->change == CClassComparison::changeRemoved ? nullptr : entry.m_pMember;
}

QString CMemberListModel::Text(const Entry& entry) const
{
    if (entry.m_pRow)
        return CChangeMarks::Text(*entry.m_pRow);
    return CClassText::FromClass(MemberSignature(*entry.m_pMember, m_bFullNames));
}

void CMemberListModel::ForEachDistinctText(const std::function<void(const QString& text)>& visit) const
{
    CLineMemo<bool> memo;
    for (const Entry& entry : m_entries) {
        // A comparison row's line is its own, not its member's alone.
        if (entry.m_pRow) {
            visit(Text(entry));
            continue;
        }
        // Short lines are never found here, so equal short ones are visited once per member.
        if (memo.Find(*entry.m_pMember))
            continue;
        visit(Text(entry));
        memo.Remember(*entry.m_pMember, true);
    }
}

void CMemberListModel::SetFilter(const QString& text)
{
    // A model reset makes the view drop its selection and current row, so an unchanged filter must
    // not cause one.
    if (text == m_strFilter)
        return;
    beginResetModel();
    m_strFilter = text;
    SelectRows();
    endResetModel();
}

void CMemberListModel::SetHideGenerated(bool hide)
{
    if (hide == m_bHideGenerated)
        return;
    beginResetModel();
    m_bHideGenerated = hide;
    SelectRows();
    endResetModel();
}

void CMemberListModel::SetDifferencesOnly(bool only)
{
    if (only == m_bDifferencesOnly)
        return;
    beginResetModel();
    m_bDifferencesOnly = only;
    SelectRows();
    endResetModel();
}

void CMemberListModel::SelectRows()
{
    // m_rows is filled in entry order, so its indexes ascend and the shown rows keep the order of
    // the entries.
    m_rows.clear();
    m_rows.reserve(m_entries.size());
    // The memo holds results for the present filter text, so it must not live longer than this
    // pass.
    CLineMemo<bool> memo;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const Entry& entry = m_entries[i];
        if (m_bHideGenerated && entry.m_generated)
            continue;
        // An entry without a comparison row passes this test, so the setting has no effect on a
        // plain list.
        if (m_bDifferencesOnly && entry.m_pRow && entry.m_pRow->change == CClassComparison::changeSame)
            continue;
        bool passes = m_strFilter.isEmpty();
        if (!passes && entry.m_pRow) {
            passes = Text(entry).contains(m_strFilter, Qt::CaseInsensitive);
        } else if (!passes) {
            const CJavaMember& member = *entry.m_pMember;
            // A null pointer means not yet known; a pointer to false means the line is known not
            // to match.
            if (const bool* known = memo.Find(member)) {
                passes = *known;
            } else {
                passes = Text(entry).contains(m_strFilter, Qt::CaseInsensitive);
                memo.Remember(member, passes);
            }
        }
        if (passes)
            m_rows.push_back(i);
    }
}

void CMemberListModel::SortEntries(const Compare& compare)
{
    // Views save their selection as persistent indexes on this signal, so it has to come before
    // anything moves.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Indexes are sorted instead of entries: afterwards order[new place] is the old place, which
    // is needed below to move the selection.
    std::vector<std::size_t> order(m_entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this, &compare](std::size_t a, std::size_t b) {
        return compare(*m_entries[a].m_pMember, *m_entries[b].m_pMember) < 0;
    });
    // SelectRows overwrites m_rows, so the old rows are set aside first.
    const std::vector<std::size_t> oldRows = std::move(m_rows);
    std::vector<Entry> sorted;
    sorted.reserve(m_entries.size());
    for (const std::size_t from : order)
        sorted.push_back(m_entries[from]);
    m_entries = std::move(sorted);
    SelectRows();

    // The current and selected rows move with their members; the filter lets the same entries through.
    std::vector<int> rowOfEntry(m_entries.size(), -1);
    // Leads from an entry's old place to its new row. Entries C, A, B sort with order {1, 2, 0};
    // with B filtered out, the old rows are {0, 1} and the new ones {0, 2}. Row 0 gives
    // rowOfEntry[1] = 0 and row 1 gives rowOfEntry[0] = 1, so A moves from row 1 to 0 and C from 0
    // to 1.
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        rowOfEntry[order[m_rows[row]]] = static_cast<int>(row);
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
        to.append(index(rowOfEntry[oldRows[static_cast<std::size_t>(old.row())]], old.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CMemberListModel::rowCount(const QModelIndex& parent) const
{
    // Rows have no children, which a list model reports as zero for any valid parent.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CMemberListModel::data(const QModelIndex& index, int role) const
{
    const Entry* entry = index.isValid() ? EntryAt(index.row()) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CClassText::Shown(Text(*entry));
    case Qt::ToolTipRole: {
        QString tip = CClassText::ToolTip(Text(*entry));
        // The line break goes in only when the line itself gave a tooltip, so the tip never starts
        // with an empty line.
        if (entry->m_pRow)
            tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + CChangeMarks::Name(entry->m_pRow->change);
        if (entry->m_generated)
            tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) +
                   tr("Generated by the compiler (%1)").arg(QLatin1StringView(entry->m_generated));
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::ForegroundRole:
        // Tested before the generated mark, so a generated member that differs shows the colour of
        // its change, not the disabled one.
        if (entry->m_pRow && entry->m_pRow->change != CClassComparison::changeSame)
            return CChangeMarks::Colour(entry->m_pRow->change, QGuiApplication::palette());
        if (!entry->m_generated)
            return {};
        return QGuiApplication::palette().brush(QPalette::Disabled, QPalette::Text);
    case Qt::DecorationRole:
        return m_icons.Icon(entry->m_image);
    default:
        return {};
    }
}

QVariant CMemberListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return tr("Name");
    return {};
}
