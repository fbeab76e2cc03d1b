/*
 * Tests the small functions that turn class file data into Java-like text: access flags, type
 * descriptors, member signatures, dotted names and version numbers. The first three are table
 * driven: a row struct holds input and expected text, a parameterized test checks one row, and
 * PrintTo and RowName make a failing row recognizable. The tables record exact output, including
 * odd blanks and the results for broken descriptors, so a change in spacing fails them. The last
 * two tests use plain loops and calls.
 */
#include "JavaMember.h"
#include "JavaText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Names a row after its position, so a failure says which row without a name column.
template <typename T>
std::string RowName(const testing::TestParamInfo<T>& info)
{
    // GoogleTest requires names that are unique within a suite and made of letters, digits and
    // underscores, which descriptors are not. Counting starts at 0, so inserting a row renames
    // those after it.
    return "row" + std::to_string(info.index);
}

struct SFlags {
    std::uint32_t flags;
    const char* text;
};

// GoogleTest finds this overload through the row's type when it prints a parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo(const SFlags& row, std::ostream* out)
{
    *out << "0x" << std::hex << row.flags;
}

class AccessFlagsTextTest : public testing::TestWithParam<SFlags>
{
};

TEST_P(AccessFlagsTextTest, WritesTheWordsInTheirOrder)
{
    EXPECT_EQ(AccessFlagsText(GetParam().flags), GetParam().text);
}

// The order of the words is not the order of the bits: in the 0x07FF row abstract (0x0400) comes
// before volatile (0x0040), and interface (0x0200) comes last. 0x0601 is 0x0400, 0x0200 and
// 0x0001, giving "public abstract interface". Bits from 0x0800 up add neither a word nor a blank.
INSTANTIATE_TEST_SUITE_P(
    Flags, AccessFlagsTextTest,
    testing::Values(SFlags{0x0000, ""}, SFlags{0x0019, "public static final"},
                    SFlags{0x0819, "public static final"},  // 0x0800 has no word
                    SFlags{0x0601, "public abstract interface"}, SFlags{0x0421, "public synchronized abstract"},
                    SFlags{0x0040, "volatile"}, SFlags{0x0080, "transient"}, SFlags{0x0100, "native"},
                    SFlags{0x07FF, "public private protected static final synchronized native abstract volatile "
                                   "transient interface"},
                    SFlags{0xF800, ""}, SFlags{0xFFFF0000, ""}),
    RowName<SFlags>);

struct SDescriptor {
    const char* descriptor;
    std::size_t start;
    bool fullNames;
    std::string type;
    std::size_t end;  // where the cursor is left
};

void PrintTo(const SDescriptor& row, std::ostream* out)
{
    *out << row.descriptor << " at " << row.start << (row.fullNames ? " full" : " short");
}

class DescriptorToTypeTest : public testing::TestWithParam<SDescriptor>
{
};

TEST_P(DescriptorToTypeTest, ReadsOneTypeAndMovesPastIt)
{
    const SDescriptor& row = GetParam();
    // The cursor is both input and output, so it needs a variable of its own; the row is const.
    std::size_t pos = row.start;
    EXPECT_EQ(DescriptorToType(row.descriptor, pos, row.fullNames), row.type);
    EXPECT_EQ(pos, row.end);
}

// 3002 characters in all, to show that a long name is not cut. The table row keeps a pointer into
// this string, which stays valid because the constant lives as long as the program.
const std::string kLongName = "L" + std::string(3000, 'n') + ";";

