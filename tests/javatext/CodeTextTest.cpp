/*
 * Checks the text produced for method code and constant pools against what javap prints for the
 * same class files. One list of paths feeds both sides: OurTexts builds our sections from it,
 * RunJavap hands it to javap, and CompareSections pairs the results by position, so both must keep
 * file order and member order. The JavapComparison tests need a javap, and their whole-module run
 * also needs a folder named by an environment variable. CodeParts and PoolLines need neither: they
 * check that the piecewise forms of the text, rebuilt, give the full text again.
 */
#include "AttributeIndex.h"
#include "CodeText.h"
#include "Diagnostics.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "Javap.h"
#include "PoolText.h"
#include "Requirement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Every fixture with code: the ones written for it and the declaration fixtures.
const std::vector<std::string> kFixtures = {
    "code/Opcodes.class", "code/Flow.class", "code/Flow$Base.class", "code/Texts.class", "code/Pair.class",
    "code/Large.class",   "Simple.class",    "Members.class",        "Shape.class",      "Color.class",
    "Point.class",        "Lambdas.class",   "Unicode.class",        "Outer.class",      "Outer$Inner.class",
    "module-info.class",  "Simple-jdk25.class", "Point-jdk25.class",
};

std::vector<std::string> FixturePaths()
{
    std::vector<std::string> paths;
    for (const auto& name : kFixtures)
        paths.push_back(FixturePath(name));
    return paths;
}

struct SOurTexts {
    std::vector<std::string> code;  // every method's code, in file order
    std::vector<std::string> pools; // every class's pool section
};

// Builds our side of a comparison. A path that does not load is skipped without a message here,
// but its sections are then missing and CompareSections fails on the unequal counts. The flag
// lines must agree with whether javap is given -l.
SOurTexts OurTexts(const std::vector<std::string>& paths, bool lines)
{
    const CDiagnostics::CScope quiet({});
    SOurTexts texts;
    for (const auto& path : paths) {
        CJavaClass javaClass;
        if (!javaClass.LoadImage(path))
            continue;
        javaClass.Parse();
        // The index is built from the class and the pool text from both, so they are declared in
        // that order and destroyed in the reverse one, inside the same iteration.
        const CAttributeIndex index(javaClass);
        const CPoolText pool(javaClass.m_image, index.Pool());
        for (std::size_t member = 0; member < javaClass.m_members.size(); ++member) {
            std::string text;
            // Members for which this returns false add nothing, not even an empty string. An empty
            // placeholder would shift every later section against javap's, since pairing is by
            // index alone.
            if (AppendMemberCode(text, javaClass, index, pool, member, lines))
                texts.code.push_back(std::move(text));
        }
        // emplace_back returns a reference to the new empty string, so the section is written in
        // place. Each loaded class adds exactly one pool, whatever its members hold.
        pool.AppendSection(texts.pools.emplace_back());
    }
    return texts;
}

// The options come first and the paths follow in the order given, which is what lets section i of
// javap's output be paired with section i of ours.
std::vector<std::string> WithArgs(std::vector<std::string> args, const std::vector<std::string>& paths)
{
    args.insert(args.end(), paths.begin(), paths.end());
    return args;
}

// How many sections are equal, whitespace runs aside; each differing one fails the test.
std::size_t CompareSections(const std::vector<std::string>& javap, const std::vector<std::string>& ours,
                            std::size_t reportAtMost = 20)
{
    // Without this check, a javap run that printed no sections would equal an empty list of ours
    // and pass. The checks are EXPECT because an ASSERT cannot be used in a function that returns
    // a value.
    EXPECT_FALSE(javap.empty());
    EXPECT_EQ(javap.size(), ours.size());
    std::size_t equal = 0;
    // Only the first reportAtMost differing sections are printed, to keep the log readable. Later
    // ones still lower the returned count, and by then the test has failed already.
    std::size_t reported = 0;
    // Stopping at the shorter list keeps the indexes valid when the counts differ; the sections
    // both sides have are still compared, which helps to find where they part.
    for (std::size_t i = 0; i < std::min(javap.size(), ours.size()); ++i) {
        if (SquashBlanks(ours[i]) == SquashBlanks(javap[i]))
            ++equal;
        else if (reported++ < reportAtMost)
            ADD_FAILURE() << "section " << i << "\njavap:\n" << javap[i] << "ours:\n" << ours[i];
    }
    return equal;
}

class JavapComparison : public testing::Test
{
protected:
    // GoogleTest runs this before each test of the fixture, and does not run the test's body if a
    // skip or fatal failure is raised here.
    void SetUp() override
    {
        if (FindJavap().empty())
            TESSARIN_REQUIREMENT_MISSING("no javap found");
    }
};

// -p makes javap show private members too. Without it their code would be missing from javap's
// side, while OurTexts goes through every member.
TEST_F(JavapComparison, CodeEqualsJavapC)
{
    CompareSections(JavapCodeSections(RunJavap(WithArgs({"-c", "-p"}, FixturePaths()))),
                    OurTexts(FixturePaths(), false).code);
}

// -l adds the line number and local variable tables to javap's output, and passing true asks for
// the same on our side.
TEST_F(JavapComparison, CodeWithLinesEqualsJavapCL)
{
    CompareSections(JavapCodeSections(RunJavap(WithArgs({"-c", "-p", "-l"}, FixturePaths()))),
                    OurTexts(FixturePaths(), true).code);
}

