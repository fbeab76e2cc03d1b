/*
 * Checks the --code, --pool, --lines and --verbose options of --print, first by parsing argument
 * lists alone, then by running the built program on class files. The text output is cut into
 * method and constant pool sections by the same splitter that cuts javap's, so the two can be
 * compared piece by piece. A second group of tests runs the program on a copy of a fixture with
 * one opcode byte overwritten, and checks the exit code, the message and how much of the method is
 * still written, as text and as JSON. The comparison needs javap and the JSON check needs python3,
 * so both look for their tool first.
 */
#include "AttributeIndex.h"
#include "CommandLine.h"
#include "Diagnostics.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "Javap.h"
#include "ProgramRun.h"
#include "Requirement.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The options that add sections to --print, and --verbose, which holds them all.
struct SOptions {
    std::vector<std::string> args;  // without argv[0]
    // The flags are expected as given even in rows that fail: a refused combination still has them
    // set.
    bool code;
    bool pool;
    bool lines;
    // Stands alone: --verbose leaves the three flags above false unless their own options are
    // given too.
    bool verbose;
    // The exact message expected; empty means that the arguments are accepted.
    std::string error;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SOptions. A failing row is then named by its arguments rather than by a dump of its bytes.
void PrintTo(const SOptions& row, std::ostream* out)
{
    for (const auto& arg : row.args)
        *out << arg << ' ';
}

class CodeOptionsTest : public testing::TestWithParam<SOptions>
{
};

TEST_P(CodeOptionsTest, Parses)
{
    const SOptions& row = GetParam();
    // Parse is given the program name first, as in argv, so each row's arguments start at index 1.
    std::vector<std::string> args{"tessarin"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const CCommandLine line = CCommandLine::Parse(args);
    EXPECT_EQ(line.m_bCode, row.code);
    EXPECT_EQ(line.m_bPool, row.pool);
    EXPECT_EQ(line.m_bLines, row.lines);
    EXPECT_EQ(line.m_bVerbose, row.verbose);
    EXPECT_EQ(line.m_error, row.error);
    // The mode is compared only for accepted rows; a refused one promises nothing about it here.
    if (row.error.empty()) {
        EXPECT_EQ(line.m_mode, CCommandLine::modePrint);
    }
}

// Rows vary the order of options as well as their choice: --pool may come before --print. Where
// two options clash with --verbose, one message is expected, so --verbose --code --lines reports
// --code and not --lines.
INSTANTIATE_TEST_SUITE_P(
    Options, CodeOptionsTest,
    testing::Values(SOptions{{"--print", "--code", "A.class"}, true, false, false, false, ""},
                    SOptions{{"--pool", "A.class", "--print"}, false, true, false, false, ""},
                    SOptions{{"--print", "--lines", "--code", "--pool", "A.class"}, true, true, true, false, ""},
                    SOptions{{"--print", "--lines", "A.class"}, false, false, true, false, "--lines goes with --print --code"},
                    SOptions{{"--code", "A.class"}, true, false, false, false, "--code goes with --print"},
                    SOptions{{"--pool", "A.class"}, false, true, false, false, "--pool goes with --print"},
                    SOptions{{"--print", "--verbose", "A.class"}, false, false, false, true, ""},
                    SOptions{{"--verbose", "--format=json", "--print", "A.class"}, false, false, false, true, ""},
                    SOptions{{"--verbose", "A.class"}, false, false, false, true, "--verbose goes with --print"},
                    SOptions{{"--print", "--verbose", "--short-names", "A.class"}, false, false, false, true,
                             "--short-names cannot be used with --verbose"},
                    SOptions{{"--print", "--verbose", "--details", "A.class"}, false, false, false, true,
                             "--details cannot be used with --verbose"},
                    SOptions{{"--print", "--verbose", "--code", "A.class"}, true, false, false, true,
                             "--code cannot be used with --verbose"},
                    SOptions{{"--print", "--verbose", "--code", "--lines", "A.class"}, true, false, true, true,
                             "--code cannot be used with --verbose"},
                    SOptions{{"--print", "--verbose", "--pool", "A.class"}, false, true, false, true,
                             "--pool cannot be used with --verbose"}));

// Splits at each newline and drops it. Empty lines are kept, which the count of blank lines below
// relies on, and text after the last newline is left out: "a\n\nb" gives "a" and "".
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Each method's declaration line with the "    Code:" section under it, up to the
// next line less indented (javap's empty line, our next declaration); and each
// "Constant pool:" up to the next line that is not an entry. Both javap's output
// and ours split so.
void Split(const std::string& out, std::vector<std::string>& code, std::vector<std::string>& pools)
{
    // Points at the section being filled, or is null between sections. It is set anew at every
    // emplace_back, so a vector that moves its elements as it grows leaves no stale pointer in
    // use.
    std::string* current = nullptr;
    bool inPool = false;
    std::string previous;
    for (const auto& line : Lines(out)) {
        if (line == "    Code:") {
            // The section opens with the line before the heading, the method's declaration; the
            // heading itself is added by the append below. Headings are tested before the
            // indentation, so one section may follow another directly.
            current = &code.emplace_back(previous + '\n');
            inPool = false;
        } else if (line == "Constant pool:") {
            current = &pools.emplace_back();
            // Decides which indentation keeps a section open: two spaces for pool entries, four
            // for code. The line that closes a section belongs to neither.
            inPool = true;
        } else if (current && (inPool ? !line.starts_with("  ") : !line.starts_with("    "))) {
            current = nullptr;
        }
        if (current)
            *current += line + '\n';
        // Kept for every line, inside a section or not, since the next line may be a "    Code:"
        // that needs it.
        previous = line;
    }
}

TEST(PrintCodeTest, CodeAndPoolSectionsEqualJavap)
{
    if (FindJavap().empty())
        TESSARIN_REQUIREMENT_MISSING("no javap found");
    // Generic declarations, a throws clause, varargs, a record and an interface among them.
    const std::vector<std::string> files = {FixturePath("code/Flow.class"), FixturePath("code/Texts.class"),
                                            FixturePath("Members.class"), FixturePath("code/Pair.class"),
                                            FixturePath("Shape.class")};
    std::vector<std::string> args = {"--print", "--code", "--lines", "--pool"};
    args.insert(args.end(), files.begin(), files.end());
    // One run takes all the files, in the order javap gets them below, so sections can be paired
    // by index.
    const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");

    std::vector<std::string> code;
    std::vector<std::string> pools;
    Split(run.out, code, pools);
    // javap gives the code with its line and variable tables here, private members included; the
    // pools need the separate -v run below.
    std::vector<std::string> javapArgs = {"-c", "-p", "-l"};
    javapArgs.insert(javapArgs.end(), files.begin(), files.end());
    std::vector<std::string> javapCode;
    std::vector<std::string> unused;
    Split(RunJavap(javapArgs), javapCode, unused);
    // Must stop the test when the counts differ, as the loop indexes both vectors by the size of
    // one.
    ASSERT_EQ(code.size(), javapCode.size());
    for (std::size_t i = 0; i < code.size(); ++i)
        EXPECT_EQ(SquashBlanks(code[i]), SquashBlanks(javapCode[i])) << "method " << i;
    std::vector<std::string> poolArgs = {"-v"};
    poolArgs.insert(poolArgs.end(), files.begin(), files.end());
    EXPECT_EQ(pools, JavapPoolSections(RunJavap(poolArgs)));

    // Inside a block the order is the members, Code:, Constant pool:; the empty
    // line between blocks stays the only one.
    const auto lines = Lines(run.out);
    // A bool adds 0 or 1, so this counts the blank lines. Five files have four gaps between them,
    // hence size() - 1.
    std::size_t empty = 0;
    std::string order;
    for (const auto& line : lines) {
        empty += line.empty();
        // These headings have no indentation. The whole line is compared, so a method's own "
        // Code:" does not add a letter, and each class gives just "MCP".
        if (line == "Members:")
            order += 'M';
        else if (line == "Code:")
            order += 'C';
        else if (line == "Constant pool:")
            order += 'P';
    }
    EXPECT_EQ(empty, files.size() - 1);
    EXPECT_EQ(order, "MCPMCPMCPMCPMCP");
}

// Flow.class with an unknown opcode at byte 4 of tryCatchFinally's code, in a temporary
// file that is gone with the object.
class CDamagedFlow
{
public:
    CDamagedFlow()
    {
        // The bytes are parsed whole to find the place, and changed only once the offset is known.
        auto bytes = ReadFixture("code/Flow.class");
        const CDiagnostics::CScope quiet({});
        const auto javaClass = ParseImage(bytes);
        const CAttributeIndex index(*javaClass);
        std::size_t method = 0;
        // Relies on the fixture having this method. The position in m_members is also the index
        // that FindMemberAttribute takes.
        while (javaClass->m_members[method].m_name != "tryCatchFinally")
            ++method;
        // The attribute's offset is that of its content, where max_stack and max_locals take 2
        // bytes each and code_length 4: these are the 8 added below.
        const SAttribute* code = index.FindMemberAttribute(method, "Code");
        // The code array starts after max_stack, max_locals and code_length; byte 4 is
        // the opcode after aload_1 and invokevirtual #7 (0: aload_1, 1: invokevirtual, 4: istore_2).
        m_opcodeOffset = code->offset + 8 + 4;
        // Replaces the one byte of istore_2, so no length or later offset in the file changes, and
        // the tables after the code can still be read.
        bytes[m_opcodeOffset] = 0xcb;
        m_path = m_scratch.Write("Flow.class", bytes);
    }

    std::string Path() const { return m_path; }
    // Counted from the start of the file, not of the method's code; the JSON test expects the
    // problem to be reported at this offset.
    std::size_t m_opcodeOffset = 0;

private:
    CScratchFolder m_scratch{"code"};
    std::string m_path;
};

// A method whose code holds an unknown opcode is written up to it, with the
// reason in its Code section, and the class counts as damaged.
TEST(PrintCodeTest, DamagedCodeIsWrittenUpToTheFault)
{
    // Must outlive the run, which reads the file by its path.
    const CDamagedFlow damaged;
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--print", "--code", damaged.Path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tessarin: " + damaged.Path() +
                           ": damaged code in method tryCatchFinally; its Code section says where\n");
    // Searched as one piece, so the error line must come straight after the last good instruction,
    // and the exception table must still follow it.
    EXPECT_NE(run.out.find("    Code:\n"
                           "       0: aload_1\n"
                           "       1: invokevirtual #7                  // Method java/io/InputStream.read:()I\n"
                           "    error at byte 4: unknown opcode 0xcb\n"
                           "    Exception table:\n"),
              std::string::npos)
        << run.out;
}

// --format=json carries the code and the pool as javap's lines, read back with a
// real JSON parser; the damaged code is among the problems, at its offset.
TEST(PrintCodeTest, JsonCarriesCodeAndPool)
{
    const SProgramRun python = RunProgram("/usr/bin/env", {"python3", "--version"});
    if (python.exitCode != 0)
        TESSARIN_REQUIREMENT_MISSING("python3 is not installed");
    const CDamagedFlow damaged;
    // The whole class goes first and the damaged one second; the script reads one JSON object per
    // line and prints them in that order.
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--print", "--format=json", "--code", "--lines", "--pool",
                                                         FixturePath("code/Flow.class"), damaged.Path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tessarin: " + damaged.Path() + ": damaged code in method tryCatchFinally; its problems say where\n");
    const CScratchFolder scratch("json");
    const std::string json = scratch.Write("out.json", run.out);
    const char* const kCheck = R"(
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    o = json.loads(line)
    for m in o["members"]:
        if m["kind"] == "field":
            assert m["code"] is None
        elif m["name"] == "tryCatchFinally":
            c = m["code"]
            print(c["maxStack"], c["maxLocals"], len(c["instructions"]))
            print(c["instructions"][1])
            print(c["exceptionTable"][0])
            print(c["lineNumbers"][0], c["localVariables"][0])
    print(len(o["pool"]), o["pool"][6])
    for p in o["problems"]:
        print(p["offset"], p["reason"])
)";
    const SProgramRun check = RunProgram("/usr/bin/env", {"python3", "-c", kCheck, json});
    // A failed assert or a line that is not JSON makes python exit with an error, and its
    // traceback is shown here.
    ASSERT_EQ(check.exitCode, 0) << check.err;
    // What the script prints for the undamaged class, which has no problems to add. The pool list
    // starts at #1, so its element 6 is entry #7.
    const std::string flow = "3 5 34\n"
                             "1: invokevirtual #7                  // Method java/io/InputStream.read:()I\n"
                             "0     5    17   Class java/io/IOException\n"
                             "[0, 11] 18      19     2     e   Ljava/io/IOException;\n"
                             "68 #7 = Methodref          #8.#9          // java/io/InputStream.read:()I\n";
    // The damaged class differs in two places: 2 instructions instead of 34, those at bytes 0 and
    // 1, and a last line for the problem. Its tables and pool read the same.
    EXPECT_EQ(check.out, flow + "3 5 2\n"
                                "1: invokevirtual #7                  // Method java/io/InputStream.read:()I\n"
                                "0     5    17   Class java/io/IOException\n"
                                "[0, 11] 18      19     2     e   Ljava/io/IOException;\n"
                                "68 #7 = Methodref          #8.#9          // java/io/InputStream.read:()I\n" +
                                std::to_string(damaged.m_opcodeOffset) +
                                " the code of method 2 at byte 4: unknown opcode 0xcb\n");
}

} // namespace
