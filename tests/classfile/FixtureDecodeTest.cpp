/*
 * Parses compiled class files from the fixture set and checks that the decoded result matches what
 * is known about each. The parameterised test compares header fields, interfaces and the full
 * member list with a row of kFixtures. The FixtureDiagnostics tests then parse three of the same
 * files again and check the text written on the way. In those, the capture has to exist before
 * ParseFixture is called, because the text is produced during the parse.
 */
#include "DiagnosticsCapture.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "MemberText.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace {

using SMember = SMemberText;

// What javap -p -v reports for each fixture (class flags without ACC_SUPER).
struct SExpected {
    const char* file;
    std::string thisName;
    std::string superName;
    // Flag bits added together: 0x0601 for Shape is public, interface and abstract, 0x4011 for
    // Color is public, final and enum, and 0x8000 marks a module.
    std::uint32_t access;
    // 69 in the two jdk25 rows and 61 in the others.
    std::uint16_t major;
    // Dotted names in the order the class declares them; the comparison is sensitive to order.
    std::vector<std::string> interfaces;
    // Fields first, then methods, each in class file order. The flags are the stored values, and
    // some bits depend on the kind: 0x0040 is volatile on the field "flag" but marks a bridge
    // method in the 0x1041 of compareTo, and 0x0080 is transient on "cache" but varargs in the
    // 0x0088 of "sum".
    std::vector<SMember> members;
};

void PrintTo(const SExpected& e, std::ostream* out)
{
    *out << e.file;
}

// Shared by Simple.class and Simple-jdk25.class, so both files must decode to the same members
// although their major versions differ.
const SMember kSimpleMembers[] = {
    {kindField, "a", 0x0000, "I"},
    {kindField, "b", 0x0000, "Ljava/lang/String;"},
    {kindMethod, "<init>", 0x0001, "()V"},
    {kindMethod, "run", 0x0001, "()V"},
};

// Shared by both Point files. The names x and y occur as a field and as a method, so only the kind
// and the descriptor tell them apart.
const SMember kPointMembers[] = {
    {kindField, "x", 0x0012, "I"},
    {kindField, "y", 0x0012, "I"},
    {kindMethod, "<init>", 0x0001, "(II)V"},
    {kindMethod, "toString", 0x0011, "()Ljava/lang/String;"},
    {kindMethod, "hashCode", 0x0011, "()I"},
    {kindMethod, "equals", 0x0011, "(Ljava/lang/Object;)Z"},
    {kindMethod, "x", 0x0001, "()I"},
    {kindMethod, "y", 0x0001, "()I"},
};

const std::vector<std::string> kSimpleInterfaces = {"java.lang.Runnable", "java.io.Serializable",
                                                    "java.lang.Cloneable"};

