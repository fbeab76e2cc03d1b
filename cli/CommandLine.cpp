#include "CommandLine.h"

CCommandLine CCommandLine::Parse(const std::vector<std::string>& args)
{
    CCommandLine line;
    bool print = false;
    bool help = false;
    bool version = false;
    bool optionsDone = false;
    std::vector<std::string> printOnly;

    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsDone || arg.empty() || arg[0] != '-' || arg == "-") {
            line.m_files.push_back(arg);
        } else if (arg == "--") {
            optionsDone = true;
        } else if (arg == "--print") {
            print = true;
        } else if (arg == "--short-names") {
            line.m_bShortNames = true;
            printOnly.push_back(arg);
        } else if (arg == "--diagnostics") {
            line.m_bDiagnostics = true;
            printOnly.push_back(arg);
        } else if (arg == "--help" || arg == "-h") {
            help = true;
        } else if (arg == "--version") {
            version = true;
        } else {
            line.m_mode = modeUsageError;
            line.m_error = "unknown option '" + arg + "'";
            return line;
        }
    }

    if (help) {
        line.m_mode = modeHelp;
    } else if (version) {
        line.m_mode = modeVersion;
    } else if (print) {
        line.m_mode = modePrint;
        if (line.m_files.empty()) {
            line.m_mode = modeUsageError;
            line.m_error = "--print needs at least one FILE";
        }
    } else if (!printOnly.empty()) {
        line.m_mode = modeUsageError;
        line.m_error = printOnly.front() + " goes with --print";
    } else if (line.m_files.size() > 1) {
        line.m_mode = modeUsageError;
        line.m_error = "the window opens one FILE at a time (use --print for several)";
    }
    return line;
}

bool CCommandLine::NamesOwnOption(const std::vector<std::string>& args)
{
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--")
            return false;
        if (arg == "--print" || arg == "--short-names" || arg == "--diagnostics" || arg == "--help" || arg == "-h" ||
            arg == "--version")
            return true;
    }
    return false;
}

std::string CCommandLine::HelpText()
{
    return "Usage: tessarin [FILE]\n"
           "       tessarin --print [--short-names] [--diagnostics] FILE...\n"
           "\n"
           "Shows what a compiled Java class file is: its name, super class, size,\n"
           "access modifiers, version, interfaces, and every field and method as a\n"
           "line of Java.\n"
           "\n"
           "Without --print, opens the viewer window, showing FILE when one is given.\n"
           "\n"
           "FILE is a class file, an archive (.jar, .war, .ear, .zip, .jmod) or a class\n"
           "inside one as ARCHIVE!/ENTRY, e.g. lib/app.jar!/org/example/Main.class.\n"
           "An archive shows a list of its classes to choose from in the window, and\n"
           "prints every class it holds, in archive order, with --print.\n"
           "\n"
           "  --print          write each FILE as text to standard output, no window\n"
           "  --short-names    with --print: write java.lang names without the package\n"
           "  --diagnostics    with --print: write the decoder's diagnostics to standard error\n"
           "  --help           show this help and exit\n"
           "  --version        show the version and exit\n"
           "\n"
           "Exit status: 0 when every file was read cleanly, 1 when any was not,\n"
           "2 for a usage error.\n";
}
