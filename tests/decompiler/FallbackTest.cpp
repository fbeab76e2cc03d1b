// A method not decompiled keeps its bytecode in a comment and throws, and its
// unit still compiles: constructors call their super or other constructor with
// default values, initializers throw in a way javac accepts.
#include "ClassTree.h"
#include "ProgramRun.h"
#include "JdkForTests.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

const fs::path kFallback = fs::path(TESSARIN_DECOMPILER_TESTS) / "fallback";

}  // namespace

TEST(DecompilerFallbackTest, EveryMethodFallenBackCompilesAndThrows)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("fallback");
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    const fs::path again = SubFolder(scratch, "again");
    SProgramRun run = RunProgram(jdk.Tool("javac"), {"-g", "-d", classes.string(), (kFallback / "Fallbacks.java").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // No step allowed: every method with code falls back, however simple.
    SDecompileLimits limits;
    limits.steps = 0;
    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree(classes.string(), source.string(), notDecompiled, error, limits)) << error;
    EXPECT_EQ(notDecompiled.size(), 10u);
    for (const SNotDecompiled& n : notDecompiled)
        EXPECT_EQ(n.reason, "the method takes too long to decompile") << n.method;

    const std::string unit = ReadText(source / "Fallbacks.java");
    // The bytecode is there, its backslashes doubled and its */ broken.
    EXPECT_NE(unit.find("ldc"), std::string::npos);
    EXPECT_NE(unit.find("x *\\/ A \\\\\\\\u0022"), std::string::npos) << unit;

    run = RunProgram(jdk.Tool("javac"), {"-d", again.string(), (source / "Fallbacks.java").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err << unit;
    run = RunProgram(jdk.Tool("javac"),
                     {"-cp", again.string(), "-d", again.string(), (kFallback / "FallbacksDriver.java").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunProgram(jdk.Tool("java"), {"-cp", again.string(), "FallbacksDriver"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "constructor not decompiled\n"
                       "this call not decompiled\n"
                       "outer not decompiled\n"
                       "method not decompiled\n"
                       "static initializer not decompiled\n"
                       "enum initializer not decompiled\n"
                       "a */ b \\u000a c\n");
}
