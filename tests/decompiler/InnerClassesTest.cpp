// Classes inside methods: anonymous classes written where the code makes them (captured locals,
// Outer.this, super arguments, initializers, lambdas of their own), local classes declared in their method, enum
// constants with bodies; javac's asserts; annotations of declarations. Each small program is
// compiled with and without -g, decompiled with no method falling back, compiled again and run
// beside the original; the source must read as the shapes below.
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

// A .java file put anywhere under this folder joins the round trip with no change below:
// JavaSources finds it, javac compiles it, and its stem is passed to CorpusRunner as a class name.
// The stem carries no package, so such a program belongs in the unnamed package.
const fs::path kPrograms = fs::path(TESSARIN_DECOMPILER_TESTS) / "inner";

// What each unit must hold, with and without the local tables.
const struct {
    const char* unit;
    // Searched as an exact substring, so spaces and line breaks count and pin the indentation too.
    // One list serves both variants, so a text stops before a name that depends on the local
    // tables: "abstract int apply(int " ends just ahead of the parameter's name.
    const char* text;
} kShapes[] = {
    {"Anonymous", "return new Anonymous.Named(\"\" + "},
    {"Anonymous", "            {\n                this.cached = times * offset;\n            }\n"},
    {"Anonymous", "return this.cached + Anonymous.this.base + this.name.length();"},
    {"Anonymous", "sink.add(\"\" + prefix + Anonymous.this.base);"},
    {"Anonymous", "return new Anonymous.Inner(extra) {"},
    {"Anonymous", ".forEach((java.util.function.Consumer) (p$0) -> this.lambda$run$"},
    {"Anonymous", "new java.util.Comparator<java.lang.String>() {\n"},
    {"Anonymous", "return reversed ? -"},
    {"Assertions", "            assert "},
    {"Assertions", " % 2 == 0 : "},
    {"Assertions", ".hashCode() != 7;\n"},
    {"Assertions", "assert false : \"not positive\";"},
    {"Locals", "        class Item implements java.lang.Comparable<Item> {\n"},
    {"Locals", " * Locals.this.scale;"},
    {"Locals", ".add(new Item("},
    {"Locals", "        record Pair(java.lang.String name, int size) {\n"},
    {"Locals", "        enum Size {\n"},
    {"Locals", "        interface Namer {\n"},
    {"Locals", " * 2;\n        class Step {\n"},
    {"Locals", "                return new Sink("},
    {"Overloads", "this.pick((java.lang.CharSequence) "},
    {"EnumBody", "    PLUS(\"+\") {\n        int apply("},
    {"EnumBody", "    abstract int apply(int "},
    {"Annotated", "@Annotated.Note(text = \"abstract class\", weight = (0.0f / 0.0f), kinds = {Annotated.Kind.ONE})\n"},
    {"Annotated", "Member(@Annotated.Note(text = \"only\") java.lang.String "},
    {"Annotated", " nested() default @Annotated.Inner;"},
    {"Annotated", "        @Annotated.Note(text = \"abstract \")\n        abstract int apply(int "},
};

