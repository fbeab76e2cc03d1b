#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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

    explicit CConstantPool(std::span<const std::uint8_t> image);

    // Room for the slots a pool of constant_pool_count will use, so indexing never reallocates.
    void Reserve(int slots);

    // Stores pos (or kNoEntry) in slot count and returns that index; -1 when all slots are used.
    // The lookups below run once per entry and per member, so they are inline.
    int Add(std::size_t pos)
    {
        if (Count() >= kMaxSlots)
            return -1;
        m_slots.push_back(pos);
        return Count() - 1;
    }
    int Count() const { return static_cast<int>(m_slots.size()); }

    // kNoEntry for an index that is negative, 0 or not below Count().
    std::size_t GetEntry(long index) const
    {
        if (index <= 0 || index >= Count())
            return kNoEntry;
        return m_slots[static_cast<std::size_t>(index)];
    }
    // The tag byte at pos; 0 (never a valid tag) when pos is outside the image.
    std::uint8_t GetTag(std::size_t pos) const { return pos < m_image.size() ? m_image[pos] : 0; }
    // Byte size of the entry at index, tag byte included; 0 with "Unknown type: %x\n"
    // for a tag this decoder does not know, and 0 for an index without an entry.
    std::size_t EntrySize(int index) const;
    // The same for the entry whose tag byte lies at pos.
    std::size_t EntrySizeAt(std::size_t pos) const;

    // Copies the Utf8 entry at pos into out; "Error with UTF8\n" and out unchanged
    // when pos is no Utf8 entry or its text does not fit in the image.
    bool CopyUtf8(std::size_t pos, std::string& out) const;
    bool GetUtf8(long index, std::string& out) const;
    // As GetUtf8, with the same diagnostics, but out refers into the image instead of holding a copy.
    bool GetUtf8View(long index, std::string_view& out) const;
    // The dotted name behind a Class entry; out unchanged (and "Error with Class\n")
    // when index is no Class entry.
    bool GetClassName(long index, std::string& out) const;

    // The Utf8 text at pos as it stands in the image, without diagnostics; false
    // when pos is no Utf8 entry or the text does not fit.
    bool Utf8View(std::size_t pos, std::string_view& text) const;

private:
    // Utf8View with the diagnostics of a lookup.
    bool CheckedUtf8(std::size_t pos, std::string_view& text) const;

    std::span<const std::uint8_t> m_image;
    std::vector<std::size_t> m_slots;
};
