#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct zip;

// Reads class entries out of zip-based archives (jar, war, ear, zip, jmod).
// Archives are untrusted input: every entry is read with a bound on its
// inflated size, whatever its headers claim. Nothing here throws.
class CClassArchive
{
public:
    // A class file is far below this; anything larger is refused as hostile.
    static constexpr std::uint64_t kMaxEntrySize = std::uint64_t{64} << 20;
    // Entries that share their compressed data can each stay below the entry
    // bound and still inflate without end; all entries read from one archive
    // together may inflate to kMaxEntrySize plus this many times its file size.
    static constexpr std::uint64_t kMaxTotalRatio = 100;

    CClassArchive();
    ~CClassArchive();
    CClassArchive(const CClassArchive&) = delete;
    CClassArchive& operator=(const CClassArchive&) = delete;

    // Opens the archive at path and lists its class entries, closing any archive
    // opened before. A .jmod's 4-byte header is recognised by its content. False
    // when the file cannot be read or is not a readable zip archive; then
    // pReason, when given, receives why ("not a zip archive ...", "broken
    // archive: ...", or the system's reason such as "No such file or directory").
    bool Open(const std::string& path, std::string* pReason = nullptr);
    void Close();
    bool IsOpen() const { return m_archive != nullptr; }
    const std::string& Path() const { return m_path; }

    // Names of the entries ending in ".class", in central-directory order.
    const std::vector<std::string>& ClassEntries() const { return m_classEntries; }

    // Reads the inflated bytes of the entry called name (any entry, not only
    // class entries). False, with bytes empty and pReason set, for "no such
    // entry", an entry too large, a corrupt entry (CRC or inflate error, or more
    // or less data than its header declares), an encrypted or unsupported one,
    // an archive that inflates past its total bound, or a read error.
    bool ReadEntry(const std::string& name, std::vector<std::uint8_t>& bytes, std::string* pReason = nullptr);

private:
    bool ReadIndex(std::uint64_t index, std::vector<std::uint8_t>& bytes, std::string* pReason);

    zip* m_archive = nullptr;
    std::string m_path;
    std::vector<std::string> m_classEntries;
    std::uint64_t m_inflateBudget = 0;
    std::vector<bool> m_charged;  // by entry index: already counted against the budget
};
