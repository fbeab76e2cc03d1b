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
    endResetModel();
}

void CMemberListModel::Clear()
{
    SetEntries(nullptr, {});
}

void CMemberListModel::SortEntries(const Compare& compare)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::size_t> order(m_entries.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [this, &compare](std::size_t a, std::size_t b) {
        return compare(*m_entries[a].m_pMember, *m_entries[b].m_pMember) < 0;
    });
    std::vector<Entry> sorted;
    sorted.reserve(m_entries.size());
    std::vector<int> newRow(m_entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        sorted.push_back(std::move(m_entries[order[i]]));
        newRow[order[i]] = static_cast<int>(i);
    }
    m_entries = std::move(sorted);
    // The current and selected rows move with their members.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& old : from)
        to.append(index(newRow[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(from, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CMemberListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant CMemberListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || static_cast<std::size_t>(index.row()) >= m_entries.size())
        return {};
    const Entry& entry = m_entries[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return entry.m_text;
    case Qt::DecorationRole:
        return m_icons.Icon(entry.m_image);
    case MemberRole:
        return QVariant::fromValue(static_cast<const void*>(entry.m_pMember));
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
