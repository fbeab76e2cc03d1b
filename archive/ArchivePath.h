#pragma once

#include <optional>
#include <string>
#include <string_view>

// A class inside an archive, named as jar: URLs do: ARCHIVE!/ENTRY, e.g.
// /home/u/lib/guava.jar!/com/google/common/base/Joiner.class.
class CArchivePath
{
public:
    // Splits path at the first "!/" whose left part is an existing file that is no folder.
    // Nothing when path itself is an existing file (a file may have "!/" in its
    // path) or no such "!/" exists; the caller then treats it as a plain file.
    static std::optional<CArchivePath> Split(const std::string& path);

    // True when path ends in .jar, .war, .ear, .zip or .jmod, ignoring case.
    static bool LooksLikeArchive(std::string_view path);
    // True when path ends in extension (".jmod"), ignoring case.
    static bool HasExtension(std::string_view path, std::string_view extension);

    // N of an entry under META-INF/versions/N/ (a class of a multi-release jar
    // for Java N and later); empty for any other entry.
    static std::string_view Release(std::string_view entry);

    // ARCHIVE!/ENTRY.
    std::string Text() const;
    // The entry's last component, e.g. "Joiner.class", for window titles.
    std::string EntryFileName() const;

    std::string m_archive;
    std::string m_entry;  // the entry's name inside the archive, no leading '/'
};
