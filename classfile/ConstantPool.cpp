/*
 * Builds the index from pool number to image position and serves the lookups that report their
 * failures. Walk has to run first, since an entry's place is known only once all entries before it
 * have been measured. Lookups then go from index to position through GetEntry, check the tag there
 * and read the bytes. Text is copied only after it has been checked.
 */
#include "ConstantPool.h"

#include "ByteCursor.h"
#include "Diagnostics.h"

CConstantPool::CConstantPool(std::span<const std::uint8_t> image) : m_image(image)
{
    // Index 0 is never a pool entry.
    m_slots.push_back(kNoSlot);
}

CConstantPool::SWalk CConstantPool::Walk(std::size_t pos, int poolCount)
{
    // The constructor already filled slot 0, so a poolCount of 0 or 1 skips the loop and the pool
    // ends at pos.
    m_slots.reserve(static_cast<std::size_t>(poolCount > 1 ? poolCount : 1));
    const std::size_t size = m_image.size();
    SWalk walk;
    while (Count() < poolCount) {
        walk.index = Count();
        // Stored before the entry is checked, so after a failed walk the last slot is the entry it
        // stopped at; KeepFirst(walk.index) drops it.
        m_slots.push_back(static_cast<std::uint32_t>(pos));
        walk.pos = pos;
        if (pos >= size) {
            walk.ok = false;
            return walk;
        }
        const std::uint8_t tag = m_image[pos];
        const std::size_t entry = EntrySizeAt(pos);
        // pos is below size here, so the subtraction cannot wrap. With 4 bytes left, a 5-byte
        // Fieldref stops the walk.
        if (entry == 0 || entry > size - pos) {
            walk.ok = false;
            walk.unknownTag = entry == 0;
            return walk;
        }
        pos += entry;
        // Long and Double take two pool slots; the second is unusable.
        if ((tag == tagLong || tag == tagDouble) && Count() < poolCount)
            m_slots.push_back(kNoSlot);
    }
    walk.pos = pos;
    // Set only by a complete walk.
    m_end = pos;
    return walk;
}

std::size_t CConstantPool::UnknownTag(std::uint8_t tag) const
{
    CDiagnostics::Printf("Unknown type: %x\n", static_cast<unsigned>(tag));
    return 0;
}

bool CConstantPool::BadUtf8() const
{
    CDiagnostics::Write("Error with UTF8\n");
    return false;
}

void CConstantPool::ReportWideBytes(std::string_view text) const
{
    // Writes one line per byte with the high bit set, so a two-byte character gives two.
    for (const char c : text)
        if (static_cast<unsigned char>(c) & 0x80)
            CDiagnostics::Write("O!! Not a single byte Utf8!\n");
}

bool CConstantPool::CopyUtf8(std::size_t pos, std::string& out) const
{
    std::string_view text;
    if (!CheckedUtf8(pos, text))
        return false;
    out.assign(text);
    return true;
}

bool CConstantPool::GetUtf8(long index, std::string& out) const
{
    return CopyUtf8(GetEntry(index), out);
}

std::size_t CConstantPool::ClassNamePos(long index) const
{
    const std::size_t pos = GetEntry(index);
    if (pos == kNoEntry || GetTag(pos) != tagClass)
        return kNoEntry;
    // The u2 after the tag is the name index; the tag of the entry it leads to is not checked
    // here.
    return GetEntry(CByteCursor(m_image, pos + 1).ReadU2());
}

bool CConstantPool::GetClassName(long index, std::string& out) const
{
    const std::size_t pos = GetEntry(index);
    if (pos == kNoEntry || GetTag(pos) != tagClass) {
        CDiagnostics::Write("Error with Class\n");
        return false;
    }
    const std::size_t namePos = GetEntry(CByteCursor(m_image, pos + 1).ReadU2());
    if (namePos == kNoEntry)
        return false;
    const bool copied = CopyUtf8(namePos, out);
    // Runs whether or not the copy succeeded: a failed copy leaves the previous text, dotted too.
    for (char& c : out)
        if (c == '/')
            c = '.';
    return copied;
}
