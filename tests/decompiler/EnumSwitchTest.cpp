// javac's table for a switch on an enum is read only in the exact shape javac writes: each
// damage to the synthetic class that holds it leaves the table unread, and the switch falls
// back as a read of any other field of that class does. Newer javac switches on the ordinal of
// an enum of the same file: those switches are written on the enum too, as the original reads.
#include "ClassTree.h"
#include "EnumSwitchMap.h"
#include "JdkForTests.h"
#include "JdkTools.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include "AttributeIndex.h"
#include "JavaClass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The switch names W before E on purpose: javac numbers the constants in the order of the case
// labels, so W gets 1 and E gets 2, while their ordinals are 3 and 1. N and S have no label and
// keep the table's 0. A reader that mixed up numbers and ordinals would therefore give other
// constants than the test expects.
const char* const kSource =
    "public class Table {\n"
    "    enum Dir { N, E, S, W }\n"
    "    static int f(Dir d) { switch (d) { case W: return 1; case E: return 2; default: return 0; } }\n"
    "}\n";

// Fills javaClass from the image and counts a parse that stopped early as a failure, so callers
// use members and offsets of a fully parsed class only.
bool Parsed(const Bytes& image, CJavaClass& javaClass)
{
    if (!javaClass.LoadBuffer(image))
        return false;
    javaClass.Parse();
    return !javaClass.StoppedEarly();
}

// Replaces the first from with to, inside the static initializer's code or, without one, anywhere.
bool Replace(Bytes& image, const Bytes& from, const Bytes& to, bool inInitializer)
{
    // The range starts as the whole image and is narrowed below when the initializer is asked for.
    // Short opcode pairs need the narrow range, since the same two bytes may also occur in the
    // constant pool or in another method; the longer names are searched for in the whole file.
    auto begin = image.begin();
    auto end = image.end();
    CJavaClass javaClass;
    if (inInitializer) {
        if (!Parsed(image, javaClass))
            return false;
        // The index finds attributes by a member's position in m_members, hence the counting loop.
        const CAttributeIndex index(javaClass);
        for (std::size_t m = 0; m < javaClass.m_members.size(); ++m)
            if (javaClass.m_members[m].m_name == "<clinit>")
                if (const SAttribute* code = index.FindMemberAttribute(m, "Code")) {
                    // max_stack, max_locals and code_length come before the code.
                    begin = image.begin() + code->offset + 8;
                    // The length is read four bytes into the attribute's body, after the two-byte
                    // max_stack and max_locals. Ending there keeps the exception table, which
                    // follows the code, out of the search.
                    end = begin + javaClass.ReadU4(code->offset + 4);
                }
    }
    const auto at = std::search(begin, end, from.begin(), from.end());
    // A pattern that is not found is reported, not ignored: the tests assert on the result, so a
    // javac that writes other bytes shows up here and not as a damage without effect.
    if (at == end)
        return false;
    // Overwrites in place and never resizes the image, so from and to must have the same length.
    // Offsets, code lengths and constant pool lengths elsewhere in the file then stay valid, and
    // the damage is the one change.
    std::copy(to.begin(), to.end(), at);
    return true;
}

// Takes the characters without the terminating zero, which a class file does not hold. In the rows
// below, \x07 before ordinal is the low byte of the constant's length, so the match is the whole
// seven-letter name and not the end of a longer one.
Bytes Text(const char* text)
{
    return Bytes(text, text + std::char_traits<char>::length(text));
}

// One row of the damage test: an edit to a single class file of the compiled Table, and the reason
// with which Table.f must then fall back.
struct SDamage {
    const char* what;
    const char* file;  // the class damaged
    // Edits the image in place and returns whether the edit could be made; the test stops when it
    // could not.
    std::function<bool(Bytes&)> damage;
    // The default serves the rows that damage Table$1: with the table unread, the switch is just a
    // read of a field in that class. The row that damages Table itself leaves the table readable
    // and gives its own reason.
    const char* reason = "a field of an anonymous or local class";
};

