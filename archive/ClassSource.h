#pragma once

#include "EntrySource.h"
#include "PassedOver.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What a path names, decided in one place for the whole program: a class file,
// one class inside an archive or runtime image (SOURCE!/ENTRY), or a source of
// many classes (an archive by its name's ending, a runtime image by its first
// bytes, a folder, the classes under SOURCE!/FOLDER/), or a reason it cannot be read.
// A file's first bytes are read before the rest, so a large file that is no
// class file is not read whole. Nothing here throws: running out of memory is a reason too.
class CClassSource
{
public:
    enum Kind {
        kindNone,     // m_reason says why
        kindClass,    // m_image; for a file that is no class file, only its first bytes
        kindEntries,  // m_pEntries, with m_listed
    };

    static CClassSource Open(const std::string& path);

    // SOURCE!/ENTRY for entry index of m_pEntries (SOURCE/ENTRY in a folder).
    std::string EntryPath(std::size_t index) const;
    // The same for any name inside the source.
    std::string EntryPathOf(const std::string& entry) const;

    Kind m_kind = kindNone;
    std::string m_reason;
    // With kindNone: the source was read, and holds no class (m_reason says so;
    // m_problems what a folder passed over).
    bool m_bEmpty = false;

    std::vector<std::uint8_t> m_image;
    std::uint64_t m_fileSize = 0;  // the file's length, whatever of it m_image holds
    std::int64_t m_modified = -1;  // for one entry: its time as the source records it; -1 for a file

    std::string m_sourcePath;  // the archive, image or folder itself, without "!/"
    std::unique_ptr<CEntrySource> m_pEntries;
    std::vector<std::size_t> m_listed;  // the entries the path names, in source order
    bool m_bFolder = false;             // entries are files under m_sourcePath
    // What a folder passed over on the way, each path relative to the folder.
    std::vector<SPassedOver> m_problems;
};
