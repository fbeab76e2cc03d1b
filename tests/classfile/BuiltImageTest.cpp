/*
 * Runs the class parser over small images assembled in memory and compares the decoded record, the
 * diagnostic text and the stopping point with a table. Each row of kCases builds its image when
 * its test runs, often by damaging the class that Base makes, and states only what differs from
 * the defaults of SRecord. The builder starts with four pool entries, a Utf8 and a Class for this
 * class and the same for its superclass, so the first constant a case adds has index 5. The tests
 * at the end cover how decoded names are stored and dropped.
 */
#include "ClassBuilder.h"
#include "DiagnosticsCapture.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "MemberText.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using SMember = SMemberText;

// What the record must hold; the defaults are the decode of an undamaged Base().
struct SRecord {
    std::string thisName = "Built";
    std::string superName = "java.lang.Object";
    std::uint32_t access = 0x0001;
    std::uint16_t major = 61;
    std::vector<std::string> interfaces = {"java.lang.Runnable"};
    std::vector<SMember> members = {{kindField, "count", 0x0002, "I"}, {kindMethod, "run", 0x0001, "()V"}};
};

const SRecord kFresh{"", "", 0, 0, {}, {}};
// The version comes before the pool in the file, so it survives a stop inside the pool, while
// names, flags and members stay empty.
const SRecord kPoolOnly{"", "", 0, 61, {}, {}};
// The last line has no newline, so whatever is written next joins it, as in "runUnknown attribute"
// further down.
const char* const kBaseDiagnostics = "Methods = 1\nMethod = run";

struct SImage {
    std::vector<std::uint8_t> bytes;
    std::optional<std::size_t> stopAt;  // where Parse must say it stopped; none: it must not stop
};

// The members and class attribute of the base class: a private field, and a
// method whose Code attribute holds a LineNumberTable of its own.
void AddMembers(CClassBuilder& b)
{
    b.Field(0x0002, "count", "I");
    b.Method(0x0001, "run", "()V", {b.Code({b.LineNumberTable()})});
    b.ClassAttribute(b.Attribute("SourceFile", {0, 1}));
}

// A small valid class: Built extends java.lang.Object implements java.lang.Runnable.
void Base(CClassBuilder& b)
{
    b.Interface(b.Class("java/lang/Runnable"));
    AddMembers(b);
}

SImage Whole(CClassBuilder& b)
{
    return {b.Build(), std::nullopt};
}

struct SCase {
    const char* name;
    std::function<SImage()> make;
    SRecord expect;
    std::string diagnostics;
};

// GoogleTest finds this by argument-dependent lookup and prints the name instead of the raw bytes
// of the case.
void PrintTo(const SCase& c, std::ostream* out)
{
    *out << c.name;
}

