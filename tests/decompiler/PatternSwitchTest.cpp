// Pattern switches, from the class files of patternswitch/PatternShapes.java that JDK 25's javac
// wrote for release 21 (kept here, so that the test does not depend on the javac installed; with
// and without -g): every method decompiles, the unit writes each case as the source does, and where
// a JDK of 21 or later is installed the unit compiles again and behaves as the original. A guard
// whose restart index is not javac's falls back.
#include "ClassTree.h"
#include "JdkForTests.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

const fs::path kFixtures = fs::path(TESSARIN_DECOMPILER_TESTS) / "patternswitch";

struct SShows {
    const char* plain;  // a text the unit holds, compiled without -g
    const char* named;  // the same with the names -g keeps
};

const SShows kShows[] = {
    {"case null -> \"null\";", "case null -> \"null\";"},
    {"case java.lang.Integer integer when integer.intValue() > 10 && integer.intValue() < 100 -> \"mid \" + integer;",
     "case java.lang.Integer i when i.intValue() > 10 && i.intValue() < 100 -> \"mid \" + i;"},
    {"case PatternShapes.Suit.SPADES -> \"spades\";", "case PatternShapes.Suit.SPADES -> \"spades\";"},
    {"case int[] ints when ints.length > 1 -> \"ints \" + ints[1];", "case int[] a when a.length > 1 -> \"ints \" + a[1];"},
    {"case null, default:", "case null, default:"},
    {"case \"a\", \"b\" -> \"ab\";", "case \"a\", \"b\" -> \"ab\";"},
    {"case java.lang.String string3 -> \"short \" + string3;", "case java.lang.String t2 -> \"short \" + t2;"},
    {"case java.lang.String string when string.equals(\"stop\"):\n                break label1;",
     "case java.lang.String s when s.equals(\"stop\"):\n                break label1;"},
};

std::string Decompiled(const std::string& variant, const fs::path& classes, const fs::path& source,
                       std::vector<SNotDecompiled>& notDecompiled)
{
    std::string error;
    EXPECT_TRUE(DecompileClassTree(classes.string(), source.string(), notDecompiled, error)) << error;
    return ReadText(source / "PatternShapes.java") + (error.empty() ? "" : variant + ": " + error);
}

// A JDK of release 21 or later, which compiles pattern switches; null when none is installed.
const SJdk* Jdk21()
{
    static const std::vector<SJdk> jdks = InstalledJdks();
    const auto found = std::find_if(jdks.rbegin(), jdks.rend(), [](const SJdk& jdk) { return jdk.feature >= 21; });
    return found == jdks.rend() ? nullptr : &*found;
}

void RoundTrip(const std::string& variant, bool named)
{
    CScratchFolder scratch("pattern-switch-" + variant);
    const fs::path source = SubFolder(scratch, "source");
    std::vector<SNotDecompiled> notDecompiled;
    const std::string text = Decompiled(variant, kFixtures / variant, source, notDecompiled);
    for (const SNotDecompiled& n : notDecompiled)
        ADD_FAILURE() << variant << ": " << n.method << " not decompiled: " << n.reason;
    for (const SShows& shows : kShows) {
        const char* expected = named ? shows.named : shows.plain;
        EXPECT_NE(text.find(expected), std::string::npos) << variant << ": no " << expected << "\n" << text;
    }
    // javac adds the default of a switch that covers every case itself: it is not written.
    EXPECT_EQ(text.find("MatchException"), std::string::npos) << text;

    const SJdk* jdk = Jdk21();
    if (!jdk)
        GTEST_SKIP() << "no JDK of release 21 or later to compile the unit again";
    const fs::path again = SubFolder(scratch, "again");
    SProgramRun run = RunProgram(jdk->Tool("javac"), {"--release", "21", "-nowarn", "-d", again.string(),
                                                      (source / "PatternShapes.java").string()});
    ASSERT_EQ(run.exitCode, 0) << "the decompiled unit does not compile:\n" << run.err << text;
    const SProgramRun before = RunProgram(jdk->Tool("java"), {"-cp", (kFixtures / variant).string(), "PatternShapes"});
    const SProgramRun after = RunProgram(jdk->Tool("java"), {"-cp", again.string(), "PatternShapes"});
    ASSERT_EQ(before.exitCode, 0) << before.err;
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.out, before.out) << text;
}

}  // namespace

TEST(DecompilerPatternSwitchTest, WithoutDebugInformation)
{
    RoundTrip("plain", false);
}

TEST(DecompilerPatternSwitchTest, WithDebugInformation)
{
    RoundTrip("g", true);
}

// A pattern that binds nothing (case byte[] _, release 22) stores nothing: written with a binding
// nothing reads, which release 21 reads too.
TEST(DecompilerPatternSwitchTest, PatternThatBindsNothing)
{
    CScratchFolder scratch("pattern-switch-unnamed");
    const fs::path source = SubFolder(scratch, "source");
    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree((kFixtures / "unnamed").string(), source.string(), notDecompiled, error)) << error;
    EXPECT_TRUE(notDecompiled.empty()) << notDecompiled.front().method << ": " << notDecompiled.front().reason;
    const std::string text = ReadText(source / "Unnamed.java");
    EXPECT_NE(text.find("case byte[] bytes -> \"bytes\";"), std::string::npos) << text;
    const SJdk* jdk = Jdk21();
    if (!jdk)
        GTEST_SKIP() << "no JDK of release 21 or later to compile the unit again";
    const fs::path again = SubFolder(scratch, "again");
    SProgramRun run = RunProgram(jdk->Tool("javac"), {"--release", "21", "-nowarn", "-d", again.string(),
                                                      (source / "Unnamed.java").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err << text;
    const SProgramRun before = RunProgram(jdk->Tool("java"), {"-cp", (kFixtures / "unnamed").string(), "Unnamed"});
    const SProgramRun after = RunProgram(jdk->Tool("java"), {"-cp", again.string(), "Unnamed"});
    if (before.exitCode != 0)
        GTEST_SKIP() << "the JDK installed runs no class of release 22";
    EXPECT_EQ(after.out, before.out) << text;
}

TEST(DecompilerPatternSwitchTest, GuardThatRestartsElsewhereFallsBack)
{
    CScratchFolder scratch("pattern-switch-patched");
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    for (const char* name : {"PatternShapes.class", "PatternShapes$Suit.class"})
        fs::copy_file(kFixtures / "plain" / name, classes / name);
    std::string bytes = ReadText(classes / "PatternShapes.class");
    // kind's first guard that does not hold goes round again from label 1: iconst_1; istore_2;
    // goto. From label 2 it would pass over a case.
    const std::size_t at = bytes.find(std::string("\x04\x3d\xa7", 3));
    ASSERT_NE(at, std::string::npos);
    bytes[at] = '\x05';
    std::ofstream(classes / "PatternShapes.class", std::ios::binary | std::ios::trunc) << bytes;
    std::vector<SNotDecompiled> notDecompiled;
    Decompiled("patched", classes, source, notDecompiled);
    ASSERT_EQ(notDecompiled.size(), 1u);
    EXPECT_EQ(notDecompiled.front().method, "PatternShapes.kind(java.lang.Object)");
}
