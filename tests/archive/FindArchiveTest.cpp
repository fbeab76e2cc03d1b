/*
 * Runs the built program with --find, --find-string and --find-refs and compares its exit status,
 * output and complaints with exact text. Set-up writes two jars into a scratch folder, and a table
 * of rows is then run against them. Rows name files by placeholders such as {J}, which become real
 * paths just before a run, in the arguments and the expected text alike. The constants table feeds
 * both a generated class and the lines expected from it. The later tests compare the program with
 * itself in other modes, or check it with Python and javap.
 */
#include "ClassBuilder.h"
#include "Javap.h"
#include "ProgramRun.h"
#include "Requirement.h"
#include "ScratchFolder.h"
#include "TestFiles.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// String constants in pool order, as stored (modified UTF-8), with the text
// javap writes for each between its double quotes.
struct SConstant {
    std::string stored;
    std::string written;
};

// The order counts: the generated class, the expected lines and the javap comparison all walk this
// table from top to bottom. Literals are split where a hex escape is followed by a letter that is
// also a hex digit, since "\x01c" would be read as one escape. The surrogate pair is D835 DC65:
// 0x10000 + (0x35 << 10) + 0x65 = 0x1D465. NUL as C0 80 has no zero byte, so building a
// std::string from the literal does not end early.
const SConstant kConstants[] = {
    {"tab\there", "tab\\there"},
    {"quote\"s and it's", "quote\\\"s and it\\'s"},
    {"back\\slash", "back\\\\slash"},
    {"line\nend\r\b\f", "line\\nend\\r\\b\\f"},
    {"\x01" "ctl\x7f", "\\u0001ctl\\u007f"},
    {"\xC0\x80z", "\\u0000z"},                                  // NUL as a class file stores it
    {"gr\xC3\xBC\xC3\x9F" "e", "gr\xC3\xBC\xC3\x9F" "e"},      // grüße
    {"\xED\xA0\x80x", "?x"},                                    // an unpaired surrogate
    {"\xED\xA0\xB5\xED\xB1\xA5", "\xF0\x9D\x91\xA5"},           // U+1D465 as a surrogate pair
    {"next\xC2\x85line", "next\\u0085line"},
};

std::vector<std::uint8_t> TextsClass()
{
    CClassBuilder builder;
    builder.This(builder.Class("strings/Texts"));
    // One String entry per constant, added in table order, which is the order EveryStringEscaped
    // expects back.
    for (const auto& constant : kConstants)
        builder.String(builder.Utf8(constant.stored));
    return builder.Build();
}

// Refers to java.lang.String as a class, by two entries for one method, by a
// field; and only mentions it in an array class, in descriptors and as another
// class's member type, which do not count.
std::vector<std::uint8_t> UserClass()
{
    CClassBuilder builder;
    builder.This(builder.Class("refs/User"));
    // The order of the calls from here on is the pool order, and the expected reference lines
    // follow it: the String class, then length, then CASE_INSENSITIVE_ORDER.
    const std::uint16_t string = builder.Class("java/lang/String");
    const std::uint16_t length = builder.NameAndType(builder.Utf8("length"), builder.Utf8("()I"));
    builder.Methodref(string, length);
    builder.Class("[Ljava/lang/String;");
    const std::uint16_t list = builder.Class("java/util/List");
    builder.InterfaceMethodref(list, builder.NameAndType(builder.Utf8("add"), builder.Utf8("(Ljava/lang/Object;)Z")));
    builder.Fieldref(string, builder.NameAndType(builder.Utf8("CASE_INSENSITIVE_ORDER"),
                                                 builder.Utf8("Ljava/util/Comparator;")));
    // The same method again as a second entry; RefsToAClass still expects a single line for
    // length.
    builder.Methodref(string, length);
    const std::uint16_t system = builder.Class("java/lang/System");
    // String stands only in the descriptor here, so this method must not turn up among the
    // references to String.
    builder.Methodref(system, builder.NameAndType(builder.Utf8("getProperty"),
                                                  builder.Utf8("(Ljava/lang/String;)Ljava/lang/String;")));
    builder.Field(0x0001, "name", "Ljava/lang/String;");
    return builder.Build();
}

// Drops the last bytes and leaves the start as it was, so members ahead of the cut can still be
// read. The count must not exceed the image's size, or the unsigned subtraction wraps round to a
// huge length. The image is taken by value, so the caller's copy stays whole.
std::vector<std::uint8_t> Cut(std::vector<std::uint8_t> image, std::size_t by)
{
    image.resize(image.size() - by);
    return image;
}

