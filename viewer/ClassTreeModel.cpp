/*
 * Turns a flat list of class entry names into a two- or three-level tree that Qt item views can
 * walk. SetEntries files each entry under its package, and under its module where the layout asks
 * for it, sorts the groups and entries, then narrows the result. SetFilter repeats the narrowing
 * alone, so entry indexes stay the same from one filter to the next. Narrowing fills the shown
 * lists and the row numbers, which index(), parent() and rowCount() then read without searching.
 * Groups and entries refer to each other by position in two vectors, never by pointer.
 */
#include "ClassTreeModel.h"

#include "ArchivePath.h"

#include <algorithm>

namespace {

const QString kClassSuffix = QStringLiteral(".class");

} // namespace

// Returns the position in m_groups of the group filed under key, adding it on first sight. A
// parent below 0 puts the new group at the top. The label is just what is displayed; key decides
// identity, so two modules holding a package of the same name get a group each.
int CClassTreeModel::Group(int parent, const QString& label, QHash<QString, int>& known, const QString& key)
{
    const auto found = known.constFind(key);
    if (found != known.constEnd())
        return found.value();
    const int group = static_cast<int>(m_groups.size());
    // The push may move the vector's storage, so the parent is looked up by index after it; a
    // reference taken before could dangle.
    m_groups.push_back({label, parent, {}, {}, {}, {}});
    (parent < 0 ? m_top : m_groups[static_cast<std::size_t>(parent)].m_groups).push_back(group);
    known.insert(key, group);
    return group;
}

void CClassTreeModel::SetEntries(Layout layout, const QStringList& entries)
{
    beginResetModel();
    m_entries.clear();
    m_groups.clear();
    m_top.clear();
    m_byName.clear();
    m_entries.reserve(static_cast<std::size_t>(entries.size()));
    m_byName.reserve(entries.size());
    QHash<QString, int> known;
    for (const QString& name : entries) {
        QString path = name;
        int parent = -1;
        QString key;
        if (layout == layoutModules) {
            // In this layout "java.base/java/lang/String.class" gives the module "java.base" and
            // leaves "java/lang/String.class". A name without a slash goes under a module with an
            // empty label, its path whole, since mid(0) cuts nothing.
            const qsizetype slash = path.indexOf(u'/');
            const QString module = slash < 0 ? QString() : path.left(slash);
            parent = Group(-1, module, known, module);
            // The slash keeps a package's key apart from its module's: "java.base/java.lang"
            // beside "java.base".
            key = module + u'/';
            path = path.mid(slash + 1);
        }
        if (path.startsWith(QStringLiteral("classes/")))
            path = path.mid(8);
        QString label;
        const std::string utf8 = path.toStdString();
        // With release "9", "META-INF/versions/9/p/A.class" loses 18 + 1 + 1 characters, the last
        // being the slash after the number. "p/A.class" remains, so the class joins the package p
        // of the unversioned entries and its label tells the two apart.
        if (const std::string_view release = CArchivePath::Release(utf8); !release.empty()) {
            path = path.mid(static_cast<qsizetype>(std::string_view("META-INF/versions/").size() + release.size() + 1));
            label = tr("  (release %1)").arg(QString::fromLatin1(release));
        }
        // Without a slash last is -1, and mid(last + 1) below then takes the whole path as the
        // file's name.
        const qsizetype last = path.lastIndexOf(u'/');
        QString package = last < 0 ? tr("(default package)") : path.left(last);
        package.replace(u'/', u'.');
        QString file = path.mid(last + 1);
        if (file.endsWith(kClassSuffix))
            file.chop(kClassSuffix.size());
        const int group = Group(parent, package, known, key + package);
        // The entry is pushed last, so size() is its index to be in both places. If a name comes
        // twice, both entries get a row and Find gives the later one.
        m_byName.insert(name, static_cast<int>(m_entries.size()));
        m_groups[static_cast<std::size_t>(group)].m_entries.push_back(static_cast<int>(m_entries.size()));
        m_entries.push_back({name, file + label, name.toCaseFolded(), group});
    }
    // The sorts reorder lists of indexes, not the groups or entries themselves, so m_group,
    // m_parent and m_byName stay right. Labels compare by character code: capitals come before
    // small letters.
    const auto byLabel = [this](int a, int b) {
        return m_groups[static_cast<std::size_t>(a)].m_label < m_groups[static_cast<std::size_t>(b)].m_label;
    };
    std::sort(m_top.begin(), m_top.end(), byLabel);
    for (SGroup& group : m_groups) {
        std::sort(group.m_groups.begin(), group.m_groups.end(), byLabel);
        std::sort(group.m_entries.begin(), group.m_entries.end(), [this](int a, int b) {
            return m_entries[static_cast<std::size_t>(a)].m_label < m_entries[static_cast<std::size_t>(b)].m_label;
        });
    }
    // Must follow the sorts, because the shown lists take their order from the sorted ones. The
    // filter set earlier still applies to the new entries.
    NarrowAll();
    endResetModel();
}

void CClassTreeModel::NarrowAll()
{
    m_strFolded = m_strFilter.toCaseFolded();
    m_shown = 0;
    m_shownTop.clear();
    for (const int group : m_top)
        if (Narrow(group)) {
            m_groups[static_cast<std::size_t>(group)].m_row = static_cast<int>(m_shownTop.size());
            m_shownTop.push_back(group);
        }
}

