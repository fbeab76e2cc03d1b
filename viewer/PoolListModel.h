#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

class CJavaClass;

// The rows of the Constant Pool pane: one per pool entry, with its index, its
// tag and its value as javap -v writes them (operands, then the comment). The
// texts are copies, so the rows outlive the record they were read from.
class CPoolListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { columnIndex, columnTag, columnValue, kColumns };

    struct SRow {
        QString m_index;  // "#12"
        QString m_tag;    // "Methodref"
        QString m_value;  // "#2.#3  // java/lang/Object."<init>":()V"
    };

    explicit CPoolListModel(QObject* parent = nullptr);

    // The entries of record's pool; none for null.
    void SetClass(const CJavaClass* record);
    const std::vector<SRow>& Rows() const { return m_rows; }
    // The row as one line of javap -v: "#12 = Methodref #2.#3  // ...".
    static QString LineText(const SRow& row);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    std::vector<SRow> m_rows;
};
