#include "CommandLine.h"
#include "Diagnostics.h"
#include "PrintCommand.h"
#include "WindowModule.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    // Qt's own switches would read as unknown options here; the window sorts them out.
    if (!CCommandLine::NamesOwnOption(args))
        return CWindowModule::Run(argc, argv);
    const CCommandLine line = CCommandLine::Parse(args);
    switch (line.m_mode) {
    case CCommandLine::modeHelp:
        std::fputs(CCommandLine::HelpText().c_str(), stdout);
        return 0;
    case CCommandLine::modeVersion:
        std::fputs(CCommandLine::kVersionText, stdout);
        return 0;
    case CCommandLine::modeUsageError:
        std::fprintf(stderr, "tessarin: %s\nTry 'tessarin --help' for more information.\n", line.m_error.c_str());
        return 2;
    case CCommandLine::modePrint: {
        // Real class files write diagnostics by the dozen; standard output holds only the blocks.
        if (line.m_bDiagnostics)
            CDiagnostics::SetStderr();
        else
            CDiagnostics::SetSink({});
        CPrintCommand command(!line.m_bShortNames, stdout, stderr);
        return command.Run(line.m_files);
    }
    case CCommandLine::modeWindow:
        break;
    }
    return CWindowModule::Run(argc, argv);
}
