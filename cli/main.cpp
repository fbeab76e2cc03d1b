#include "CommandLine.h"
#include "Complaint.h"
#include "DiffCommand.h"
#include "SourceCommand.h"
#include "Diagnostics.h"
#include "FindCommand.h"
#include "Messages.h"
#include "ModifiedUtf8.h"
#include "PrintCommand.h"
#include "WindowModule.h"

#include "ArchivePath.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace {

// A failed write is told; a closed pipe is not, since whoever reads has gone.
void TellWriteError(int error)
{
    if (error != 0 && error != EPIPE)
        std::fputs(CMessages::WriteErrorLine(error).c_str(), stderr);
}

// Writes text to standard output: 0, or 1 when it could not be written.
int WriteText(const std::string& text)
{
    errno = 0;
    if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0)
        return 0;
    const int error = errno ? errno : EIO;
    TellWriteError(error);
    return error == EPIPE ? 0 : 1;
}

int UsageError(const std::string& error, bool withUsage = false)
{
    std::fputs(CCommandLine::UsageErrorText(error, withUsage).c_str(), stderr);
    return 2;
}

// What can be told without a display is told here, before Qt is loaded: the
// window would only say the same after loading it.
int CheckWindowFile(const CCommandLine& line)
{
    if (line.m_files.empty())
        return 0;
    const std::string& file = line.m_files.front();
    std::error_code ec;
    if (!std::filesystem::exists(file, ec) && !CArchivePath::Split(file)) {
        CComplaint::Write(stderr, file,
                          ec ? ec.message() : std::make_error_code(std::errc::no_such_file_or_directory).message());
        return 1;
    }
    return 0;
}

int RunWindow(const CCommandLine& line, int argc, char** argv)
{
    return CWindowModule::Run(argc, argv, line.m_files.empty() ? nullptr : line.m_files.front().c_str());
}

int RunCommand(const CCommandLine& line, int argc, char** argv)
{
    switch (line.m_mode) {
    case CCommandLine::modeHelp:
        return WriteText(CCommandLine::HelpText());
    case CCommandLine::modeVersion:
        return WriteText(CCommandLine::VersionText());
    case CCommandLine::modeUsageError:
        return UsageError(line.m_error, line.m_bShowUsage);
    case CCommandLine::modePrint: {
        // Real class files write diagnostics by the dozen; standard output holds only the blocks.
        if (line.m_bDiagnostics) {
            // Escaped as every class-file text is, so that a name cannot drive the terminal or forge a line.
            CDiagnostics::SetStderr();
            CDiagnostics::SetTextForm(AppendModifiedUtf8);
        } else
            CDiagnostics::SetSink({});
        CPrintCommand::SOptions options;
        options.fullNames = !line.m_bShortNames;
        options.details = line.m_bDetails;
        options.json = line.m_bJson;
        options.code = line.m_bCode;
        options.lines = line.m_bLines;
        options.pool = line.m_bPool;
        options.verbose = line.m_bVerbose;
        CPrintCommand command(options, stdout, stderr);
        const int status = command.Run(line.m_files);
        TellWriteError(command.WriteError());
        return status;
    }
    case CCommandLine::modeFind:
    case CCommandLine::modeFindString:
    case CCommandLine::modeFindRefs: {
        CDiagnostics::SetSink({});
        const CClassMatcher::What what = line.m_mode == CCommandLine::modeFind         ? CClassMatcher::whatNames
                                         : line.m_mode == CCommandLine::modeFindString ? CClassMatcher::whatStrings
                                                                                       : CClassMatcher::whatRefs;
        CFindCommand command(what, line.m_text, line.m_bIgnoreCase, !line.m_bShortNames, line.m_bJson, stdout,
                             stderr);
        const int status = command.Run(line.m_files);
        TellWriteError(command.WriteError());
        return status;
    }
    case CCommandLine::modeDiff: {
        CDiagnostics::SetSink({});
        CDiffCommand command(!line.m_bShortNames, line.m_bApi, line.m_bJson, stdout, stderr);
        const int status = command.Run(line.m_files[0], line.m_files[1]);
        TellWriteError(command.WriteError());
        return status;
    }
    case CCommandLine::modeSource: {
        CDiagnostics::SetSink({});
        CSourceCommand command({line.m_outputDir, line.m_bJson}, stdout, stderr);
        const int status = command.Run(line.m_files);
        TellWriteError(command.WriteError());
        return status;
    }
    case CCommandLine::modeWindow:
        if (const int status = CheckWindowFile(line))
            return status;
        break;
    }
    return RunWindow(line, argc, argv);
}

} // namespace

int main(int argc, char** argv)
{
    // A reader that goes away (| head) ends the program quietly, whatever the parent set.
    std::signal(SIGPIPE, SIG_DFL);
    // The archive library converts every entry's time as it opens an archive; with TZ
    // unset, the C library looks at /etc/localtime again for each one. Naming the
    // same zone once spares that look, and changes no time the program shows (it shows none).
    setenv("TZ", ":/etc/localtime", 0);
    const std::vector<std::string> args(argv, argv + argc);
    // Qt's own switches would read as unknown options here; the window sorts them out.
    if (!CCommandLine::NamesOwnOption(args)) {
        const CCommandLine line = CCommandLine::ParseWindow(args);
        if (line.m_mode == CCommandLine::modeUsageError)
            return UsageError(line.m_error);
        if (const int status = CheckWindowFile(line))
            return status;
        return RunWindow(line, argc, argv);
    }
    // Each command tells of what it cannot read for want of memory and goes on; this
    // is for running out where no command can go on, so that it still ends with a word.
    try {
        return RunCommand(CCommandLine::Parse(args), argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs(CMessages::kNoMemoryLine, stderr);
        return 2;
    }
}
