#include "ClassLocator.h"

#include "ArchivePath.h"
#include "ClassSource.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// "java.lang.Object" as the file that holds it: "java/lang/Object.class". A
// dotted name holds no '/', so the file cannot climb out of where it is looked for.
std::string ClassFile(std::string_view dotted)
{
    std::string file(dotted);
    std::replace(file.begin(), file.end(), '.', '/');
    return file + ".class";
}

std::string_view PackageOf(std::string_view dotted)
{
    const std::size_t dot = dotted.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : dotted.substr(0, dot);
}

bool IsFile(const fs::path& path)
{
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool IsFolder(const fs::path& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

// What comes before own in name, when own is its last part: the folder a source
// keeps its classes under ("classes/" in a jmod, "java.base/" in an image,
// "META-INF/versions/11/" in a multi-release jar), empty or ending in '/'.
// False when own is not its end.
bool FolderBefore(const std::string& name, const std::string& own, std::string& folder)
{
    folder.clear();
    if (!name.ends_with(own))
        return false;
    folder = name.substr(0, name.size() - own.size());
    if (folder.empty() || folder.ends_with('/'))
        return true;
    folder.clear();
    return false;
}

// The path of entry file in an open source: under folder first, then at the
// top, then, where folder is one level deep as a module is, under any other
// folder of that level (another module of an image). Empty when it is none of them.
std::string FindEntry(const CClassSource& source, const std::string& folder, const std::string& file)
{
    if (source.m_kind != CClassSource::kindEntries)
        return {};
    const CEntrySource& entries = *source.m_pEntries;
    for (const std::string& name : {folder + file, file})
        if (entries.Find(name) != CEntrySource::kNoEntry)
            return source.EntryPathOf(name);
    // A jar's own classes start at its top: a copy one folder down is some other library's.
    if (folder.empty() || folder.find('/') != folder.size() - 1)
        return {};
    const std::string tail = "/" + file;
    for (const std::string& name : entries.Entries())
        if (name.size() > tail.size() && name.ends_with(tail) && name.find('/') == name.size() - tail.size())
            return source.EntryPathOf(name);
    return {};
}

std::string InSourceOf(const std::string& shownPath, std::string_view shownName, std::string_view wanted)
{
    const std::string own = ClassFile(shownName);
    const std::string file = ClassFile(wanted);
    std::string folder;
    if (const auto inside = CArchivePath::Split(shownPath)) {
        FolderBefore(inside->m_entry, own, folder);
        return FindEntry(CClassSource::Open(inside->m_archive), folder, file);
    }
    if (shownPath.empty())
        return {};
    // A class file on its own: under the folder its package starts in, else beside it.
    if (!shownName.empty() && FolderBefore(shownPath, own, folder) && IsFile(folder + file))
        return folder + file;
    if (PackageOf(wanted) == PackageOf(shownName)) {
        const fs::path beside = fs::path(shownPath).parent_path() / fs::path(file).filename();
        if (IsFile(beside))
            return beside.string();
    }
    return {};
}

std::string InJdk(const std::string& jdkClasses, std::string_view wanted)
{
    const std::string file = ClassFile(wanted);
    if (!IsFolder(jdkClasses))
        return FindEntry(CClassSource::Open(jdkClasses), "java.base/", file);
    // A JDK without a runtime image: its jmods, java.base first, as most classes named are there.
    std::vector<fs::path> jmods;
    std::error_code ec;
    for (fs::directory_iterator it(jdkClasses, ec), end; !ec && it != end; it.increment(ec))
        if (CArchivePath::HasExtension(it->path().string(), ".jmod"))
            jmods.push_back(it->path());
    std::sort(jmods.begin(), jmods.end(), [](const fs::path& a, const fs::path& b) {
        const bool aBase = a.filename() == "java.base.jmod";
        const bool bBase = b.filename() == "java.base.jmod";
        return aBase != bBase ? aBase : a < b;
    });
    for (const fs::path& jmod : jmods) {
        const CClassSource source = CClassSource::Open(jmod.string());
        if (source.m_kind == CClassSource::kindEntries &&
            source.m_pEntries->Find("classes/" + file) != CEntrySource::kNoEntry)
            return source.EntryPathOf("classes/" + file);
    }
    return {};
}

std::string ClassesOfJdk(const fs::path& home)
{
    if (home.empty())
        return {};
    if (IsFile(home / "lib" / "modules"))
        return (home / "lib" / "modules").string();
    if (IsFolder(home / "jmods"))
        return (home / "jmods").string();
    return {};
}

} // namespace

std::string CClassLocator::FindJdkClasses(const std::string& javaHome, const std::string& searchPath)
{
    if (!javaHome.empty()) {
        const std::string classes = ClassesOfJdk(javaHome);
        if (!classes.empty())
            return classes;
    }
    std::size_t start = 0;
    while (start <= searchPath.size()) {
        const std::size_t end = std::min(searchPath.find(':', start), searchPath.size());
        const fs::path folder = searchPath.substr(start, end - start);
        start = end + 1;
        if (folder.empty())
            continue;
        for (const char* tool : {"java", "javac"}) {
            if (!IsFile(folder / tool))
                continue;
            // bin/java is mostly a link (through /etc/alternatives) into the JDK it belongs to.
            std::error_code ec;
            const fs::path real = fs::canonical(folder / tool, ec);
            if (!ec)
                return ClassesOfJdk(real.parent_path().parent_path());
        }
    }
    return {};
}

std::string CClassLocator::JdkClasses()
{
    const char* home = std::getenv("JAVA_HOME");
    const char* path = std::getenv("PATH");
    return FindJdkClasses(home ? home : "", path ? path : "");
}

std::string CClassLocator::Locate(const std::string& shownPath, std::string_view shownName, std::string_view wanted,
                                  const std::string& jdkClasses)
{
    if (wanted.empty())
        return {};
    std::string found = InSourceOf(shownPath, shownName, wanted);
    if (found.empty() && !jdkClasses.empty())
        found = InJdk(jdkClasses, wanted);
    return found;
}
