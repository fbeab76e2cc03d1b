/*
 * Turns the interfaces of a record, or the interface rows of a comparison, into a sorted flat list
 * for a view. Setting a new source or switching the differences filter runs Fill() inside a model
 * reset; it rebuilds m_order, which maps a shown row to an index in the source. Names stay in the
 * source and data() makes their text on request, adding colour and a tooltip line from the row's
 * change. Only bare pointers are kept, so the record and the comparison must live until another
 * call replaces them.
 */
#include "InterfaceListModel.h"

#include "ChangeMarks.h"
#include "ClassText.h"
#include "JavaClass.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <numeric>
#include <string_view>
#include <unordered_set>

namespace {

unsigned char Folded(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Ignoring the case of ASCII letters first, then byte by byte. Names the record
// keeps once compare equal at once, so a name used thousands of times is not read each time.
bool ListBoxLess(std::string_view a, std::string_view b)
{
    if (a.data() == b.data() && a.size() == b.size())
        return false;
    const std::size_t common = std::min(a.size(), b.size());
    // Remembers the first difference in case alone, which counts only if nothing else differs. For
    // "abc" and "Abd" it becomes 1 at the first letter, yet c before d still puts "abc" first.
    int exact = 0;
    for (std::size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned char>(a[i]);
        const auto y = static_cast<unsigned char>(b[i]);
        if (Folded(x) != Folded(y))
            return Folded(x) < Folded(y);
        if (exact == 0 && x != y)
            exact = x < y ? -1 : 1;
    }
    // A name that is the start of the other goes first, whatever its case: "ab" comes before
    // "ABC".
    if (a.size() != b.size())
        return a.size() < b.size();
    // Identical names leave 0 and give false both ways, as std::stable_sort requires of its
    // comparison.
    return exact < 0;
}

} // namespace

void CInterfaceListModel::SetRecord(const CJavaClass* record)
{
    SetComparison(record, nullptr);
}

void CInterfaceListModel::SetComparison(const CJavaClass* record, const CClassComparison* comparison)
{
    beginResetModel();
    m_pRecord = record;
    // Without a record the comparison is dropped too, so a set m_pComparison implies a set
    // m_pRecord; Name() and Text() test only the record.
    m_pComparison = record ? comparison : nullptr;
    Fill();
    endResetModel();
}

void CInterfaceListModel::SetDifferencesOnly(bool only)
{
    // A reset makes views drop their selection, so an unchanged setting must not cause one.
    if (only == m_bDifferencesOnly)
        return;
    beginResetModel();
    m_bDifferencesOnly = only;
    Fill();
    endResetModel();
}

// Call it only between beginResetModel() and endResetModel(): it changes the row count and sends
// no signal of its own.
void CInterfaceListModel::Fill()
{
    m_order.clear();
    if (m_pComparison) {
        const auto& rows = m_pComparison->m_interfaces;
        for (std::uint32_t i = 0; i < rows.size(); ++i)
            if (!m_bDifferencesOnly || rows[i].change != CClassComparison::changeSame)
                m_order.push_back(i);
        // Sorted by name as the plain list is, whatever the change.
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&rows](std::uint32_t a, std::uint32_t b) { return ListBoxLess(rows[a].name, rows[b].name); });
    } else if (m_pRecord) {
        // Starts from the source order and sorts the indexes, not the names: "b.B", "a.A" gives 0,
        // 1 and then 1, 0.
        m_order.resize(m_pRecord->m_interfaces.size());
        std::iota(m_order.begin(), m_order.end(), std::uint32_t{0});
        const auto& names = m_pRecord->m_interfaces;
        std::stable_sort(m_order.begin(), m_order.end(),
                         [&names](std::uint32_t a, std::uint32_t b) { return ListBoxLess(names[a], names[b]); });
    }
}

std::string_view CInterfaceListModel::Name(int row) const
{
    if (!m_pRecord || row < 0 || static_cast<std::size_t>(row) >= m_order.size())
        return {};
    const std::uint32_t at = m_order[static_cast<std::size_t>(row)];
    // The view borrows its characters, so it must not outlive the record or comparison.
    return m_pComparison ? std::string_view(m_pComparison->m_interfaces[at].name) : m_pRecord->m_interfaces[at];
}

QString CInterfaceListModel::Text(int row) const
{
    if (!m_pRecord || row < 0 || static_cast<std::size_t>(row) >= m_order.size())
        return {};
    const std::uint32_t at = m_order[static_cast<std::size_t>(row)];
    if (m_pComparison)
        return CChangeMarks::Text(m_pComparison->m_interfaces[at]);
    return CClassText::FromClass(m_pRecord->m_interfaces[at]);
}

// Walks the source and not m_order, so names come unsorted and include the rows the differences
// filter hides.
void CInterfaceListModel::ForEachDistinctText(const std::function<void(const QString& text)>& visit) const
{
    if (!m_pRecord)
        return;
    if (m_pComparison) {
        // The comparison holds each name once.
        for (const auto& row : m_pComparison->m_interfaces)
            visit(CChangeMarks::Text(row));
        return;
    }
    std::unordered_set<const char*> seen;
    for (const std::string_view name : m_pRecord->m_interfaces) {
        // Each name is kept once in the record, so the same text has the same address.
        if (seen.insert(name.data()).second)
            visit(CClassText::FromClass(name));
    }
}

void CInterfaceListModel::SetItemSize(const QSize& size)
{
    if (size == m_itemSize)
        return;
    m_itemSize = size;
    // With no rows there is no valid index to report.
    if (!m_order.empty())
        emit dataChanged(index(0), index(rowCount() - 1), {Qt::SizeHintRole});
}

CClassComparison::Change CInterfaceListModel::Change(int row) const
{
    // Does not check row, unlike Name() and Text(); data() has checked it before calling.
    return m_pComparison ? m_pComparison->m_interfaces[m_order[static_cast<std::size_t>(row)]].change
                         : CClassComparison::changeSame;
}

int CInterfaceListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_order.size());
}

QVariant CInterfaceListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return CClassText::Shown(Text(index.row()));
    case Qt::ToolTipRole: {
        QString tip = CClassText::ToolTip(Text(index.row()));
        // The change gets a line of its own below the name, or stands alone when there is no other
        // tip.
        if (m_pComparison)
            tip += (tip.isEmpty() ? QString() : QStringLiteral("\n")) + CChangeMarks::Name(Change(index.row()));
        return tip.isEmpty() ? QVariant() : QVariant(tip);
    }
    case Qt::ForegroundRole:
        // An invalid value leaves the text in the view's own colour.
        if (!m_pComparison || Change(index.row()) == CClassComparison::changeSame)
            return {};
        return CChangeMarks::Colour(Change(index.row()), QGuiApplication::palette());
    case Qt::SizeHintRole:
        return m_itemSize.isEmpty() ? QVariant() : QVariant(m_itemSize);
    default:
        return {};
    }
}
