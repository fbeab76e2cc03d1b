#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

class CJavaClass;

// The rows of the Constant Pool pane: one per pool entry, with its index, its
// tag and its value as javap -v writes them (operands, then the comment). The
// texts are copies, so the rows outlive the record they were read from. An entry
// that names what the pool does not hold is marked with a warning sign, its reason the tooltip.
class CPoolListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { columnIndex, columnTag, columnValue, kColumns };

    struct SRow {
        QString m_index;  // "#12"
        QString m_tag;    // "Methodref"
        QString m_value;  // "#2.#3  // java/lang/Object."<init>":()V"
        QString m_damage; // what the entry names that the pool does not hold; empty when nothing
    };

    explicit CPoolListModel(QObject* parent = nullptr);

    // The entries of record's pool; none for null.
    void SetClass(const CJavaClass* record);
    const std::vector<SRow>& Rows() const { return m_rows; }
    // Each damaged entry's reason, as --pool tells it ("constant pool entry #6: ...").
    const QStringList& Damage() const { return m_damage; }
    // The row as one line of javap -v: "#12 = Methodref #2.#3  // ...".
    static QString LineText(const SRow& row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<SRow> m_rows;
    QStringList m_damage;
};
