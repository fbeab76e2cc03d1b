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

void CRecentFileList::Add(const QString& path)
{
    m_paths = Added(m_paths, path, m_size);
}

void CRecentFileList::ReadList()
{
    m_paths = CProfile::GetRecentFiles(m_size);
}

void CRecentFileList::WriteList() const
{
    CProfile::WriteRecentFiles(m_paths, m_size);
}
