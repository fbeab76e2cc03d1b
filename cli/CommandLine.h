#pragma once

#include <string>
#include <vector>

// What the user asked for on the command line. The window takes one optional
// path; --print writes classes as text without opening a window.
class CCommandLine
{
public:
    enum Mode { modeWindow, modePrint, modeHelp, modeVersion, modeUsageError };

    // argv without the Qt switches; window mode leaves those for QApplication.
    static CCommandLine Parse(const std::vector<std::string>& args);

    // True when an argument before "--" is one of this program's own options.
    // Without one the arguments go to the window, where Qt takes its switches first.
    static bool NamesOwnOption(const std::vector<std::string>& args);

    static std::string HelpText();
    static constexpr const char* kVersionText = "tessarin 1.0\n";

    Mode m_mode = modeWindow;
    bool m_bShortNames = false;
    bool m_bDiagnostics = false;
    std::vector<std::string> m_files;
    std::string m_error;  // for modeUsageError: what was wrong, without the program name
};
