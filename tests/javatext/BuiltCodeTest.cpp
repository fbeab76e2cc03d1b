/*
 * Checks the text written for bytecode and constant pools against javap, on a class file put
 * together in memory. One builder first receives the pool entries, whose indexes then become
 * operands of the generated instructions, and finally yields the finished image. That image is
 * only parsed and printed, never run. Some tests compare the text with fixed lines and need no
 * JDK, while the fixture at the end writes the image to disk and compares with the installed
 * javap. Blanks are squashed before those comparisons, so column layout does not count.
 */
#include "AttributeIndex.h"
#include "ClassBuilder.h"
#include "CodeText.h"
#include "Diagnostics.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "Javap.h"
#include "PoolText.h"
#include "Requirement.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cctype>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// A class whose one method holds every opcode javac can and cannot emit (jsr,
// ret, swap, every wide form, both switches at each padding), every kind of
// constant, and a pool of texts and numbers that javap writes in its own way.
// localsFirst stores its LocalVariableTable before its LineNumberTable, as some
// compilers other than javac do.
struct SBuilt {
    Bytes image;
};

// The pool entries the code names.
struct SBuiltPool {
    // These indexes hold only for the builder that made them.
    std::uint16_t self, string, matrix, names, integer, half, text, empty, big, small;
    std::uint16_t field, ownField, method, ownMethod, interfaceMethod, handle, type, dynamic, indy;
};

// Entries meant for ldc must keep an index of at most 255, as that instruction has a single byte
// for it. New entries that only the pool section shows therefore belong at the end, where they do
// not push the others up.
SBuiltPool AddPool(CClassBuilder& b)
{
    SBuiltPool p{};
    p.self = b.Class("Built");
    b.This(p.self);
    p.string = b.Class("java/lang/String");
    p.matrix = b.Class("[[I");
    p.names = b.Class("[Lcom/example/A;");
    // The builder takes the raw 32 bits, so the negative number is passed in two's complement and
    // must read back as -7.
    p.integer = b.Integer(static_cast<std::uint32_t>(-7));
    p.half = b.Float(0.75f);
    // The blank after \x7f ends the escape; without it the e of end would be read as another hex
    // digit.
    p.text = b.String(b.Utf8("esc \" ' \\ \n \t \r \b \f \x01 \x7f end"));
    p.empty = b.String(b.Utf8(""));
    // This is 2 to the power of 32, whose low half is zero, so exchanging the two stored halves
    // would give 1.
    p.big = b.Long(4294967296ull);
    p.small = b.Double(0.5);
    const std::uint16_t intType = b.NameAndType(b.Utf8("count"), b.Utf8("I"));
    const std::uint16_t init = b.NameAndType(b.Utf8("<init>"), b.Utf8("()V"));
    p.ownField = b.Fieldref(p.self, intType);
    p.field = b.Fieldref(p.string, intType);
    p.method = b.Methodref(p.string, init);
    p.ownMethod = b.Methodref(p.self, init);
    const std::uint16_t apply = b.NameAndType(b.Utf8("apply"), b.Utf8("(Ljava/lang/Object;)Ljava/lang/Object;"));
    p.interfaceMethod = b.InterfaceMethodref(b.Class("java/util/function/Function"), apply);
    // Reference kind 6 is printed as REF_invokeStatic.
    p.handle = b.MethodHandle(6, p.method);
    p.type = b.MethodType(b.Utf8("(I)V"));
    // The 0, like the 1 of the InvokeDynamic entry, numbers a bootstrap method and not a pool
    // entry, although javap prints it after a # as well.
    p.dynamic = b.Dynamic(0, intType);
    p.indy = b.InvokeDynamic(1, apply);
    // Only the pool section shows these.
    b.Module(b.Utf8("java.base"));
    b.Package(b.Utf8("org/example"));
    // Java switches to an exponent below 0.001 and from 10000000 on, so values lie on both sides
    // of these limits here and among the doubles. Negative zero, infinity, NaN and the smallest
    // positive value have forms of their own.
    for (const float value : {-0.0f, 1e-5f, 1e7f, 123456.7f, std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(), 1.4e-45f})
        b.Float(value);
    for (const double value : {0.001, 0.0001, 9999999.0, 1e7, 1e21, -1.5e-300, 4.9e-324})
        b.Double(value);
    // The smallest long, whose magnitude does not fit a signed 64-bit number, so printing it by
    // negating would overflow.
    b.Long(0x8000000000000000ull);
    // Class files use modified UTF-8: a character above U+FFFF is stored as two surrogates of
    // three bytes each, and NUL as the two bytes c0 80. The text also has a surrogate without its
    // partner, which forms no character.
    b.Utf8("caf\xc3\xa9 \xe2\x82\xac \xed\xa0\xb5\xed\xb1\xa5 \xed\xa0\x80 lone \xc0\x80 nul");
    b.Class("a-b");
    // The literal is split because e is a hex digit and would otherwise be taken into the escape
    // before it; the b on the next line is split off for the same reason.
    b.NameAndType(b.Utf8("gr\xc3\xbc\xc3\x9f" "en"), b.Utf8("()V"));
    b.NameAndType(b.Utf8("a\xe2\x86\x92" "b"), b.Utf8("()V"));
    b.NameAndType(b.Utf8(""), b.Utf8("()V"));
    b.Class("with space/and\ttab");
    return p;
}

