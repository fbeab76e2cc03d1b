/*
 * Turns a class's constant pool into table rows by cutting up the text line that CPoolText writes
 * for an entry. SetClass builds the rows and the list of damage reasons aside, then puts both in
 * place within one model reset. The model methods below read those stored rows, and LineText joins
 * a row back into one line for copying.
 */
#include "PoolListModel.h"

#include "AttributeIndex.h"
#include "JavaClass.h"
#include "PoolText.h"

#include <QApplication>
#include <QStyle>

namespace {

// The tags whose line holds the value alone, without operands and a comment.
bool IsPlainValue(const QString& tag)
{
    return tag == u"Utf8" || tag == u"Integer" || tag == u"Float" || tag == u"Long" || tag == u"Double";
}

} // namespace

CPoolListModel::CPoolListModel(QObject* parent) : QAbstractTableModel(parent)
{
}

void CPoolListModel::SetClass(const CJavaClass* record)
{
    std::vector<SRow> rows;
    QStringList damage;
    if (record) {
        const CAttributeIndex index(*record);
        const CPoolText pool(record->m_image, index.Pool());
        std::string line;
        std::string dangling;
        pool.ForEachEntry([&](int entry) {
            // Both strings are reused from entry to entry, so they are emptied before the next
            // line is appended.
            line.clear();
            dangling.clear();
            pool.AppendEntryLine(line, entry, &dangling);
            // "#1 = Methodref          #2.#3          // ...": the index, the tag, then the rest.
            const QString text = QString::fromUtf8(line);
            const qsizetype equals = text.indexOf(QStringLiteral(" = "));
            SRow row;
            row.m_index = text.left(equals).trimmed();
            QString rest = text.mid(equals + 3);
            const qsizetype tagEnd = rest.indexOf(u' ');
            // A tag with nothing behind it takes the whole rest, and the value stays empty.
            row.m_tag = tagEnd < 0 ? rest : rest.left(tagEnd);
            rest = tagEnd < 0 ? QString() : rest.mid(tagEnd).trimmed();
            // Plain values are kept whole, because a text may hold "//" itself: the Utf8 value "a
            // // b" would otherwise come out as "a  // b", with a blank added.
            if (IsPlainValue(row.m_tag)) {
                row.m_value = rest;
            } else {
                // The operands never hold a blank; the padding up to the comment becomes two.
                const qsizetype comment = rest.indexOf(QStringLiteral("//"));
                row.m_value = comment < 0 ? rest : rest.left(rest.indexOf(u' ')) + QStringLiteral("  ") + rest.mid(comment);
            }
            if (!dangling.empty()) {
                row.m_damage = QString::fromStdString(dangling);
                damage.append(QString::fromStdString(CPoolText::EntryProblem(entry, dangling)));
            }
            rows.push_back(std::move(row));
        });
    }
    // The swap must lie between begin and end, so that views and the filter proxy drop their old
    // indexes together with the old rows.
    beginResetModel();
    m_rows = std::move(rows);
    m_damage = std::move(damage);
    endResetModel();
}

QString CPoolListModel::LineText(const SRow& row)
{
    return row.m_index + QStringLiteral(" = ") + row.m_tag + u' ' + row.m_value;
}

int CPoolListModel::rowCount(const QModelIndex& parent) const
{
    // A table's cells have no children, so a valid parent gets 0 rows.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CPoolListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : kColumns;
}

QVariant CPoolListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const SRow& row = m_rows[static_cast<std::size_t>(index.row())];
    // The reason shows on any cell of a damaged row, the warning sign only in the index column.
    if (role == Qt::ToolTipRole)
        return row.m_damage.isEmpty() ? QVariant() : QVariant(row.m_damage);
    if (role == Qt::DecorationRole && index.column() == columnIndex && !row.m_damage.isEmpty())
        return QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case columnIndex: return row.m_index;
    case columnTag: return row.m_tag;
    case columnValue: return row.m_value;
    default: return {};
    }
}

QVariant CPoolListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    switch (section) {
    case columnIndex: return tr("Index");
    case columnTag: return tr("Tag");
    case columnValue: return tr("Value");
    default: return {};
    }
}
