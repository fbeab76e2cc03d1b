#pragma once

#include <QString>
#include <QStringList>

// The window's own texts in the user's language (LANGUAGE, then LC_ALL,
// LC_MESSAGES and LANG, as the locale names them), with Qt's own dialogs and
// buttons in it too where Qt's translations are installed. English, the
// window's own language, needs no file.
class CWindowTranslation
{
public:
    // Loads and installs the translations for the user's languages from the first of
    // folders that has them; false when none was found.
    static bool Install(const QStringList& folders = Folders());
    // Where the program's translations are looked for: beside the program (a build) and
    // in the share folder of the prefix it is installed in.
    static QStringList Folders();
};