void RoundTrip(const std::string& variant, const std::vector<std::string>& javacOptions)
{
    // Dereferenced without a check, so a caller must have seen RequireJdk17 return true first.
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("inner-" + variant);
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    const fs::path again = SubFolder(scratch, "again");
    const fs::path runner = SubFolder(scratch, "runner");
    std::vector<std::string> args = {"-encoding", "UTF-8", "-nowarn", "-d", classes.string()};
    args.insert(args.end(), javacOptions.begin(), javacOptions.end());
    const std::vector<std::string> programs = JavaSources(kPrograms);
    args.insert(args.end(), programs.begin(), programs.end());
    SProgramRun run = RunProgram(jdk.Tool("javac"), args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = CompileCorpusRunner(jdk, runner);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    std::string error;
    ASSERT_TRUE(DecompileWhole(classes, source, std::string(variant) + ": ", error)) << error;
    for (const auto& shape : kShapes) {
        // A unit that was not written reads as empty text, so its shapes fail here with the
        // variant named.
        const std::string unit = ReadText(source / (std::string(shape.unit) + ".java"));
        EXPECT_NE(unit.find(shape.text), std::string::npos) << variant << ": " << shape.text << "\n" << unit;
    }

    // The options of the variant are left out here: only the first compilation differs between the
    // two tests, and -g does not change what the programs print.
    args = {"-encoding", "UTF-8", "-nowarn", "-d", again.string()};
    const std::vector<std::string> units = JavaSources(source);
    args.insert(args.end(), units.begin(), units.end());
    run = RunProgram(jdk.Tool("javac"), args);
    ASSERT_EQ(run.exitCode, 0) << "the decompiled units do not compile:\n" << run.err;
    // The class path must stay at index 1, where it is replaced for the second run. Both runs
    // share the runner's classes and the order of the names, so their outputs can be compared as
    // whole texts.
    std::vector<std::string> names = {"-cp", runner.string() + ":" + classes.string(), "CorpusRunner"};
    for (const std::string& file : programs)
        names.push_back(fs::path(file).stem().string());
    const SProgramRun original = RunProgram(jdk.Tool("java"), names);
    names[1] = runner.string() + ":" + again.string();
    const SProgramRun decompiled = RunProgram(jdk.Tool("java"), names);
    // Equal outputs prove little if the original itself failed, since two runs that both break at
    // the start could print the same nothing.
    ASSERT_EQ(original.exitCode, 0) << original.err;
    EXPECT_EQ(decompiled.out, original.out) << variant;
}

}  // namespace

// Without -g javac writes no local variable tables, so the names of locals are not in the class
// files.
TEST(DecompilerInnerClassesTest, WithoutDebugInformation)
{
    // GTEST_SKIP returns from the test body, which keeps RoundTrip from dereferencing a null JDK.
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    RoundTrip("plain", {});
}

TEST(DecompilerInnerClassesTest, WithDebugInformation)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    RoundTrip("debug", {"-g"});
}

// Compiled for Java 8, a nest reaches its private members through accessors: each call is written
// as what its accessor does, and the accessor is not declared.
TEST(DecompilerInnerClassesTest, AccessorsAreWrittenAsWhatTheyDo)
{
    if (!RequireJdk17())
        GTEST_SKIP() << "no javac 17";
    const SJdk& jdk = *Jdk17();
    CScratchFolder scratch("inner-accessors");
    const fs::path classes = SubFolder(scratch, "classes");
    const fs::path source = SubFolder(scratch, "source");
    const fs::path program = fs::path(TESSARIN_DECOMPILER_TESTS) / "programs8" / "Accessors.java";
    // Release 8 matters: from class files of Java 11 on, nestmates reach private members directly
    // and javac writes no such accessors.
    SProgramRun run = RunProgram(jdk.Tool("javac"), {"--release", "8", "-nowarn", "-d", classes.string(), program.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<SNotDecompiled> notDecompiled;
    std::string error;
    ASSERT_TRUE(DecompileClassTree(classes.string(), source.string(), notDecompiled, error)) << error;
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(notDecompiled.empty()) << notDecompiled.front().method << ": " << notDecompiled.front().reason;
    const std::string unit = ReadText(source / "programs8" / "accessors" / "Accessors.java");
    for (const char* accessor : {"access$000", "access$002", "access$114", "access$162", "access$200", "access$300"})
        EXPECT_EQ(unit.find(accessor), std::string::npos) << accessor << "\n" << unit;
    // The search starts at Accessors.this, so it also matches where the left side is written with
    // the package in front, as the right side is.
    EXPECT_NE(unit.find("Accessors.this.count = programs8.accessors.Accessors.this.count + 1;"), std::string::npos)
        << unit;
}