// Only the pools are used here, so the flag for lines has no bearing on the result. A class has
// one pool whatever members are shown, so -p is not needed.
TEST_F(JavapComparison, PoolEqualsJavapV)
{
    CompareSections(JavapPoolSections(RunJavap(WithArgs({"-v"}, FixturePaths()))),
                    OurTexts(FixturePaths(), false).pools);
}

// Every line without the blanks before it, the others squashed.
std::string Unindented(const std::string& text)
{
    // For "Code:\n   0: nop" the result is "Code:\n0: nop". The dropped blank itself clears
    // lineStart, so at most one blank per line is removed; this relies on SquashBlanks having
    // already reduced each run to one.
    std::string out;
    bool lineStart = true;
    for (const char c : SquashBlanks(text)) {
        if (!(lineStart && c == ' '))
            out += c;
        lineStart = c == '\n';
    }
    return out;
}

// The pieces --format=json carries are the lines of the text, without their indent.
TEST(CodeParts, AreTheLinesOfTheText)
{
    const CDiagnostics::CScope quiet({});
    for (const auto& name : kFixtures) {
        const auto javaClass = ParseFixture(name);
        const CAttributeIndex index(*javaClass);
        const CPoolText pool(javaClass->m_image, index.Pool());
        for (std::size_t member = 0; member < javaClass->m_members.size(); ++member) {
            std::string text;
            SCodeParts parts;
            // The two functions must agree on which members have code: where one writes nothing,
            // the other has to return false as well.
            if (!AppendMemberCode(text, *javaClass, index, pool, member, true)) {
                EXPECT_FALSE(MemberCodeParts(parts, *javaClass, index, pool, member, true));
                continue;
            }
            ASSERT_TRUE(MemberCodeParts(parts, *javaClass, index, pool, member, true));
            // The parts hold bare rows, so the headings are put back by hand. A table's heading is
            // added only if it has rows, as the text has no heading for an absent table.
            std::string rebuilt = "Code:\n";
            for (const auto& insn : parts.instructions)
                rebuilt += insn + "\n";
            if (!parts.exceptionTable.empty()) {
                rebuilt += "Exception table:\n from to target type\n";
                for (const auto& row : parts.exceptionTable)
                    rebuilt += row + "\n";
            }
            if (!parts.lineNumbers.empty()) {
                rebuilt += "LineNumberTable:\n";
                for (const auto& [pc, line] : parts.lineNumbers)
                    rebuilt += "line " + std::to_string(line) + ": " + std::to_string(pc) + "\n";
            }
            if (!parts.localVariables.empty()) {
                rebuilt += "LocalVariableTable:\nStart Length Slot Name Signature\n";
                for (const auto& row : parts.localVariables)
                    rebuilt += row + "\n";
            }
            EXPECT_EQ(Unindented(rebuilt), Unindented(text)) << name << " member " << member;
            EXPECT_TRUE(parts.problems.empty());
        }
    }
}

// Each pool entry --format=json carries is the section's line without its indent, byte for byte.
TEST(PoolLines, AreTheLinesOfTheSection)
{
    const CDiagnostics::CScope quiet({});
    for (const auto& name : kFixtures) {
        const auto javaClass = ParseFixture(name);
        const CAttributeIndex index(*javaClass);
        const CPoolText pool(javaClass->m_image, index.Pool());
        std::string section;
        pool.AppendSection(section);
        // Holds the section as rebuilt so far, so its length is also the place in the section
        // where the next entry's line should begin.
        std::string lines = "Constant pool:\n";
        pool.ForEachEntry([&](int entry) {
            std::string line;
            pool.AppendEntryLine(line, entry);
            // The first '#' from there on starts the entry's own number, and what stands before it
            // is the indent, copied from the section: for "   #7 = ..." three blanks. An entry
            // whose text differs makes the final comparison fail.
            const std::size_t at = section.find('#', lines.size());
            lines += section.substr(lines.size(), at == std::string::npos ? 0 : at - lines.size()) + line + '\n';
        });
        EXPECT_EQ(lines, section) << name;
    }
}

// Every class under TESSARIN_JAVAP_MODULE, a folder of extracted classes (e.g. from
// jmod extract of java.base), compared as the fixtures are: too slow for every run.
TEST_F(JavapComparison, WholeModule)
{
    const char* dir = std::getenv("TESSARIN_JAVAP_MODULE");
    // An unset variable and an empty one both skip the test.
    if (!dir || !*dir)
        GTEST_SKIP() << "TESSARIN_JAVAP_MODULE names no folder of classes";
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().extension() == ".class")
            paths.push_back(entry.path().string());
    // Directory iteration has no specified order; sorting keeps the section numbers in failure
    // messages the same from run to run.
    std::sort(paths.begin(), paths.end());

    // One pass with lines on serves both comparisons, since the pools come out of it as well.
    const SOurTexts ours = OurTexts(paths, true);
    const std::size_t code = CompareSections(JavapCodeSections(RunJavap(WithArgs({"-c", "-p", "-l"}, paths))), ours.code);
    const std::size_t pools = CompareSections(JavapPoolSections(RunJavap(WithArgs({"-v"}, paths))), ours.pools);
    std::printf("%zu classes: %zu of %zu methods' code and %zu of %zu pools equal javap's\n", paths.size(), code,
                ours.code.size(), pools, ours.pools.size());
}

} // namespace
