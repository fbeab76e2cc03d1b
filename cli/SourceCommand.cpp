#include "SourceCommand.h"

#include "Complaint.h"
#include "JavaClass.h"
#include "JsonObject.h"
#include "Messages.h"
#include "ReaderThreads.h"
#include "SourceNames.h"
#include "SourceWalk.h"
#include "TextOut.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

struct CSourceCommand::SMode {
    using Item = SClassRead;
    CSourceCommand& command;

    void MakeAhead(const std::string&, SClassRead&) const {}
    bool Class(const std::string& path, SClassRead& item)
    {
        if (item.pClass->StoppedEarly()) {
            command.m_bFailed = true;
            command.Complain(path, CMessages::Damaged(*item.pClass));
        }
        command.m_units.Add(path, std::move(item.pClass));
        return !command.WriteFailed();
    }
    void Tell(SReadProblem problem)
    {
        command.m_bFailed = true;
        command.Complain(problem.path, problem.reason);
    }
    // Class returns false only when standard output failed, which WriteError reports, so the walk
    // has no reason of its own to tell.
    std::string StopReason() const { return {}; }
    bool Stopped() const { return command.WriteFailed(); }
};

CSourceCommand::CSourceCommand(SOptions options, std::FILE* out, std::FILE* err)
    : m_options(std::move(options)), m_err(err), m_pOut(std::make_unique<CTextOut>(out))
{
}

// Defined here because the header only declares CTextOut, and unique_ptr needs the complete type
// to delete it.
CSourceCommand::~CSourceCommand() = default;

int CSourceCommand::Run(const std::vector<std::string>& files)
{
    SMode mode{*this};
    CSourceWalk<SMode> walk(mode, {CReaderThreads::kAheadBytes, nullptr});
    for (const std::string& file : files) {
        m_units.Clear();
        if (walk.RunOne(file) == CClassSource::kindClass && !m_units.Empty())
            m_units.AddBeside(file);
        m_units.Decompile([this](const SClass& top, SSourceUnit& unit) {
            WriteUnit(top, unit);
            return !WriteFailed();
        });
        if (WriteFailed())
            break;
    }
    m_units.Clear();
    // Flushed before the result is worked out, so that an error in the last buffered piece still
    // gives 1.
    m_pOut->Flush();
    return WriteFailed() || m_bFailed ? 1 : 0;
}

int CSourceCommand::WriteError() const
{
    return m_pOut->Error();
}

bool CSourceCommand::WriteFailed() const
{
    return m_pOut->Error() != 0;
}

void CSourceCommand::Complain(const std::string& path, const std::string& message)
{
    // Text gathered so far goes out first, which keeps complaints in order with the output. Since
    // this empties the buffer, it must not be called while a unit is half appended.
    m_pOut->Flush();
    CComplaint::Write(m_err, path, message);
}

bool CSourceCommand::SafePath(const SClass& top, std::string& path)
{
    std::string safe;
    std::size_t start = 0;
    // An alias of path, not a copy: path may be assigned only after the last use of original.
    const std::string& original = path;
    std::string stem = original.substr(0, original.size() - 5);  // without ".java"
    // With "a/b.java" the stem is "a/b": the parts are [0,1) and [2,3), then start is 4, past the
    // size 3, and the loop ends.
    while (start <= stem.size()) {
        std::size_t end = stem.find('/', start);
        if (end == std::string::npos)
            end = stem.size();
        const std::string part = stem.substr(start, end - start);
        safe += (safe.empty() ? "" : "/") + CSourceNames::SafeName(part);
        start = end + 1;
    }
    safe += ".java";
    if (!top.release.empty())
        safe = "META-INF/versions/" + top.release + "/" + safe;
    // Carries the same release prefix as safe, so the prefix alone causes no warning.
    const std::string plain = top.release.empty() ? original : "META-INF/versions/" + top.release + "/" + original;
    if (safe != plain)
        Complain(top.path, "written as " + safe + ": its name is no Java identifier");
    // Checked on the safe path, so two different names that become the same one also collide here.
    if (!m_written.insert(safe).second) {
        m_bFailed = true;
        Complain(top.path, safe + " is written already in this run; not written again");
        return false;
    }
    path = safe;
    return true;
}

bool CSourceCommand::WriteFile(const SClass& top, const std::string& relative, const std::string& text)
{
    // Every folder on the way is made here or must be a real folder: a link is never followed.
    fs::path dir(m_options.outputDir);
    std::error_code ec;
    fs::create_directories(dir, ec);
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = relative.find('/', start);
        if (slash == std::string::npos)
            break;
        dir /= relative.substr(start, slash - start);
        // Looks at the link itself, so even a link to a folder is refused below.
        const fs::file_status status = fs::symlink_status(dir, ec);
        if (status.type() == fs::file_type::not_found) {
            if (!fs::create_directory(dir, ec) && ec) {
                Complain(top.path, dir.string() + ": " + ec.message());
                return false;
            }
        } else if (status.type() != fs::file_type::directory) {
            Complain(top.path, dir.string() + ": not a folder (a link or file is in the way); not written");
            return false;
        }
        start = slash + 1;
    }
    const fs::path target = dir / relative.substr(start);
    // O_NOFOLLOW does for the last part what the loop did for the folders: opening fails if the
    // target is a link.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Complain(top.path, target.string() + ": " + std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
    // write may take only part of the text, so each round goes on from done.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            Complain(top.path, target.string() + ": " + std::strerror(errno));
            ::close(fd);
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    // Some file systems report a failed write only on close.
    if (::close(fd) != 0) {
        Complain(top.path, target.string() + ": " + std::strerror(errno));
        return false;
    }
    return true;
}

void CSourceCommand::WriteUnit(const SClass& top, SSourceUnit& unit)
{
    for (const SNotDecompiled& n : unit.notDecompiled) {
        m_bFailed = true;
        Complain(top.path, n.method + " not decompiled: " + n.reason);
    }
    for (const auto& [stored, written] : unit.renamed)
        Complain(top.path, "names " + stored + " as " + written + ": its name is no Java identifier");
    std::string relative = unit.path;
    if (!SafePath(top, relative))
        return;
    // When the file cannot be written, a JSON run still puts out the unit's object.
    if (!m_options.outputDir.empty() && !WriteFile(top, relative, unit.text))
        m_bFailed = true;
    if (m_options.json) {
        std::string& out = m_pOut->Buffer();
        {
            CJsonObject object(out);
            object.Number("schema", 1);
            object.Text("type", "source");
            object.Path("path", relative);
            object.Path("text", unit.text);
            std::string& list = object.Key("notDecompiled");
            list += '[';
            for (std::size_t i = 0; i < unit.notDecompiled.size(); ++i) {
                if (i)
                    list += ',';
                CJsonObject method(list);
                method.Path("method", unit.notDecompiled[i].method);
                method.Path("reason", unit.notDecompiled[i].reason);
            }
            list += ']';
        }
        out += '\n';
        m_pOut->Spill();
        return;
    }
    if (!m_options.outputDir.empty())
        return;
    std::string& out = m_pOut->Buffer();
    out += "// " + relative + "\n";
    out += unit.text;
    out += "\n";
    // Writes only once 64 KiB are gathered; the rest waits for the flush at the end of Run or the
    // next complaint.
    m_pOut->Spill();
}
