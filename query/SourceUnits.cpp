#include "SourceUnits.h"

#include "ArchivePath.h"
#include "ClassAttributes.h"
#include "ClassDecompiler.h"
#include "ClassSource.h"
#include "JavaClass.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace {

// "N" when the path names an entry under META-INF/versions/N/.
std::string ReleaseOf(const std::string& path)
{
    // The leading "!/" ties the match to an archive entry, so a plain folder of that name on disk
    // does not count. "a.jar!/META-INF/versions/11/p/A.class" gives "11", while a part that is not
    // all digits gives an empty release.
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

std::unique_ptr<CJavaClass> Decoded(std::vector<std::uint8_t> bytes)
{
    auto javaClass = std::make_unique<CJavaClass>();
    if (!javaClass->LoadBuffer(std::move(bytes)) || !javaClass->HasMagic())
        return nullptr;
    // The result of Parse is not tested, so a class whose parse stops early is still returned;
    // null means only that loading failed or the magic was absent.
    javaClass->Parse();
    return javaClass;
}

}  // namespace

CSourceUnits::CSourceUnits(SDecompileLimits limits) : m_limits(limits)
{
}

CSourceUnits::~CSourceUnits() = default;

void CSourceUnits::Add(const std::string& path, std::unique_ptr<CJavaClass> javaClass)
{
    SClass entry;
    entry.path = path;
    entry.release = ReleaseOf(path);
    entry.name = CClassDecompiler::StoredName(*javaClass);
    const CClassAttributes attributes(*javaClass);
    // A class's inner class list can also name other classes, so only the entry for this very
    // class tells its outer one.
    for (const SInnerClass& inner : attributes.Class().innerClasses)
        if (inner.inner == std::string_view(entry.name) && !inner.outer.empty() && !inner.name.empty())
            entry.outer = std::string(inner.outer);
    // An anonymous or local class belongs to the method that makes it: it is no unit of its own.
    if (entry.outer.empty() && attributes.Class().enclosingMethod)
        entry.outer = std::string(attributes.Class().enclosingMethod->className);
    // Moved only now, because the name and attributes above are read through javaClass, which is
    // null from here on.
    entry.pClass = std::move(javaClass);
    // The first class of a name is the one found.
    m_byName.emplace(std::pair{entry.release, entry.name}, m_classes.size());
    // The index stored above is the size before this push, so the two steps must keep their order.
    // A later class of the same release and name is still kept here, but Find does not return it.
    m_classes.push_back(std::move(entry));
}

void CSourceUnits::AddBeside(const std::string& path)
{
    if (const auto inside = CArchivePath::Split(path)) {
        // An entry's nested classes are the entries beside it in its archive or image.
        const std::size_t slash = inside->m_entry.rfind('/');
        const std::string folder = slash == std::string::npos ? std::string() : inside->m_entry.substr(0, slash + 1);
        const fs::path file(inside->m_entry.substr(folder.size()));
        // For "p/Outer.class" the folder is "p/" and the prefix "p/Outer$", which also takes
        // deeper nesting such as "p/Outer$A$B.class".
        const std::string prefix = folder + file.stem().string() + "$";
        CClassSource source = CClassSource::Open(inside->m_archive);
        if (source.m_kind != CClassSource::kindEntries)
            return;
        const std::vector<std::string>& entries = source.m_pEntries->Entries();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string& entry = entries[i];
            // A slash after the prefix means a subfolder whose name merely starts alike, as in
            // "p/Outer$x/B.class".
            if (!entry.starts_with(prefix) || !entry.ends_with(".class") ||
                entry.find('/', prefix.size()) != std::string::npos)
                continue;
            std::vector<std::uint8_t> bytes;
            if (!source.m_pEntries->Read(i, bytes, nullptr))
                continue;
            if (auto javaClass = Decoded(std::move(bytes)))
                Add(source.EntryPathOf(entry), std::move(javaClass));
        }
        return;
    }
    const fs::path file(path);
    const std::string prefix = file.stem().string() + "$";
    std::error_code ec;
    std::vector<std::string> beside;
    // A bare file name has no parent path, so the current folder is listed. An error in listing
    // ends the loop and keeps what was found so far.
    for (fs::directory_iterator it(file.parent_path().empty() ? fs::path(".") : file.parent_path(), ec), end;
         !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only regular files, never through a link: a FIFO would wait, a link could lead anywhere.
        if (name.rfind(prefix, 0) == 0 && it->path().extension() == ".class" &&
            fs::symlink_status(it->path(), ec).type() == fs::file_type::regular)
            beside.push_back(it->path().string());
    }
    // Directory iteration has no set order; sorting makes the order of adding the same on each
    // run.
    std::sort(beside.begin(), beside.end());
    for (const std::string& nested : beside) {
        auto javaClass = std::make_unique<CJavaClass>();
        std::string reason;
        if (!javaClass->LoadImage(nested, &reason) || !javaClass->HasMagic())
            continue;
        javaClass->Parse();
        Add(nested, std::move(javaClass));
    }
}

// The pointer leads into m_classes, so it holds only until the next Add or Clear.
const CSourceUnits::SClass* CSourceUnits::Find(const std::string& release, std::string_view name) const
{
    // A class of a release's folder may be nested in one outside it; never the other way round.
    auto it = m_byName.find({release, std::string(name)});
    if (it == m_byName.end() && !release.empty())
        it = m_byName.find({std::string(), std::string(name)});
    return it == m_byName.end() ? nullptr : &m_classes[it->second];
}

// Nested names are looked up with the release of top, so a class from a release's folder prefers
// nested classes of that release.
SSourceUnit CSourceUnits::Unit(const SClass& top) const
{
    CClassDecompiler decompiler(
        *top.pClass,
        [&](std::string_view name) -> const CJavaClass* {
            const SClass* nested = Find(top.release, name);
            return nested ? nested->pClass.get() : nullptr;
        },
        m_limits);
    return decompiler.Decompile();
}

void CSourceUnits::Decompile(const Writer& write) const
{
    for (const SClass& c : m_classes) {
        // A nested class whose outer class is here is written inside it.
        if (!c.outer.empty() && Find(c.release, c.outer))
            continue;
        if (c.name == "module-info" || c.name.ends_with("/package-info") || c.name == "package-info")
            continue;
        SSourceUnit unit = Unit(c);
        if (!write(c, unit))
            return;
    }
}

SSourceUnit CSourceUnits::DecompileAlone(const std::string& path, std::unique_ptr<CJavaClass> javaClass,
                                         SDecompileLimits limits)
{
    CSourceUnits units(limits);
    units.Add(path, std::move(javaClass));
    units.AddBeside(path);
    return units.Unit(units.m_classes.front());
}
