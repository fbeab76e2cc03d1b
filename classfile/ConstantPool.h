#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ByteCursor.h"
#include "Diagnostics.h"

// Index of a class file's constant pool: for every pool index, where that
// entry's tag byte lies in the image. The entries differ in length, so the pool
// is walked once, before anything can be looked up. Lives for one parse and
// refers into an image it does not own.
class CConstantPool
{
public:
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);
    // Indexes are u2 and constant_pool_count is one more than the last index.
    static constexpr int kMaxSlots = 65535;

    enum Tag : std::uint8_t {
        tagUtf8 = 1,
        tagInteger = 3,
        tagFloat = 4,
        tagLong = 5,
        tagDouble = 6,
        tagClass = 7,
        tagString = 8,
        tagFieldref = 9,
        tagMethodref = 10,
        tagInterfaceMethodref = 11,
        tagNameAndType = 12,
        tagMethodHandle = 15,
        tagMethodType = 16,
        tagDynamic = 17,
        tagInvokeDynamic = 18,
        tagModule = 19,
        tagPackage = 20,
    };

    // An index without entries: every lookup fails.
    CConstantPool() : CConstantPool(std::span<const std::uint8_t>()) {}
    explicit CConstantPool(std::span<const std::uint8_t> image);

    // Stores pos (or kNoEntry) in slot count and returns that index; -1 when all slots are used.
    // The lookups below run once per entry and per member, so they are inline.
    int Add(std::size_t pos)
    {
        if (Count() >= kMaxSlots)
            return -1;
        m_slots.push_back(pos == kNoEntry ? kNoSlot : static_cast<std::uint32_t>(pos));
        return Count() - 1;
    }
    int Count() const { return static_cast<int>(m_slots.size()); }
    // Forgets every slot from count on (count >= 1).
    void KeepFirst(int count)
    {
        if (count >= 1 && count < Count())
            m_slots.resize(static_cast<std::size_t>(count));
    }

    // What Walk found: where the pool ends, or the entry it could not get past.
    struct SWalk {
        bool ok = true;
        bool unknownTag = false;  // else the image ended inside the entry
        int index = 0;            // the entry it stopped at
        std::size_t pos = 0;      // where the pool ends, or where that entry starts
    };
    // Indexes the constant_pool_count - 1 slots of a pool whose first entry lies at pos.
    // Stops at an entry that does not fit or whose tag (with its diagnostic, unless quiet)
    // is unknown: nothing after it can be located. A second walk over an image is quiet,
    // so that the image's diagnostics are written once.
    SWalk Walk(std::size_t pos, int poolCount, bool quiet = false);

    // kNoEntry for an index that is negative, 0 or not below Count().
    std::size_t GetEntry(long index) const
    {
        if (index <= 0 || index >= Count())
            return kNoEntry;
        const std::uint32_t slot = m_slots[static_cast<std::size_t>(index)];
        return slot == kNoSlot ? kNoEntry : slot;
    }
    // The tag byte at pos; 0 (never a valid tag) when pos is outside the image.
    std::uint8_t GetTag(std::size_t pos) const { return pos < m_image.size() ? m_image[pos] : 0; }
    // True for a tag this decoder knows the size of.
    static bool KnownTag(std::uint8_t tag)
    {
        return (tag >= tagUtf8 && tag <= tagNameAndType && tag != 2) || (tag >= tagMethodHandle && tag <= tagPackage);
    }
    // Byte size of the entry at index, tag byte included; 0 with "Unknown type: %x\n"
    // for a tag this decoder does not know, and 0 for an index without an entry.
    std::size_t EntrySize(int index) const
    {
        const std::size_t pos = GetEntry(index);
        return pos == kNoEntry ? 0 : EntrySizeAt(pos);
    }
    // The same for the entry whose tag byte lies at pos.
    std::size_t EntrySizeAt(std::size_t pos) const
    {
        const std::uint8_t tag = GetTag(pos);
        switch (tag) {
        case tagUtf8:
            return 3 + CByteCursor(m_image, pos + 1).ReadU2();
        case tagClass:
        case tagString:
        case tagMethodType:
        case tagModule:
        case tagPackage:
            return 3;
        case tagMethodHandle:
            return 4;
        case tagInteger:
        case tagFloat:
        case tagFieldref:
        case tagMethodref:
        case tagInterfaceMethodref:
        case tagNameAndType:
        case tagDynamic:
        case tagInvokeDynamic:
            return 5;
        case tagLong:
        case tagDouble:
            return 9;
        default:
            return UnknownTag(tag);
        }
    }

    // Copies the Utf8 entry at pos into out; "Error with UTF8\n" and out unchanged
    // when pos is no Utf8 entry or its text does not fit in the image.
    bool CopyUtf8(std::size_t pos, std::string& out) const;
    bool GetUtf8(long index, std::string& out) const;
    // As GetUtf8, with the same diagnostics, but out refers into the image instead of holding a copy.
    bool GetUtf8View(long index, std::string_view& out) const
    {
        std::string_view text;
        if (!CheckedUtf8(GetEntry(index), text))
            return false;
        out = text;
        return true;
    }
    // The dotted name behind a Class entry; out unchanged (and "Error with Class\n")
    // when index is no Class entry.
    bool GetClassName(long index, std::string& out) const;
    // Where the name of a Class entry lies; kNoEntry when index is no Class entry or its
    // name index names no entry. Without diagnostics.
    std::size_t ClassNamePos(long index) const;

    // The Utf8 text at pos as it stands in the image, without diagnostics; false
    // when pos is no Utf8 entry or the text does not fit.
    bool Utf8View(std::size_t pos, std::string_view& text) const
    {
        if (pos == kNoEntry || GetTag(pos) != tagUtf8)
            return false;
        CByteCursor cursor(m_image, pos + 1);
        const std::uint16_t length = cursor.ReadU2();
        const auto bytes = cursor.ReadBytes(length);
        if (!cursor.Ok())
            return false;
        text = std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        return true;
    }

private:
    // Positions fit in 32 bits (images are below 2 GiB), which halves the index.
    static constexpr std::uint32_t kNoSlot = std::numeric_limits<std::uint32_t>::max();

    // Utf8View with the diagnostics of a lookup.
    bool CheckedUtf8(std::size_t pos, std::string_view& text) const
    {
        if (!Utf8View(pos, text))
            return BadUtf8();
        if (CDiagnostics::Enabled())
            ReportWideBytes(text);
        return true;
    }
    bool BadUtf8() const;
    void ReportWideBytes(std::string_view text) const;
    std::size_t UnknownTag(std::uint8_t tag) const;

    std::span<const std::uint8_t> m_image;
    std::vector<std::uint32_t> m_slots;
};
