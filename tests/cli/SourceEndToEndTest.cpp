// tessarin --source, run as the user runs it: where the units go, what is
// refused, what a method not decompiled says, and the exit status.
#include "ClassBuilder.h"
#include "Fixtures.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

SProgramRun Tessarin(const std::vector<std::string>& args)
{
    return RunProgram(TESSARIN_BINARY, args);
}

// A file that can't be opened gives an empty string, so a unit that was not written fails the text
// checks that follow.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A class with no members but the name given.
std::vector<std::uint8_t> Named(std::string_view name)
{
    CClassBuilder builder(name);
    return builder.Build();
}

}  // namespace

TEST(SourceEndToEndTest, WritesOneUnitPerTopLevelClassWithItsNestedClassesInside)
{
    // Outer.class given alone brings Outer$Inner.class and Outer$Nested.class beside it.
    const SProgramRun run = Tessarin({"--source", FixturePath("Outer.class")});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // rfind from position 0 can match only at the very start, so this asks what the output begins
    // with; 0 means it does, npos that it does not.
    EXPECT_EQ(run.out.rfind("// Outer.java\n", 0), 0u) << run.out;
    EXPECT_NE(run.out.find("public class Outer {"), std::string::npos) << run.out;
    // The four leading spaces matter: they show Inner indented in the body of Outer, not printed
    // as a unit of its own.
    EXPECT_NE(run.out.find("    public class Inner {"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("static class Nested {"), std::string::npos) << run.out;

    // An entry given alone brings the entries beside it in its archive.
    CScratchFolder scratch("source");
    CZipMaker::Write(scratch / "lib.jar", {{"Outer.class", ReadFixture("Outer.class")},
                                           {"Outer$Inner.class", ReadFixture("Outer$Inner.class")},
                                           {"Outer$Nested.class", ReadFixture("Outer$Nested.class")}});
    const SProgramRun entry = Tessarin({"--source", scratch.File("lib.jar") + "!/Outer.class"});
    EXPECT_EQ(entry.exitCode, 0) << entry.err;
    // Folder and archive must give the same text to the byte, so nothing in a unit may depend on
    // where its class was read from.
    EXPECT_EQ(entry.out, run.out);
}

TEST(SourceEndToEndTest, OutputFolderHoldsEveryUnitAndNothingOutsideIt)
{
    CScratchFolder scratch("source");
    // The file names in the scratch folder are harmless; the name stored in the class bytes
    // decides where a unit goes.
    const std::string up = scratch.Write("up.class", Named("../evil"));
    const std::string absolute = scratch.Write("abs.class", Named("/abs"));
    const std::string plain = scratch.Write("plain.class", Named("p/Plain"));
    const fs::path out = scratch / "out";
    SProgramRun run = Tessarin({"--source", "--output-dir", out.string(), up, absolute, plain});
    // A safe name is only a warning.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Each part between slashes is made safe by itself. In "../evil" the part ".." becomes "__";
    // in "/abs" the empty part before the slash becomes "_".
    EXPECT_TRUE(fs::exists(out / "__" / "evil.java"));
    EXPECT_TRUE(fs::exists(out / "_" / "abs.java"));
    EXPECT_TRUE(fs::exists(out / "p" / "Plain.java"));
    // These two are where the raw names would land: out/../evil.java is beside the out folder, and
    // joining an absolute path to out drops out altogether.
    EXPECT_FALSE(fs::exists(scratch / "evil.java"));
    EXPECT_FALSE(fs::exists("/abs.java"));
    EXPECT_NE(run.err.find("written as __/evil.java: its name is no Java identifier"), std::string::npos) << run.err;
    EXPECT_NE(ReadText(out / "p" / "Plain.java").find("package p;"), std::string::npos);

    // The same unit twice in one run: the second is refused, never written over.
    run = Tessarin({"--source", "--output-dir", (scratch / "twice").string(), plain, plain});
    // The folder "twice" is new to this run, so the refusal can only come from the first copy of
    // plain, not from a file left by the run above.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("p/Plain.java is written already in this run; not written again"), std::string::npos)
        << run.err;

    // A link in the way is not followed.
    fs::create_directories(scratch / "elsewhere");
    fs::create_directories(scratch / "linked");
    // The link takes the place of the folder that package p needs. Were it followed, Plain.java
    // would turn up in elsewhere, which is checked below.
    fs::create_directory_symlink(scratch / "elsewhere", scratch / "linked" / "p");
    run = Tessarin({"--source", "--output-dir", (scratch / "linked").string(), plain});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(fs::exists(scratch / "elsewhere" / "Plain.java"));
    EXPECT_NE(run.err.find("not a folder"), std::string::npos) << run.err;
}

TEST(SourceEndToEndTest, ANameJavaCannotSpellIsToldAndNeverWrittenAsItIs)
{
    // One Java keyword in each kind of place: native in the package of the class, package in the
    // type of a field, default as the name of a method.
    CClassBuilder builder("p/native/Uses");
    builder.Field(0x0001, "held", "Lscala/package;");
    // 0x0401 is public abstract, so the method rightly has no Code attribute, and its name is the
    // only reason left for refusing it.
    builder.Method(0x0401, "default", "()V");
    CScratchFolder scratch("source");
    const std::string path = scratch.Write("Uses.class", builder.Build());
    const SProgramRun run = Tessarin({"--source", "--output-dir", (scratch / "out").string(), path});
    EXPECT_EQ(run.exitCode, 1);
    // The whole of standard error is compared, which fixes the order too: the method, then the
    // type named, then the unit. The status 1 is the method's doing, since a unit written under a
    // safe name alone exits 0, as the output folder test shows.
    EXPECT_EQ(run.err, "tessarin: " + path + ": p._native.Uses.default() not decompiled: its name is no Java identifier\n"
                       "tessarin: " + path + ": names scala.package as scala._package: its name is no Java identifier\n"
                       "tessarin: " + path + ": written as p/_native/Uses.java: its name is no Java identifier\n");
    const std::string unit = ReadText(scratch / "out" / "p" / "_native" / "Uses.java");
    // The package line has to carry the same _native as the folder, or the unit would not match
    // its own path.
    EXPECT_EQ(unit.rfind("package p._native;\n", 0), 0u) << unit;
    EXPECT_NE(unit.find("    public scala._package held;\n"), std::string::npos) << unit;
    EXPECT_NE(unit.find("    // p._native.Uses.default() not decompiled: its name is no Java identifier\n"), std::string::npos)
        << unit;
}

TEST(SourceEndToEndTest, AMethodNotDecompiledKeepsItsBytecodeAndMakesTheStatusOne)
{
    // The jsr at offset 0 jumps 4 ahead to astore_1 and pushes 3, the offset of the return. The
    // subroutine stores that address in local 1, and ret 1 goes back to it. One stack slot and
    // locals 0 and 1 are in use, hence the 1 and 2 given to CodeBody.
    CClassBuilder builder("p/Old");
    // jsr 4; return; astore_1; ret 1 -- a subroutine, which no javac since 1.6 writes.
    const std::vector<std::uint8_t> code = {0xa8, 0x00, 0x04, 0xb1, 0x4c, 0xa9, 0x01};
    builder.Method(0x0009, "run", "()V", {CClassBuilder::AttributeOf(builder.Utf8("Code"),
                                                                     CClassBuilder::CodeBody(1, 2, code))});
    CScratchFolder scratch("source");
    const std::string path = scratch.Write("Old.class", builder.Build());
    SProgramRun run = Tessarin({"--source", path});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tessarin: " + path + ": p.Old.run() not decompiled: jsr and ret (subroutines) are not decompiled\n");
    EXPECT_NE(run.out.find("jsr"), std::string::npos) << run.out;
    // The body put in place of the real one throws, so a call to it fails instead of returning as
    // if the work were done.
    EXPECT_NE(run.out.find("throw new java.lang.UnsupportedOperationException(\"not decompiled\");"), std::string::npos);

    run = Tessarin({"--source", "--format=json", path});
    EXPECT_EQ(run.exitCode, 1);
    // Only the two ends of the JSON line are compared, here and below; the unit's text between
    // them is left free to change.
    EXPECT_EQ(run.out.rfind("{\"schema\":1,\"type\":\"source\",\"path\":\"p/Old.java\",\"text\":\"package p;", 0), 0u)
        << run.out;
    EXPECT_NE(run.out.find(",\"notDecompiled\":[{\"method\":\"p.Old.run()\",\"reason\":\"jsr and ret (subroutines) "
                           "are not decompiled\"}]}\n"),
              std::string::npos)
        << run.out;
}

TEST(SourceEndToEndTest, OptionsAreCheckedAsEveryModeChecksThem)
{
    // Status 2 is for a command line that makes no sense: no input, no folder after --output-dir,
    // --output-dir without --source, and --source together with --code. A file that is missing is
    // a failed run instead, with status 1.
    EXPECT_EQ(Tessarin({"--source"}).exitCode, 2);
    EXPECT_EQ(Tessarin({"--source", "--output-dir"}).exitCode, 2);
    EXPECT_EQ(Tessarin({"--print", "--output-dir", "x", FixturePath("Simple.class")}).exitCode, 2);
    EXPECT_EQ(Tessarin({"--source", "--code", FixturePath("Simple.class")}).exitCode, 2);
    const SProgramRun missing = Tessarin({"--source", "/nonexistent/Missing.class"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("tessarin: /nonexistent/Missing.class: "), std::string::npos);
}
