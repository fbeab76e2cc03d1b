/*
 * Stores and fetches single settings, each under a "section/name" key. Every call opens its own
 * QSettings with the same maker and application names; Qt shares values between such objects in
 * one process, so a read sees an earlier write at once.
 */
#include "Profile.h"

#include <QSettings>

namespace {

QString KeyPath(const char* section, const QString& name)
{
    return QString::fromUtf8(section) + u'/' + name;
}

// Entries count from 1: index 1 gives "File1".
QString RecentEntry(int index)
{
    return QString::fromUtf8(Settings::kRecentFileEntry).arg(index);
}

} // namespace

int CProfile::GetInt(const CSettingKey& key)
{
    const QSettings settings(Settings::kMaker, Settings::kApplication);
    bool ok = false;
    const int value = settings.value(KeyPath(key.m_section, QString::fromUtf8(key.m_name))).toInt(&ok);
    // A missing value or text that is no number, such as "abc", fails the conversion and gives the
    // default; a stored 0 is kept.
    return ok ? value : key.m_default;
}

void CProfile::WriteInt(const CSettingKey& key, int value)
{
    QSettings settings(Settings::kMaker, Settings::kApplication);
    settings.setValue(KeyPath(key.m_section, QString::fromUtf8(key.m_name)), value);
}

QByteArray CProfile::GetBytes(const char* section, const char* name)
{
    const QSettings settings(Settings::kMaker, Settings::kApplication);
    return settings.value(KeyPath(section, QString::fromUtf8(name))).toByteArray();
}

void CProfile::WriteBytes(const char* section, const char* name, const QByteArray& value)
{
    QSettings settings(Settings::kMaker, Settings::kApplication);
    settings.setValue(KeyPath(section, QString::fromUtf8(name)), value);
}

QStringList CProfile::GetRecentFiles(int count)
{
    const QSettings settings(Settings::kMaker, Settings::kApplication);
    QStringList paths;
    for (int i = 1; i <= count; ++i) {
        const QString path = settings.value(KeyPath(Settings::kRecentFileSection, RecentEntry(i))).toString();
        if (path.isEmpty())
            break;
        paths.append(path);
    }
    return paths;
}

void CProfile::WriteRecentFiles(const QStringList& paths, int count)
{
    QSettings settings(Settings::kMaker, Settings::kApplication);
    for (int i = 1; i <= count; ++i) {
        const QString key = KeyPath(Settings::kRecentFileSection, RecentEntry(i));
        // With two paths and a count of 4, File1 and File2 are written and File3 and File4
        // removed, so a shorter list leaves no old paths behind.
        if (i <= paths.size())
            settings.setValue(key, paths.at(i - 1));
        else
            settings.remove(key);
    }
}
