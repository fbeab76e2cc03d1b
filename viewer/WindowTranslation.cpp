/*
 * Loads Qt's and the program's own translations for the default locale and installs what it finds;
 * only the program's own decides the result. Each translator is a child of the application object,
 * which must therefore exist first, and one that loads nothing is deleted at once.
 */
#include "WindowTranslation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QStringList CWindowTranslation::Folders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    // For a program in /opt/x/bin the second folder is /opt/x/share/tessarin/translations.
    return {program.filePath(QStringLiteral("translations")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/tessarin/translations")))};
}

bool CWindowTranslation::Install(const QStringList& folders)
{
    const QLocale locale;
    // Qt's own texts (its file dialog, its buttons); none to be had is no failure.
    auto* qt = new QTranslator(QCoreApplication::instance());
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
    auto* own = new QTranslator(QCoreApplication::instance());
    for (const QString& folder : folders) {
        if (own->load(locale, QStringLiteral("tessarin"), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(own);
            return true;
        }
    }
    delete own;
    return false;
}
