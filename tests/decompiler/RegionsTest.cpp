// Exception regions: try/finally (its copies on every exit taken out), synchronized blocks,
// try-with-resources, catches split by the copies and multi-catch, each in javac's shape. The
// class decompiles with no method fallen back and behaves the same once compiled again; a class
// whose copies were changed falls back with the reason.
#include "ClassTree.h"
#include "JdkForTests.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

namespace fs = std::filesystem;

namespace {

const fs::path kRegions = fs::path(TESSARIN_DECOMPILER_TESTS) / "regions";

// Gives one line per fallen-back method, for the failure messages.
std::string Reasons(const std::vector<SNotDecompiled>& notDecompiled)
{
    std::string out;
    for (const SNotDecompiled& n : notDecompiled)
        out += n.method + ": " + n.reason + "\n";
    return out;
}

void RoundTrip(const std::string& variant, const std::vector<std::string>& javacOptions)
{
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("regions-" + variant);
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    const fs::path again = SubFolder(scratch, "again");
    std::vector<std::string> args = {"-d", classes.string()};
    args.insert(args.end(), javacOptions.begin(), javacOptions.end());
    args.push_back((kRegions / "Regions.java").string());
    SProgramRun run = RunProgram(jdk.Tool("javac"), args);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree(classes.string(), source.string(), notDecompiled, error)) << error;
    // Only an EXPECT, so that when a method falls back the later steps still run and show whether
    // the rest compiles.
    EXPECT_TRUE(notDecompiled.empty()) << Reasons(notDecompiled);

    run = RunProgram(jdk.Tool("javac"), {"-nowarn", "-d", again.string(), (source / "Regions.java").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each run has just its own folder on the class path, so neither program can pick up classes
    // of the other.
    const SProgramRun original = RunProgram(jdk.Tool("java"), {"-cp", classes.string(), "Regions"});
    const SProgramRun decompiled = RunProgram(jdk.Tool("java"), {"-cp", again.string(), "Regions"});
    // Without a clean run of the original there would be no output worth comparing with.
    ASSERT_EQ(original.exitCode, 0) << original.err;
    EXPECT_EQ(decompiled.exitCode, 0) << decompiled.err;
    EXPECT_EQ(decompiled.out, original.out);
}

// Replaces the first occurrence of from after the first occurrence of after.
bool Patch(std::string& bytes, const std::string& after, const std::string& from, const std::string& to)
{
    // An empty after is found at 0, so the search then starts at the beginning of the file. When
    // the anchor is missing, npos is passed on to the one check below.
    const std::size_t anchor = bytes.find(after);
    const std::size_t at = anchor == std::string::npos ? anchor : bytes.find(from, anchor + after.size());
    if (at == std::string::npos)
        return false;
    // Both uses pass a from and a to of equal length. The lengths and offsets stored in a class
    // file count bytes, so a replacement of another size would break the file instead of only
    // changing one instruction.
    bytes.replace(at, from.size(), to);
    return true;
}

}  // namespace

TEST(DecompilerRegionsTest, WithoutDebugInformationEveryShapeDecompilesAndBehavesTheSame)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    RoundTrip("plain", {});
}

TEST(DecompilerRegionsTest, WithDebugInformationEveryShapeDecompilesAndBehavesTheSame)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    RoundTrip("debug", {"-g"});
}

TEST(DecompilerRegionsTest, CopiesThatDifferFallBack)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("regions-patched");
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    SProgramRun run = RunProgram(jdk.Tool("javac"), {"-d", classes.string(), (kRegions / "Patched.java").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const fs::path file = classes / "Patched.class";
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // sipush 12345 in the first copy of the finally block becomes 12346; the first monitorexit
    // after sipush 23456 (the normal exit's release) becomes a nop.
    ASSERT_TRUE(Patch(bytes, "", std::string("\x11\x30\x39", 3), std::string("\x11\x30\x3a", 3)));
    // The nop is built as one character of value 0, since a "\0" literal would convert to an empty
    // string and drop a byte. The anchor matters too: a c3 byte may occur earlier in the file for
    // other reasons.
    ASSERT_TRUE(Patch(bytes, std::string("\x11\x5b\xa0", 3), "\xc3", std::string(1, '\0')));
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree(classes.string(), source.string(), notDecompiled, error)) << error;
    std::map<std::string, std::string> reasons;
    for (const SNotDecompiled& n : notDecompiled)
        reasons[n.method] = n.reason;
    const std::map<std::string, std::string> expected = {
        {"Patched.finallyCopy(boolean)", "a finally block whose copies differ"},
        {"Patched.monitorKept(java.lang.Object)", "a synchronized block with an exit that keeps its monitor"},
    };
    // The maps are compared whole, so a fallback of some other method in the class fails the test
    // as well, while the order of the reports does not matter.
    EXPECT_EQ(reasons, expected) << Reasons(notDecompiled);
}
