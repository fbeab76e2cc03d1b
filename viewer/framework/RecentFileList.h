#pragma once

#include <QString>
#include <QStringList>

// The most recently opened paths, newest first, with room for a fixed number.
class CRecentFileList
{
public:
    explicit CRecentFileList(int size);

    // The list after opening path: any equal entry removed, path in front, cut to size.
    static QStringList Added(QStringList paths, const QString& path, int size);

    void Add(const QString& path);
    const QStringList& Paths() const { return m_paths; }

    // Reads and writes the list in the settings.
    void ReadList();
    void WriteList() const;

private:
    int m_size;
    QStringList m_paths;
};
