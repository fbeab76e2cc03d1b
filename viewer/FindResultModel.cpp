/*
 * Holds the matches in one vector and presents it to a view as a flat table of two columns. Append
 * and Clear change the vector between the begin and end calls Qt's models require, so an attached
 * view stays in step.
 */
#include "FindResultModel.h"

#include <iterator>

void CFindResultModel::Append(std::vector<SHit> hits)
{
    if (hits.empty())
        return;
    // The last row announced is inclusive: 3 hits added to 5 are rows 5 to 7. An empty batch would
    // put last before first, hence the return above.
    const int first = static_cast<int>(m_hits.size());
    beginInsertRows({}, first, first + static_cast<int>(hits.size()) - 1);
    m_hits.insert(m_hits.end(), std::make_move_iterator(hits.begin()), std::make_move_iterator(hits.end()));
    endInsertRows();
}

void CFindResultModel::Clear()
{
    beginResetModel();
    m_hits.clear();
    endResetModel();
}

const CFindResultModel::SHit* CFindResultModel::HitAt(int row) const
{
    // The pointer holds until the next Append or Clear, as the vector may move its elements.
    return row >= 0 && row < static_cast<int>(m_hits.size()) ? &m_hits[static_cast<std::size_t>(row)] : nullptr;
}

int CFindResultModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_hits.size());
}

int CFindResultModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant CFindResultModel::data(const QModelIndex& index, int role) const
{
    const SHit* hit = HitAt(index.row());
    if (!hit || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    if (role == Qt::ToolTipRole)
        return hit->m_path;
    return index.column() == 0 ? hit->m_entry : hit->m_text;
}

QVariant CFindResultModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    return section == 0 ? tr("Class") : tr("Match");
}