// Works depth first: a group counts as shown when a class somewhere below it passes. A group can't
// know its own row, so the caller sets m_row once it has placed the group. The reference taken
// here survives the recursion because nothing is added to m_groups.
bool CClassTreeModel::Narrow(int index)
{
    SGroup& group = m_groups[static_cast<std::size_t>(index)];
    group.m_shownGroups.clear();
    group.m_shownEntries.clear();
    for (const int child : group.m_groups)
        if (Narrow(child)) {
            m_groups[static_cast<std::size_t>(child)].m_row = static_cast<int>(group.m_shownGroups.size());
            group.m_shownGroups.push_back(child);
        }
    // Shown subgroups take the first rows and entries follow, the split that index() undoes: after
    // two subgroups the first entry is row 2.
    const int first = static_cast<int>(group.m_shownGroups.size());
    for (const int entry : group.m_entries) {
        SEntry& shown = m_entries[static_cast<std::size_t>(entry)];
        if (m_strFolded.isEmpty() || shown.m_folded.contains(m_strFolded)) {
            shown.m_row = first + static_cast<int>(group.m_shownEntries.size());
            group.m_shownEntries.push_back(entry);
        } else {
            // Marks the entry as left out, which makes IndexOf return an invalid index for it.
            shown.m_row = -1;
        }
    }
    // Adds this group's own classes; the recursive calls have added those below. Groups aren't
    // counted.
    m_shown += static_cast<int>(group.m_shownEntries.size());
    return !group.m_shownGroups.empty() || !group.m_shownEntries.empty();
}

void CClassTreeModel::SetFilter(const QString& text)
{
    // A reset makes views drop their selection and opened branches, so the same text must not
    // cause one.
    if (text == m_strFilter)
        return;
    beginResetModel();
    m_strFilter = text;
    NarrowAll();
    endResetModel();
}

int CClassTreeModel::EntryAt(const QModelIndex& index) const
{
    // The lowest bit tells the kinds apart: entry 5 has id 11, group 5 has id 10, and both shift
    // back to 5.
    if (!index.isValid() || !(index.internalId() & 1))
        return -1;
    return static_cast<int>(index.internalId() >> 1);
}

int CClassTreeModel::GroupOf(const QModelIndex& index) const
{
    if (!index.isValid() || (index.internalId() & 1))
        return -1;
    return static_cast<int>(index.internalId() >> 1);
}

QModelIndex CClassTreeModel::IndexOf(int entry) const
{
    // Takes the -1 that Find gives for an unknown name, so the two calls can be chained unchecked.
    if (entry < 0 || entry >= EntryCount() || m_entries[static_cast<std::size_t>(entry)].m_row < 0)
        return {};
    return createIndex(m_entries[static_cast<std::size_t>(entry)].m_row, 0, EntryId(entry));
}

int CClassTreeModel::Find(const QString& name) const
{
    return m_byName.value(name, -1);
}

const std::vector<int>& CClassTreeModel::ShownGroups(int group) const
{
    return group < 0 ? m_shownTop : m_groups[static_cast<std::size_t>(group)].m_shownGroups;
}

QModelIndex CClassTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0 || (parent.isValid() && EntryAt(parent) >= 0))
        return {};
    // An invalid parent gives -1, which stands for the root; ShownGroups then returns the top
    // list.
    const int group = GroupOf(parent);
    const std::vector<int>& groups = ShownGroups(group);
    if (row < static_cast<int>(groups.size()))
        return createIndex(row, 0, GroupId(groups[static_cast<std::size_t>(row)]));
    if (group < 0)
        return {};
    const std::vector<int>& entries = m_groups[static_cast<std::size_t>(group)].m_shownEntries;
    // With two subgroups, row 3 is the entry at 1.
    const auto at = static_cast<std::size_t>(row) - groups.size();
    return at < entries.size() ? createIndex(row, 0, EntryId(entries[at])) : QModelIndex();
}

QModelIndex CClassTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    const int entry = EntryAt(child);
    const int group = entry >= 0 ? m_entries[static_cast<std::size_t>(entry)].m_group
                                 : m_groups[static_cast<std::size_t>(GroupOf(child))].m_parent;
    if (group < 0)
        return {};
    // Row and id must equal those index() gives for the same group, or Qt would take them for
    // different items. m_row is current here, as a shown child implies a shown group.
    return createIndex(m_groups[static_cast<std::size_t>(group)].m_row, 0, GroupId(group));
}

int CClassTreeModel::rowCount(const QModelIndex& parent) const
{
    // By Qt's convention children hang from column 0, and a class is a leaf.
    if (parent.column() > 0 || EntryAt(parent) >= 0)
        return 0;
    const int group = GroupOf(parent);
    if (group < 0)
        return static_cast<int>(m_shownTop.size());
    const SGroup& shown = m_groups[static_cast<std::size_t>(group)];
    return static_cast<int>(shown.m_shownGroups.size() + shown.m_shownEntries.size());
}

int CClassTreeModel::columnCount(const QModelIndex& parent) const
{
    (void)parent;
    return 1;
}

QVariant CClassTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int entry = EntryAt(index);
    if (role == Qt::DisplayRole)
        return entry >= 0 ? m_entries[static_cast<std::size_t>(entry)].m_label
                          : m_groups[static_cast<std::size_t>(GroupOf(index))].m_label;
    if (role == Qt::ToolTipRole)
        return entry >= 0 ? m_entries[static_cast<std::size_t>(entry)].m_name
                          : m_groups[static_cast<std::size_t>(GroupOf(index))].m_label;
    return {};
}
