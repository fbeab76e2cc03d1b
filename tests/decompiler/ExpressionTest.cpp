// Expressions decompiled exactly: the programs under expressions/ are compiled by
// javac 17 with and without -g; every method must decompile, and the source,
// compiled again, must print what the original prints.
#include "ClassBuilder.h"
#include "ClassTree.h"
#include "JdkForTests.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// The folder comes from a macro the build defines, so the test does not depend on the directory it
// is started in.
const fs::path kExpressions = fs::path(TESSARIN_DECOMPILER_TESTS) / "expressions";

void RoundTrip(const std::string& variant, const std::vector<std::string>& javacOptions)
{
    // Dereferenced without a check, so callers must have asked RequireJdk17 first.
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("expressions-" + variant);
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    // The recompiled classes get a folder of their own. Were they written over the originals, the
    // two runs would compare a program with itself.
    const fs::path again = SubFolder(scratch, "again");
    std::vector<std::string> args = {"-encoding", "UTF-8", "-d", classes.string()};
    args.insert(args.end(), javacOptions.begin(), javacOptions.end());
    const std::vector<std::string> programs = JavaSources(kExpressions);
    args.insert(args.end(), programs.begin(), programs.end());
    SProgramRun run = RunProgram(jdk.Tool("javac"), args);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree(classes.string(), source.string(), notDecompiled, error)) << error;
    // Gathers all fallbacks in one text, so that a failure lists every method with its reason. The
    // check does not end the test: the units are still compiled and run afterwards.
    std::string reasons;
    for (const SNotDecompiled& n : notDecompiled)
        reasons += n.method + ": " + n.reason + "\n";
    EXPECT_EQ(reasons, "");

    args = {"-encoding", "UTF-8", "-nowarn", "-d", again.string()};
    const std::vector<std::string> units = JavaSources(source);
    args.insert(args.end(), units.begin(), units.end());
    run = RunProgram(jdk.Tool("javac"), args);
    ASSERT_EQ(run.exitCode, 0) << "the decompiled units do not compile:\n" << run.err;

    for (const std::string& program : programs) {
        // The file's stem is passed to java as the main class, so each program must be in the
        // default package and have its main in the class its file is named after.
        const std::string main = fs::path(program).stem().string();
        const SProgramRun original = RunProgram(jdk.Tool("java"), {"-cp", classes.string(), main});
        const SProgramRun decompiled = RunProgram(jdk.Tool("java"), {"-cp", again.string(), main});
        ASSERT_EQ(original.exitCode, 0) << original.err;
        EXPECT_EQ(decompiled.exitCode, 0) << variant << ": " << main << "\n" << decompiled.err;
        EXPECT_EQ(decompiled.out, original.out) << variant << ": " << main;
    }
}

}  // namespace

TEST(DecompilerExpressionTest, CompiledWithoutDebugInformation)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    RoundTrip("plain", {});
}

TEST(DecompilerExpressionTest, CompiledWithDebugInformation)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    RoundTrip("debug", {"-g"});
}

// Older javacs named the class that declares a method in a super call (invokespecial
// java/lang/Object.toString from a class that extends Thread): that is super.toString(), which
// the virtual machine looks up from the direct superclass all the same, never Object.super.
TEST(DecompilerExpressionTest, ASuperCallNamingAClassFurtherUpIsSuper)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    // The class is built by hand because the bytecode wanted here is what older compilers wrote:
    // the owner named in the call is Object although the superclass is Thread.
    CClassBuilder builder("p/Old");
    builder.Super(builder.Class("java/lang/Thread"));
    // Builds aload_0 and invokespecial with the method's constant pool index, high byte first. It
    // also adds the constants to the builder, so it must be called before Build.
    const auto call = [&](const char* owner, const char* name, const char* descriptor) {
        const std::uint16_t ref =
            builder.Methodref(builder.Class(owner), builder.NameAndType(builder.Utf8(name), builder.Utf8(descriptor)));
        return std::vector<std::uint8_t>{0x2a, 0xb7, static_cast<std::uint8_t>(ref >> 8), static_cast<std::uint8_t>(ref)};
    };
    std::vector<std::uint8_t> init = call("java/lang/Thread", "<init>", "()V");
    init.push_back(0xb1);  // return
    std::vector<std::uint8_t> text = call("java/lang/Object", "toString", "()Ljava/lang/String;");
    text.push_back(0xb0);  // areturn
    const std::uint16_t code = builder.Utf8("Code");
    // One stack slot and one local are enough for both methods: this is the only local, and in
    // toString the returned string takes the slot from which this was popped.
    builder.Method(0x0001, "<init>", "()V", {CClassBuilder::AttributeOf(code, CClassBuilder::CodeBody(1, 1, init))});
    builder.Method(0x0001, "toString", "()Ljava/lang/String;",
                   {CClassBuilder::AttributeOf(code, CClassBuilder::CodeBody(1, 1, text))});
    CScratchFolder scratch("expressions-super");
    // The package folder has to match the class name p/Old, and the source is expected under the
    // same path in the output.
    fs::create_directories(scratch / "classes" / "p");
    scratch.Write("classes/p/Old.class", builder.Build());
    const fs::path source = SubFolder(scratch, "source");
    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree((scratch / "classes").string(), source.string(), notDecompiled, error)) << error;
    EXPECT_TRUE(notDecompiled.empty());
    const std::string unit = ReadText(source / "p" / "Old.java");
    EXPECT_NE(unit.find("        return super.toString();\n"), std::string::npos) << unit;
    // Compiling shows that the written form is legal Java. The class is not run, as the text check
    // above already settles which call was written.
    const SProgramRun run =
        RunProgram(Jdk17()->Tool("javac"), {"-d", SubFolder(scratch, "again").string(), (source / "p" / "Old.java").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err << unit;
}