// An empty SRecord means the defaults. Diagnostics come in file order: field messages, the method
// count, the methods, then the class attributes.
const SCase kCases[] = {
    {"Undamaged", [] { CClassBuilder b; Base(b); return Whole(b); }, {}, kBaseDiagnostics},

    // Not a class file: the record stays fresh apart from its size, and says nothing.
    {"EmptyImage", [] { return SImage{}; }, kFresh, ""},
    {"WrongMagic", [] { CClassBuilder b; Base(b); b.Magic(0xCAFEBABF); return Whole(b); }, kFresh, ""},
    {"ShortOfTheMagic", [] { return SImage{{0xCA, 0xFE, 0xBA}, std::nullopt}; }, kFresh, ""},
    {"MagicOnly", [] { return SImage{{0xCA, 0xFE, 0xBA, 0xBE}, 4}; }, kFresh, ""},

    // The pool.
    {"UnknownTagStopsThePool",
     [] {
         CClassBuilder b;
         b.Raw({2, 0, 0});
         Base(b);
         SImage image = Whole(b);
         // The raw entry went in right after the builder's own four, so it is entries[4], which is
         // constant 5.
         image.stopAt = b.Layout().entries[4];
         return image;
     },
     kPoolOnly, "Unknown type: 2\n"},
    {"UnknownTagIsHex",
     [] {
         CClassBuilder b;
         Base(b);
         b.Raw({0x1b, 0, 0, 0, 0});
         SImage image = Whole(b);
         image.stopAt = b.Layout().entries.back();
         return image;
     },
     kPoolOnly, "Unknown type: 1b\n"},
    {"ModernTagsAreSized",
     [] {
         // These entries precede Base's constants. A wrong size for one of them would make the
         // parser take the next tag from the wrong byte, and Base would no longer decode.
         CClassBuilder b;
         b.MethodHandle(6, 1);
         b.MethodType(1);
         b.Dynamic(0, 1);
         b.InvokeDynamic(0, 1);
         b.Module(1);
         b.Package(1);
         Base(b);
         return Whole(b);
     },
     {}, kBaseDiagnostics},
    {"LongAndDoubleTakeTwoSlots",
     [] {
         // The Long is 5 and takes 6 too, the Double 7 and 8, so the Integer is 9. Counting one
         // slot each would shift the later indexes and give Base the wrong names.
         CClassBuilder b;
         b.Long(1);
         b.Double(2.5);
         b.Integer(3);
         Base(b);
         return Whole(b);
     },
     {}, kBaseDiagnostics},
    // The count ends right after the Long, so its second slot is never added.
    {"LongAsLastEntry",
     [] {
         CClassBuilder b;
         Base(b);
         b.Long(1);
         b.PoolCount(static_cast<std::uint16_t>(b.NextIndex() - 1));
         return Whole(b);
     },
     {}, kBaseDiagnostics},
    {"Utf8LengthPastTheEnd",
     [] {
         CClassBuilder b;
         Base(b);
         b.Raw({1, 0xFF, 0xFF, 'a'});
         SImage image{b.Build(), std::nullopt};
         // The image now ends right after the 'a', one byte into a text of 65535. The stop is at
         // the entry's tag, not where the bytes ran out.
         image.bytes.resize(b.Layout().accessFlags);
         image.stopAt = b.Layout().entries.back();
         return image;
     },
     kPoolOnly, ""},

    // Names and the scratch text: a failed lookup hands on the previous text.
    {"ThisClassZero", [] { CClassBuilder b; Base(b); b.This(0); return Whole(b); },
     {.thisName = ""}, std::string("Error with Class\n") + kBaseDiagnostics},
    {"ThisClassPastThePool", [] { CClassBuilder b; Base(b); b.This(b.NextIndex()); return Whole(b); },
     {.thisName = ""}, std::string("Error with Class\n") + kBaseDiagnostics},
    {"SuperClassZero", [] { CClassBuilder b; Base(b); b.Super(0); return Whole(b); },
     {.superName = ""}, std::string("Error with Class\n") + kBaseDiagnostics},
    // Index 1 is the Utf8 "Built"; the scratch text still holds this_class.
    {"SuperClassOnAUtf8Entry", [] { CClassBuilder b; Base(b); b.Super(1); return Whole(b); },
     {.superName = "Built"}, std::string("Error with Class\n") + kBaseDiagnostics},
    {"InterfaceOnAUtf8Entry",
     [] {
         CClassBuilder b;
         // Entry 3 is the superclass name as a Utf8, not a Class. The lookup fails, and
         // java.lang.Object is the scratch text left over from super_class.
         b.Interface(3);
         AddMembers(b);
         return Whole(b);
     },
     {.interfaces = {"java.lang.Object"}}, std::string("Error with Class\n") + kBaseDiagnostics},
    {"FieldNameIndexZero",
     [] {
         CClassBuilder b;
         b.Interface(b.Class("java/lang/Runnable"));
         // The interface's name was the last text looked up, so the field gets java.lang.Runnable.
         b.Field(0x0002, 0, b.Utf8("I"));
         b.Method(0x0001, "run", "()V");
         return Whole(b);
     },
     {.members = {{kindField, "java.lang.Runnable", 0x0002, "I"}, {kindMethod, "run", 0x0001, "()V"}}},
     std::string("Error with UTF8\n") + kBaseDiagnostics},
    {"MethodDescriptorPastThePool",
     [] {
         CClassBuilder b;
         b.Interface(b.Class("java/lang/Runnable"));
         b.Field(0x0002, "count", "I");
         const std::uint16_t name = b.Utf8("run");
         // NextIndex is past the pool only while nothing is added later, so this has to be the
         // last call that could add a constant. The descriptor then repeats the name "run", and
         // the error follows the method line because the name is written first.
         b.Method(0x0001, name, b.NextIndex());
         return Whole(b);
     },
     {.members = {{kindField, "count", 0x0002, "I"}, {kindMethod, "run", 0x0001, "run"}}},
     std::string(kBaseDiagnostics) + "Error with UTF8\n"},
    {"EmptyUtf8Name",
     [] {
         CClassBuilder b;
         b.Interface(b.Class("java/lang/Runnable"));
         // An empty Utf8 is a successful lookup: it replaces the scratch text, so the name is
         // empty and no error is written.
         b.Field(0x0002, "", "I");
         b.Method(0x0001, "run", "()V");
         return Whole(b);
     },
     {.members = {{kindField, "", 0x0002, "I"}, {kindMethod, "run", 0x0001, "()V"}}}, kBaseDiagnostics},
    {"TwoHighBytesInAName",
     [] {
         CClassBuilder b;
         b.Interface(b.Class("java/lang/Runnable"));
         b.Field(0x0002, "count", "I");
         // 0xC3 and 0xA9 cause one message each, and both bytes go into the name unchanged.
         b.Method(0x0001, "caf\xC3\xA9", "()V");
         return Whole(b);
     },
     {.members = {{kindField, "count", 0x0002, "I"}, {kindMethod, "caf\xC3\xA9", 0x0001, "()V"}}},
     "Methods = 1\nO!! Not a single byte Utf8!\nO!! Not a single byte Utf8!\nMethod = caf\xC3\xA9"},

    // Flags and attributes.
    {"InterfaceFlagsAndMemberBit0x20",
     [] {
         CClassBuilder b;
         // Bit 0x20 is ACC_SUPER on a class and is dropped, so 0x0621 becomes 0x0601. Members keep
         // it, as in 0x0039 and 0x0421.
         b.Access(0x0621);
         b.Field(0x0039, "LIMIT", "I");
         b.Method(0x0421, "run", "()V");
         return Whole(b);
     },
     {.access = 0x0601,
      .interfaces = {},
      .members = {{kindField, "LIMIT", 0x0039, "I"}, {kindMethod, "run", 0x0421, "()V"}}},
     kBaseDiagnostics},
    {"NoMembers", [] { CClassBuilder b; return Whole(b); }, {.interfaces = {}, .members = {}}, "Methods = 0\n"},
    {"UnknownAttributesAreNamedAndSkipped",
     [] {
         CClassBuilder b;
         b.Interface(b.Class("java/lang/Runnable"));
         b.Field(0x0002, "count", "I", {b.Attribute("Deprecated"), b.Attribute("ConstantValue", {0, 1})});
         // What is nested in Code is passed over with it, so StackMapTable is not named.
         // ConstantValue and Exceptions draw no message either, which leaves Deprecated and
         // InnerClasses.
         b.Method(0x0001, "run", "()V", {b.Code({b.LineNumberTable(), b.Attribute("StackMapTable", {0, 0})})});
         b.ClassAttribute(b.Attribute("InnerClasses", {0, 0}));
         b.ClassAttribute(b.Attribute("Exceptions", {0, 0}));
         return Whole(b);
     },
     {},
     "Unknown attribute \"Deprecated\"\nMethods = 1\nMethod = runUnknown attribute \"InnerClasses\"\n"},
    // An attribute whose name is no Utf8 entry is skipped without a word.
    {"AttributeNameNotUtf8",
     [] {
         CClassBuilder b;
         b.Interface(b.Class("java/lang/Runnable"));
         // The first has 3 bytes of data, which must be skipped by length even without a name, or
         // the second header and the method would be misread.
         b.Field(0x0002, "count", "I", {{0, {1, 2, 3}, std::nullopt}, {2, {}, std::nullopt}});
         b.Method(0x0001, "run", "()V");
         return Whole(b);
     },
     {}, kBaseDiagnostics},

    // Counts and lengths that run past the end keep what was decoded before them.
    {"AttributeLengthPastTheEnd",
     [] {
         CClassBuilder b;
         b.Interface(b.Class("java/lang/Runnable"));
         b.Field(0x0002, "count", "I", {{b.Utf8("ConstantValue"), {0, 1}, 0xFFFFFFFF}});
         b.Method(0x0001, "run", "()V");
         SImage image = Whole(b);
         // The field's 6-byte header and the 2-byte count come first, so 8 is where the
         // attribute's own header starts. The field is kept, but the method count is never
         // reached, hence no diagnostics.
         image.stopAt = b.Layout().fields[0] + 8;
         return image;
     },
     {.members = {{kindField, "count", 0x0002, "I"}}}, ""},
    {"MethodsCountPastTheEnd",
     [] {
         CClassBuilder b;
         Base(b);
         SImage image = Whole(b);
         CClassBuilder::SetU2(image.bytes, b.Layout().methodsCount, 2);
         // Without the cut, the class attributes would be read as the second method. With it, the
         // stop is exactly at the end of the image.
         image.bytes.resize(b.Layout().attributesCount);
         image.stopAt = b.Layout().attributesCount;
         return image;
     },
     {}, "Methods = 2\nMethod = run"},
    {"ClassAttributesCountPastTheEnd",
     [] {
         CClassBuilder b;
         Base(b);
         SImage image = Whole(b);
         CClassBuilder::SetU2(image.bytes, b.Layout().attributesCount, 0xFFFF);
         // One attribute of the claimed 65535 exists, and the header of the second no longer fits.
         image.stopAt = b.Layout().end;
         return image;
     },
     {}, kBaseDiagnostics},
    {"InterfacesCountPastTheEnd",
     [] {
         CClassBuilder b;
         b.Interface(b.Class("java/lang/Runnable"));
         SImage image = Whole(b);
         image.bytes.resize(b.Layout().fieldsCount);
         CClassBuilder::SetU2(image.bytes, b.Layout().interfacesCount, 0x7FFF);
         // The one real interface is kept, and the stop is where the second of 32767 would begin.
         image.stopAt = b.Layout().fieldsCount;
         return image;
     },
     {.members = {}}, ""},
};