// Short names drop the prefix "java.lang." and nothing else: java/lang/reflect/Method becomes
// "reflect.Method", while java/langx/Foo and java/util/Vector stay whole. The end is an absolute
// position, not a length: Object read from 2 takes 18 characters and leaves the cursor at 20. At
// the end of the text the cursor stays where it is.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, DescriptorToTypeTest,
    testing::Values(
        SDescriptor{"I", 0, true, "int", 1}, SDescriptor{"I", 0, false, "int", 1},
        SDescriptor{"[[D", 0, true, "double[][]", 3}, SDescriptor{"[[D", 0, false, "double[][]", 3},
        SDescriptor{"Ljava/lang/String;", 0, false, "String", 18},
        SDescriptor{"Ljava/lang/String;", 0, true, "java.lang.String", 18},
        SDescriptor{"[Ljava/util/Hashtable;", 0, false, "java.util.Hashtable[]", 22},
        SDescriptor{"Ljava/lang/reflect/Method;", 0, false, "reflect.Method", 26},
        SDescriptor{"Ljava/langx/Foo;", 0, false, "java.langx.Foo", 16},
        SDescriptor{"Ljava/util/Vector;", 0, false, "java.util.Vector", 18},
        SDescriptor{"B", 0, false, "byte", 1}, SDescriptor{"C", 0, false, "char", 1},
        SDescriptor{"F", 0, false, "float", 1}, SDescriptor{"J", 0, false, "long", 1},
        SDescriptor{"S", 0, false, "short", 1}, SDescriptor{"V", 0, false, "void", 1},
        SDescriptor{"Z", 0, false, "boolean", 1},
        // Inside a method descriptor, from where the cursor stands.
        SDescriptor{"(ILjava/lang/Object;)Z", 1, false, "int", 2},
        SDescriptor{"(ILjava/lang/Object;)Z", 2, false, "Object", 20},
        // An unknown character gives no type but is stepped over.
        SDescriptor{"QI", 0, false, "", 1}, SDescriptor{"[Q", 0, false, "[]", 2},
        // Where ";" is missing the name runs to the end of the text, and no further.
        SDescriptor{"Ljava/lang/String", 0, false, "String", 17}, SDescriptor{"L", 0, false, "", 1},
        SDescriptor{"[", 0, false, "[]", 1}, SDescriptor{"", 0, false, "", 0}, SDescriptor{"I", 1, false, "", 1},
        SDescriptor{kLongName.c_str(), 0, false, kLongName.substr(1, 3000), 3002}),
    RowName<SDescriptor>);

// The access flags are read according to kind, since 0x0040 and 0x0080 mean different things on
// fields and methods.
struct SSignature {
    MemberKind kind;
    std::uint16_t access;
    const char* name;
    const char* descriptor;
    bool fullNames;
    const char* text;
};

void PrintTo(const SSignature& row, std::ostream* out)
{
    *out << row.name << " " << row.descriptor;
}

class MemberSignatureTest : public testing::TestWithParam<SSignature>
{
};

TEST_P(MemberSignatureTest, ReadsAsJava)
{
    const SSignature& row = GetParam();
    const CJavaMember member(row.kind, row.name, row.access, row.descriptor);
    // The returned text and the appended one are checked against the same row, so the two
    // functions cannot drift apart.
    EXPECT_EQ(MemberSignature(member, row.fullNames), row.text);
    // Appended after other text, which stays as it is (a field's leading blanks are its own).
    std::string appended = "  ";
    // Starting from two blanks shows that removing a field's leading blanks does not reach into
    // text that was there before.
    AppendMemberSignature(appended, member, row.fullNames);
    EXPECT_EQ(appended, std::string("  ") + row.text);
}

