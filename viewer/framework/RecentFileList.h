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
    // path as the File menu lists it: one longer than maxLength loses directories
    // from after its root, shown as "…", until it fits; the file name stays whole.
    static QString MenuText(const QString& path, qsizetype maxLength = kMenuTextLength);
    static constexpr qsizetype kMenuTextLength = 60;

    void Add(const QString& path);
    const QStringList& Paths() const { return m_paths; }

    // Reads and writes the list in the settings; a path stored twice is read once.
    void ReadList();
    void WriteList() const;

private:
    int m_size;
    QStringList m_paths;
};
