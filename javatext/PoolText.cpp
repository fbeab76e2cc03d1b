#include "PoolText.h"

#include "ByteCursor.h"
#include "JavapStrings.h"
#include "ModifiedUtf8.h"
#include "ValueText.h"

#include <array>
#include <bit>
#include <string_view>

namespace {

// The class file's header before the pool: magic, minor, major, constant_pool_count.
constexpr std::size_t kPoolCountPos = 8;
constexpr std::size_t kFirstEntryPos = 10;

constexpr std::string_view kUnknown = "???";

std::string_view KindWord(std::uint8_t tag)
{
    switch (tag) {
    case CConstantPool::tagUtf8: return "Utf8";
    case CConstantPool::tagInteger: return "int";
    case CConstantPool::tagFloat: return "float";
    case CConstantPool::tagLong: return "long";
    case CConstantPool::tagDouble: return "double";
    case CConstantPool::tagClass: return "class";
    case CConstantPool::tagString: return "String";
    case CConstantPool::tagFieldref: return "Field";
    case CConstantPool::tagMethodref: return "Method";
    case CConstantPool::tagInterfaceMethodref: return "InterfaceMethod";
    case CConstantPool::tagNameAndType: return "NameAndType";
    case CConstantPool::tagMethodHandle: return "MethodHandle";
    case CConstantPool::tagMethodType: return "MethodType";
    case CConstantPool::tagDynamic: return "Dynamic";
    case CConstantPool::tagInvokeDynamic: return "InvokeDynamic";
    case CConstantPool::tagModule: return "Module";
    case CConstantPool::tagPackage: return "Package";
    default: return kUnknown;
    }
}

// The entry's kind as the pool section names it.
std::string_view TagName(std::uint8_t tag)
{
    switch (tag) {
    case CConstantPool::tagInteger: return "Integer";
    case CConstantPool::tagFloat: return "Float";
    case CConstantPool::tagLong: return "Long";
    case CConstantPool::tagDouble: return "Double";
    case CConstantPool::tagClass: return "Class";
    case CConstantPool::tagFieldref: return "Fieldref";
    case CConstantPool::tagMethodref: return "Methodref";
    case CConstantPool::tagInterfaceMethodref: return "InterfaceMethodref";
    default: return KindWord(tag);
    }
}

std::string_view RefKindName(std::uint8_t kind)
{
    static constexpr std::array<std::string_view, 10> kNames = {
        kUnknown,           "REF_getField",      "REF_getStatic",     "REF_putField",
        "REF_putStatic",    "REF_invokeVirtual", "REF_invokeStatic",  "REF_invokeSpecial",
        "REF_newInvokeSpecial", "REF_invokeInterface",
    };
    return kind < kNames.size() ? kNames[kind] : kUnknown;
}

bool IsRef(std::uint8_t tag)
{
    return tag == CConstantPool::tagFieldref || tag == CConstantPool::tagMethodref ||
           tag == CConstantPool::tagInterfaceMethodref;
}

} // namespace

CPoolText::CPoolText(std::span<const std::uint8_t> image, const CConstantPool& pool) : m_image(image), m_pool(pool)
{
    // this_class follows the access flags, which follow the pool's last entry
    // (a Long or Double leaves the last slot empty).
    int last = m_pool.Count() - 1;
    if (last > 0 && m_pool.GetEntry(last) == CConstantPool::kNoEntry)
        --last;
    const std::size_t lastPos = m_pool.GetEntry(last);
    const std::size_t end = lastPos == CConstantPool::kNoEntry ? kFirstEntryPos : lastPos + m_pool.EntrySizeAt(lastPos);
    m_thisClass = U2(end + 2);
}

std::uint16_t CPoolText::U2(std::size_t pos) const
{
    return CByteCursor(m_image, pos).ReadU2();
}

std::uint32_t CPoolText::U4(std::size_t pos) const
{
    return CByteCursor(m_image, pos).ReadU4();
}

std::size_t CPoolText::EntryOf(long index, std::uint8_t tag) const
{
    const std::size_t pos = m_pool.GetEntry(index);
    return pos != CConstantPool::kNoEntry && m_pool.GetTag(pos) == tag ? pos : CConstantPool::kNoEntry;
}