// A method without flag words keeps the blank that would follow them, " void run ()", while a
// field starts with its type. An unknown parameter type is empty but keeps its comma, so "(QI)V"
// gives "(,int)". In "(Ljava/lang/String)V" the missing ";" lets the name run to the end, taking
// ")V" along and leaving no return type: "  f (String)V)". A field without a type is "x" when it
// has no flags, but "public  x" with both blanks when it has.
INSTANTIATE_TEST_SUITE_P(
    Members, MemberSignatureTest,
    testing::Values(
        SSignature{kindField, 0x0019, "MAX", "I", false, "public static final int MAX"},
        SSignature{kindField, 0x0019, "MAX", "I", true, "public static final int MAX"},
        SSignature{kindField, 0x0000, "count", "J", false, "long count"},
        SSignature{kindField, 0x0000, "count", "J", true, "long count"},
        SSignature{kindMethod, 0x0009, "main", "([Ljava/lang/String;)V", false, "public static void main (String[])"},
        SSignature{kindMethod, 0x0009, "main", "([Ljava/lang/String;)V", true,
                   "public static void main (java.lang.String[])"},
        SSignature{kindMethod, 0x0001, "<init>", "()V", false, "public void <init> ()"},
        SSignature{kindMethod, 0x0001, "<init>", "()V", true, "public void <init> ()"},
        SSignature{kindMethod, 0x0000, "run", "()V", false, " void run ()"},
        SSignature{kindMethod, 0x0000, "run", "()V", true, " void run ()"},
        SSignature{kindMethod, 0x0002, "put", "(ILjava/lang/Object;)Z", false, "private boolean put (int,Object)"},
        SSignature{kindMethod, 0x0000, "f", "(QI)V", false, " void f (,int)"},
        SSignature{kindMethod, 0x0000, "f", "(QI)V", true, " void f (,int)"},
        // On methods 0x0040 and 0x0080 are bridge and varargs, and have no word.
        SSignature{kindMethod, 0x0088, "sum", "([I)I", false, "static int sum (int[])"},
        SSignature{kindMethod, 0x1041, "compareTo", "(Ljava/lang/Object;)I", false, "public int compareTo (Object)"},
        SSignature{kindMethod, 0x0040, "m", "()V", false, " void m ()"},
        SSignature{kindMethod, 0x0421, "run", "()V", false, "public synchronized abstract void run ()"},
        // On fields they are volatile and transient.
        SSignature{kindField, 0x0040, "flag", "S", false, "volatile short flag"},
        SSignature{kindField, 0x0082, "cache", "[[F", false, "private transient float[][] cache"},
        SSignature{kindField, 0x0000, "grid", "[[Ljava/lang/Object;", false, "Object[][] grid"},
        // Broken descriptors end where the text ends.
        SSignature{kindField, 0x0000, "x", "Q", false, "x"},
        SSignature{kindField, 0x0001, "x", "", false, "public  x"},
        SSignature{kindMethod, 0x0000, "f", "(I", false, "  f (int)"},
        SSignature{kindMethod, 0x0000, "f", "(Ljava/lang/String)V", false, "  f (String)V)"},
        SSignature{kindMethod, 0x0000, "f", "", false, "  f ()"},
        SSignature{kindMethod, 0x0000, "f", "(", false, "  f ()"}),
    RowName<SSignature>);

} // namespace

// Eight bytes at a time, then one at a time: every byte value, at every place
// around a word's edge, comes out as a byte-by-byte replacement would make it.
TEST(DotSlashesTest, MakesEverySlashADotAndNothingElse)
{
    // Sizes 0 to 19 cover no, one and two full words of eight bytes, with each possible remainder
    // from 0 to 7 after them.
    for (std::size_t size = 0; size <= 19; ++size) {
        for (int value = 0; value < 256; ++value) {
            // Odd places keep their slash and even ones get value plus their index, wrapping past
            // 255. With size 3 and value 0x2D the text is "-//" and must become "-..". Each tested
            // byte thus stands beside slashes, where a replacement working on whole words could
            // disturb a neighbour.
            std::string text(size, '/');
            for (std::size_t i = 0; i < size; i += 2)
                text[i] = static_cast<char>(value + static_cast<int>(i));
            // Copied before the call, because DotSlashes changes the text in place.
            std::string expected = text;
            for (char& c : expected)
                if (c == '/')
                    c = '.';
            DotSlashes(text.data(), text.size());
            ASSERT_EQ(text, expected) << "size " << size << ", value " << value;
        }
    }
}

// The minor number is written without padding, and 65535 stays positive, so it is not taken as a
// signed 16-bit value.
TEST(VersionTextTest, IsMajorDotMinor)
{
    EXPECT_EQ(VersionText(61, 0), "61.0");
    EXPECT_EQ(VersionText(45, 3), "45.3");
    EXPECT_EQ(VersionText(65, 65535), "65.65535");
    EXPECT_EQ(VersionText(0, 0), "0.0");
}
