#pragma once

#include <QStringList>
#include <cstdio>

// Where the decoder's diagnostic lines go in the window: nowhere, so the terminal
// that started a desktop program stays clean; with --diagnostics to out (standard
// error), the class-file texts in them escaped as the command line escapes them.
class CWindowDiagnostics
{
public:
    static void Install(bool wanted, std::FILE* out = stderr);
    // True when args (the program's arguments, its name first) ask for the diagnostics.
    static bool Wanted(const QStringList& args);
};
