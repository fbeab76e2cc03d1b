/*
 * Checks what CConstantPool gives for an index: the size of the entry, its text, or its typed
 * fields. Entries are added to a CClassBuilder first, then CIndexedPool builds the image and
 * registers the entry positions, and the lookups run against that pool. An entry added after the
 * CIndexedPool was made would be missing from it. Two tables of rows drive the size and text
 * checks, and they compare the diagnostics written as well as the result, since several failures
 * differ only in their message.
 */
#include "ClassBuilder.h"
#include "ConstantPool.h"
#include "DiagnosticsCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A built pool indexed the way Parse indexes it, for lookups without the rest of a class.
class CIndexedPool
{
public:
    // m_pool is constructed from m_image, so m_image has to be declared first: members are
    // initialized in the order of their declaration, not in that of this list.
    explicit CIndexedPool(CClassBuilder& builder) : m_image(builder.Build()), m_pool(m_image)
    {
        for (const std::size_t pos : builder.Layout().entries) {
            // Add appends one slot, so the order of the calls decides the index an entry gets.
            m_pool.Add(pos);
            const std::uint8_t tag = m_image[pos];
            // A Long or Double takes two indexes. The empty slot added for the second keeps later
            // entries in step: with a Long at index 1, the next entry is at 3.
            if (tag == CConstantPool::tagLong || tag == CConstantPool::tagDouble)
                m_pool.Add(CConstantPool::kNoEntry);
        }
    }
    const CConstantPool& Pool() const { return m_pool; }

private:
    std::vector<std::uint8_t> m_image;
    CConstantPool m_pool;
};

// One entry as raw bytes, tag first, with the size expected for it and the exact text expected in
// the diagnostics. A size of 0 stands for a tag that is not known.
struct SEntrySize {
    const char* name;
    std::vector<std::uint8_t> entry;
    std::size_t size;
    const char* diagnostics;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name in messages instead
// of a dump of its bytes.
void PrintTo(const SEntrySize& row, std::ostream* out)
{
    *out << row.name;
}

class EntrySizeTest : public testing::TestWithParam<SEntrySize>
{
};

TEST_P(EntrySizeTest, MatchesTheTag)
{
    const SEntrySize& row = GetParam();
    CClassBuilder builder;
    const std::uint16_t index = builder.Raw(row.entry);
    // Puts another entry behind the one measured, so a size that is wrong cannot be hidden by the
    // pool ending there.
    builder.Utf8("after");
    CIndexedPool indexed(builder);
    // Opened after the pool is built, so that just the message of EntrySize is compared.
    CDiagnosticsCapture diagnostics;
    EXPECT_EQ(indexed.Pool().EntrySize(index), row.size);
    EXPECT_EQ(diagnostics.Text(), row.diagnostics);
}

// The size counts the tag byte. A Utf8 entry adds its 2 length bytes and its text, so "abc" gives
// 1 + 2 + 3 = 6 and an empty text gives 3. Unknown tags are reported in hexadecimal: 21 appears as
// 15 and 255 as ff.
const SEntrySize kEntrySizes[] = {
    {"Utf8", {1, 0, 3, 'a', 'b', 'c'}, 6, ""},
    {"Utf8Empty", {1, 0, 0}, 3, ""},
    {"Integer", {3, 0, 0, 0, 1}, 5, ""},
    {"Float", {4, 0, 0, 0, 0}, 5, ""},
    {"Long", {5, 0, 0, 0, 0, 0, 0, 0, 1}, 9, ""},
    {"Double", {6, 0, 0, 0, 0, 0, 0, 0, 0}, 9, ""},
    {"Class", {7, 0, 1}, 3, ""},
    {"String", {8, 0, 1}, 3, ""},
    {"Fieldref", {9, 0, 1, 0, 2}, 5, ""},
    {"Methodref", {10, 0, 1, 0, 2}, 5, ""},
    {"InterfaceMethodref", {11, 0, 1, 0, 2}, 5, ""},
    {"NameAndType", {12, 0, 1, 0, 2}, 5, ""},
    {"MethodHandle", {15, 6, 0, 1}, 4, ""},
    {"MethodType", {16, 0, 1}, 3, ""},
    {"Dynamic", {17, 0, 0, 0, 2}, 5, ""},
    {"InvokeDynamic", {18, 0, 0, 0, 2}, 5, ""},
    {"Module", {19, 0, 1}, 3, ""},
    {"Package", {20, 0, 1}, 3, ""},
    {"Tag0", {0, 0, 0}, 0, "Unknown type: 0\n"},
    {"Tag2", {2, 0, 0}, 0, "Unknown type: 2\n"},
    {"Tag13", {13, 0, 0}, 0, "Unknown type: d\n"},
    {"Tag14", {14, 0, 0}, 0, "Unknown type: e\n"},
    {"Tag21", {21, 0, 0}, 0, "Unknown type: 15\n"},
    {"Tag255", {255, 0, 0}, 0, "Unknown type: ff\n"},
};

// The row names become parts of test names, so they must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Tags, EntrySizeTest, testing::ValuesIn(kEntrySizes),
                         [](const testing::TestParamInfo<SEntrySize>& info) { return std::string(info.param.name); });

