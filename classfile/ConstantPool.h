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
    // Stops at an entry that does not fit or whose tag (with its diagnostic) is
    // unknown: nothing after it can be located.
    SWalk Walk(std::size_t pos, int poolCount);
    // Where the pool Walk indexed ends (where the class's access flags lie).
    std::size_t EndPos() const { return m_end; }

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

    // Typed reads of an entry's fields, for every reader after the walk: nothing
    // else reads a pool entry's bytes. Each gives 0 (or false) when index names no
    // entry of the kinds it reads.

    // The tag of the entry at index; 0 (never a valid tag) when there is none.
    std::uint8_t TagOf(long index) const { return GetTag(GetEntry(index)); }
    // Where the entry at index lies when its tag is tag, else kNoEntry.
    std::size_t EntryOf(long index, std::uint8_t tag) const
    {
        const std::size_t pos = GetEntry(index);
        return pos != kNoEntry && GetTag(pos) == tag ? pos : kNoEntry;
    }
    // True for Fieldref, Methodref and InterfaceMethodref.
    static bool IsRef(std::uint8_t tag)
    {
        return tag == tagFieldref || tag == tagMethodref || tag == tagInterfaceMethodref;
    }

    // A Fieldref, Methodref or InterfaceMethodref: its class and its name and type.
    struct SRef {
        std::uint16_t classIndex = 0;
        std::uint16_t nameAndTypeIndex = 0;
    };
    SRef Ref(long index) const
    {
        const std::size_t pos = GetEntry(index);
        if (pos == kNoEntry || !IsRef(GetTag(pos)))
            return {};
        return {FieldU2(pos, 1), FieldU2(pos, 3)};
    }
    struct SNameAndType {
        std::uint16_t nameIndex = 0;
        std::uint16_t descriptorIndex = 0;
    };
    SNameAndType NameAndType(long index) const
    {
        const std::size_t pos = EntryOf(index, tagNameAndType);
        return pos == kNoEntry ? SNameAndType() : SNameAndType{FieldU2(pos, 1), FieldU2(pos, 3)};
    }
    // A Dynamic or InvokeDynamic: its bootstrap method and its name and type.
    struct SDynamic {
        std::uint16_t bootstrapIndex = 0;
        std::uint16_t nameAndTypeIndex = 0;
    };
    SDynamic Dynamic(long index) const
    {
        const std::size_t pos = GetEntry(index);
        const std::uint8_t tag = GetTag(pos);
        if (tag != tagDynamic && tag != tagInvokeDynamic)
            return {};
        return {FieldU2(pos, 1), FieldU2(pos, 3)};
    }
    struct SMethodHandle {
        std::uint8_t kind = 0;  // reference_kind, 1 (REF_getField) to 9 (REF_invokeInterface)
        std::uint16_t referenceIndex = 0;
    };
    SMethodHandle MethodHandle(long index) const
    {
        const std::size_t pos = EntryOf(index, tagMethodHandle);
        return pos == kNoEntry ? SMethodHandle() : SMethodHandle{m_image[pos + 1], FieldU2(pos, 2)};
    }
    // The Utf8 index a Class, String, MethodType, Module or Package entry names.
    std::uint16_t NameIndex(long index) const
    {
        const std::size_t pos = GetEntry(index);
        switch (GetTag(pos)) {
        case tagClass:
        case tagString:
        case tagMethodType:
        case tagModule:
        case tagPackage:
            return FieldU2(pos, 1);
        default:
            return 0;
        }
    }
    // The bits of an Integer or Float.
    std::uint32_t Bits32(long index) const
    {
        const std::size_t pos = GetEntry(index);
        const std::uint8_t tag = GetTag(pos);
        return tag == tagInteger || tag == tagFloat ? CByteCursor(m_image, pos + 1).ReadU4() : 0;
    }
    // The bits of a Long or Double.
    std::uint64_t Bits64(long index) const
    {
        const std::size_t pos = GetEntry(index);
        const std::uint8_t tag = GetTag(pos);
        if (tag != tagLong && tag != tagDouble)
            return 0;
        CByteCursor cur(m_image, pos + 1);
        const std::uint64_t high = cur.ReadU4();
        return high << 32 | cur.ReadU4();
    }
    // The text of the Utf8 entry at index, without diagnostics; false when there is none.
    bool Utf8(long index, std::string_view& text) const { return Utf8View(GetEntry(index), text); }
    // The text behind a Class, String, MethodType, Module or Package entry (a class
    // name in its internal form, slashes kept); false when index or the entry it
    // names is of another kind.
    bool NamedUtf8(long index, std::string_view& text) const
    {
        const std::uint16_t name = NameIndex(index);
        return name != 0 && Utf8(name, text);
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
    // The u2 field at offset in the entry at pos (offset 1 is right after the tag).
    std::uint16_t FieldU2(std::size_t pos, std::size_t offset) const { return CByteCursor(m_image, pos + offset).ReadU2(); }
    bool BadUtf8() const;
    void ReportWideBytes(std::string_view text) const;
    std::size_t UnknownTag(std::uint8_t tag) const;

    std::span<const std::uint8_t> m_image;
    std::vector<std::uint32_t> m_slots;
    std::size_t m_end = 0;
};
