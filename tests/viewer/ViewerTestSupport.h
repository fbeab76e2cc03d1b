#pragma once

#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

// Points QSettings at a fresh folder, so no test sees the user's settings or another test's.
class CTestSettings
{
public:
    CTestSettings()
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    }
    QString Folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

inline QString Fixture(const char* name)
{
    return QStringLiteral(TESSARIN_FIXTURES_DIR "/") + QString::fromUtf8(name);
}
