// The corpus: small programs whose main prints what they compute. Each is
// compiled by javac 17 with and without -g, decompiled, compiled again and run
// beside the original; both must print the same, and the units must compile.
#include "ClassTree.h"
#include "ProgramRun.h"
#include "JdkForTests.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

const fs::path kCorpus = fs::path(TESSARIN_DECOMPILER_TESTS) / "corpus";

// The methods that still fall back, by variant: the test fails when one more falls back
// and when one of these no longer does, so that the list says what is left.
const std::map<std::string, std::set<std::string>> kFallingBack = {
    {"plain", {}},
    {"debug", {}},
};

void RoundTrip(const std::string& variant, const std::vector<std::string>& javacOptions)
{
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("corpus-" + variant);
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    const fs::path again = SubFolder(scratch, "again");
    const fs::path runner = SubFolder(scratch, "runner");

    std::vector<std::string> args = {"-encoding", "UTF-8", "-d", classes.string()};
    args.insert(args.end(), javacOptions.begin(), javacOptions.end());
    const std::vector<std::string> corpus = JavaSources(kCorpus);
    args.insert(args.end(), corpus.begin(), corpus.end());
    SProgramRun run = RunProgram(jdk.Tool("javac"), args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = CompileCorpusRunner(jdk, runner);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree(classes.string(), source.string(), notDecompiled, error)) << error;
    std::set<std::string> fellBack;
    std::set<std::string> programsFellBack;
    for (const SNotDecompiled& n : notDecompiled) {
        fellBack.insert(n.method);
        programsFellBack.insert(n.method.substr(0, n.method.find_first_of(".")));
    }
    std::string reasons;
    for (const SNotDecompiled& n : notDecompiled)
        reasons += n.method + ": " + n.reason + "\n";
    EXPECT_EQ(fellBack, kFallingBack.at(variant)) << reasons;

    args = {"-encoding", "UTF-8", "-nowarn", "-d", again.string()};
    const std::vector<std::string> units = JavaSources(source);
    args.insert(args.end(), units.begin(), units.end());
    run = RunProgram(jdk.Tool("javac"), args);
    ASSERT_EQ(run.exitCode, 0) << "the decompiled units do not compile:\n" << run.err;

    std::vector<std::string> names = {"-cp", "", "CorpusRunner"};
    for (const std::string& file : corpus)
        names.push_back(fs::path(file).stem().string());
    names[1] = runner.string() + ":" + classes.string();
    const SProgramRun original = RunProgram(jdk.Tool("java"), names);
    names[1] = runner.string() + ":" + again.string();
    const SProgramRun decompiled = RunProgram(jdk.Tool("java"), names);
    ASSERT_EQ(original.exitCode, 0) << original.err;
    ASSERT_EQ(decompiled.exitCode, 0) << decompiled.err;
    const auto expected = RunnerOutputs(original.out);
    const auto actual = RunnerOutputs(decompiled.out);
    ASSERT_EQ(expected.size(), corpus.size());
    for (const auto& [program, output] : expected) {
        if (programsFellBack.count(program))
            continue;
        EXPECT_EQ(actual.count(program) ? actual.at(program) : std::string(), output) << variant << ": " << program;
    }
}

}  // namespace

TEST(DecompilerCorpusTest, ProgramsCompiledWithoutDebugInformationBehaveTheSame)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    RoundTrip("plain", {});
}

TEST(DecompilerCorpusTest, ProgramsCompiledWithDebugInformationBehaveTheSame)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    RoundTrip("debug", {"-g"});
}
