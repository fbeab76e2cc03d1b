#include "PoolText.h"

#include "ByteCursor.h"
#include "JavapStrings.h"
#include "ModifiedUtf8.h"
#include "ValueText.h"

#include <array>
#include <bit>
#include <string_view>
#include <utility>

namespace {

// Also a marker: HandleProblem compares RefKindName's result with it to tell a bad reference kind.
constexpr std::string_view kUnknown = "???";

// The word AppendComment puts before a value. TagName falls back on it, so a change here also
// shows in the pool section for the tags TagName does not list.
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
    // Only the tags whose section name differs from the comment's word are listed: a Methodref is
    // "Method" in a comment and "Methodref" here, while String or Utf8 read the same in both.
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
    // Indexed by the kind itself. Reference kinds start at 1, so slot 0 holds the unknown text and
    // kind 0 is refused just as 10 and above are.
    static constexpr std::array<std::string_view, 10> kNames = {
        kUnknown,           "REF_getField",      "REF_getStatic",     "REF_putField",
        "REF_putStatic",    "REF_invokeVirtual", "REF_invokeStatic",  "REF_invokeSpecial",
        "REF_newInvokeSpecial", "REF_invokeInterface",
    };
    return kind < kNames.size() ? kNames[kind] : kUnknown;
}

// The kinds of reference a MethodHandle of reference kind kind (1 to 9) must name, and
// how its reason puts them: the field kinds a Fieldref, invokeVirtual and newInvokeSpecial
// a Methodref, invokeStatic and invokeSpecial either method reference, invokeInterface an
// InterfaceMethodref.
std::pair<std::uint32_t, std::string_view> HandleKinds(std::uint8_t kind)
{
    using Pool = CConstantPool;
    // The default stands for kind 9 alone, because HandleProblem turns away 0 and everything above
    // 9 before it calls this.
    switch (kind) {
    case 1: case 2: case 3: case 4:
        return {CPoolText::Kinds({Pool::tagFieldref}), "a Fieldref"};
    case 5: case 8:
        return {CPoolText::Kinds({Pool::tagMethodref}), "a Methodref"};
    case 6: case 7:
        return {CPoolText::Kinds({Pool::tagMethodref, Pool::tagInterfaceMethodref}), "a Methodref or InterfaceMethodref"};
    default:
        return {CPoolText::Kinds({Pool::tagInterfaceMethodref}), "an InterfaceMethodref"};
    }
}

// "a Fieldref entry", "an InterfaceMethodref entry": what a reason calls an entry of that tag.
std::string AnEntry(std::uint8_t tag)
{
    const std::string_view name = TagName(tag);
    // Among the tag names, those with a capital I (Integer, InterfaceMethodref, InvokeDynamic)
    // take "an"; Utf8 starts with a vowel letter but is rightly "a Utf8".
    return (name.starts_with('I') ? "an " : "a ") + std::string(name) + " entry";
}

// Writes "???" where index names no entry of the kind wanted, and says why in
// *pDangling unless it already holds a reason.
void AppendUnknown(std::string& out, std::string* pDangling, long index, std::string_view wanted)
{
    // The text is written whether or not a reason is wanted, so the output is the same with and
    // without pDangling.
    out += kUnknown;
    if (pDangling && pDangling->empty()) {
        *pDangling = '#' + std::to_string(index) + " is no ";
        *pDangling += wanted;
        *pDangling += " entry";
    }
}

} // namespace

// The pool is kept by reference and must outlive this object; the image is read here only, for
// this_class.
CPoolText::CPoolText(std::span<const std::uint8_t> image, const CConstantPool& pool) : m_pool(pool)
{
    // this_class follows the access flags, which follow the pool.
    m_thisClass = CByteCursor(image, m_pool.EndPos() + 2).ReadU2();
}

