#pragma once

#include "DirectEntries.h"
#include "EntrySource.h"
#include "RegularFile.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CInflateBudget;
struct zip;

// Reads class entries out of zip-based archives (jar, war, ear, zip, jmod).
// Archives are untrusted input: every entry is read with a bound on its
// inflated size, whatever its headers claim, and the whole archive with a
// bound on all it inflates.
class CClassArchive : public CEntrySource
{
public:
    CClassArchive();
    ~CClassArchive() override;
    CClassArchive(const CClassArchive&) = delete;
    CClassArchive& operator=(const CClassArchive&) = delete;

    // Opens the archive at path and lists its class entries (the names ending in
    // ".class", central-directory order), closing any archive opened before. A
    // path ending in .jmod must start with the jmod header. False when the file
    // cannot be read or is not a readable archive; then pReason, when given,
    // receives why ("not a zip archive ...", "not a jmod file (bad header)",
    // "broken archive: ...", or the system's reason such as "No such file or directory").
    bool Open(const std::string& path, std::string* pReason = nullptr);
    // The same for a file already open; the archive keeps its own handle on it.
    bool Open(const std::string& path, const CRegularFile& file, std::string* pReason = nullptr);
    // The same, as a new source of classes; null when it cannot be opened.
    static std::unique_ptr<CEntrySource> Opened(const std::string& path, const CRegularFile& file,
                                                std::string* pReason);
    void Close();
    bool IsOpen() const { return m_archive != nullptr || m_pDirectReader != nullptr; }
    const std::string& Path() const { return m_path; }

    // Reads the inflated bytes of a class entry. False, with bytes empty and
    // pReason set, for an entry too large, a corrupt entry (CRC or inflate
    // error, or more or less data than its header declares), an encrypted or
    // unsupported one, an archive that has inflated its budget, or a read error.
    // Every byte inflated counts against the budget, whether the read succeeds or not.
    bool Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason) override;
    std::int64_t ModifiedTime(std::size_t index) const override;
    // The same read through libzip alone, never directly: what a direct read must match,
    // word for word and charge for charge.
    bool ReadThroughLibrary(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason);
    // Read of the first class entry called name; "no such entry" when there is none.
    bool ReadEntry(const std::string& name, std::vector<std::uint8_t>& bytes, std::string* pReason = nullptr);
    bool BudgetSpent() const override;
    // Another reader of the same archive, for another thread, sharing this one's budget.
    std::unique_ptr<CEntrySource> OpenAnother(std::shared_ptr<CInflateBudget> budget = nullptr) const override;
    std::uint64_t TotalBudget() const override { return m_totalBudget; }

private:
    bool OpenShared(const std::string& path, const CRegularFile& file, std::shared_ptr<CInflateBudget> budget,
                    std::string* pReason);
    bool ReadIndex(std::uint64_t index, std::vector<std::uint8_t>& bytes, std::string* pReason);
    // Where the entries lie, read from the central directory the first time it is asked
    // for; null when they cannot be read so.
    const CDirectEntries* Direct() const;
    // libzip's handle on m_file; null, with pReason set, when it cannot open it.
    zip* OpenZip(std::string* pReason) const;

    zip* m_archive = nullptr;
    std::string m_path;
    std::vector<std::uint64_t> m_zipIndexes;  // of each class entry, by its place in Entries()
    CRegularFile m_file;  // the archive's own handle, which another reader opens again
    std::shared_ptr<CInflateBudget> m_pBudget;
    std::uint64_t m_totalBudget = 0;
    std::uint64_t m_base = 0;  // where zip offsets count from: after a jmod's header
    // Where the entries lie, for every reader to read them without libzip; a reader made
    // by OpenAnother opens libzip only for an entry it declines.
    mutable std::mutex m_directLock;
    mutable bool m_bDirectTried = false;
    mutable std::shared_ptr<const CDirectEntries> m_pDirect;
    // Each class entry's time, by its place in Entries(): listed the first time one is asked
    // for, and shared with the readers opened after.
    const std::vector<std::int64_t>& Times() const;
    mutable std::shared_ptr<const std::vector<std::int64_t>> m_pTimes;
    std::unique_ptr<CDirectEntries::CReader> m_pDirectReader;
};