class BuiltImageTest : public testing::TestWithParam<SCase>
{
};

TEST_P(BuiltImageTest, DecodesAsExpected)
{
    const SCase& c = GetParam();
    SImage image = c.make();
    // Taken before the bytes are moved into the parser.
    const std::size_t size = image.bytes.size();
    CDiagnosticsCapture diagnostics;
    const auto decoded = ParseImage(std::move(image.bytes));

    EXPECT_EQ(decoded->m_fileSize, static_cast<std::int32_t>(size));
    EXPECT_EQ(decoded->m_thisName, c.expect.thisName);
    EXPECT_EQ(decoded->m_superName, c.expect.superName);
    EXPECT_EQ(decoded->m_accessFlags, c.expect.access);
    EXPECT_EQ(decoded->m_majorVersion, c.expect.major);
    EXPECT_EQ(decoded->m_minorVersion, 0);
    EXPECT_EQ(InterfacesOf(*decoded), c.expect.interfaces);
    const std::vector<SMember> members = SMember::Of(*decoded);
    EXPECT_EQ(members, c.expect.members);
    EXPECT_EQ(diagnostics.Text(), c.diagnostics);

    EXPECT_EQ(decoded->StoppedEarly(), image.stopAt.has_value()) << decoded->m_stopReason;
    // The offsets are compared only if both sides report a stop, since stopAt may be empty; a
    // disagreement has already failed above.
    if (image.stopAt && decoded->StoppedEarly()) {
        EXPECT_EQ(decoded->m_stopOffset, *image.stopAt) << decoded->m_stopReason;
        EXPECT_FALSE(decoded->m_stopReason.empty());
    }
}