// For names, which are quoted when they are no Java identifiers. Descriptors go through AppendText
// instead, since their punctuation would get them quoted.
void CPoolText::AppendName(std::string& out, long utf8Index, std::string* pDangling) const
{
    std::string_view text;
    if (m_pool.Utf8(utf8Index, text))
        AppendJavapName(out, text);
    else
        AppendUnknown(out, pDangling, utf8Index, "Utf8");
}

void CPoolText::AppendText(std::string& out, long utf8Index, std::string* pDangling) const
{
    std::string_view text;
    if (m_pool.Utf8(utf8Index, text))
        AppendModifiedUtf8(out, text);
    else
        AppendUnknown(out, pDangling, utf8Index, "Utf8");
}

void CPoolText::AppendClass(std::string& out, long classIndex, std::string* pDangling) const
{
    // The tag is checked first because String, Module, Package and MethodType entries are read
    // through NameIndex too; without the check, the text of a String could pass for a class name.
    if (m_pool.TagOf(classIndex) == CConstantPool::tagClass)
        AppendName(out, m_pool.NameIndex(classIndex), pDangling);
    else
        AppendUnknown(out, pDangling, classIndex, "Class");
}

void CPoolText::AppendNameAndType(std::string& out, long natIndex, std::string* pDangling) const
{
    if (m_pool.TagOf(natIndex) != CConstantPool::tagNameAndType) {
        AppendUnknown(out, pDangling, natIndex, "NameAndType");
        return;
    }
    const CConstantPool::SNameAndType nameAndType = m_pool.NameAndType(natIndex);
    AppendName(out, nameAndType.nameIndex, pDangling);
    out += ':';
    AppendText(out, nameAndType.descriptorIndex, pDangling);
}

void CPoolText::AppendRef(std::string& out, long refIndex, std::string* pDangling) const
{
    // Does not check the tag at refIndex: callers must have made sure that it is a Fieldref,
    // Methodref or InterfaceMethodref.
    const CConstantPool::SRef ref = m_pool.Ref(refIndex);
    AppendClass(out, ref.classIndex, pDangling);
    out += '.';
    AppendNameAndType(out, ref.nameAndTypeIndex, pDangling);
}