// Each row breaks one property of the table's initializer, its holder or its use, and keeps the
// rest as javac wrote it. In the second row, for example, iconst_2 before the iastore becomes
// iconst_1, so W and E would both have number 1 and a case label could no longer be traced back to
// one constant.
const SDamage kDamages[] = {
    {"a constant given 0, which the table holds for the constants it does not name", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0x04, 0x4f}, {0x03, 0x4f}, true); }},  // iconst_1 iastore
    {"two constants given one number", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0x05, 0x4f}, {0x04, 0x4f}, true); }},
    {"a number stored into a byte array", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0x04, 0x4f}, {0x04, 0x54}, true); }},
    {"a handler that drops the error by pop", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0xa7, 0x00, 0x04, 0x4b}, {0xa7, 0x00, 0x04, 0x57}, true); }},  // goto +4; astore_0
    {"a store's jump to its handler", "Table$1.class",
     [](Bytes& b) { return Replace(b, {0xa7, 0x00, 0x04, 0x4b}, {0xa7, 0x00, 0x03, 0x4b}, true); }},
    {"another error caught", "Table$1.class",
     [](Bytes& b) { return Replace(b, Text("NoSuchFieldError"), Text("NoSuchFieldErrox"), false); }},
    {"the number of another method than ordinal", "Table$1.class",
     [](Bytes& b) { return Replace(b, Text("\x07ordinal"), Text("\x07ordinam"), false); }},
    {"a holder that is not synthetic", "Table$1.class",
     [](Bytes& b) {
         CJavaClass javaClass;
         if (!Parsed(b, javaClass))
             return false;
         // access_flags comes right after the constant pool, two bytes with the high one first.
         // ACC_SYNTHETIC is 0x1000, so its bit is 0x10 in the byte at this position, and the other
         // flags are kept.
         const std::size_t flags = CAttributeIndex(javaClass).Pool().EndPos();
         b[flags] = static_cast<std::uint8_t>(b[flags] & ~0x10);
         return true;
     }},
    {"the table read at another index than the ordinal", "Table.class",
     [](Bytes& b) { return Replace(b, Text("\x07ordinal"), Text("\x07ordinam"), false); },
     "an enum switch's table read at another index than the enum's ordinal"},
};

// Enums of the same file (with constant bodies, constructors with arguments, a constructor that
// calls another) and of the JDK.
const char* const kOrdinalSource =
    "public class Ordinals {\n"
    "    enum Dir { N, E, S, W }\n"
    "    enum Op {\n"
    "        ADD(\"+\") { int apply(int a, int b) { return a + b; } },\n"
    "        NEG { int apply(int a, int b) { return -a; } },\n"
    "        MUL(\"*\", 2) { int apply(int a, int b) { return a * b; } };\n"
    "        final String symbol;\n"
    "        final int rank;\n"
    "        Op() { this(\"-\"); }\n"
    "        Op(String symbol) { this(symbol, 1); }\n"
    "        Op(String symbol, int rank) { this.symbol = symbol; this.rank = rank; }\n"
    "        abstract int apply(int a, int b);\n"
    "    }\n"
    "    static int f(Dir d) { int r = 0; switch (d) { case N: r = 1; case E: r += 2; break; case W: return -1; default: r = 9; } return r; }\n"
    "    static String g(Op op, java.time.DayOfWeek day) {\n"
    "        switch (op) { case MUL: return op.symbol + op.apply(3, 4); case NEG: switch (day) { case MONDAY: return \"m\"; default: break; } }\n"
    "        return op.symbol + op.rank;\n"
    "    }\n"
    "    static int h(Dir d) { switch (d.ordinal()) { case 1: return 10; case 7: return 70; default: return 0; } }\n"
    "    public static void main(String[] a) {\n"
    "        for (Dir d : Dir.values()) System.out.print(f(d) + \" \" + h(d) + \" \");\n"
    "        for (Op op : Op.values()) for (java.time.DayOfWeek day : java.time.DayOfWeek.values()) System.out.print(g(op, day));\n"
    "        System.out.println();\n"
    "    }\n"
    "}\n";

Bytes ReadBytes(const fs::path& path)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector.
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(DecompilerEnumSwitchTest, OnlyJavacsTableIsRead)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("enum-switch");
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path file = SubFolder(scratch, "java") / "Table.java";
    // The temporary stream is closed at the end of the statement, so the source is on disk before
    // javac runs.
    std::ofstream(file) << kSource;
    const SProgramRun run = RunProgram(jdk.Tool("javac"), {"-d", classes.string(), file.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    CJavaClass holder;
    ASSERT_TRUE(Parsed(ReadBytes(classes / "Table$1.class"), holder));
    SEnumSwitchMap map;
    ASSERT_TRUE(SEnumSwitchMap::Read(holder, "Table$1", "$SwitchMap$Table$Dir", map));
    EXPECT_EQ(map.enumName, "Table$Dir");
    // The keys are the numbers stored in the table, starting at 1 in label order. N and S are
    // absent because the initializer stores nothing for them.
    EXPECT_EQ(map.constants, (std::map<std::int64_t, std::string>{{1, "W"}, {2, "E"}}));
    // The same holder asked for a field it does not have: the name must match too, not just the
    // shape of the class.
    EXPECT_FALSE(SEnumSwitchMap::Read(holder, "Table$1", "$SwitchMap$Table$Other", map));

    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree(classes.string(), SubFolder(scratch, "source").string(), notDecompiled, error))
        << error;
    EXPECT_TRUE(notDecompiled.empty());
    EXPECT_NE(ReadText(scratch.Path() / "source" / "Table.java").find("case W:\n"), std::string::npos);

    int row = 0;
    for (const SDamage& d : kDamages) {
        // The row number is raised here and used again for the output folder, so damaged1 belongs
        // to out1 and no row sees files of another.
        const fs::path damaged = SubFolder(scratch, "damaged" + std::to_string(++row));
        // Copies the undamaged classes, since damages must not add up. They lie flat in one
        // folder, so a copy that does not descend into subfolders takes them all.
        fs::copy(classes, damaged);
        Bytes image = ReadBytes(damaged / d.file);
        ASSERT_TRUE(d.damage(image)) << d.what;
        std::ofstream(damaged / d.file, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                                 static_cast<std::streamsize>(image.size()));
        notDecompiled.clear();
        ASSERT_TRUE(DecompileClassTree(damaged.string(), SubFolder(scratch, "out" + std::to_string(row)).string(),
                                       notDecompiled, error))
            << error;
        ASSERT_EQ(notDecompiled.size(), 1u) << d.what;
        EXPECT_EQ(notDecompiled[0].method, "Table.f(Table.Dir)") << d.what;
        EXPECT_EQ(notDecompiled[0].reason, d.reason) << d.what;
    }
}