// Row names become test names, so each must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, BuiltImageTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

TEST(BuiltImage, StopReasonNamesThePlace)
{
    CClassBuilder b;
    b.Raw({0x1b, 0, 0});
    CDiagnosticsCapture diagnostics;
    const auto decoded = ParseImage(b.Build());
    EXPECT_EQ(decoded->m_stopReason, "constant 5 has the unknown tag 0x1b");
}

} // namespace

// A file can name one long text thousands of times; the record must keep it once,
// or a small hostile file would take gigabytes.
TEST(BuiltImage, TextNamedManyTimesIsKeptOnce)
{
    CClassBuilder builder;
    // 60000 stays below the 65535 bytes a Utf8 entry can hold. Separate copies for 200 interfaces
    // and for the name and descriptor of 2000 fields would take 4200 * 60000 bytes, about 252 MB.
    const std::string longName(60000, 'n');
    const std::uint16_t nameIndex = builder.Utf8(longName);
    for (int i = 0; i < 200; ++i)
        builder.Interface(builder.ClassOf(nameIndex));
    for (int i = 0; i < 2000; ++i)
        builder.Field(0, nameIndex, nameIndex);
    const auto decoded = ParseImage(builder.Build());

    ASSERT_FALSE(decoded->StoppedEarly());
    ASSERT_EQ(decoded->m_interfaces.size(), 200u);
    // Equal data pointers show shared storage, which comparing the texts would not.
    for (const auto& name : decoded->m_interfaces)
        EXPECT_EQ(name.data(), decoded->m_interfaces.front().data());
    EXPECT_EQ(decoded->m_interfaces.front(), longName);

    ASSERT_EQ(decoded->m_members.size(), 2000u);
    const auto* image = reinterpret_cast<const char*>(decoded->m_image.data());
    for (const auto& member : decoded->m_members) {
        EXPECT_EQ(member.m_name.size(), longName.size());
        // Both ends of the name must lie within m_image, so it is a view of the image and not a
        // copy.
        EXPECT_GE(member.m_name.data(), image);
        EXPECT_LE(member.m_name.data() + member.m_name.size(), image + decoded->m_image.size());
    }
}

// Whatever was decoded refers into the image, so loading another image forgets it.
TEST(BuiltImage, LoadingAgainForgetsWhatReferredIntoTheOldImage)
{
    auto decoded = ParseImage(ReadFixture("Simple.class"));
    ASSERT_FALSE(decoded->m_members.empty());
    // No parse follows: loading alone has to clear the lists, since views into the old image would
    // dangle.
    decoded->LoadBuffer({0xCA, 0xFE});
    EXPECT_TRUE(decoded->m_members.empty());
    EXPECT_TRUE(decoded->m_interfaces.empty());
}
