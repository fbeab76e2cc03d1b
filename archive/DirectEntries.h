#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CInflateBudget;
class CRegularFile;
struct zip;

// Where each class entry of an open archive lies, with what libzip says of it, so
// that another reader of the archive can inflate entries itself instead of opening
// the archive again: each opening reads the whole central directory anew, and a
// jmod's takes longer than reading a quarter of its entries. Only a plain entry
// (stored or deflated, not encrypted, within the entry bound, at most 1 MiB
// compressed) is read so; for any
// other, and for any read that does not come out exactly as declared, the caller
// reads the entry through libzip, which has the words for what is wrong with it.
class CDirectEntries
{
public:
    // What the archive's central directory says, checked against libzip's listing of
    // archive; null when the two differ or the directory cannot be read here. base is
    // where the zip offsets count from (after a jmod's header); zipIndexes are the
    // class entries' indexes, in the order reads ask for them.
    static std::shared_ptr<const CDirectEntries> Build(zip* archive, const CRegularFile& file, std::uint64_t base,
                                                       const std::vector<std::uint64_t>& zipIndexes);

    // One reader's state: its inflater and the buffer an entry is read into, kept from entry to entry.
    class CReader
    {
    public:
        CReader();
        ~CReader();
        CReader(const CReader&) = delete;
        CReader& operator=(const CReader&) = delete;

    private:
        friend class CDirectEntries;
        struct SInflater;
        std::unique_ptr<SInflater> m_pInflater;
        std::vector<std::uint8_t> m_read;
    };

    enum EResult {
        resultRead,      // bytes hold the entry, charged to the budget
        resultBudget,    // the budget could not give what the entry takes
        resultDeclined,  // nothing read or charged: read it through libzip
    };
    // Reads class entry index (a place in zipIndexes) from file; bytes are empty unless it
    // was read. charged receives what was taken from budget: the entry's size once it is
    // read, as libzip's reading takes it.
    EResult Read(CReader& reader, const CRegularFile& file, std::size_t index, std::vector<std::uint8_t>& bytes,
                 CInflateBudget& budget, std::uint64_t& charged) const;

private:
    EResult ReadPlain(CReader& reader, const CRegularFile& file, std::size_t index, std::vector<std::uint8_t>& bytes,
                      CInflateBudget& budget, std::uint64_t& charged) const;

    struct SEntry {
        std::uint64_t local = 0;  // where its local header lies in the file
        // The local header's length as the central record foretells it (the same name,
        // an extra field as long as the central one and a little more), so that header
        // and data come in one read; a longer local header costs a second.
        std::uint32_t header = 0;
        std::uint64_t compressedSize = 0;
        std::uint64_t size = 0;
        std::uint32_t crc = 0;
        bool deflated = false;
        bool plain = false;  // read here; else through libzip
    };
    std::vector<SEntry> m_entries;
};
