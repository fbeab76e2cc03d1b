#pragma once

#include "EntrySource.h"
#include "ImageStrings.h"
#include "RegularFile.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The runtime image every JDK since 9 keeps as lib/modules (a "jimage"): a
// header, a hash table of locations, a string table, then the resources, some
// stored compressed by jlink (zip, string sharing, or both stacked). Its entries
// are the class resources as "java.base/java/lang/String.class". Only the index
// is held in memory; resources are read from the file when asked for.
class CRuntimeImage : public CEntrySource
{
public:
    // Everything read from one image together may inflate to kMaxEntrySize plus
    // this many times its file size.
    static constexpr std::uint64_t kMaxTotalRatio = 100;

    // True when head starts with an image's magic, in either byte order.
    static bool HasMagic(const std::uint8_t* head, std::size_t size);

    // Opens the image at path, or the image held in bytes, and lists its class
    // entries. False, with pReason set, when the file cannot be read ("No such
    // file or directory", "Not a regular file"), is no image ("not a runtime
    // image (bad magic)") or its index is damaged ("broken runtime image: ...",
    // naming the table and the slot or offset).
    bool Open(const std::string& path, std::string* pReason = nullptr);
    bool OpenBuffer(std::vector<std::uint8_t> bytes, std::string* pReason = nullptr);
    void Close();

    // False for a resource past the end of the file, too large, badly
    // compressed or unpacking to another size than its headers declare, or once
    // the image has inflated past its budget; every byte a compression stage
    // declares is charged to the budget before it runs, whatever comes of it.
    bool Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason = nullptr) override;
    std::size_t Find(std::string_view name) const override;
    bool BudgetSpent() const override { return m_budgetSpent; }

private:
    struct SResource {
        std::uint64_t offset = 0;          // from the end of the index
        std::uint64_t compressedSize = 0;  // 0 when stored as it is
        std::uint64_t size = 0;
    };

    // The one reading path behind Open and OpenBuffer.
    bool Load(std::string* pReason);
    bool LoadLocation(std::uint32_t slot, std::string* pReason);
    std::uint64_t Number(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t width) const;
    std::uint64_t LookUp(std::string_view fullName) const;
    bool ReadAt(std::uint64_t offset, std::uint64_t size, std::vector<std::uint8_t>& bytes, std::string* pReason) const;
    bool Decompress(const SResource& resource, std::vector<std::uint8_t>& bytes, std::string* pReason);

    // Where the bytes come from: the file, or the buffer when none is open.
    CRegularFile m_file;
    std::vector<std::uint8_t> m_buffer;
    std::uint64_t m_size = 0;

    bool m_bigEndian = false;
    std::vector<std::uint8_t> m_index;  // the header up to the end of the string table
    std::uint32_t m_slots = 0;
    std::size_t m_offsetsStart = 0;
    std::span<const std::uint8_t> m_locations;
    CImageStrings m_strings;
    std::vector<SResource> m_resources;  // by entry

    std::uint64_t m_budget = 0;
    bool m_budgetSpent = false;
};
