/*
 * Compares the declarations written for class files with javap's output, byte for byte apart from
 * one known difference in throws clauses. Class bytes come from fixtures, from a JDK module or
 * from CClassBuilder, go through Quietly to be parsed, and are turned into text by JavapText or
 * CDeclarationWriter. The expected text is either kept beside the fixture or printed by each
 * installed javap. Where many classes go to one javap run, the path list and our text are filled
 * in the same loop, because the output can only be matched by order. Two tests build damaged
 * classes to check the fallback text and the order of the reported problems.
 */
#include "ClassAttributes.h"
#include "ClassArchive.h"
#include "ClassBuilder.h"
#include "ClassDetails.h"
#include "DeclarationWriter.h"
#include "DiagnosticsCapture.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "JavapText.h"
#include "JdkTools.h"
#include "ProgramRun.h"
#include "Requirement.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Binary mode keeps line ends as they are stored, which matters for both class bytes and exact
// text. A file that cannot be opened gives an empty string, so the failure shows up in the
// caller's comparison.
std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The capture lives only until the return, so it takes in the messages of parsing and not those of
// later steps. The bytes are taken by value: a caller that passes a named vector keeps its own
// copy.
std::unique_ptr<CJavaClass> Quietly(std::vector<std::uint8_t> bytes)
{
    CDiagnosticsCapture quiet;
    return ParseImage(std::move(bytes));
}

// The declaration fixtures, in name order.
std::vector<fs::path> DeclFixtures()
{
    std::vector<fs::path> classes;
    for (const auto& entry : fs::directory_iterator(FixturePath("decl")))
        if (entry.path().extension() == ".class")
            classes.push_back(entry.path());
    std::sort(classes.begin(), classes.end());
    return classes;
}

// Going through a string loses nothing: converting each char to an unsigned byte keeps its bit
// pattern, also above 0x7F.
std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    const std::string text = ReadText(path);
    return {text.begin(), text.end()};
}

// JDK 17's javap writes a throws clause taken from a generic signature with slashes; later
// ones write dots, as the declaration writer does.
std::string WithDottedThrows(std::string text)
{
    std::size_t line = 0;
    while (line < text.size()) {
        // For a last line without a line end, find gives npos and the minimum turns that into the
        // text's size.
        const std::size_t end = std::min(text.find('\n', line), text.size());
        // The search may run on into later lines, so the match counts only if it lies before end.
        // From there "/" becomes ".": " throws a/b/E;" turns into " throws a.b.E;". The length
        // does not change, so the positions stay valid.
        const std::size_t throws = text.find(" throws ", line);
        if (throws < end)
            std::replace(text.begin() + static_cast<std::ptrdiff_t>(throws), text.begin() + static_cast<std::ptrdiff_t>(end),
                         '/', '.');
        line = end + 1;
    }
    return text;
}

