#include "ConstantPool.h"

#include "ByteCursor.h"
#include "Diagnostics.h"

CConstantPool::CConstantPool(std::span<const std::uint8_t> image) : m_image(image)
{
    // Index 0 is never a pool entry.
    m_slots.push_back(kNoEntry);
}

void CConstantPool::Reserve(int slots)
{
    if (slots > 0)
        m_slots.reserve(static_cast<std::size_t>(slots));
}

std::size_t CConstantPool::EntrySize(int index) const
{
    const std::size_t pos = GetEntry(index);
    return pos == kNoEntry ? 0 : EntrySizeAt(pos);
}

std::size_t CConstantPool::EntrySizeAt(std::size_t pos) const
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
        CDiagnostics::Printf("Unknown type: %x\n", static_cast<unsigned>(tag));
        return 0;
    }
}

bool CConstantPool::Utf8View(std::size_t pos, std::string_view& text) const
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

bool CConstantPool::CheckedUtf8(std::size_t pos, std::string_view& text) const
{
    if (!Utf8View(pos, text)) {
        CDiagnostics::Write("Error with UTF8\n");
        return false;
    }
    if (CDiagnostics::Enabled()) {
        for (const char c : text)
            if (static_cast<unsigned char>(c) & 0x80)
                CDiagnostics::Write("O!! Not a single byte Utf8!\n");
    }
    return true;
}

bool CConstantPool::CopyUtf8(std::size_t pos, std::string& out) const
{
    std::string_view text;
    if (!CheckedUtf8(pos, text))
        return false;
    out.assign(text);
    return true;
}

bool CConstantPool::GetUtf8View(long index, std::string_view& out) const
{
    std::string_view text;
    if (!CheckedUtf8(GetEntry(index), text))
        return false;
    out = text;
    return true;
}

bool CConstantPool::GetUtf8(long index, std::string& out) const
{
    return CopyUtf8(GetEntry(index), out);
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
