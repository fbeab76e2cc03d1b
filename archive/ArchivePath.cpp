/*
 * Takes apart and rejoins paths that name an entry inside an archive. Split is the one member that
 * asks the file system, and it goes by what exists on disk, not by extension. Text joins the two
 * halves with the same separator, and the other members work on the characters alone.
 */
#include "ArchivePath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

constexpr std::string_view kSeparator = "!/";

bool IsRegularFile(const std::string& path)
{
    // With an error code passed in, a path that cannot be examined counts as no regular file
    // instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A file that is there and no folder: a FIFO or a device named as an archive is
// taken as one, to be refused for what it is when it is opened.
bool IsFileNotFolder(const std::string& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    return !ec && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

} // namespace

std::optional<CArchivePath> CArchivePath::Split(const std::string& path)
{
    // Most paths name no entry; they cost no look at the file system here.
    if (path.find(kSeparator) == std::string::npos)
        return std::nullopt;
    if (IsRegularFile(path))
        return std::nullopt;
    // For "/d!/a.jar!/X.class" with a folder "/d!" the first left part, "/d", is no file, so the
    // search goes on and splits after "/d!/a.jar".
    for (std::size_t pos = path.find(kSeparator); pos != std::string::npos; pos = path.find(kSeparator, pos + 1)) {
        std::string archive = path.substr(0, pos);
        if (!archive.empty() && IsFileNotFolder(archive))
            return CArchivePath{std::move(archive), path.substr(pos + kSeparator.size())};
    }
    return std::nullopt;
}

std::string_view CArchivePath::Release(std::string_view entry)
{
    constexpr std::string_view kVersions = "META-INF/versions/";
    if (!entry.starts_with(kVersions))
        return {};
    const std::string_view rest = entry.substr(kVersions.size());
    const std::size_t slash = rest.find('/');
    if (slash == 0 || slash == std::string_view::npos)
        return {};
    // The result is a view into entry, so it must not outlive that text:
    // "META-INF/versions/11/a/B.class" gives "11".
    const std::string_view release = rest.substr(0, slash);
    const bool digits = std::all_of(release.begin(), release.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? release : std::string_view();
}

bool CArchivePath::LooksLikeArchive(std::string_view path)
{
    static constexpr std::array<std::string_view, 5> kExtensions = {".jar", ".war", ".ear", ".zip", ".jmod"};
    return std::any_of(kExtensions.begin(), kExtensions.end(),
                       [&](std::string_view ext) { return HasExtension(path, ext); });
}

bool CArchivePath::HasExtension(std::string_view path, std::string_view extension)
{
    if (path.size() <= extension.size())
        return false;
    // Only the path's characters are lowered, so extension must be given in lower case: "A.JAR"
    // matches ".jar" but never ".JAR".
    return std::equal(extension.begin(), extension.end(), path.end() - static_cast<std::ptrdiff_t>(extension.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

std::string CArchivePath::Text() const
{
    return m_archive + std::string(kSeparator) + m_entry;
}

std::string CArchivePath::EntryFileName() const
{
    const std::size_t slash = m_entry.rfind('/');
    return slash == std::string::npos ? m_entry : m_entry.substr(slash + 1);
}