// The jar every row searches ({J}); a second one ({B}) holds a damaged class, an
// entry whose data is corrupt and one that is no class file.
std::vector<CZipMaker::Entry> LibEntries()
{
    // Members.class is stored without compression and the other entries keep the default, so one
    // search reads both kinds. The text entry must be passed over without a complaint.
    return {
        {"org/example/Simple.class", Fixture("Simple.class")},
        {"org/example/Members.class", Fixture("Members.class"), false},
        {"strings/Texts.class", TextsClass()},
        {"refs/User.class", UserClass()},
        {"notes.txt", {'n', 'o'}},
    };
}

// Searching resumes behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again. The searched text must not be empty: it would be found at each
// position and the loop would never end.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// Leaves {J} in the lines for the test to expand. It runs while kFinds is being initialized, so
// kConstants has to stay defined above that table in this file.
std::string AllStrings()
{
    std::string lines;
    for (const auto& constant : kConstants)
        lines += "{J}!/strings/Texts.class: \"" + constant.written + "\"\n";
    return lines;
}

// One run and its exact result. As the rows use it, status 0 means something matched, 1 that
// nothing did, and 2 that some input could not be read in full.
struct SFind {
    // Becomes part of the test's name, so it must be unique in the table and hold only characters
    // googletest accepts there.
    const char* name;
    std::vector<std::string> args;
    int exitCode;
    std::string out;
    std::string err;
};

// googletest finds this by argument-dependent lookup and shows the row's name in a failure instead
// of raw bytes. It must stay in the namespace of SFind to be found.
void PrintTo(const SFind& row, std::ostream* out)
{
    *out << row.name;
}