TEST(DecompilerEnumSwitchTest, SwitchesOnTheOrdinalOfAnEnumOfTheSameFile)
{
    // The last installed JDK in the list with feature 21 or more and a javac wins, which need not
    // be the newest one. The check for the tool passes over installations that cannot compile.
    std::optional<SJdk> newer;
    for (const SJdk& jdk : InstalledJdks())
        if (jdk.feature >= 21 && fs::exists(jdk.Tool("javac")))
            newer = jdk;
    if (!newer)
        GTEST_SKIP() << "no javac 21 or later";
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    CScratchFolder scratch("enum-ordinals");
    const fs::path file = SubFolder(scratch, "java") / "Ordinals.java";
    std::ofstream(file) << kOrdinalSource;
    for (const char* release : {"17", "8"}) {
        const std::string variant = std::string("release") + release;
        const fs::path classes = SubFolder(scratch, variant + "-classes");
        const fs::path source = SubFolder(scratch, variant + "-source");
        const fs::path again = SubFolder(scratch, variant + "-again");
        SProgramRun run =
            RunProgram(newer->Tool("javac"), {"--release", release, "-nowarn", "-d", classes.string(), file.string()});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::string error;
        ASSERT_TRUE(DecompileWhole(classes, source, variant + ": ", error)) << error;
        const std::string unit = ReadText(source / "Ordinals.java");
        // The first three texts show switches brought back to the enum, of this file and of the
        // JDK. The last two come from h, which switches on d.ordinal() in the source: its case 7
        // matches no constant of the four in Dir, so that switch has to stay on the int.
        for (const char* shows : {"case W:\n", "case MUL:\n", "case MONDAY:\n", ".ordinal()) {\n", "case 7:\n"})
            EXPECT_NE(unit.find(shows), std::string::npos) << variant << " does not show " << shows << "\n" << unit;
        run = RunProgram(Jdk17()->Tool("javac"), {"-nowarn", "-d", again.string(), (source / "Ordinals.java").string()});
        ASSERT_EQ(run.exitCode, 0) << run.err << unit;
        // For the constants of Dir both runs should begin with "3 0 2 10 9 0 -1 0": N gives 1 and
        // falls through to add 2, E gives 2, S takes the default 9 and W returns -1, each followed
        // by h, which is 10 for E alone.
        const SProgramRun before = RunProgram(Jdk17()->Tool("java"), {"-cp", classes.string(), "Ordinals"});
        const SProgramRun after = RunProgram(Jdk17()->Tool("java"), {"-cp", again.string(), "Ordinals"});
        ASSERT_EQ(before.exitCode, 0) << before.err;
        EXPECT_EQ(after.out, before.out) << variant << "\n" << unit;
    }

    // Two constants made with one ordinal: the switch stays on the ordinal.
    const fs::path damaged = scratch.Path() / "release17-classes";
    Bytes image = ReadBytes(damaged / "Ordinals$Dir.class");
    // In the enum's initializer the ordinal is the last argument pushed before the constructor
    // call. Turning E's 1 into 0 gives it the ordinal of N, so case 0 no longer names a single
    // constant.
    ASSERT_TRUE(Replace(image, {0x04, 0xb7}, {0x03, 0xb7}, true));  // iconst_1 invokespecial
    std::ofstream(damaged / "Ordinals$Dir.class", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    const fs::path source = SubFolder(scratch, "damaged-source");
    ASSERT_TRUE(DecompileClassTree(damaged.string(), source.string(), notDecompiled, error)) << error;
    EXPECT_NE(ReadText(source / "Ordinals.java").find("switch (dir.ordinal()) {\n        case 0:"), std::string::npos)
        << ReadText(source / "Ordinals.java");
}
