#include "CommandLine.h"
#include "Diagnostics.h"
#include "PrintCommand.h"
#include "WindowModule.h"

#include "ArchivePath.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

// With a single argument no Qt switch can be meant, so what can be told without a
// display is told here: the window would only say the same after loading Qt.
int CheckLoneArgument(const std::string& arg)
{
    if (arg.size() > 2 && arg.starts_with("--")) {
        std::fprintf(stderr, "tessarin: unknown option '%s'\nTry 'tessarin --help' for more information.\n",
                     arg.c_str());
        return 2;
    }
    std::error_code ec;
    if (!arg.starts_with("-") && !std::filesystem::exists(arg, ec) && !CArchivePath::Split(arg)) {
        std::fprintf(stderr, "tessarin: %s: %s\n", arg.c_str(),
                     ec ? ec.message().c_str() : std::make_error_code(std::errc::no_such_file_or_directory).message().c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv, argv + argc);
    // Qt's own switches would read as unknown options here; the window sorts them out.
    if (!CCommandLine::NamesOwnOption(args)) {
        if (args.size() == 2)
            if (const int status = CheckLoneArgument(args[1]))
                return status;
        return CWindowModule::Run(argc, argv);
    }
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
