/*
 * Keeps the opened paths in memory and shortens them for display. Add changes only the member
 * list; it reaches the settings when WriteList runs, and ReadList replaces whatever was added
 * before it.
 */
#include "RecentFileList.h"

#include "Profile.h"

CRecentFileList::CRecentFileList(int size) : m_size(size) {}

QStringList CRecentFileList::Added(QStringList paths, const QString& path, int size)
{
    // Paths are compared exactly: on Linux two spellings that differ only in case are two files.
    paths.removeAll(path);
    paths.prepend(path);
    while (paths.size() > size)
        paths.removeLast();
    return paths;
}

QString CRecentFileList::MenuText(const QString& path, qsizetype maxLength)
{
    if (path.size() <= maxLength)
        return path;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return path;
    const QString name = path.mid(slash + 1);
    // "/usr/lib/jvm/x/String.class" gives "/…/jvm/x/String.class", then "/…/x/String.class".
    const QStringList folders = path.left(slash).split(u'/');
    const QString root = folders.first();
    // An absolute path splits into an empty root first, so 2 drops the root and one directory; the
    // last pass leaves just the name after "/…/".
    for (qsizetype dropped = 2; dropped <= folders.size(); ++dropped) {
        QStringList kept = folders.mid(dropped);
        kept.append(name);
        const QString text = root + u'/' + QChar(0x2026) + u'/' + kept.join(u'/');
        if (text.size() <= maxLength)
            return text;
    }
    // Even this form may exceed maxLength, since the name is never cut.
    return QString(QChar(0x2026)) + u'/' + name;
}

void CRecentFileList::Add(const QString& path)
{
    m_paths = Added(m_paths, path, m_size);
}

void CRecentFileList::ReadList()
{
    m_paths = CProfile::GetRecentFiles(m_size);
    // The first of equal entries stays, so a path keeps its newest position.
    m_paths.removeDuplicates();
}

void CRecentFileList::WriteList() const
{
    CProfile::WriteRecentFiles(m_paths, m_size);
}
