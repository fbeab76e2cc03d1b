#pragma once

#include "SettingKey.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// Reads and writes the viewer's settings through QSettings under the maker and
// application names of the settings table. A value that is missing or cannot be
// read gives its default.
class CProfile
{
public:
    static int GetInt(const CSettingKey& key);
    static void WriteInt(const CSettingKey& key, int value);
    // A value kept as bytes (a window's layout); empty when missing.
    static QByteArray GetBytes(const char* section, const char* name);
    static void WriteBytes(const char* section, const char* name, const QByteArray& value);

    // The recent-file entries in order, File1 first; stops at the first empty one.
    static QStringList GetRecentFiles(int count);
    // Writes File1..FileN from paths and removes the entries past them.
    static void WriteRecentFiles(const QStringList& paths, int count);
};