// Every opcode from nop to jsr_w, each with operands that javap writes in its own way.
Bytes EveryOpcode(const SBuiltPool& p)
{
    Bytes code;
    auto op = [&](int opcode) { code.push_back(static_cast<std::uint8_t>(opcode)); };
    // Branch offsets count from the branch's own opcode, so -pc always leads to offset 0: a branch
    // at 200 stores -200. The start of the method is certain to be an instruction, wherever the
    // branch ends up.
    auto branchBack = [&](int opcode, bool wide) {
        const auto pc = static_cast<std::int64_t>(code.size());
        op(opcode);
        if (wide)
            CClassBuilder::PutU4(code, -pc);
        else
            CClassBuilder::PutU2(code, static_cast<std::uint16_t>(-pc));
    };
    for (int opcode = 0; opcode <= 0xc9; ++opcode) {
        switch (opcode) {
        case 0x10: op(opcode); op(0x80); break;               // bipush -128
        case 0x11: op(opcode); CClassBuilder::PutU2(code, 0x8000); break;  // sipush -32768
        case 0x12:                                             // ldc of every loadable kind
            // The index is written as one byte, which is why these entries have to lie within the
            // first 255 of the pool.
            for (const std::uint16_t index :
                 {p.integer, p.half, p.text, p.empty, p.string, p.names, p.type, p.handle, p.dynamic}) {
                op(opcode);
                op(index);
            }
            break;
        case 0x13: op(opcode); CClassBuilder::PutU2(code, p.text); break;
        case 0x14:
            op(opcode); CClassBuilder::PutU2(code, p.big);
            op(opcode); CClassBuilder::PutU2(code, p.small);
            break;
        // Loads, stores and ret take a one-byte local variable index.
        case 0x15: case 0x16: case 0x17: case 0x18: case 0x19:
        case 0x36: case 0x37: case 0x38: case 0x39: case 0x3a: case 0xa9:
            op(opcode); op(7); break;
        case 0x84: op(opcode); op(3); op(0xfb); break;         // iinc 3, -5
        case 0xa7: case 0xa8: case 0x99: case 0x9a: case 0x9b: case 0x9c: case 0x9d: case 0x9e: case 0x9f:
        case 0xa0: case 0xa1: case 0xa2: case 0xa3: case 0xa4: case 0xa5: case 0xa6: case 0xc6: case 0xc7:
            branchBack(opcode, false); break;
        case 0xc8: case 0xc9: branchBack(opcode, true); break;
        case 0xaa:
            for (int pad = 0; pad < 4; ++pad) {
                const auto pc = static_cast<std::int64_t>(code.size());
                op(opcode);
                // Switch operands start at a multiple of four, counted from the start of the
                // method, with zero bytes in between. With the opcode at 5 the size is 6, two
                // zeros follow and the operands start at 8. This works because code holds the
                // whole method from offset 0.
                while (code.size() % 4)
                    op(0);
                CClassBuilder::PutU4(code, 0 - pc);
                // The low and high bounds -1 and 1 call for exactly three offsets, high - low + 1.
                // They lead to 0, 1 and 2, and the default leads to 0.
                CClassBuilder::PutU4(code, static_cast<std::uint32_t>(-1));
                CClassBuilder::PutU4(code, 1);
                for (int i = 0; i < 3; ++i)
                    CClassBuilder::PutU4(code, i - pc);
                op(0);  // nop: the next switch pads differently
            }
            break;
        case 0xab: {
            const auto pc = static_cast<std::int64_t>(code.size());
            op(opcode);
            while (code.size() % 4)
                op(0);
            CClassBuilder::PutU4(code, -pc);
            // Two pairs follow, each a key and an offset. The format demands the keys in ascending
            // order, so -1000 comes before 100000.
            CClassBuilder::PutU4(code, 2);
            CClassBuilder::PutU4(code, static_cast<std::uint32_t>(-1000));
            CClassBuilder::PutU4(code, 1 - pc);
            CClassBuilder::PutU4(code, 100000);
            CClassBuilder::PutU4(code, 2 - pc);
            break;
        }
        case 0xb2: case 0xb3: case 0xb4: case 0xb5:
            op(opcode); CClassBuilder::PutU2(code, p.field);
            op(opcode); CClassBuilder::PutU2(code, p.ownField);
            break;
        case 0xb6: case 0xb7: case 0xb8:
            op(opcode); CClassBuilder::PutU2(code, p.method);
            op(opcode); CClassBuilder::PutU2(code, p.ownMethod);
            break;
        // The count of 2 covers the receiver and the one argument of apply; the byte after it must
        // be zero.
        case 0xb9: op(opcode); CClassBuilder::PutU2(code, p.interfaceMethod); op(2); op(0); break;
        // The two bytes after the index are reserved and must be zero.
        case 0xba: op(opcode); CClassBuilder::PutU2(code, p.indy); op(0); op(0); break;
        case 0xbb: case 0xbd: case 0xc0: case 0xc1:
            op(opcode); CClassBuilder::PutU2(code, p.string);
            op(opcode); CClassBuilder::PutU2(code, p.names);
            break;
        case 0xbc:
            // The codes 4 to 11 are the whole range of element types that newarray knows, from
            // boolean to long.
            for (int atype = 4; atype <= 11; ++atype) {
                op(opcode);
                op(atype);
            }
            break;
        case 0xc4:
            // After wide the index has two bytes; 300 would not fit in one, so a reader that took
            // only one byte would show another number and lose its place. For iinc the constant is
            // widened too, hence -1024.
            for (const int modified : {0x15, 0x16, 0x17, 0x18, 0x19, 0x36, 0x37, 0x38, 0x39, 0x3a, 0xa9}) {
                op(opcode);
                op(modified);
                CClassBuilder::PutU2(code, 300);
            }
            op(opcode);
            op(0x84);
            CClassBuilder::PutU2(code, 9);
            CClassBuilder::PutU2(code, static_cast<std::uint16_t>(-1024));
            break;
        case 0xc5: op(opcode); CClassBuilder::PutU2(code, p.matrix); op(2); break;
        // What remains has no operands, so the opcode is the whole instruction. An opcode with
        // operands must have its own case, or the bytes after it would be read as those operands.
        default: op(opcode);
        }
    }
    return code;
}

