#include "ClassSource.h"

#include "ArchivePath.h"
#include "ClassFolder.h"
#include "JavaClass.h"
#include "RegularFile.h"
#include "RuntimeImage.h"
#include "ZipOpener.h"

#include <filesystem>
#include <new>
#include <system_error>

namespace {

CClassSource Failed(std::string reason)
{
    CClassSource source;
    source.m_reason = std::move(reason);
    return source;
}

// A source that lists nothing is refused as such, with what was passed over on the way.
CClassSource NoneEmpty(CClassSource source)
{
    if (source.m_kind == CClassSource::kindEntries && source.m_listed.empty()) {
        source.m_kind = CClassSource::kindNone;
        source.m_reason = "no class files in it";
        source.m_bEmpty = true;
        source.m_pEntries.reset();
    }
    return source;
}

// Lists every entry of an opened source.
CClassSource Listed(const std::string& path, std::unique_ptr<CEntrySource> entries)
{
    CClassSource source;
    source.m_kind = CClassSource::kindEntries;
    source.m_sourcePath = path;
    source.m_pEntries = std::move(entries);
    source.m_listed.resize(source.m_pEntries->Entries().size());
    for (std::size_t i = 0; i < source.m_listed.size(); ++i)
        source.m_listed[i] = i;
    return source;
}

// A source of many classes at path, already open as file: an archive by its
// name's ending, a runtime image by its first bytes, whatever its name.
CClassSource OpenEntries(const std::string& path, const CRegularFile& file)
{
    std::string reason;
    if (CArchivePath::LooksLikeArchive(path)) {
        auto archive = CZipOpener::Open(path, file, &reason);
        return archive ? Listed(path, std::move(archive)) : Failed(reason);
    }
    // A runtime image's magic is as long as a class file's.
    std::uint8_t head[CJavaClass::kHeadSize] = {};
    std::size_t read = 0;
    if (!file.ReadAt(0, head, sizeof head, read, &reason))
        return Failed(reason);
    if (!CRuntimeImage::HasMagic(head, read))
        return Failed("not an archive or a runtime image");
    auto image = std::make_unique<CRuntimeImage>();
    if (!image->Open(file, &reason))
        return Failed(reason);
    return Listed(path, std::move(image));
}

CClassSource OpenFolder(const std::string& path)
{
    auto folder = std::make_unique<CClassFolder>();
    std::string reason;
    if (!folder->Open(path, &reason))
        return Failed(reason);
    std::vector<SPassedOver> problems = folder->Problems();
    CClassSource source = Listed(path, std::move(folder));
    source.m_bFolder = true;
    source.m_problems = std::move(problems);
    return source;
}

CClassSource OpenFile(const std::string& path)
{
    CRegularFile file;
    std::string reason;
    if (!file.Open(path, &reason)) {
        std::error_code ec;
        if (std::filesystem::is_directory(path, ec))
            return NoneEmpty(OpenFolder(path));
        return Failed(reason);
    }
    if (CArchivePath::LooksLikeArchive(path))
        return NoneEmpty(OpenEntries(path, file));

    CClassSource source;
    source.m_fileSize = file.Size();
    // The first bytes say what the file is; only a class file is read whole.
    if (!CJavaClass::ReadImage(file, source.m_image, &reason))
        return Failed(reason);
    if (CRuntimeImage::HasMagic(source.m_image.data(), source.m_image.size()))
        return NoneEmpty(OpenEntries(path, file));
    source.m_kind = CClassSource::kindClass;
    return source;
}

CClassSource OpenInside(const CArchivePath& inside)
{
    CRegularFile file;
    std::string reason;
    if (!file.Open(inside.m_archive, &reason))
        return Failed(reason);
    CClassSource source = OpenEntries(inside.m_archive, file);
    if (source.m_kind != CClassSource::kindEntries)
        return source;

    const auto& entries = source.m_pEntries->Entries();
    // SOURCE!/FOLDER/ names every class under that folder; SOURCE!/ alone, all of them.
    if (inside.m_entry.empty() || inside.m_entry.back() == '/') {
        source.m_listed.clear();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].starts_with(inside.m_entry))
                source.m_listed.push_back(i);
        if (source.m_listed.empty()) {
            CClassSource empty =
                Failed(inside.m_entry.empty() ? "no class files in it" : "no class files under " + inside.m_entry);
            empty.m_bEmpty = true;
            return empty;
        }
        return source;
    }
    const std::size_t index = source.m_pEntries->Find(inside.m_entry);
    if (index == CEntrySource::kNoEntry)
        return Failed("no such entry");
    CClassSource one;
    if (!source.m_pEntries->Read(index, one.m_image, &one.m_reason))
        return one;
    one.m_kind = CClassSource::kindClass;
    one.m_fileSize = one.m_image.size();
    one.m_modified = source.m_pEntries->ModifiedTime(index);
    return one;
}

} // namespace

CClassSource CClassSource::Open(const std::string& path)
{
    try {
        if (const auto inside = CArchivePath::Split(path))
            return OpenInside(*inside);
        return OpenFile(path);
    } catch (const std::bad_alloc&) {
        return Failed("not enough memory to read it");
    }
}

std::string CClassSource::EntryPath(std::size_t index) const
{
    return EntryPathOf(m_pEntries->Entries()[index]);
}

std::string CClassSource::EntryPathOf(const std::string& entry) const
{
    // A folder's classes are files of their own, named by their paths.
    if (m_bFolder)
        return m_sourcePath.ends_with('/') ? m_sourcePath + entry : m_sourcePath + "/" + entry;
    return CArchivePath{m_sourcePath, entry}.Text();
}