void CPoolText::AppendValue(std::string& out, long index, std::string* pDangling) const
{
    const std::uint8_t tag = m_pool.TagOf(index);
    switch (tag) {
    case CConstantPool::tagUtf8: {
        std::string_view text;
        // The tag is already known to be Utf8, so a failure here concerns the entry's text, and
        // the reason says "well-formed Utf8" instead of plain "Utf8".
        if (m_pool.Utf8(index, text))
            AppendJavapString(out, text);
        else
            AppendUnknown(out, pDangling, index, "well-formed Utf8");
        break;
    }
    case CConstantPool::tagInteger:
        // The stored bits are read as two's complement: 0xFFFFFFFF is written as -1.
        AppendDecimal(out, static_cast<std::int32_t>(m_pool.Bits32(index)));
        break;
    case CConstantPool::tagFloat:
        out += JavaFloatText(std::bit_cast<float>(m_pool.Bits32(index)));
        out += 'f';
        break;
    case CConstantPool::tagLong:
        AppendDecimal(out, static_cast<std::int64_t>(m_pool.Bits64(index)));
        out += 'l';
        break;
    case CConstantPool::tagDouble:
        out += JavaDoubleText(std::bit_cast<double>(m_pool.Bits64(index)));
        out += 'd';
        break;
    case CConstantPool::tagClass:
    case CConstantPool::tagModule:
    case CConstantPool::tagPackage:
        AppendName(out, m_pool.NameIndex(index), pDangling);
        break;
    case CConstantPool::tagString: {
        std::string_view text;
        // On failure the reason names the index the String holds, not the String itself, because
        // that is the one that leads nowhere.
        if (m_pool.NamedUtf8(index, text))
            AppendJavapString(out, text);
        else
            AppendUnknown(out, pDangling, m_pool.NameIndex(index), "Utf8");
        break;
    }
    case CConstantPool::tagFieldref:
    case CConstantPool::tagMethodref:
    case CConstantPool::tagInterfaceMethodref:
        AppendRef(out, index, pDangling);
        break;
    case CConstantPool::tagNameAndType:
        AppendNameAndType(out, index, pDangling);
        break;
    case CConstantPool::tagMethodHandle: {
        const CConstantPool::SMethodHandle handle = m_pool.MethodHandle(index);
        out += RefKindName(handle.kind);
        out += ' ';
        // Asked before the reference is written, so a fault of the handle itself comes ahead of
        // one found inside the reference. When the handle is in order the string stays empty, and
        // AppendRef below can still fill it.
        if (pDangling && pDangling->empty())
            *pDangling = HandleProblem(m_pool, index);
        // Any field or method reference is written out, even one of the wrong kind for this
        // handle: kind 5 naming a Fieldref still shows the field, and only the reason tells of the
        // mismatch.
        if (!CConstantPool::IsRef(m_pool.TagOf(handle.referenceIndex))) {
            out += kUnknown;
            break;
        }
        AppendRef(out, handle.referenceIndex, pDangling);
        break;
    }
    case CConstantPool::tagMethodType:
        AppendText(out, m_pool.NameIndex(index), pDangling);
        break;
    case CConstantPool::tagDynamic:
    case CConstantPool::tagInvokeDynamic: {
        // The first number is a position in the BootstrapMethods table, not a pool index, so it is
        // written as it is and not looked up: "#0:run:()V".
        const CConstantPool::SDynamic dynamic = m_pool.Dynamic(index);
        out += '#';
        AppendDecimal(out, dynamic.bootstrapIndex);
        out += ':';
        AppendNameAndType(out, dynamic.nameAndTypeIndex, pDangling);
        break;
    }
    default:
        AppendUnknown(out, pDangling, index, "constant pool");
    }
}

void CPoolText::CheckKind(long index, std::uint32_t tags, std::string_view user, std::string* pDangling) const
{
    // An index without an entry is left alone here, which also keeps the shift below to tags of
    // real entries.
    if (!pDangling || !pDangling->empty() || m_pool.GetEntry(index) == CConstantPool::kNoEntry)
        return;
    const std::uint8_t tag = m_pool.TagOf(index);
    // The shift binds tighter than the &, so this tests bit number tag. With tags =
    // Kinds({tagFieldref}), which is 1 << 9, a Utf8 entry (tag 1) leaves 1 << 8, whose lowest bit
    // is 0, and is reported.
    if (tags >> tag & 1)
        return;
    *pDangling = '#' + std::to_string(index) + " is " + AnEntry(tag) + " where ";
    *pDangling += user;
}

std::string CPoolText::HandleProblem(const CConstantPool& pool, long index)
{
    // The checks build on each other: the kind must be valid before HandleKinds is asked, and the
    // entry must be a reference before its name is looked up.
    const CConstantPool::SMethodHandle handle = pool.MethodHandle(index);
    const auto handleText = [&] {
        return '#' + std::to_string(index) + " is a MethodHandle of kind " + std::to_string(handle.kind);
    };
    const std::string_view kindName = RefKindName(handle.kind);
    if (kindName == kUnknown)
        return handleText() + ", which is no reference kind";
    const std::uint8_t tag = pool.TagOf(handle.referenceIndex);
    if (!CConstantPool::IsRef(tag))
        return '#' + std::to_string(handle.referenceIndex) + " is no field or method reference entry";
    const auto [tags, wanted] = HandleKinds(handle.kind);
    const std::string naming = handleText() + " (" + std::string(kindName) + ") naming #" +
                               std::to_string(handle.referenceIndex) + ", ";
    if (!(tags >> tag & 1))
        return naming + AnEntry(tag) + ", where it needs " + std::string(wanted);
    // Only REF_newInvokeSpecial makes objects, so it alone names the constructor; no handle names <clinit>.
    std::string_view name;
    // Kinds 1 to 4 name fields, so the rules for <init> and <clinit> do not concern them. A name
    // that cannot be read also ends here with no problem: an empty result does not promise that
    // the reference resolves.
    if (handle.kind < 5 || !pool.Utf8(pool.NameAndType(pool.Ref(handle.referenceIndex).nameAndTypeIndex).nameIndex, name))
        return {};
    if (handle.kind == 8 && name != "<init>")
        return naming + "the method " + std::string(name) + ", where it needs <init>";
    if (handle.kind != 8 && (name == "<init>" || name == "<clinit>"))
        return naming + "the method " + std::string(name) + ", which it cannot name";
    return {};
}