SBuilt Build(bool localsFirst = false)
{
    CClassBuilder b;
    const SBuiltPool p = AddPool(b);
    const Bytes code = EveryOpcode(p);

    Bytes locals;
    // The table starts with its number of entries, then gives five values for each: start, length,
    // name, descriptor and slot. A braced list is evaluated from left to right, so the names enter
    // the pool in a fixed order.
    CClassBuilder::PutU2(locals, 2);
    for (const int value : std::initializer_list<int>{0, 20, b.Utf8("this"), b.Utf8("LBuilt;"), 0, 2, 18,
                                                      b.Utf8("x\xc3\xa9"), b.Utf8("I"), 1})
        CClassBuilder::PutU2(locals, static_cast<std::uint16_t>(value));
    std::vector<CClassBuilder::SAttribute> nested = {
        b.Attribute("LineNumberTable", CClassBuilder::LineNumberBody({{0, 10}, {5, 11}})),
        b.Attribute("LocalVariableTable", locals)};
    // Swapped only after both attributes have been made, so the pool is the same either way and
    // the texts of the two variants can be compared directly.
    if (localsFirst)
        std::swap(nested[0], nested[1]);
    // Two handlers: a class and any.
    const Bytes body = CClassBuilder::CodeBody(4, 400, code, {{0, 5, 7, p.string}, {1, 9, 11, 0}}, nested);
    // The class has this one method, which is why the readers below ask for member 0 and expect
    // one section from javap.
    b.Method(0x0009, "all", "()V", {b.Attribute("Code", body)});
    return {b.Build()};
}

struct SOurs {
    std::string code;
    std::string pool;
};

// Returns the code text of the first method and the text of the pool; lines adds the line number
// and local variable tables, as javap does with -l.
SOurs OurTexts(const Bytes& image, bool lines)
{
    const CDiagnostics::CScope quiet({});
    const auto javaClass = ParseImage(image);
    const CAttributeIndex index(*javaClass);
    const CPoolText pool(javaClass->m_image, index.Pool());
    SOurs ours;
    EXPECT_TRUE(AppendMemberCode(ours.code, *javaClass, index, pool, 0, lines));
    pool.AppendSection(ours.pool);
    return ours;
}