// The searched texts are picked to tell rules apart. "s.Tex" matches only if package and class are
// joined by a dot, and "Simple" is expected as "class Simple" although its entry lies under
// org/example, so the name comes from the class and not from its path. The byte 320 in the damage
// messages depends on the Simple.class fixture and has to be updated with it.
const SFind kFinds[] = {
    // Names: the class's dotted name, package included, and each member's name.
    {"ClassName", {"--find", "s.Tex", "{J}"}, 0, "{J}!/strings/Texts.class: class strings.Texts\n", ""},
    {"ClassLine", {"--find", "Simple", "{J}"}, 0, "{J}!/org/example/Simple.class: class Simple\n", ""},
    {"MemberLine", {"--find", "Count", "{J}"}, 0,
     "{J}!/org/example/Members.class: public int publicCount\n", ""},
    // Members in class-file order, each line as --print writes it, leading blank included.
    {"MemberLineWithItsLeadingBlank", {"--find", "package", "{J}"}, 0,
     "{J}!/org/example/Members.class: char packageLetter\n"
     "{J}!/org/example/Members.class:  void packageMethod (double,float)\n",
     ""},
    {"ClassLineBeforeMembers", {"--find", "e", "{J}!/refs/"}, 0,
     "{J}!/refs/User.class: class refs.User\n{J}!/refs/User.class: public java.lang.String name\n", ""},
    {"ShortNames", {"--find", "privateName", "--short-names", "{J}"}, 0,
     "{J}!/org/example/Members.class: private String privateName\n", ""},
    {"FullNames", {"--find", "privateName", "{J}"}, 0,
     "{J}!/org/example/Members.class: private java.lang.String privateName\n", ""},
    {"IgnoreCase", {"--find", "RUN", "--ignore-case", "{J}"}, 0,
     "{J}!/org/example/Simple.class: public void run ()\n", ""},
    {"CaseMatters", {"--find", "RUN", "{J}"}, 1, "", ""},
    {"OneEntryAndAPlainFile", {"--find", "run", "{J}!/org/example/Simple.class", "{F}/Simple.class"}, 0,
     "{J}!/org/example/Simple.class: public void run ()\n{F}/Simple.class: public void run ()\n", ""},
    // Strings: every constant that holds TEXT, in pool order, with javap's escapes.
    {"EveryStringEscaped", {"--find-string", "", "{J}!/strings/"}, 0, AllStrings(), ""},
    {"StringByItsText", {"--find-string", "s and it'", "{J}"}, 0,
     "{J}!/strings/Texts.class: \"quote\\\"s and it\\'s\"\n", ""},
    {"StringIgnoringCaseBeyondAscii", {"--find-string", "GR\xC3\x9C\xC3\x9F", "--ignore-case", "{J}"}, 0,
     "{J}!/strings/Texts.class: \"gr\xC3\xBC\xC3\x9F" "e\"\n", ""},
    {"StringsAreNotNames", {"--find-string", "Simple", "{J}"}, 1, "", ""},
    // References: by exact name, each once per class, in pool order.
    {"RefsToAClass", {"--find-refs", "java.lang.String", "{J}"}, 0,
     "{J}!/org/example/Members.class: uses java.lang.String\n"
     "{J}!/refs/User.class: uses java.lang.String\n"
     "{J}!/refs/User.class: uses java.lang.String.length:()I\n"
     "{J}!/refs/User.class: uses java.lang.String.CASE_INSENSITIVE_ORDER:Ljava/util/Comparator;\n",
     ""},
    {"RefsToAMember", {"--find-refs", "java.lang.String.length", "{J}"}, 0,
     "{J}!/refs/User.class: uses java.lang.String.length:()I\n", ""},
    {"RefsToAnInterfaceMethod", {"--find-refs", "JAVA.UTIL.LIST", "--ignore-case", "{J}"}, 0,
     "{J}!/refs/User.class: uses java.util.List\n"
     "{J}!/refs/User.class: uses java.util.List.add:(Ljava/lang/Object;)Z\n",
     ""},
    // As javap -v lists Members.class's pool: #7 Members.fixed, #8 Members, #13, #25.
    {"RefsIncludeTheClassItself", {"--find-refs", "Members", "{J}"}, 0,
     "{J}!/org/example/Members.class: uses Members.fixed:B\n"
     "{J}!/org/example/Members.class: uses Members\n"
     "{J}!/org/example/Members.class: uses Members.publicCount:I\n"
     "{J}!/org/example/Members.class: uses Members.compareTo:(LMembers;)I\n",
     ""},
    {"RefsAreWholeNames", {"--find-refs", "java.lang", "{J}"}, 1, "", ""},
    {"NoMatch", {"--find", "nowhere", "{J}", "{F}/Simple.class"}, 1, "", ""},
    // Damaged input is told and the search goes on; the status is then 2, matched or not.
    {"DamagedEntries", {"--find", "run", "{B}", "{F}/Simple.class"}, 2,
     "{B}!/p/Cut.class: public void run ()\n{F}/Simple.class: public void run ()\n",
     "tessarin: {B}!/p/Cut.class: damaged class file, stopped at byte 320: attribute 0 of method 1 runs past the "
     "end of the file\n"
     "tessarin: {B}!/p/Corrupt.class: corrupt entry: bad compressed data\n"
     "tessarin: {B}!/p/Text.class: not a class file\n"},
    {"DamagedAndNothingMatched", {"--find-refs", "nowhere", "{B}"}, 2, "",
     "tessarin: {B}!/p/Cut.class: damaged class file, stopped at byte 320: attribute 0 of method 1 runs past the "
     "end of the file\n"
     "tessarin: {B}!/p/Corrupt.class: corrupt entry: bad compressed data\n"
     "tessarin: {B}!/p/Text.class: not a class file\n"},
    {"MissingFile", {"--find", "run", "{T}/absent.jar", "{F}/Simple.class"}, 2,
     "{F}/Simple.class: public void run ()\n", "tessarin: {T}/absent.jar: No such file or directory\n"},
};

// Used by TEST_P and TEST_F alike, which googletest runs as two suites, so set-up and tear-down
// happen once for each and the second gets jars of its own. GetParam works only in the TEST_P
// test. Tests share the folder, so a test that writes a file needs a name no other one relies on.
class FindArchiveTest : public testing::TestWithParam<SFind>
{
protected:
    static void SetUpTestSuite()
    {
        s_scratch = std::make_unique<CScratchFolder>("find");
        s_dir = s_scratch->Path();
        CZipMaker::Write(s_dir / "lib.jar", LibEntries());

        const auto broken = s_dir / "broken.jar";
        // Three kinds of damage, in the order their complaints are expected: a class cut short
        // inside a sound entry, an entry whose compressed data will be spoiled below, and bytes
        // that are no class.
        CZipMaker::Write(broken, {{"p/Cut.class", Cut(Fixture("Simple.class"), 20)},
                                  {"p/Corrupt.class", Fixture("Shape.class")},
                                  {"p/Text.class", {'h', 'e', 'l', 'l', 'o'}}});
        auto image = CZipMaker::ReadFile(broken);
        const auto corrupt = CZipMaker::Find(image, "p/Corrupt.class");
        // Spoils every third byte of the compressed data and nothing else, so the entry is still
        // listed under its name and fails only when it is unpacked. XOR with a value other than
        // zero changes each byte it touches.
        for (std::size_t i = 0; i < corrupt.compressedSize; i += 3)
            image[corrupt.data + i] ^= 0x5a;
        CZipMaker::WriteFile(broken, image);
    }
    static void TearDownTestSuite() { s_scratch.reset(); }