// Names alone do not identify a member: Members.class has two constructors and two compareTo
// methods that differ in descriptor and flags. The strings are the stored bytes, which is why the
// Unicode rows are written as escapes. Two of those literals are split before an "e" because a
// hexadecimal escape would otherwise take that letter as another digit.
const SExpected kFixtures[] = {
    {"Simple.class", "Simple", "java.lang.Object", 0x0001, 61, kSimpleInterfaces,
     {std::begin(kSimpleMembers), std::end(kSimpleMembers)}},
    {"Simple-jdk25.class", "Simple", "java.lang.Object", 0x0001, 69, kSimpleInterfaces,
     {std::begin(kSimpleMembers), std::end(kSimpleMembers)}},
    {"Members.class", "Members", "java.lang.Object", 0x0001, 61, {"java.lang.Comparable", "java.io.Serializable"},
     {
         // serialVersionUID and RATIO put a Long and a Double into the pool before
         // most names, so every later lookup depends on the two-slot rule.
         {kindField, "serialVersionUID", 0x001a, "J"},
         {kindField, "RATIO", 0x0019, "D"},
         {kindField, "publicCount", 0x0001, "I"},
         {kindField, "privateName", 0x0002, "Ljava/lang/String;"},
         {kindField, "protectedTimes", 0x0004, "[J"},
         {kindField, "packageLetter", 0x0000, "C"},
         {kindField, "shared", 0x0008, "Z"},
         {kindField, "fixed", 0x0010, "B"},
         {kindField, "flag", 0x0040, "S"},
         {kindField, "cache", 0x0080, "F"},
         {kindField, "grid", 0x0000, "[[Ljava/lang/Object;"},
         {kindField, "names", 0x0000, "Ljava/util/List;"},
         {kindMethod, "<init>", 0x0001, "()V"},
         {kindMethod, "<init>", 0x0002, "(I)V"},
         {kindMethod, "main", 0x0009, "([Ljava/lang/String;)V"},
         {kindMethod, "put", 0x0002, "(ILjava/lang/Object;)Z"},
         {kindMethod, "done", 0x0014, "()V"},
         {kindMethod, "packageMethod", 0x0000, "(DF)V"},
         {kindMethod, "locked", 0x0021, "()V"},
         {kindMethod, "nativeCall", 0x0101, "(J)I"},
         {kindMethod, "sum", 0x0088, "([I)I"},
         {kindMethod, "compareTo", 0x0001, "(LMembers;)I"},
         {kindMethod, "old", 0x0000, "()[Ljava/lang/String;"},
         {kindMethod, "compareTo", 0x1041, "(Ljava/lang/Object;)I"},
     }},
    {"Shape.class", "Shape", "java.lang.Object", 0x0601, 61, {},
     {
         {kindField, "SIDES", 0x0019, "I"},
         {kindMethod, "area", 0x0401, "()D"},
         {kindMethod, "describe", 0x0001, "()Ljava/lang/String;"},
         {kindMethod, "unit", 0x0009, "()LShape;"},
         {kindMethod, "lambda$unit$0", 0x100a, "()D"},
     }},
    {"Color.class", "Color", "java.lang.Enum", 0x4011, 61, {},
     {
         {kindField, "RED", 0x4019, "LColor;"},
         {kindField, "GREEN", 0x4019, "LColor;"},
         {kindField, "BLUE", 0x4019, "LColor;"},
         {kindField, "$VALUES", 0x101a, "[LColor;"},
         {kindMethod, "values", 0x0009, "()[LColor;"},
         {kindMethod, "valueOf", 0x0009, "(Ljava/lang/String;)LColor;"},
         {kindMethod, "<init>", 0x0002, "(Ljava/lang/String;I)V"},
         {kindMethod, "next", 0x0001, "()LColor;"},
         {kindMethod, "$values", 0x100a, "()[LColor;"},
         {kindMethod, "<clinit>", 0x0008, "()V"},
     }},
    {"Point.class", "Point", "java.lang.Record", 0x0011, 61, {},
     {std::begin(kPointMembers), std::end(kPointMembers)}},
    {"Point-jdk25.class", "Point", "java.lang.Record", 0x0011, 69, {},
     {std::begin(kPointMembers), std::end(kPointMembers)}},
    {"Lambdas.class", "Lambdas", "java.lang.Object", 0x0001, 61, {},
     {
         {kindMethod, "<init>", 0x0001, "()V"},
         {kindMethod, "greet", 0x0009, "(Ljava/lang/String;I)Ljava/lang/String;"},
         {kindMethod, "length", 0x0009, "(Ljava/lang/String;)I"},
         {kindMethod, "later", 0x0009, "(Ljava/lang/String;)Ljava/util/function/Supplier;"},
         {kindMethod, "lambda$later$0", 0x100a, "(Ljava/lang/String;)Ljava/lang/String;"},
     }},
    // this_class names the Class entry "module-info"; super_class is 0.
    {"module-info.class", "module-info", "", 0x8000, 61, {}, {}},
    {"Unicode.class", "Unicode", "java.lang.Object", 0x0001, 61, {},
     {
         // Stored as modified UTF-8: U+1D465 is the surrogate pair D835 DC65, three bytes each.
         {kindField, "gr\xC3\xB6\xC3\x9F" "e", 0x0001, "I"},
         {kindField, "\xE5\x90\x8D\xE5\x89\x8D", 0x0001, "Ljava/lang/String;"},
         {kindField, "\xED\xA0\xB5\xED\xB1\xA5", 0x0001, "D"},
         {kindMethod, "<init>", 0x0001, "()V"},
         {kindMethod, "gr\xC3\xBC\xC3\x9F" "en", 0x0001, "(Ljava/lang/String;)V"},
     }},
    {"Outer$Inner.class", "Outer$Inner", "java.lang.Object", 0x0001, 61, {},
     {
         {kindField, "this$0", 0x1010, "LOuter;"},
         {kindMethod, "<init>", 0x0001, "(LOuter;)V"},
         {kindMethod, "reveal", 0x0001, "()I"},
     }},
};

