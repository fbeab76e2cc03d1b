#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

// The rows of the Classes pane: the class entries of one source as a tree. A
// runtime image's entries go under their module, then their package; every
// other source's under their package (a jmod's classes/ and a multi-release
// jar's META-INF/versions/N/ left out of the package's name, the entry marked
// with its release instead). Packages and classes are sorted by name. A filter
// keeps the classes whose path in the source holds the text, ignoring case, and
// the packages and modules above them; built once, the tree is only narrowed.
class CClassTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Layout { layoutPackages, layoutModules };

    using QAbstractItemModel::QAbstractItemModel;

    // entries are the source's class entries as it names them.
    void SetEntries(Layout layout, const QStringList& entries);
    void SetFilter(const QString& text);
    const QString& Filter() const { return m_strFilter; }

    // The index in the entries of the class on index; -1 for a package or module.
    int EntryAt(const QModelIndex& index) const;
    // The row of entry; invalid when there is none or the filter leaves it out.
    QModelIndex IndexOf(int entry) const;
    // The index of the entry called name; -1 when there is none.
    int Find(const QString& name) const;
    const QString& EntryName(int entry) const { return m_entries[static_cast<std::size_t>(entry)].m_name; }
    int EntryCount() const { return static_cast<int>(m_entries.size()); }
    int ShownCount() const { return m_shown; }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    struct SEntry {
        QString m_name;    // as the source names it
        QString m_label;   // the class's name, with its release in a multi-release jar
        QString m_folded;  // the name case-folded, for the filter
        int m_group;
        int m_row = -1;    // among the shown rows of its group
    };
    struct SGroup {
        QString m_label;  // a module's name, or a package's dotted
        int m_parent;     // -1 at the top
        std::vector<int> m_groups;
        std::vector<int> m_entries;
        // What the filter leaves, in order, and this group's row among its parent's.
        std::vector<int> m_shownGroups;
        std::vector<int> m_shownEntries;
        int m_row = -1;
    };

    // A node is a group or an entry; which, and its index, are in the internal id.
    static quintptr GroupId(int group) { return static_cast<quintptr>(group) << 1; }
    static quintptr EntryId(int entry) { return (static_cast<quintptr>(entry) << 1) | 1; }
    int GroupOf(const QModelIndex& index) const;
    int Group(int parent, const QString& label, QHash<QString, int>& known, const QString& key);
    // Keeps what passes the filter, from the top.
    void NarrowAll();
    // Keeps what passes the filter under group; true when anything does.
    bool Narrow(int group);
    const std::vector<int>& ShownGroups(int group) const;

    std::vector<SEntry> m_entries;
    std::vector<SGroup> m_groups;
    std::vector<int> m_top;         // the groups at the top, sorted
    std::vector<int> m_shownTop;
    QHash<QString, int> m_byName;
    QString m_strFilter;
    QString m_strFolded;
    int m_shown = 0;
};