void CPoolText::AppendComment(std::string& out, long index, std::string* pDangling) const
{
    if (m_pool.GetEntry(index) == CConstantPool::kNoEntry) {
        out += '#';
        AppendDecimal(out, index);
        if (pDangling && pDangling->empty())
            *pDangling = '#' + std::to_string(index) + " is no constant pool entry";
        return;
    }
    const std::uint8_t tag = m_pool.TagOf(index);
    out += KindWord(tag);
    // The test below compares Class indexes, not names: a reference through a second Class entry
    // with the same name is written with its class. AppendValue makes no such test, so pool lines
    // and method handles show the class even for the class's own members.
    out += ' ';
    // A member of the class itself is named by its name and type alone.
    if (CConstantPool::IsRef(tag) && m_pool.Ref(index).classIndex == m_thisClass)
        AppendNameAndType(out, m_pool.Ref(index).nameAndTypeIndex, pDangling);
    else
        AppendValue(out, index, pDangling);
}

void CPoolText::AppendEntryLine(std::string& out, int index, std::string* pDangling) const
{
    // The section's line, without the indent and the blanks that align its number.
    const std::size_t start = out.size();
    // The other overload takes the two characters before its start as the indent and counts
    // columns from there, so they must be written first and are erased afterwards.
    out += "  ";
    AppendEntryLine(out, index, NumberWidth(), pDangling);
    // Only blanks stand before the entry's number, so the first '#' from start is the number's
    // own.
    out.erase(start, out.find('#', start) - start);
}