    // The paths are not known when the static table is built, so they are put in here at run time.
    // Text without a placeholder comes back unchanged, which lets tests pass real paths through
    // Run as well.
    static std::string Expand(const std::string& text)
    {
        return Replace(Replace(Replace(Replace(text, "{J}", (s_dir / "lib.jar").string()), "{B}",
                                       (s_dir / "broken.jar").string()),
                               "{F}", TESSARIN_FIXTURES_DIR),
                       "{T}", s_dir.string());
    }

    static SProgramRun Run(const std::vector<std::string>& args)
    {
        std::vector<std::string> expanded;
        for (const auto& arg : args)
            expanded.push_back(Expand(arg));
        return RunProgram(TESSARIN_BINARY, expanded);
    }

    // Both are filled by SetUpTestSuite. After tear-down s_dir still holds the old path, so it is
    // of use only while the suite runs.
    static std::unique_ptr<CScratchFolder> s_scratch;
    static std::filesystem::path s_dir;
};

std::unique_ptr<CScratchFolder> FindArchiveTest::s_scratch;
std::filesystem::path FindArchiveTest::s_dir;

TEST_P(FindArchiveTest, WritesExactly)
{
    const SFind& row = GetParam();
    const SProgramRun run = Run(row.args);
    // These checks don't stop the test, so one failing row shows its status, output and complaints
    // together.
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.out, Expand(row.out));
    EXPECT_EQ(run.err, Expand(row.err));
}

// Names each test after its row, as in Finds/FindArchiveTest.WritesExactly/ClassName, so a single
// row can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Finds, FindArchiveTest, testing::ValuesIn(kFinds),
                         [](const testing::TestParamInfo<SFind>& info) { return std::string(info.param.name); });

// A class with more matching members than lines are found ahead of their turn.
std::vector<std::uint8_t> WideClass()
{
    CClassBuilder builder;
    builder.This(builder.Class("wide/Wide"));
    // One shared type entry for all the fields. Pool indexes are 16 bits wide, and 30000 names
    // plus a few more entries stay well below 65535.
    const std::uint16_t type = builder.Utf8("I");
    // Each name has an "e" in it, so each field gives a line in the search below. The fixed part
    // is 34 characters long, so the names alone come to more than a million bytes.
    for (int i = 0; i < 30000; ++i)
        builder.Field(0x0001, builder.Utf8("a_field_whose_name_is_long_enough_" + std::to_string(i)), type);
    return builder.Build();
}

// Many entries, and many files, are searched on reader threads ahead of the
// writer: the lines and complaints must come in the order one entry at a time
// gives, a class whose lines are too long to find ahead among them.
TEST_F(FindArchiveTest, ReadAheadKeepsTheOrder)
{
    std::vector<CZipMaker::Entry> entries;
    const auto lib = LibEntries();
    // Twelve rounds of the five entries make 60, with the round as a folder to keep their names
    // apart.
    for (int round = 0; round < 12; ++round)
        for (const auto& entry : lib)
            entries.push_back({"r" + std::to_string(round) + "/" + entry.name, entry.data, entry.deflate});
    // Lands before r4/refs/User.class, as 23 = 4 * 5 + 3. The next insert counts with this entry
    // already in place, so 31 is the old 30, the start of round 6.
    entries.insert(entries.begin() + 23, {"cut/Cut.class", Cut(Fixture("Simple.class"), 20)});
    entries.insert(entries.begin() + 31, {"wide/Wide.class", WideClass()});
    CZipMaker::Write(s_dir / "many.jar", entries);
    const std::string many = (s_dir / "many.jar").string();

    // Archive order without the text entries: 12 * 4 + 2 = 50 paths, each naming one class.
    std::vector<std::string> files;
    for (const auto& entry : entries)
        if (entry.name.ends_with(".class"))
            files.push_back(many + "!/" + entry.name);
    std::string expectedOut;
    std::string expectedErr;
    // A run that is given a single entry has no others to get out of order with, so these runs
    // joined together are the reference.
    for (const auto& file : files) {
        const SProgramRun one = Run({"--find", "e", file});
        expectedOut += one.out;
        expectedErr += one.err;
    }
    // Without a complaint from the cut class, the comparisons of the error text below would prove
    // nothing.
    ASSERT_NE(expectedErr, "");

    const SProgramRun archive = Run({"--find", "e", many});
    EXPECT_EQ(archive.exitCode, 2);
    EXPECT_EQ(archive.out, expectedOut);
    EXPECT_EQ(archive.err, expectedErr);

    // The same classes again as 50 separate arguments, to check that order also holds across
    // arguments and not just inside one archive.
    std::vector<std::string> args{"--find", "e"};
    args.insert(args.end(), files.begin(), files.end());
    const SProgramRun entryByEntry = Run(args);
    EXPECT_EQ(entryByEntry.exitCode, 2);
    EXPECT_EQ(entryByEntry.out, expectedOut);
    EXPECT_EQ(entryByEntry.err, expectedErr);
}