// Pool indexes as #N, blanks squashed: the forms, whatever the layout of the pool.
std::string Forms(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        // Only a # followed by a digit is replaced, so "#12, 2" becomes "#N, 2" and the count
        // after it is kept. The cast is needed because isdigit is undefined for negative values,
        // which a char of non-ASCII text can have.
        if (text[i] == '#' && i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1]))) {
            out += 'N';
            while (i + 1 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])))
                ++i;
        }
    }
    return SquashBlanks(out);
}

// The forms that are easy to get wrong, exactly as javap writes them.
TEST(BuiltCodeTest, WritesJavapsForms)
{
    const std::string ours = Forms(OurTexts(Build().image, false).code);
    // The pieces start at the colon after an instruction's offset, so they still match when other
    // instructions move it. An empty string constant leaves no blank after String, because
    // trailing blanks are squashed.
    for (const char* line : {
             ": ldc #N // String esc \\\" \\' \\\\ \\n \\t \\r \\b \\f \\u0001 \\u007f end\n",
             ": ldc #N // String\n",
             ": ldc #N // class java/lang/String\n",
             ": ldc #N // class \"[Lcom/example/A;\"\n",
             ": ldc #N // MethodType (I)V\n",
             ": ldc #N // MethodHandle REF_invokeStatic java/lang/String.\"<init>\":()V\n",
             ": ldc #N // Dynamic #N:count:I\n",
             ": ldc2_w #N // long 4294967296l\n",
             ": ldc2_w #N // double 0.5d\n",
             ": ldc #N // int -7\n",
             ": ldc #N // float 0.75f\n",
             ": getstatic #N // Field java/lang/String.count:I\n",
             ": getstatic #N // Field count:I\n",
             ": invokespecial #N // Method \"<init>\":()V\n",
             ": invokeinterface #N, 2 // InterfaceMethod java/util/function/Function.apply:(Ljava/lang/Object;)Ljava/lang/Object;\n",
             ": invokedynamic #N, 0 // InvokeDynamic #N:apply:(Ljava/lang/Object;)Ljava/lang/Object;\n",
             ": multianewarray #N, 2 // class \"[[I\"\n",
             ": newarray int\n",
             ": iinc 3, -5\n",
             ": iinc_w 9, -1024\n",
             ": ret_w 300\n",
             ": lookupswitch { // 2\n -1000: ",
             ": tableswitch { // -1 to 1\n -1: ",
         })
        EXPECT_NE(ours.find(line), std::string::npos) << line << "\nin\n" << ours;
}

// javap writes the line numbers before the local variables, whichever the class file stores first.
TEST(BuiltCodeTest, WritesLineNumbersBeforeLocalVariables)
{
    const std::string code = OurTexts(Build(true).image, true).code;
    // Equal in full, so the order stored in the file leaves no trace elsewhere in the text either.
    EXPECT_EQ(code, OurTexts(Build().image, true).code);
    EXPECT_LT(code.find("LineNumberTable:"), code.find("LocalVariableTable:"));
}

class BuiltJavapTest : public testing::Test
{
protected:
    // Runs before each test of the fixture, so each starts from a newly built image, in memory and
    // on disk.
    void SetUp() override
    {
        if (FindJavap().empty())
            TESSARIN_REQUIREMENT_MISSING("no javap found");
        m_image = Build().image;
        m_path = m_scratch.Write("Built.class", m_image);
    }

    CScratchFolder m_scratch{"built"};
    std::string m_path;
    Bytes m_image;
};

TEST_F(BuiltJavapTest, CodeEqualsJavapCL)
{
    const auto sections = JavapCodeSections(RunJavap({"-c", "-p", "-l", m_path}));
    ASSERT_EQ(sections.size(), 1u);
    // Unlike the fixed lines above, pool indexes and offsets are compared here as well.
    EXPECT_EQ(SquashBlanks(OurTexts(m_image, true).code), SquashBlanks(sections[0]));
}

TEST_F(BuiltJavapTest, CodeEqualsJavapCLWithTheLocalVariablesStoredFirst)
{
    m_image = Build(true).image;
    // Overwrites the file from SetUp; javap has to read the same image that is printed here.
    m_path = m_scratch.Write("Built.class", m_image);
    const auto sections = JavapCodeSections(RunJavap({"-c", "-p", "-l", m_path}));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(SquashBlanks(OurTexts(m_image, true).code), SquashBlanks(sections[0]));
}

TEST_F(BuiltJavapTest, PoolEqualsJavapV)
{
    // The -v option is what makes javap print the constant pool, including the entries no
    // instruction names.
    const auto sections = JavapPoolSections(RunJavap({"-v", m_path}));
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(SquashBlanks(OurTexts(m_image, false).pool), SquashBlanks(sections[0]));
}

} // namespace
