#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

// The rows of the find pane: one match per row, the class it is in and what it
// writes, in the order they were found. Rows are added a batch at a time.
class CFindResultModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct SHit {
        QString m_path;   // of the class, to open it (ARCHIVE!/ENTRY, or a file of a folder)
        QString m_entry;  // the class's name in its source, as the pane shows it
        int m_member;     // the member the match is on, as the record counts them; -1 for none
        QString m_text;   // the match, as `tessarin --find` writes it after "PATH: "
    };

    using QAbstractTableModel::QAbstractTableModel;

    void Append(std::vector<SHit> hits);
    void Clear();
    // The hit on row; null when there is no such row.
    const SHit* HitAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<SHit> m_hits;
};
