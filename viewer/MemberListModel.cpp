#include "MemberListModel.h"

#include <algorithm>
#include <numeric>

CMemberListModel::CMemberListModel(const CMemberIcons& icons, QObject* parent)
    : QAbstractListModel(parent), m_icons(icons)
{
}

void CMemberListModel::SetEntries(const CJavaClass* record, std::vector<Entry> entries)
{
    beginResetModel();
    m_pRecord = record;
    m_entries = std::move(entries);
    SelectRows();
    endResetModel();
}

void CMemberListModel::Clear()
{
    SetEntries(nullptr, {});
}

const CMemberListModel::Entry* CMemberListModel::EntryAt(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size())
        return nullptr;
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

void CMemberListModel::SetFilter(const QString& text)
{
    if (text == m_strFilter)
        return;
    beginResetModel();
    m_strFilter = text;
    SelectRows();
    endResetModel();
}

bool CMemberListModel::Passes(const Entry& entry) const
{
    return m_strFilter.isEmpty() || entry.m_text.contains(m_strFilter, Qt::CaseInsensitive);
}

void CMemberListModel::SelectRows()
{
    m_rows.clear();
    m_rows.reserve(m_entries.size());
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (Passes(m_entries[i]))
            m_rows.push_back(i);
    }
}

void CMemberListModel::SortEntries(const Compare& compare)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::size_t> order(m_entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this, &compare](std::size_t a, std::size_t b) {
        return compare(*m_entries[a].m_pMember, *m_entries[b].m_pMember) < 0;
    });
    const std::vector<std::size_t> oldRows = std::move(m_rows);
    std::vector<Entry> sorted;
    sorted.reserve(m_entries.size());
    for (const std::size_t from : order)
        sorted.push_back(std::move(m_entries[from]));
    m_entries = std::move(sorted);
    SelectRows();

    // The current and selected rows move with their members; the filter lets the same entries through.
    std::vector<int> rowOfEntry(m_entries.size(), -1);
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
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant CMemberListModel::data(const QModelIndex& index, int role) const
{
    const Entry* entry = index.isValid() ? EntryAt(index.row()) : nullptr;
    if (!entry)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return entry->m_text;
    case Qt::DecorationRole:
        return m_icons.Icon(entry->m_image);
    default:
        return {};
    }
}

QVariant CMemberListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section == 0 && orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return QStringLiteral("Name");
    return {};
}