// Class files store numbers with the high byte first: 0x0123 becomes 01 23. Here it makes the body
// of a Signature attribute, which is just a pool index.
std::vector<std::uint8_t> U2(std::uint16_t value)
{
    return {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

// A signature that does not parse falls back to the descriptor, and says where.
TEST(Declarations, DamagedSignaturesFallBackToTheDescriptor)
{
    // Each signature breaks in its own way: the field's type argument list is never closed, the
    // method's type parameter lacks the ':' of its bound, and the class names a type variable
    // where an interface belongs.
    CClassBuilder b;
    b.Field(0x0001, "items", "Ljava/util/List;", {b.Attribute("Signature", U2(b.Utf8("Ljava/util/List<TT;")))});
    b.Method(0x0081, "of", "([Ljava/lang/Object;)V", {b.Attribute("Signature", U2(b.Utf8("<T>([TT;)V")))});
    b.ClassAttribute(b.Attribute("Signature", U2(b.Utf8("Ljava/lang/Object;TT;"))));
    const auto javaClass = Quietly(b.Build());
    const CClassAttributes attributes(*javaClass);
    CDeclarationWriter writer(*javaClass, attributes);
    EXPECT_EQ(writer.ClassDeclaration(), "public class Built");
    EXPECT_EQ(writer.MemberDeclaration(0), "public java.util.List items");
    // 0x0081 is public plus varargs, so the last array parameter is written with "..." even though
    // the text comes from the descriptor.
    EXPECT_EQ(writer.MemberDeclaration(1), "public void of(java.lang.Object...)");
    // Problems are listed for the class, then the field, then the method, in the order of the
    // calls above. ASSERT stops the test here if the count is wrong, since the lines below index
    // the list.
    ASSERT_EQ(writer.Problems().size(), 3u);
    EXPECT_EQ(writer.Problems()[0].offset, attributes.Index().FindClassAttribute("Signature")->offset);
    // Positions count from 0. "Ljava/lang/Object;" fills characters 0 to 17, so the bad interface
    // starts at 18; in "<T>" the '>' found instead of ':' is at 2.
    EXPECT_EQ(writer.Problems()[0].reason,
              "the signature of the class does not parse at character 18 (an interface type is expected); the "
              "descriptor is used");
    EXPECT_EQ(writer.Problems()[1].offset, attributes.Index().FindMemberAttribute(0, "Signature")->offset);
    EXPECT_EQ(writer.Problems()[2].reason,
              "the signature of method 1 does not parse at character 2 (':' is expected); the descriptor is used");
}

// What every way of showing the declarations tells as damaged: the malformed
// attributes first, then what the declarations could not read, whatever their offsets.
TEST(Declarations, DamagedPartsAreTheAttributesThenTheDeclarations)
{
    CClassBuilder b;
    b.Method(0x0001, "of", "()V", {b.Attribute("Signature", U2(b.Utf8("<T>()")))});
    // The index points at a Class entry where a Signature needs a Utf8 one, so the attribute
    // itself is malformed. The method's attribute above is well formed, and only its signature
    // text fails to parse.
    b.ClassAttribute(b.Attribute("Signature", U2(b.Class("p/Other"))));
    const auto javaClass = Quietly(b.Build());
    const CClassDetails details(*javaClass);
    std::vector<std::string> reasons;
    for (const SProblem& problem : details.DamagedParts())
        reasons.push_back(problem.reason);
    ASSERT_EQ(reasons.size(), 2u);
    EXPECT_NE(reasons[0].find("names no Utf8 entry"), std::string::npos) << reasons[0];
    EXPECT_EQ(reasons[0], details.Attributes().Problems().at(0).reason);
    EXPECT_EQ(reasons[1], details.m_declarationProblems.at(0).reason);
    EXPECT_NE(reasons[1].find("the signature of method 0 does not parse"), std::string::npos) << reasons[1];
    // By offset, the method's attribute comes first.
    EXPECT_EQ(details.m_problems.at(0).reason, reasons[1]);
}

// Each fixture's text equals what the newest javap printed for it, kept beside it.
TEST(Declarations, FixturesMatchTheirKeptJavapText)
{
    const auto classes = DeclFixtures();
    // Guards against a missing or emptied fixture folder, with which the loop would check little
    // or nothing and still pass.
    ASSERT_GE(classes.size(), 15u);
    for (const fs::path& path : classes) {
        SCOPED_TRACE(path.filename().string());
        const auto javaClass = Quietly(ReadBytes(path));
        ASSERT_FALSE(javaClass->StoppedEarly());
        fs::path expected = path;
        // The kept text has the class file's name with another extension: Foo.class is compared
        // with Foo.javap.
        expected.replace_extension(".javap");
        EXPECT_EQ(JavapText(*javaClass), ReadText(expected));
    }
}

// The same against every installed javap, all fixtures in one run; JDK 17's
// differs only in the slashes of generic throws clauses.
TEST(Declarations, FixturesMatchInstalledJavap)
{
    const std::vector<SJdk> jdks = InstalledJdks();
    if (jdks.empty())
        TESSARIN_REQUIREMENT_MISSING("no JDK with javap is installed");
    for (const SJdk& jdk : jdks) {
        SCOPED_TRACE(jdk.home);
        std::vector<std::string> args = {"-p"};
        std::string expected;
        for (const fs::path& path : DeclFixtures()) {
            const auto javaClass = Quietly(ReadBytes(path));
            // A JDK reads class files up to major version feature + 44, so 17 reads up to 61. A
            // newer class is left out of both the arguments and the expected text, which keeps the
            // two in step.
            if (javaClass->m_majorVersion > jdk.feature + 44)
                continue;  // newer than this javap reads
            args.push_back(path.string());
            expected += JavapText(*javaClass);
        }
        const SProgramRun run = RunProgram(jdk.Tool("javap"), args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        // The rewrite is applied to each javap below 25. On output that already has dots in its
        // throws clauses it changes nothing.
        EXPECT_EQ(expected, jdk.feature < 25 ? WithDottedThrows(run.out) : run.out);
    }
}

// Classes of Kotlin, Scala and Groovy against every installed javap -p: their
// compilers' flags, signatures and member orders are not javac's.
TEST(Declarations, OtherLanguagesMatchInstalledJavap)
{
    const std::vector<SJdk> jdks = InstalledJdks();
    if (jdks.empty())
        TESSARIN_REQUIREMENT_MISSING("no JDK with javap is installed");
    std::vector<std::string> args = {"-p"};
    // Our text is built once and reused for each JDK. There is no version filter here, so the
    // classes must be readable by every installed javap.
    std::string expected;
    for (const char* language : {"kotlin", "scala", "groovy"}) {
        std::vector<fs::path> classes;
        for (const auto& entry : fs::recursive_directory_iterator(FixturePath(std::string("langs/") + language)))
            if (entry.path().extension() == ".class")
                classes.push_back(entry.path());
        // Sorted within each language, so the order of the arguments does not depend on the file
        // system.
        std::sort(classes.begin(), classes.end());
        for (const fs::path& path : classes) {
            args.push_back(path.string());
            expected += JavapText(*Quietly(ReadBytes(path)));
        }
    }
    // The count includes "-p", so at least 39 classes must have been found.
    ASSERT_GE(args.size(), 40u);
    for (const SJdk& jdk : jdks) {
        SCOPED_TRACE(jdk.home);
        const SProgramRun run = RunProgram(jdk.Tool("javap"), args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(expected, jdk.feature < 25 ? WithDottedThrows(run.out) : run.out);
    }
}

// A whole JDK module: every class of java.base, its declarations against that JDK's javap.
TEST(Declarations, JavaBaseMatchesJavap)
{
    std::vector<SJdk> jdks = InstalledJdks();
    // Takes the first JDK that has the module file. The iterator points into jdks, so the vector
    // must not change while it is in use.
    const auto jdk = std::find_if(jdks.begin(), jdks.end(),
                                  [](const SJdk& j) { return fs::exists(j.home + "/jmods/java.base.jmod"); });
    if (jdk == jdks.end())
        TESSARIN_REQUIREMENT_MISSING("no JDK with jmods/java.base.jmod is installed");
    CClassArchive archive;
    std::string reason;
    ASSERT_TRUE(archive.Open(jdk->home + "/jmods/java.base.jmod", &reason)) << reason;

    const CScratchFolder folder("java-base");
    std::vector<std::string> args = {"-p"};
    std::vector<std::string> ours;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < archive.Entries().size(); ++i) {
        ASSERT_TRUE(archive.Read(i, bytes, &reason)) << reason;
        // Files are named by their position in the archive, "0.class", "1.class" and so on, so
        // entries with the same file name in different packages cannot overwrite each other.
        args.push_back(folder.Write(std::to_string(i) + ".class", bytes));
        // Quietly gets a copy, so bytes can serve as the buffer for the next Read.
        ours.push_back(JavapText(*Quietly(bytes)));
    }
    // Every installed javap reads the classes; JDK 17's differs only in the slashes of generic throws clauses.
    for (const SJdk& javap : jdks) {
        SCOPED_TRACE(javap.home);
        const SProgramRun run = RunProgram(javap.Tool("javap"), args);
        // Only the start of the error output is shown, as a run over a whole module could print a
        // great deal.
        ASSERT_EQ(run.exitCode, 0) << run.err.substr(0, 2000);
        const std::string theirs = javap.feature < 25 ? WithDottedThrows(run.out) : run.out;

        // javap's text splits into one block per class, each ending in a line "}".
        std::size_t pos = 0;
        std::size_t members = 0;
        std::size_t matched = 0;
        std::size_t classesMatched = 0;
        std::vector<std::string> mismatches;
        for (const std::string& block : ours) {
            // A "}" alone on an unindented line closes a class. If javap printed fewer blocks than
            // we did, the search fails and the test stops instead of cutting at a wrong place.
            const std::size_t end = theirs.find("\n}\n", pos);
            ASSERT_NE(end, std::string::npos);
            // The 3 takes in "\n}\n": with pos 0 and end 40 the block has 43 characters and the
            // next one starts at 43.
            const std::string text = theirs.substr(pos, end + 3 - pos);
            pos = end + 3;
            classesMatched += text == block;
            std::istringstream a(block), b(text);
            std::string ourLine, theirLine;
            // Lines are paired by number and the loop stops at the shorter text. One missing line
            // therefore makes those after it differ, and surplus lines are not counted; the
            // comparison of whole blocks above still catches both.
            while (std::getline(a, ourLine) && std::getline(b, theirLine)) {
                // Only indented lines count as members or directives. A difference in the class
                // header shows up in classesMatched alone.
                if (!ourLine.starts_with("  "))
                    continue;
                ++members;
                if (ourLine == theirLine)
                    ++matched;
                else if (mismatches.size() < 20)
                    mismatches.push_back(ourLine + "\n   javap: " + theirLine);
            }
        }
        // Text left over after the last block means that javap printed more than our classes
        // account for.
        EXPECT_EQ(pos, theirs.size());
        std::cout << "java.base of " << jdk->home << " against the javap of JDK " << javap.feature << ": "
                  << classesMatched << " of " << ours.size() << " classes and " << matched << " of " << members
                  << " member and directive lines match javap -p\n";
        for (const std::string& mismatch : mismatches)
            ADD_FAILURE() << mismatch;
        // This decides the result even where no line mismatch was recorded, for example when only
        // a header differs.
        EXPECT_EQ(classesMatched, ours.size());
    }
}

} // namespace