void CPoolText::AppendEntryLine(std::string& out, int index, int width, std::string* pDangling) const
{
    // Entries stand one indent (two blanks) in; the comments start 40 columns after it.
    constexpr std::size_t kCommentColumn = 2 + 40;
    // Needs the two-blank indent already at the end of out; with less than two characters there
    // the subtraction would wrap around.
    const std::size_t lineStart = out.size() - 2;
    const std::size_t number = out.size();
    out += '#';
    AppendDecimal(out, index);
    // The blanks go in front of the '#', so the numbers end in one column: with width 4, "#7"
    // becomes "  #7" and "#119" stays.
    if (out.size() - number < static_cast<std::size_t>(width))
        out.insert(number, static_cast<std::size_t>(width) - (out.size() - number), ' ');
    out += " = ";
    const std::uint8_t tag = m_pool.TagOf(index);
    const std::size_t tagStart = out.size();
    out += TagName(tag);
    // Tag names fill 18 columns, the length of InterfaceMethodref, the longest. The comparison
    // keeps the unsigned difference from wrapping should a longer name be added.
    out.append(tagStart + 18 > out.size() ? tagStart + 18 - out.size() : 0, ' ');
    out += ' ';

    // The indexes an entry holds, as javap writes them: "#2", "#2.#3", "#2:#3".
    auto indexes = [&](std::uint16_t first, char separator = 0, std::uint16_t second = 0) {
        // A separator of 0 means the entry holds one index, and second is then ignored.
        out += '#';
        AppendDecimal(out, first);
        if (separator) {
            out += separator;
            out += '#';
            AppendDecimal(out, second);
        }
    };
    const char* commentStart = "// ";
    switch (tag) {
    case CConstantPool::tagUtf8:
    case CConstantPool::tagInteger:
    case CConstantPool::tagFloat:
    case CConstantPool::tagLong:
    case CConstantPool::tagDouble:
        // These entries hold their value themselves, so it stands where others have their indexes,
        // and no comment follows.
        AppendValue(out, index, pDangling);
        // Blanks at the end of a Utf8 text are dropped too, and an empty text leaves the line
        // ending right after "Utf8".
        TrimLine(out, lineStart);
        return;
    case CConstantPool::tagClass:
    case CConstantPool::tagString:
    case CConstantPool::tagModule:
    case CConstantPool::tagPackage:
        indexes(m_pool.NameIndex(index));
        break;
    case CConstantPool::tagMethodType:
        indexes(m_pool.NameIndex(index));
        commentStart = "//  ";
        break;
    case CConstantPool::tagFieldref:
    case CConstantPool::tagMethodref:
    case CConstantPool::tagInterfaceMethodref: {
        const CConstantPool::SRef ref = m_pool.Ref(index);
        indexes(ref.classIndex, '.', ref.nameAndTypeIndex);
        break;
    }
    case CConstantPool::tagNameAndType: {
        const CConstantPool::SNameAndType nameAndType = m_pool.NameAndType(index);
        indexes(nameAndType.nameIndex, ':', nameAndType.descriptorIndex);
        break;
    }
    case CConstantPool::tagDynamic:
    case CConstantPool::tagInvokeDynamic: {
        const CConstantPool::SDynamic dynamic = m_pool.Dynamic(index);
        indexes(dynamic.bootstrapIndex, ':', dynamic.nameAndTypeIndex);
        break;
    }
    case CConstantPool::tagMethodHandle: {
        const CConstantPool::SMethodHandle handle = m_pool.MethodHandle(index);
        // The kind is a plain number without '#', as it is no pool index: "5:#7".
        AppendDecimal(out, handle.kind);
        out += ':';
        indexes(handle.referenceIndex);
        break;
    }
    default:
        // A tag without a case of its own ends the line after its name, with the padding removed.
        TrimLine(out, lineStart);
        return;
    }
    PadToColumn(out, lineStart, kCommentColumn);
    out += commentStart;
    AppendValue(out, index, pDangling);
    TrimLine(out, lineStart);
}

int CPoolText::NumberWidth() const
{
    // The numbers are right-aligned to the width of constant_pool_count (the pool's slots), plus one.
    int digits = 1;
    // Counts slots, not the highest number listed: a count of 10 allows numbers up to 9 but gives
    // two digits, so the width is 3 and even "#9" gets a blank before it.
    for (int count = m_pool.Count(); count >= 10; count /= 10)
        ++digits;
    return digits + 1;
}

std::string CPoolText::EntryProblem(int index, const std::string& why)
{
    return "constant pool entry #" + std::to_string(index) + ": " + why;
}

void CPoolText::AppendSection(std::string& out, std::vector<SProblem>* pDangling) const
{
    out += "Constant pool:\n";
    const int width = NumberWidth();
    std::string reason;
    ForEachEntry([&](int index) {
        out += "  ";
        // Without pDangling no reason is collected, so reason stays empty and the block below,
        // which dereferences pDangling, is not entered.
        AppendEntryLine(out, index, width, pDangling ? &reason : nullptr);
        out += '\n';
        if (!reason.empty()) {
            // At most one problem is recorded for an entry, the first one found while its line was
            // written.
            pDangling->push_back({m_pool.GetEntry(index), EntryProblem(index, reason)});
            // Without this the next entries would find the string filled, keep the old reason and
            // be reported with it.
            reason.clear();
        }
    });
}