TEST(ConstantPool, IndexZeroAndIndexesPastTheEndHaveNoEntry)
{
    CClassBuilder builder;
    // The Long takes slots 1 and 2, so Count is 3 with slot 0 included; below, count - 1 is its
    // empty second slot and count - 2 the entry itself.
    builder.Long(7);
    CIndexedPool indexed(builder);
    const CConstantPool& pool = indexed.Pool();
    const long count = pool.Count();
    EXPECT_EQ(count, builder.NextIndex());
    EXPECT_EQ(pool.GetEntry(0), CConstantPool::kNoEntry);
    // Indexes are signed here, so a negative one must be turned away as well as one that is too
    // large.
    EXPECT_EQ(pool.GetEntry(-1), CConstantPool::kNoEntry);
    EXPECT_EQ(pool.GetEntry(count), CConstantPool::kNoEntry);
    EXPECT_EQ(pool.GetEntry(65535), CConstantPool::kNoEntry);
    // The second slot of the Long is there but holds no entry.
    EXPECT_EQ(pool.GetEntry(count - 1), CConstantPool::kNoEntry);
    EXPECT_NE(pool.GetEntry(count - 2), CConstantPool::kNoEntry);
    EXPECT_EQ(pool.EntrySize(0), 0u);
    // GetTag takes a position in the image, not an index; kNoEntry gives tag 0 rather than a read
    // at that position.
    EXPECT_EQ(pool.GetTag(CConstantPool::kNoEntry), 0);
}

// Selects the call a row makes: GetUtf8 on the index itself, or GetClassName, which goes through a
// Class entry to its name.
enum class ELookup { utf8, className };

// One lookup into a pool the row builds; out holds "old/text" before the call.
struct SLookup {
    const char* name;
    // Adds whatever entries the row needs and returns the index to look up, which may deliberately
    // be one that has no entry.
    std::function<std::uint16_t(CClassBuilder&)> make;
    ELookup lookup;
    bool result;
    std::string out;
    std::string diagnostics;
};

void PrintTo(const SLookup& row, std::ostream* out)
{
    *out << row.name;
}

class LookupTest : public testing::TestWithParam<SLookup>
{
};

TEST_P(LookupTest, GivesTextAndDiagnostics)
{
    const SLookup& row = GetParam();
    CClassBuilder builder;
    // Must run before the pool is indexed, because the image is built from what the builder holds
    // at that moment.
    const std::uint16_t index = row.make(builder);
    CIndexedPool indexed(builder);
    CDiagnosticsCapture diagnostics;
    // Text left from before shows whether a failed lookup leaves the caller's string alone or
    // changes it.
    std::string out = "old/text";
    const bool result = row.lookup == ELookup::utf8 ? indexed.Pool().GetUtf8(index, out)
                                                    : indexed.Pool().GetClassName(index, out);
    EXPECT_EQ(result, row.result);
    EXPECT_EQ(out, row.out);
    EXPECT_EQ(diagnostics.Text(), row.diagnostics);
}