void CPoolText::AppendName(std::string& out, long utf8Index) const
{
    std::string_view text;
    if (m_pool.Utf8View(m_pool.GetEntry(utf8Index), text))
        AppendJavapName(out, text);
    else
        out += kUnknown;
}

void CPoolText::AppendText(std::string& out, long utf8Index) const
{
    std::string_view text;
    if (m_pool.Utf8View(m_pool.GetEntry(utf8Index), text))
        AppendModifiedUtf8(out, text);
    else
        out += kUnknown;
}

void CPoolText::AppendClass(std::string& out, long classIndex) const
{
    const std::size_t pos = EntryOf(classIndex, CConstantPool::tagClass);
    if (pos == CConstantPool::kNoEntry)
        out += kUnknown;
    else
        AppendName(out, U2(pos + 1));
}

void CPoolText::AppendNameAndType(std::string& out, long natIndex) const
{
    const std::size_t pos = EntryOf(natIndex, CConstantPool::tagNameAndType);
    if (pos == CConstantPool::kNoEntry) {
        out += kUnknown;
        return;
    }
    AppendName(out, U2(pos + 1));
    out += ':';
    AppendText(out, U2(pos + 3));
}

void CPoolText::AppendRef(std::string& out, std::size_t pos) const
{
    AppendClass(out, U2(pos + 1));
    out += '.';
    AppendNameAndType(out, U2(pos + 3));
}

void CPoolText::AppendValue(std::string& out, long index) const
{
    const std::size_t pos = m_pool.GetEntry(index);
    if (pos == CConstantPool::kNoEntry) {
        out += kUnknown;
        return;
    }
    const std::uint8_t tag = m_pool.GetTag(pos);
    switch (tag) {
    case CConstantPool::tagUtf8: {
        std::string_view text;
        if (m_pool.Utf8View(pos, text))
            AppendJavapString(out, text);
        else
            out += kUnknown;
        break;
    }
    case CConstantPool::tagInteger:
        AppendDecimal(out, static_cast<std::int32_t>(U4(pos + 1)));
        break;
    case CConstantPool::tagFloat:
        out += JavaFloatText(std::bit_cast<float>(U4(pos + 1)));
        out += 'f';
        break;
    case CConstantPool::tagLong:
        AppendDecimal(out, static_cast<std::int64_t>((static_cast<std::uint64_t>(U4(pos + 1)) << 32) | U4(pos + 5)));
        out += 'l';
        break;
    case CConstantPool::tagDouble:
        out += JavaDoubleText(std::bit_cast<double>((static_cast<std::uint64_t>(U4(pos + 1)) << 32) | U4(pos + 5)));
        out += 'd';
        break;
    case CConstantPool::tagClass:
    case CConstantPool::tagModule:
    case CConstantPool::tagPackage:
        AppendName(out, U2(pos + 1));
        break;
    case CConstantPool::tagString: {
        std::string_view text;
        if (m_pool.Utf8View(EntryOf(U2(pos + 1), CConstantPool::tagUtf8), text))
            AppendJavapString(out, text);
        else
            out += kUnknown;
        break;
    }
    case CConstantPool::tagFieldref:
    case CConstantPool::tagMethodref:
    case CConstantPool::tagInterfaceMethodref:
        AppendRef(out, pos);
        break;
    case CConstantPool::tagNameAndType:
        AppendNameAndType(out, index);
        break;
    case CConstantPool::tagMethodHandle: {
        out += RefKindName(m_image[pos + 1]);
        out += ' ';
        const std::size_t ref = m_pool.GetEntry(U2(pos + 2));
        if (ref != CConstantPool::kNoEntry && IsRef(m_pool.GetTag(ref)))
            AppendRef(out, ref);
        else
            out += kUnknown;
        break;
    }
    case CConstantPool::tagMethodType:
        AppendText(out, U2(pos + 1));
        break;
    case CConstantPool::tagDynamic:
    case CConstantPool::tagInvokeDynamic:
        out += '#';
        AppendDecimal(out, U2(pos + 1));
        out += ':';
        AppendNameAndType(out, U2(pos + 3));
        break;
    default:
        out += kUnknown;
    }
}

