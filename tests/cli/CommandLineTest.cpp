/*
 * Checks how command lines are read, first the full parser and then the window's parser, by
 * running tables of argument lists and comparing the parsed fields with each row's expected
 * values. Both table tests put a program name in front of the row's arguments before parsing, so
 * rows hold only what a user would type. The window table also requires that no row names one of
 * the program's own options, since that is the condition for taking that route. A last test works
 * on text instead: it collects the option names from the help text and looks each one up in the
 * documentation files of the source tree.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Rows fill this by position, so the order of the fields is part of the table's format. The last
// three have defaults and may be left off; a new field belongs at the end with a default, or the
// existing rows would shift their values into the wrong places.
struct SLine {
    std::vector<std::string> args;  // without argv[0]
    CCommandLine::Mode mode;
    std::vector<std::string> files;
    bool shortNames;
    bool diagnostics;
    // Compared as a whole string, so a change in the wording of a message needs the same change
    // here. It is empty for a row that parses.
    std::string error;
    bool ignoreCase = false;
    std::string text = {};
    // A row that sets this must spell out the two fields before it, as in "false, {}, true" for
    // ignoreCase, text and api.
    bool api = false;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the same namespace as SLine. Without it a failing row would be shown as raw bytes. The row
// without arguments prints nothing.
void PrintTo(const SLine& row, std::ostream* out)
{
    for (const auto& arg : row.args)
        *out << arg << ' ';
}

class CommandLineTest : public testing::TestWithParam<SLine>
{
};

// Each field is checked with EXPECT, not ASSERT, so one run shows every field in which a row
// differs. The fields are checked for failing command lines too, which pins down what a usage
// error leaves behind in them.
TEST_P(CommandLineTest, Parses)
{
    const SLine& row = GetParam();
    // The parser is given the program's name as its first element, as in argv; without it the
    // row's first argument would take that place.
    std::vector<std::string> args{"tessarin"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    const CCommandLine line = CCommandLine::Parse(args);
    EXPECT_EQ(line.m_mode, row.mode);
    EXPECT_EQ(line.m_files, row.files);
    EXPECT_EQ(line.m_bShortNames, row.shortNames);
    EXPECT_EQ(line.m_bDiagnostics, row.diagnostics);
    EXPECT_EQ(line.m_error, row.error);
    EXPECT_EQ(line.m_bIgnoreCase, row.ignoreCase);
    EXPECT_EQ(line.m_text, row.text);
    EXPECT_EQ(line.m_bApi, row.api);
}

using L = CCommandLine;

// In a usage error the files depend on when it is found. An unknown option, a missing TEXT or a
// second --find leaves none, even for "A.jar --find", where the file came first. A bad combination
// is found with everything read, so "--find a --print A.jar" still has A.jar. With two find modes
// the later text stays: "--find a --find-refs b" gives "b". Rows are named by their index from
// zero, such as row0, because GoogleTest names cannot hold dashes or spaces; a row inserted in the
// middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineTest,
    testing::Values(
        SLine{{}, L::modeWindow, {}, false, false, ""},
        SLine{{"A.class"}, L::modeWindow, {"A.class"}, false, false, ""},
        SLine{{"A.class", "B.class"}, L::modeUsageError, {"A.class", "B.class"}, false, false,
              "the window opens one FILE at a time (use --print for several)"},
        SLine{{"--print", "A.class", "B.class"}, L::modePrint, {"A.class", "B.class"}, false, false, ""},
        SLine{{"A.class", "--short-names", "--print", "--diagnostics"}, L::modePrint, {"A.class"}, true, true, ""},
        SLine{{"--diagnostics", "A.class"}, L::modeWindow, {"A.class"}, false, true, ""},
        SLine{{"--diagnostics", "A.class", "B.class"}, L::modeUsageError, {"A.class", "B.class"}, false, true,
              "the window opens one FILE at a time (use --print for several)"},
        // After "--" and for "-" itself, a leading dash is part of a file name.
        SLine{{"--print", "--", "-A.class", "--help"}, L::modePrint, {"-A.class", "--help"}, false, false, ""},
        SLine{{"--print", "-"}, L::modePrint, {"-"}, false, false, ""},
        SLine{{"--print"}, L::modeUsageError, {}, false, false, "--print needs at least one FILE"},
        SLine{{"--short-names", "A.class"}, L::modeUsageError, {"A.class"}, true, false,
              "--short-names goes with --print, --find, --find-string, --find-refs or --diff"},
        SLine{{"--print", "--bogus", "A.class"}, L::modeUsageError, {}, false, false, "unknown option '--bogus'"},
        SLine{{"--print", "--help"}, L::modeHelp, {}, false, false, ""},
        SLine{{"-h"}, L::modeHelp, {}, false, false, ""},
        SLine{{"--version", "A.class"}, L::modeVersion, {"A.class"}, false, false, ""},
        // A find mode takes the next argument as its TEXT or NAME, whatever it is.
        SLine{{"--find", "run", "A.jar", "B.class"}, L::modeFind, {"A.jar", "B.class"}, false, false, "", false, "run"},
        SLine{{"A.jar", "--find", "--help"}, L::modeFind, {"A.jar"}, false, false, "", false, "--help"},
        SLine{{"--ignore-case", "A.jar", "--find-string", "a b"}, L::modeFindString, {"A.jar"}, false, false, "", true,
              "a b"},
        SLine{{"--find-refs", "java.lang.String", "--short-names", "--ignore-case", "--", "-A.jar"}, L::modeFindRefs,
              {"-A.jar"}, true, false, "", true, "java.lang.String"},
        SLine{{"A.jar", "--find"}, L::modeUsageError, {}, false, false, "--find needs TEXT"},
        SLine{{"--find-refs"}, L::modeUsageError, {}, false, false, "--find-refs needs NAME"},
        SLine{{"--find-string", "x"}, L::modeUsageError, {}, false, false, "--find-string needs at least one FILE",
              false, "x"},
        SLine{{"--find", "a", "--find", "b", "A.jar"}, L::modeUsageError, {}, false, false, "--find takes one TEXT"},
        SLine{{"--find", "a", "--print", "A.jar"}, L::modeUsageError, {"A.jar"}, false, false,
              "--find and --print cannot be used together", false, "a"},
        SLine{{"--find", "a", "--find-refs", "b", "A.jar"}, L::modeUsageError, {"A.jar"}, false, false,
              "--find and --find-refs cannot be used together", false, "b"},
        SLine{{"--print", "--ignore-case", "A.jar"}, L::modeUsageError, {"A.jar"}, false, false,
              "--ignore-case goes with --find, --find-string or --find-refs", true},
        SLine{{"--find", "a", "--diagnostics", "A.jar"}, L::modeUsageError, {"A.jar"}, false, true,
              "--diagnostics goes with --print or the window", false, "a"},
        SLine{{"--diff", "old.jar", "new.jar"}, L::modeDiff, {"old.jar", "new.jar"}, false, false, ""},
        SLine{{"--api", "old.jar", "--short-names", "--diff", "new.jar"}, L::modeDiff, {"old.jar", "new.jar"}, true,
              false, "", false, {}, true},
        SLine{{"--diff", "old.jar"}, L::modeUsageError, {"old.jar"}, false, false,
              "--diff compares two FILEs, OLD and NEW"},
        SLine{{"--diff", "a.jar", "b.jar", "c.jar"}, L::modeUsageError, {"a.jar", "b.jar", "c.jar"}, false, false,
              "--diff compares two FILEs, OLD and NEW"},
        SLine{{"--diff", "--print", "a.jar", "b.jar"}, L::modeUsageError, {"a.jar", "b.jar"}, false, false,
              "--diff and --print cannot be used together"},
        SLine{{"--print", "--api", "A.class"}, L::modeUsageError, {"A.class"}, false, false, "--api goes with --diff",
              false, {}, true},
        SLine{{"--diff", "--diagnostics", "a.jar", "b.jar"}, L::modeUsageError, {"a.jar", "b.jar"}, false, true,
              "--diagnostics goes with --print or the window"}),
    [](const testing::TestParamInfo<SLine>& info) { return "row" + std::to_string(info.index); });

// A run without the program's own options is the window's: Qt's switches (with
// their values) are left for Qt, and every other option is refused before Qt is loaded.
struct SWindowLine {
    // The row has no short-names, diagnostics or find fields, since every option that would set
    // them is one of the program's own and sends the run to the other parser.
    std::vector<std::string> args;  // without argv[0]
    CCommandLine::Mode mode;
    std::vector<std::string> files;
    std::string error;
};

class WindowLineTest : public testing::TestWithParam<SWindowLine>
{
};

TEST_P(WindowLineTest, Parses)
{
    const SWindowLine& row = GetParam();
    std::vector<std::string> args{"tessarin"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    // An ASSERT, because ParseWindow is meant just for lines that pass this check and its results
    // would say nothing otherwise. It also pins down that "--print=json" does not count as naming
    // --print.
    ASSERT_FALSE(CCommandLine::NamesOwnOption(args));
    const CCommandLine line = CCommandLine::ParseWindow(args);
    EXPECT_EQ(line.m_mode, row.mode);
    EXPECT_EQ(line.m_files, row.files);
    EXPECT_EQ(line.m_error, row.error);
}

// The value after -platform or --style must not be taken for a file, while -reverse has no value,
// so the A.class after it is one. Unlike the table above, an unknown option here still leaves the
// files in place: "--prnt A.class" keeps A.class.
INSTANTIATE_TEST_SUITE_P(
    Lines, WindowLineTest,
    testing::Values(
        SWindowLine{{}, L::modeWindow, {}, ""},
        SWindowLine{{"-platform", "offscreen", "A.class"}, L::modeWindow, {"A.class"}, ""},
        SWindowLine{{"--style", "fusion", "-reverse", "A.class", "-style=fusion"}, L::modeWindow, {"A.class"}, ""},
        SWindowLine{{"--", "-A.class"}, L::modeWindow, {"-A.class"}, ""},
        SWindowLine{{"-"}, L::modeWindow, {"-"}, ""},
        SWindowLine{{"A.class", "B.class"}, L::modeUsageError, {"A.class", "B.class"},
                    "the window opens one FILE at a time (use --print for several)"},
        SWindowLine{{"--prnt", "A.class"}, L::modeUsageError, {"A.class"}, "unknown option '--prnt'"},
        SWindowLine{{"-p", "A.class"}, L::modeUsageError, {"A.class"}, "unknown option '-p'"},
        SWindowLine{{"--print=json", "A.class"}, L::modeUsageError, {"A.class"}, "unknown option '--print=json'"}),
    [](const testing::TestParamInfo<SWindowLine>& info) { return "row" + std::to_string(info.index); });

} // namespace

namespace {

// A file that cannot be opened gives an empty string and no error, so the caller has to check for
// that. Binary mode keeps the bytes as they are stored.
std::string ReadSource(const char* relative)
{
    std::ifstream in(std::string(TESSARIN_SOURCE_DIR) + "/" + relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Every option --help names is documented where users look: the manual page (whose
// roff writes a minus as "\-"), the bash completion and the README.
TEST(CommandLineDocs, EveryOptionIsInTheManualPageCompletionAndReadme)
{
    std::string manual = ReadSource("data/tessarin.1.in");
    // Turns "\-\-print" into "--print", so that the names from the help text can be found as they
    // are. Every replacement takes out one backslash, so the search from the start comes to an
    // end.
    for (std::size_t at; (at = manual.find("\\-")) != std::string::npos;)
        manual.replace(at, 2, "-");
    const std::string completion = ReadSource("data/tessarin.bash-completion");
    const std::string readme = ReadSource("README.md");
    // Stops here if a file is missing or empty; otherwise each option would be reported as
    // undocumented, hiding the real cause.
    ASSERT_FALSE(manual.empty() || completion.empty() || readme.empty());

    const std::string help = CCommandLine::HelpText();
    // Each "--" followed by a lower-case letter starts an option name: letters and inner hyphens.
    std::set<std::string> options;
    // Walks the help text from one "--" to the next. For "--find-string TEXT" the end stops at the
    // space, and the set gets "--find-string" once, however often the help repeats it.
    for (std::size_t at = 0; (at = help.find("--", at)) != std::string::npos;) {
        std::size_t end = at + 2;
        while (end < help.size() && ((help[end] >= 'a' && help[end] <= 'z') || (help[end] == '-' && end > at + 2)))
            ++end;
        // A bare "--" has no letter after it, so it adds no name; the walk still moves on by two
        // characters.
        if (end > at + 2)
            options.insert(help.substr(at, end - at));
        at = end;
    }
    // Guards the scan itself: if it found nothing, the loop below would have nothing to check and
    // the test would pass. The bound has to come down if the program ever has fewer options.
    EXPECT_GE(options.size(), 16u);
    // EXPECT lets the loop go on after a miss, so one run lists every option that is absent from
    // each of the three texts.
    for (const std::string& name : options) {
        EXPECT_NE(manual.find(name), std::string::npos) << name << " is not in the manual page";
        EXPECT_NE(completion.find(name), std::string::npos) << name << " is not in the completion";
        EXPECT_NE(readme.find(name), std::string::npos) << name << " is not in the README";
    }
}