class FixtureDecodeTest : public testing::TestWithParam<SExpected>
{
};

TEST_P(FixtureDecodeTest, DecodesExactly)
{
    const SExpected& e = GetParam();
    CDiagnosticsCapture diagnostics;
    const auto decoded = ParseFixture(e.file);
    // ASSERT ends the test here when nothing was decoded, since every line below dereferences the
    // pointer.
    ASSERT_NE(decoded, nullptr) << FixturePath(e.file);

    EXPECT_FALSE(decoded->StoppedEarly()) << decoded->m_stopReason;
    EXPECT_EQ(decoded->m_thisName, e.thisName);
    EXPECT_EQ(decoded->m_superName, e.superName);
    EXPECT_EQ(decoded->m_accessFlags, e.access);
    EXPECT_EQ(decoded->m_majorVersion, e.major);
    EXPECT_EQ(decoded->m_minorVersion, 0);
    // m_fileSize is compared as a signed 32-bit value, so the size of the file, read a second time
    // here, is cast to match.
    EXPECT_EQ(decoded->m_fileSize, static_cast<std::int32_t>(ReadFixture(e.file).size()));
    EXPECT_EQ(InterfacesOf(*decoded), e.interfaces);

    const std::vector<SMember> members = SMember::Of(*decoded);
    // Compares whole vectors, so a missing, surplus or swapped member fails as well as a wrong
    // flag or descriptor.
    EXPECT_EQ(members, e.members);
}

INSTANTIATE_TEST_SUITE_P(Fixtures, FixtureDecodeTest, testing::ValuesIn(kFixtures),
                         [](const testing::TestParamInfo<SExpected>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, so "Outer$Inner.class" becomes "Outer_Inner_class". Names
                             // must also be unique, so two files that differ only in punctuation
                             // would clash.
                             std::string name;
                             for (const char* p = info.param.file; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Only the attribute names the decoder knows are quiet; the Code attribute's
// own LineNumberTable is skipped with it and never named.
TEST(FixtureDiagnostics, SimpleWritesOnlyTheMethodLines)
{
    CDiagnosticsCapture diagnostics;
    ASSERT_NE(ParseFixture("Simple.class"), nullptr);
    // Compares the complete text, so any additional message fails the test. The line with the
    // count ends in a newline but the method names do not, which is why they run together.
    EXPECT_EQ(diagnostics.Text(), "Methods = 2\nMethod = <init>Method = run");
}

TEST(FixtureDiagnostics, MembersNamesItsOtherAttributes)
{
    CDiagnosticsCapture diagnostics;
    ASSERT_NE(ParseFixture("Members.class"), nullptr);
    // javap -v: Signature on names and the class, Deprecated and its annotation on old(),
    // Exceptions nowhere; ConstantValue and LineNumberTable are known or nested.
    EXPECT_EQ(diagnostics.Count("Unknown attribute \"Signature\"\n"), 2u);
    EXPECT_EQ(diagnostics.Count("Unknown attribute \"Deprecated\"\n"), 1u);
    EXPECT_EQ(diagnostics.Count("Unknown attribute \"RuntimeVisibleAnnotations\"\n"), 1u);
    EXPECT_EQ(diagnostics.Count("Unknown attribute \"LineNumberTable\"\n"), 0u);
    EXPECT_EQ(diagnostics.Count("Unknown attribute \"ConstantValue\"\n"), 0u);
    // Both failed Utf8 lookups and failed class lookups write messages that start this way, so
    // zero rules out either kind.
    EXPECT_EQ(diagnostics.Count("Error with"), 0u);
    // Agrees with the twelve kindMethod rows of Members.class in kFixtures, including both
    // constructors and the bridge compareTo.
    EXPECT_EQ(diagnostics.Count("Methods = 12\n"), 1u);
}

TEST(FixtureDiagnostics, ModuleInfoHasNoSuperClass)
{
    CDiagnosticsCapture diagnostics;
    const auto decoded = ParseFixture("module-info.class");
    ASSERT_NE(decoded, nullptr);
    // The super class index is 0, so the class name lookup reports an error, yet the parse goes
    // on: the method count and the class attribute still follow. The same file's row in kFixtures
    // expects an empty super name.
    EXPECT_EQ(diagnostics.Text(),
              "Error with Class\nMethods = 0\nUnknown attribute \"Module\"\n");
}

} // namespace
