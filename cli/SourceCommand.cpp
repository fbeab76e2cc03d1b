#include "SourceCommand.h"

#include "ClassAttributes.h"
#include "ClassDecompiler.h"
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

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

namespace fs = std::filesystem;

struct CSourceCommand::SClass {
    std::string path;     // as messages show it
    std::string release;  // "N" for an entry under META-INF/versions/N/
    std::string name;     // slashed
    std::string outer;    // slashed, when the class says it is nested
    std::unique_ptr<CJavaClass> pClass;
};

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
        command.Collect(path, std::move(item.pClass));
        return !command.WriteFailed();
    }
    void Tell(SReadProblem problem)
    {
        command.m_bFailed = true;
        command.Complain(problem.path, problem.reason);
    }
    std::string StopReason() const { return {}; }
    bool Stopped() const { return command.WriteFailed(); }
};

namespace {

// "N" when the path names an entry under META-INF/versions/N/.
std::string ReleaseOf(const std::string& path)
{
    static constexpr std::string_view kVersions = "!/META-INF/versions/";
    const std::size_t at = path.find(kVersions);
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + kVersions.size();
    const std::size_t end = path.find('/', start);
    if (end == std::string::npos || end == start)
        return {};
    const std::string n = path.substr(start, end - start);
    return std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; }) ? n : std::string();
}

// A part of a path made a Java identifier: other characters become '_', and a keyword or a
// name that starts with a digit gets a leading '_'.
std::string SafePart(const std::string& part)
{
    std::string out;
    for (const char c : part) {
        const auto u = static_cast<unsigned char>(c);
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                        u == '$';
        out += ok ? c : '_';
    }
    if (!CSourceNames::IsIdentifier(out))
        out = "_" + out;
    return out;
}

}  // namespace

CSourceCommand::CSourceCommand(SOptions options, std::FILE* out, std::FILE* err)
    : m_options(std::move(options)), m_err(err), m_pOut(std::make_unique<CTextOut>(out))
{
}

CSourceCommand::~CSourceCommand() = default;

int CSourceCommand::Run(const std::vector<std::string>& files)
{
    SMode mode{*this};
    CSourceWalk<SMode> walk(mode, {CReaderThreads::kAheadBytes, nullptr});
    for (const std::string& file : files) {
        m_classes.clear();
        if (walk.RunOne(file) == CClassSource::kindClass && !m_classes.empty())
            CollectBeside(file);
        WriteCollected();
        if (WriteFailed())
            break;
    }
    m_classes.clear();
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
    m_pOut->Flush();
    CComplaint::Write(m_err, path, message);
}

void CSourceCommand::Collect(const std::string& path, std::unique_ptr<CJavaClass> javaClass)
{
    SClass entry;
    entry.path = path;
    entry.release = ReleaseOf(path);
    entry.name = CClassDecompiler::StoredName(*javaClass);
    const CClassAttributes attributes(*javaClass);
    for (const SInnerClass& inner : attributes.Class().innerClasses)
        if (inner.inner == std::string_view(entry.name) && !inner.outer.empty() && !inner.name.empty())
            entry.outer = std::string(inner.outer);
    // An anonymous or local class belongs to the method that makes it: it is no unit of its own.
    if (entry.outer.empty() && attributes.Class().enclosingMethod)
        entry.outer = std::string(attributes.Class().enclosingMethod->className);
    entry.pClass = std::move(javaClass);
    m_classes.push_back(std::move(entry));
}

void CSourceCommand::CollectBeside(const std::string& path)
{
    const fs::path file(path);
    const std::string prefix = file.stem().string() + "$";
    std::error_code ec;
    std::vector<std::string> beside;
    for (fs::directory_iterator it(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only regular files, never through a link: a FIFO would wait, a link could lead anywhere.
        if (name.rfind(prefix, 0) == 0 && it->path().extension() == ".class" &&
            fs::symlink_status(it->path(), ec).type() == fs::file_type::regular)
            beside.push_back(it->path().string());
    }
    std::sort(beside.begin(), beside.end());
    for (const std::string& nested : beside) {
        auto javaClass = std::make_unique<CJavaClass>();
        std::string reason;
        if (!javaClass->LoadImage(nested, &reason) || !javaClass->HasMagic())
            continue;
        javaClass->Parse();
        Collect(nested, std::move(javaClass));
    }
}

void CSourceCommand::WriteCollected()
{
    std::map<std::pair<std::string, std::string>, const SClass*> byName;
    for (const SClass& c : m_classes)
        byName.emplace(std::pair{c.release, c.name}, &c);
    auto find = [&](const std::string& release, std::string_view name) -> const SClass* {
        auto it = byName.find({release, std::string(name)});
        if (it == byName.end() && !release.empty())
            it = byName.find({std::string(), std::string(name)});
        return it == byName.end() ? nullptr : it->second;
    };
    for (const SClass& c : m_classes) {
        // A nested class whose outer class is here is written inside it.
        if (!c.outer.empty() && find(c.release, c.outer))
            continue;
        if (c.name == "module-info" || c.name.ends_with("/package-info") || c.name == "package-info")
            continue;
        CClassDecompiler decompiler(*c.pClass, [&](std::string_view name) -> const CJavaClass* {
            const SClass* nested = find(c.release, name);
            return nested ? nested->pClass.get() : nullptr;
        });
        SSourceUnit unit = decompiler.Decompile();
        WriteUnit(c, unit);
        if (WriteFailed())
            return;
    }
}

bool CSourceCommand::SafePath(const SClass& top, std::string& path)
{
    std::string safe;
    std::size_t start = 0;
    const std::string& original = path;
    std::string stem = original.substr(0, original.size() - 5);  // without ".java"
    while (start <= stem.size()) {
        std::size_t end = stem.find('/', start);
        if (end == std::string::npos)
            end = stem.size();
        const std::string part = stem.substr(start, end - start);
        std::string fixed = part.empty() || part == "." || part == ".." || !CSourceNames::IsIdentifier(part)
                                ? SafePart(part)
                                : part;
        safe += (safe.empty() ? "" : "/") + fixed;
        start = end + 1;
    }
    safe += ".java";
    if (!top.release.empty())
        safe = "META-INF/versions/" + top.release + "/" + safe;
    const std::string plain = top.release.empty() ? original : "META-INF/versions/" + top.release + "/" + original;
    if (safe != plain)
        Complain(top.path, "written as " + safe + ": its name is no Java identifier");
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
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        Complain(top.path, target.string() + ": " + std::strerror(errno));
        return false;
    }
    std::size_t done = 0;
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
    std::string relative = unit.path;
    if (!SafePath(top, relative))
        return;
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
    m_pOut->Spill();
}
