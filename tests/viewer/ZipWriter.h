#pragma once

#include "ZipMaker.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <cstdint>
#include <utility>
#include <vector>

// Writes a small zip archive: {entry name, bytes} in order, each stored (not
// deflated) so a test can find and damage an entry's bytes in place.
inline void WriteZip(const QString& path, const std::vector<std::pair<QString, QByteArray>>& entries)
{
    std::vector<CZipMaker::Entry> made;
    for (const auto& [name, bytes] : entries)
        made.push_back({name.toStdString(), std::vector<std::uint8_t>(bytes.begin(), bytes.end()), false});
    CZipMaker::Write(QFile::encodeName(path).toStdString(), made);
}

inline QByteArray ReadWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

inline void WriteWhole(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}