// With --format=json each text line is one "match" object whose path and text
// are the line's two parts, read back with a real JSON parser.
TEST_F(FindArchiveTest, JsonCarriesWhatEachLineWrites)
{
    const SProgramRun python = RunProgram("/usr/bin/env", {"python3", "--version"});
    if (python.exitCode != 0)
        TESSARIN_REQUIREMENT_MISSING("python3 is not installed");
    CZipMaker::Write(s_dir / "json.jar", LibEntries());
    const std::string jar = (s_dir / "json.jar").string();
    // One query for each kind of search, each with matches in the jar; the last check in the loop
    // makes sure that two empty outputs don't pass as equal.
    for (const std::vector<std::string>& mode : {std::vector<std::string>{"--find", "e"},
                                                  std::vector<std::string>{"--find-string", "a"},
                                                  std::vector<std::string>{"--find-refs", "java.lang.Object"}}) {
        std::vector<std::string> args = mode;
        args.push_back(jar);
        const SProgramRun text = Run(args);
        // Position 2 is behind the option and its text and before the jar, so the option is not
        // parted from its value.
        args.insert(args.begin() + 2, "--format=json");
        const SProgramRun json = Run(args);
        EXPECT_EQ(json.exitCode, text.exitCode);
        const std::filesystem::path out = s_dir / "out.json";
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before Python opens it.
        std::ofstream(out, std::ios::binary) << json.out;
        // Joins path and text with ": " again, which must give back the plain output byte for
        // byte. A failed assertion prints the object and ends with a status other than 0.
        const char* const kLines = R"(
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    o = json.loads(line)
    assert o["schema"] == 1 and o["type"] == "match" and o["match"] in ("class", "member", "string", "ref"), o
    sys.stdout.write(o["path"] + ": " + o["text"] + "\n")
)";
        const SProgramRun lines = RunProgram("/usr/bin/env", {"python3", "-c", kLines, out.string()});
        ASSERT_EQ(lines.exitCode, 0) << lines.err;
        EXPECT_EQ(lines.out, text.out) << mode[0];
        EXPECT_NE(text.out, "") << mode[0];
    }
}

// Checks the constants table itself against javap, so that the escapes expected in the rows above
// don't rest on this file alone.
TEST_F(FindArchiveTest, StringsAreEscapedAsJavapEscapesThem)
{
    const std::string javap = FindJavap();
    if (javap.empty())
        TESSARIN_REQUIREMENT_MISSING("no javap found");
    const auto path = s_dir / "Texts.class";
    CZipMaker::WriteFile(path, TextsClass());
    // The encoding is set under two property names, as a JVM takes no notice of a property it
    // doesn't know. In another encoding the characters beyond ASCII could come out as different
    // bytes.
    const SProgramRun run = RunProgram(
        javap, {"-J-Dstdout.encoding=UTF-8", "-J-Dsun.stdout.encoding=UTF-8", "-v", path.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // "   #5 = String             #6             // tab\there"
    std::vector<std::string> javapTexts;
    for (std::size_t start = 0; start < run.out.size();) {
        // A last line without a newline gives npos, which is cut down to the size, so the loop
        // still ends.
        const std::size_t end = std::min(run.out.find('\n', start), run.out.size());
        const std::string_view line(run.out.data() + start, end - start);
        // The text starts 3 characters after the first "// ", which stands before the constant, so
        // slashes inside a constant would do no harm.
        if (line.find(" = String ") != std::string_view::npos)
            javapTexts.emplace_back(line.substr(line.find("// ") + 3));
        start = end + 1;
    }
    std::vector<std::string> written;
    for (const auto& constant : kConstants)
        written.push_back(constant.written);
    EXPECT_EQ(javapTexts, written);
}

} // namespace