// 65535 is the longest text a 2-byte length can state. It is defined above kLookups because that
// table copies it while being initialized, and objects in one source file are initialized in order
// of definition.
const std::string kLong(65535, 'x');

// A high byte is reported once per byte, not once per character, so the two bytes of the accented
// letter give two messages. GetUtf8 keeps slashes, while GetClassName turns them into dots.
const SLookup kLookups[] = {
    {"Utf8KeepsSlashes", [](CClassBuilder& b) { return b.Utf8("java/lang/Object"); }, ELookup::utf8, true,
     "java/lang/Object", ""},
    {"ClassIsDotted", [](CClassBuilder& b) { return b.Class("java/lang/Object"); }, ELookup::className, true,
     "java.lang.Object", ""},
    {"Utf8EmptyText", [](CClassBuilder& b) { return b.Utf8(""); }, ELookup::utf8, true, "", ""},
    {"Utf8WholeText", [](CClassBuilder& b) { return b.Utf8(kLong); }, ELookup::utf8, true, kLong, ""},
    {"Utf8TwoHighBytes", [](CClassBuilder& b) { return b.Utf8("caf\xC3\xA9"); }, ELookup::utf8, true,
     "caf\xC3\xA9", "O!! Not a single byte Utf8!\nO!! Not a single byte Utf8!\n"},
    {"Utf8IndexZero", [](CClassBuilder&) { return std::uint16_t{0}; }, ELookup::utf8, false, "old/text",
     "Error with UTF8\n"},
    {"Utf8PastThePool", [](CClassBuilder& b) { return b.NextIndex(); }, ELookup::utf8, false, "old/text",
     "Error with UTF8\n"},
    {"Utf8OnAClassEntry", [](CClassBuilder& b) { return b.Class("A"); }, ELookup::utf8, false, "old/text",
     "Error with UTF8\n"},
    {"Utf8OnTheSecondSlotOfALong", [](CClassBuilder& b) { return static_cast<std::uint16_t>(b.Long(1) + 1); },
     ELookup::utf8, false, "old/text", "Error with UTF8\n"},
    {"ClassIndexZero", [](CClassBuilder&) { return std::uint16_t{0}; }, ELookup::className, false, "old/text",
     "Error with Class\n"},
    {"ClassPastThePool", [](CClassBuilder& b) { return static_cast<std::uint16_t>(b.NextIndex() + 5); },
     ELookup::className, false, "old/text", "Error with Class\n"},
    {"ClassOnAUtf8Entry", [](CClassBuilder& b) { return b.Utf8("A/B"); }, ELookup::className, false, "old/text",
     "Error with Class\n"},
    // A Class entry whose name index has no entry: quietly nothing.
    {"ClassNameIndexZero", [](CClassBuilder& b) { return b.ClassOf(0); }, ELookup::className, false, "old/text", ""},
    // A name that is not Utf8 keeps the old text, and the old text is dotted all the same.
    {"ClassNameNotUtf8", [](CClassBuilder& b) { return b.ClassOf(b.Integer(5)); }, ELookup::className, false,
     "old.text", "Error with UTF8\n"},
};

// ValuesIn copies the rows, so the table has to be defined above this point.
INSTANTIATE_TEST_SUITE_P(Lookups, LookupTest, testing::ValuesIn(kLookups),
                         [](const testing::TestParamInfo<SLookup>& info) { return std::string(info.param.name); });