void CPoolText::AppendComment(std::string& out, long index) const
{
    const std::size_t pos = m_pool.GetEntry(index);
    if (pos == CConstantPool::kNoEntry) {
        out += '#';
        AppendDecimal(out, index);
        return;
    }
    const std::uint8_t tag = m_pool.GetTag(pos);
    out += KindWord(tag);
    out += ' ';
    // A member of the class itself is named by its name and type alone.
    if (IsRef(tag) && U2(pos + 1) == m_thisClass)
        AppendNameAndType(out, U2(pos + 3));
    else
        AppendValue(out, index);
}

void CPoolText::AppendEntryLine(std::string& out, int index) const
{
    // The section's line, without the indent and the blanks that align its number.
    const std::size_t start = out.size();
    out += "  ";
    AppendEntryLine(out, index, NumberWidth());
    out.erase(start, out.find('#', start) - start);
}

void CPoolText::AppendEntryLine(std::string& out, int index, int width) const
{
    // Entries stand one indent (two blanks) in; the comments start 40 columns after it.
    constexpr std::size_t kCommentColumn = 2 + 40;
    const std::size_t lineStart = out.size() - 2;
    const std::size_t number = out.size();
    out += '#';
    AppendDecimal(out, index);
    if (out.size() - number < static_cast<std::size_t>(width))
        out.insert(number, static_cast<std::size_t>(width) - (out.size() - number), ' ');
    out += " = ";
    const std::size_t pos = m_pool.GetEntry(index);
    const std::uint8_t tag = m_pool.GetTag(pos);
    const std::size_t tagStart = out.size();
    out += TagName(tag);
    out.append(tagStart + 18 > out.size() ? tagStart + 18 - out.size() : 0, ' ');
    out += ' ';

    auto index2 = [&](std::size_t at) {
        out += '#';
        AppendDecimal(out, U2(at));
    };
    const char* commentStart = "// ";
    switch (tag) {
    case CConstantPool::tagUtf8:
    case CConstantPool::tagInteger:
    case CConstantPool::tagFloat:
    case CConstantPool::tagLong:
    case CConstantPool::tagDouble:
        AppendValue(out, index);
        TrimLine(out, lineStart);
        return;
    case CConstantPool::tagClass:
    case CConstantPool::tagString:
    case CConstantPool::tagModule:
    case CConstantPool::tagPackage:
        index2(pos + 1);
        break;
    case CConstantPool::tagMethodType:
        index2(pos + 1);
        commentStart = "//  ";
        break;
    case CConstantPool::tagFieldref:
    case CConstantPool::tagMethodref:
    case CConstantPool::tagInterfaceMethodref:
        index2(pos + 1);
        out += '.';
        index2(pos + 3);
        break;
    case CConstantPool::tagNameAndType:
        index2(pos + 1);
        out += ':';
        index2(pos + 3);
        break;
    case CConstantPool::tagDynamic:
    case CConstantPool::tagInvokeDynamic:
        index2(pos + 1);
        out += ':';
        index2(pos + 3);
        break;
    case CConstantPool::tagMethodHandle:
        AppendDecimal(out, m_image[pos + 1]);
        out += ':';
        index2(pos + 2);
        break;
    default:
        TrimLine(out, lineStart);
        return;
    }
    PadToColumn(out, lineStart, kCommentColumn);
    out += commentStart;
    AppendValue(out, index);
    TrimLine(out, lineStart);
}

int CPoolText::NumberWidth() const
{
    // The numbers are right-aligned to the width of constant_pool_count, plus one.
    int digits = 1;
    for (unsigned count = U2(kPoolCountPos); count >= 10; count /= 10)
        ++digits;
    return digits + 1;
}

void CPoolText::AppendSection(std::string& out) const
{
    out += "Constant pool:\n";
    const int width = NumberWidth();
    ForEachEntry([&](int index) {
        out += "  ";
        AppendEntryLine(out, index, width);
        out += '\n';
    });
}
