#pragma once

#include <string>
#include <vector>

// What the user asked for on the command line: one mode, the options that
// apply to it, and the files. The window takes one optional path; the other
// modes write text without opening a window.
class CCommandLine
{
public:
    enum Mode {
        modeWindow,
        modePrint,
        modeFind,
        modeFindString,
        modeFindRefs,
        modeDiff,
        modeSource,
        modeHelp,
        modeVersion,
        modeUsageError
    };

    // argv without the Qt switches; window mode leaves those for QApplication.
    static CCommandLine Parse(const std::vector<std::string>& args);

    // True when an argument before "--" is one of this program's own options.
    // Without one the arguments go to the window, where Qt takes its switches first.
    static bool NamesOwnOption(const std::vector<std::string>& args);
    // The window's arguments, for a run that names none of the program's own
    // options: Qt's switches and their values are left for Qt, the rest are the
    // files (at most one); any other option is a usage error.
    static CCommandLine ParseWindow(const std::vector<std::string>& args);

    static std::string HelpText();
    // "tessarin 1.0\n"
    static std::string VersionText();
    // "tessarin: ERROR" and where to read more, two lines; with withUsage, the usage between them.
    static std::string UsageErrorText(const std::string& error, bool withUsage = false);
    static constexpr const char* kWindowFileError = "the window opens one FILE at a time (use --print for several)";

    Mode m_mode = modeWindow;
    bool m_bShortNames = false;
    bool m_bDiagnostics = false;
    bool m_bIgnoreCase = false;
    bool m_bApi = false;
    std::string m_text;  // what the find modes look for: their TEXT or NAME
    bool m_bDetails = false;
    bool m_bJson = false;  // --format=json
    bool m_bCode = false;   // each method's code, as javap -c writes it
    bool m_bLines = false;  // with m_bCode: line-number and local-variable tables
    bool m_bPool = false;   // the constant pool, as javap -v writes it
    bool m_bVerbose = false;  // the whole class file, as javap -v -p writes it
    bool m_bOutputDir = false;  // --output-dir was given
    std::string m_outputDir;    // --source: where the units go
    std::vector<std::string> m_files;  // for modeDiff: OLD, then NEW
    std::string m_error;  // for modeUsageError: what was wrong, without the program name
    bool m_bShowUsage = false;  // for modeUsageError: the usage goes with it (two modes asked for)
};