// The typed reads give each kind's fields, and 0 (or false) for an index of another kind.
TEST(ConstantPoolFields, EachKindGivesItsFieldsAndNoOtherKindDoes)
{
    // The entries refer to one another by index, so those referred to are added first and their
    // indexes kept for the comparisons.
    CClassBuilder b;
    const std::uint16_t name = b.Utf8("run");
    const std::uint16_t descriptor = b.Utf8("()V");
    const std::uint16_t owner = b.Class("a/Owner");
    const std::uint16_t nat = b.NameAndType(name, descriptor);
    const std::uint16_t method = b.Methodref(owner, nat);
    const std::uint16_t handle = b.MethodHandle(6, method);
    const std::uint16_t dynamic = b.InvokeDynamic(3, nat);
    const std::uint16_t type = b.MethodType(descriptor);
    const std::uint16_t text = b.String(name);
    // The top bit is set, so a value that was sign-extended or cut short on the way would not
    // compare equal.
    const std::uint16_t number = b.Integer(0x80000001u);
    // Eight different bytes, so swapped halves or a wrong byte order would show.
    const std::uint16_t wide = b.Long(0x0123456789ABCDEFull);
    const std::uint16_t module = b.Module(b.Utf8("java.base"));
    const std::uint16_t package = b.Package(b.Utf8("java/lang"));
    // Made once the last entry has been added, since the image is a snapshot of the builder.
    const CIndexedPool indexed(b);
    const CConstantPool& pool = indexed.Pool();

    EXPECT_EQ(pool.TagOf(method), CConstantPool::tagMethodref);
    EXPECT_EQ(pool.TagOf(wide + 1), 0);  // the second slot of a Long
    EXPECT_EQ(pool.Ref(method).classIndex, owner);
    EXPECT_EQ(pool.Ref(method).nameAndTypeIndex, nat);
    EXPECT_EQ(pool.NameAndType(nat).nameIndex, name);
    EXPECT_EQ(pool.NameAndType(nat).descriptorIndex, descriptor);
    EXPECT_EQ(pool.MethodHandle(handle).kind, 6);
    EXPECT_EQ(pool.MethodHandle(handle).referenceIndex, method);
    EXPECT_EQ(pool.Dynamic(dynamic).bootstrapIndex, 3);
    EXPECT_EQ(pool.Dynamic(dynamic).nameAndTypeIndex, nat);
    // NameIndex serves the kinds that hold a single index, so for a MethodType it gives the
    // descriptor and for a String the text.
    EXPECT_EQ(pool.NameIndex(type), descriptor);
    EXPECT_EQ(pool.NameIndex(text), name);
    EXPECT_EQ(pool.Bits32(number), 0x80000001u);
    EXPECT_EQ(pool.Bits64(wide), 0x0123456789ABCDEFull);

    std::string_view view;
    // NamedUtf8 follows the entry's name index to the Utf8 text and leaves the slash in, unlike
    // GetClassName.
    ASSERT_TRUE(pool.NamedUtf8(owner, view));
    EXPECT_EQ(view, "a/Owner");
    ASSERT_TRUE(pool.NamedUtf8(module, view));
    EXPECT_EQ(view, "java.base");
    ASSERT_TRUE(pool.NamedUtf8(package, view));
    EXPECT_EQ(view, "java/lang");
    ASSERT_TRUE(pool.Utf8(descriptor, view));
    EXPECT_EQ(view, "()V");

    // The wrong kind, index 0 and an index past the pool read as nothing.
    for (const long other : {static_cast<long>(name), 0L, static_cast<long>(b.NextIndex())}) {
        // The loop's first index is a Utf8 entry, which none of these reads accept, so it stands
        // for the wrong kind throughout.
        EXPECT_EQ(pool.Ref(other).classIndex, 0);
        EXPECT_EQ(pool.NameAndType(other).nameIndex, 0);
        EXPECT_EQ(pool.MethodHandle(other).referenceIndex, 0);
        EXPECT_EQ(pool.Dynamic(other).nameAndTypeIndex, 0);
        EXPECT_EQ(pool.NameIndex(other), 0);
        EXPECT_EQ(pool.Bits32(other), 0u);
        EXPECT_EQ(pool.Bits64(other), 0u);
        EXPECT_FALSE(pool.NamedUtf8(other, view));
    }
    // A NameAndType entry has the same shape as a reference, two 2-byte indexes, so nothing but
    // the tag tells them apart.
    EXPECT_EQ(pool.Ref(nat).classIndex, 0);
    // The widths do not mix: a Long does not give its upper half as 32 bits, and an Integer is not
    // read on into the bytes after it.
    EXPECT_EQ(pool.Bits32(wide), 0u);
    EXPECT_EQ(pool.Bits64(number), 0u);
    // Utf8 wants the text entry itself and does not follow a Class entry to its name.
    EXPECT_FALSE(pool.Utf8(owner, view));
}

} // namespace
