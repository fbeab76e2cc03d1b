#include "ClassAttributes.h"
#include "ClassBuilder.h"
#include "CommandLine.h"
#include "DeclarationWriter.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "Javap.h"
#include "ModifiedUtf8.h"
#include "ProgramRun.h"
#include "Requirement.h"
#include "ScratchFolder.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fstream>
#include <string>
#include <vector>

namespace {

// In args and expected texts, {F} stands for the fixtures folder and {T} for a
// temporary folder holding: cut.class (Simple.class without its last 20 bytes),
// empty.class, and notes.txt (a text file).
const std::string kSimple = "Class Name: Simple\n"
                            "Super Class: java.lang.Object\n"
                            "Class Size: 361 bytes\n"
                            "Access: public\n"
                            "Version: 61.0\n"
                            "Interfaces:\n"
                            "  java.lang.Runnable\n"
                            "  java.io.Serializable\n"
                            "  java.lang.Cloneable\n"
                            "Members:\n"
                            "  int a\n"
                            "  java.lang.String b\n"
                            "  public void <init> ()\n"
                            "  public void run ()\n";

// Empty header texts leave the label alone, without a trailing blank.
const std::string kModuleInfo = "Class Name: module-info\n"
                                "Super Class:\n"
                                "Class Size: 223 bytes\n"
                                "Access:\n"
                                "Version: 61.0\n"
                                "Interfaces:\n"
                                "Members:\n";

// Checked against javap -p; java.lang names shortened, interface names never are.
const std::string kMembersShort = "Class Name: Members\n"
                                  "Super Class: java.lang.Object\n"
                                  "Class Size: 1697 bytes\n"
                                  "Access: public\n"
                                  "Version: 61.0\n"
                                  "Interfaces:\n"
                                  "  java.lang.Comparable\n"
                                  "  java.io.Serializable\n"
                                  "Members:\n"
                                  "  private static final long serialVersionUID\n"
                                  "  public static final double RATIO\n"
                                  "  public int publicCount\n"
                                  "  private String privateName\n"
                                  "  protected long[] protectedTimes\n"
                                  "  char packageLetter\n"
                                  "  static boolean shared\n"
                                  "  final byte fixed\n"
                                  "  volatile short flag\n"
                                  "  transient float cache\n"
                                  "  Object[][] grid\n"
                                  "  java.util.List names\n"
                                  "  public void <init> ()\n"
                                  "  private void <init> (int)\n"
                                  "  public static void main (String[])\n"
                                  "  private boolean put (int,Object)\n"
                                  "  protected final void done ()\n"
                                  "   void packageMethod (double,float)\n"
                                  "  public synchronized void locked ()\n"
                                  "  public native int nativeCall (long)\n"
                                  "  static int sum (int[])\n"
                                  "  public int compareTo (Members)\n"
                                  "   String[] old ()\n"
                                  "  public int compareTo (Object)\n";

// Names leave the decoder in modified UTF-8 and reach the terminal as UTF-8.
const std::string kUnicodeShort = "Class Name: Unicode\n"
                                  "Super Class: java.lang.Object\n"
                                  "Class Size: 343 bytes\n"
                                  "Access: public\n"
                                  "Version: 61.0\n"
                                  "Interfaces:\n"
                                  "Members:\n"
                                  "  public int gr\xC3\xB6\xC3\x9F" "e\n"
                                  "  public String \xE5\x90\x8D\xE5\x89\x8D\n"
                                  "  public double \xF0\x9D\x91\xA5\n"
                                  "  public void <init> ()\n"
                                  "  public void gr\xC3\xBC\xC3\x9F" "en (String)\n";

// --details: an anonymous class (synthetic fields, enclosing method, nest host) and a
// sealed interface, each block ending in the sections the class has.
const std::string kDetails =
    "Class Name: org.tessarin.decl.Generics$1\n"
    "Super Class: java.lang.Object\n"
    "Class Size: 756 bytes\n"
    "Access:\n"
    "Version: 61.0\n"
    "Interfaces:\n"
    "  java.lang.Runnable\n"
    "Members:\n"
    "  final int val$captured\n"
    "  final org.tessarin.decl.Generics this$0\n"
    "   void <init> (org.tessarin.decl.Generics,int)\n"
    "  public void run ()\n"
    "Declaration: class org.tessarin.decl.Generics$1 implements java.lang.Runnable\n"
    "Kind: class\n"
    "Java Release: 17\n"
    "Source File: Generics.java\n"
    "Declarations:\n"
    "  final int val$captured  // synthetic\n"
    "  final org.tessarin.decl.Generics this$0  // synthetic\n"
    "  org.tessarin.decl.Generics$1()\n"
    "  public void run()\n"
    "Nest Host:\n"
    "  org.tessarin.decl.Generics\n"
    "Enclosing Method:\n"
    "  org.tessarin.decl.Generics.anonymous(int)\n"
    "Inner Classes:\n"
    "  class org.tessarin.decl.Generics$1 (anonymous)\n"
    "\n"
    "Class Name: org.tessarin.decl.Shapes$Curve\n"
    "Super Class: java.lang.Object\n"
    "Class Size: 351 bytes\n"
    "Access: public abstract interface\n"
    "Version: 61.0\n"
    "Interfaces:\n"
    "  org.tessarin.decl.Shapes\n"
    "Members:\n"
    "Declaration: public interface org.tessarin.decl.Shapes$Curve extends org.tessarin.decl.Shapes\n"
    "Kind: interface\n"
    "Java Release: 17\n"
    "Source File: Shapes.java\n"
    "Declarations:\n"
    "Permitted Subclasses:\n"
    "  org.tessarin.decl.Shapes$Circle\n"
    "  org.tessarin.decl.Shapes$Ellipse\n"
    "Nest Host:\n"
    "  org.tessarin.decl.Shapes\n"
    "Inner Classes:\n"
    "  public static abstract interface org.tessarin.decl.Shapes$Curve in org.tessarin.decl.Shapes as Curve\n"
    "  public static final class org.tessarin.decl.Shapes$Circle in org.tessarin.decl.Shapes as Circle\n"
    "  public static class org.tessarin.decl.Shapes$Ellipse in org.tessarin.decl.Shapes as Ellipse\n";

// Replaces each occurrence of from, left to right, and returns the changed copy. The search string
// must not be empty: an empty one matches at every position, so the loop would not end.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that itself contains the
    // searched string is not replaced again. The text changes length while it is scanned, which is
    // why the next start is counted with to.size() and not from.size().
    for (std::size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
        text.replace(pos, from.size(), to);
    return text;
}

// Gives the block expected for a shortened Simple.class: a class cut after its members still lists
// them all, so only the size line differs. For the 20 bytes cut off here, 361 becomes 341. A block
// without the 361 line comes back unchanged.
std::string Cut(const std::string& block, const std::string& size)
{
    return Replace(block, "Class Size: 361 bytes", "Class Size: " + size + " bytes");
}

// One run of the program with everything it must produce. The paths stay as placeholders because
// the rows are built during static initialization, when the temporary folder has no name yet; the
// test expands them when it runs.
struct SRun {
    // Becomes the last part of the test's name, so it must be unique among the rows and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> args;
    // In these rows 0 means that all went well, 1 that some input could not be read in full while
    // the others were still handled, and 2 that the command line was refused before any file was
    // printed.
    int exitCode;
    std::string out;
    std::string err;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter. Without it, a
// failing row would be shown as a dump of the struct's bytes.
void PrintTo(const SRun& row, std::ostream* out)
{
    *out << row.name;
}

// The second line of each complaint about the command line. Rows with exit code 2 end in it, rows
// with exit code 1 do not.
const std::string kTryHelp = "Try 'tessarin --help' for more information.\n";

const SRun kRuns[] = {
    {"OneClass", {"--print", "{F}/Simple.class"}, 0, kSimple, ""},
    {"TwoClassesOneEmptyLineApart", {"--print", "{F}/Simple.class", "{F}/module-info.class"}, 0,
     kSimple + "\n" + kModuleInfo, ""},
    {"ShortNames", {"--print", "--short-names", "{F}/Members.class", "{F}/Unicode.class"}, 0,
     kMembersShort + "\n" + kUnicodeShort, ""},
    {"ModernVersion", {"--print", "{F}/Simple-jdk25.class"}, 0, Replace(kSimple, "61.0", "69.0"), ""},
    // Diagnostics go to standard error; standard output holds only the blocks.
    {"Diagnostics", {"--print", "--diagnostics", "{F}/Simple.class"}, 0, kSimple,
     "Methods = 2\nMethod = <init>Method = run"},
    {"MissingFileThenNext", {"--print", "{T}/absent.class", "{F}/Simple.class"}, 1, kSimple,
     "tessarin: {T}/absent.class: No such file or directory\n"},
    {"FolderWithoutClasses", {"--print", "{T}/none"}, 1, "", "tessarin: {T}/none: no class files in it\n"},
    {"NotAClassFile", {"--print", "{T}/notes.txt", "{T}/empty.class"}, 1, "",
     "tessarin: {T}/notes.txt: not a class file\ntessarin: {T}/empty.class: not a class file\n"},
    // A damaged class still shows what was decoded, then says where it stopped.
    {"TruncatedClass", {"--print", "{T}/cut.class", "{F}/Simple.class"}, 1, Cut(kSimple, "341") + "\n" + kSimple,
     "tessarin: {T}/cut.class: damaged class file, stopped at byte 320: attribute 0 of method 1 runs past the end "
     "of the file\n"},
    {"PrintWithoutFiles", {"--print"}, 2, "", "tessarin: --print needs at least one FILE\n" + kTryHelp},
    {"UnknownOption", {"--print", "--bogus", "{F}/Simple.class"}, 2, "",
     "tessarin: unknown option '--bogus'\n" + kTryHelp},
    {"ShortNamesWithoutPrint", {"--short-names", "{F}/Simple.class"}, 2, "",
     "tessarin: --short-names goes with --print, --find, --find-string, --find-refs or --diff\n" + kTryHelp},
    {"Details", {"--print", "--details", "{F}/decl/Generics$1.class", "{F}/decl/Shapes$Curve.class"}, 0, kDetails, ""},
    {"DetailsWithoutPrint", {"--details", "{F}/Simple.class"}, 2, "", "tessarin: --details goes with --print\n" + kTryHelp},
    {"JsonWithoutPrint", {"--format=json", "{F}/Simple.class"}, 2, "",
     "tessarin: --format=json goes with --print, a find mode, --diff or --source\n" + kTryHelp},
    // A file that cannot be read gives no object; the complaints are those of the text.
    {"JsonUnreadable", {"--print", "--format=json", "{T}/absent.class", "{T}/notes.txt"}, 1, "",
     "tessarin: {T}/absent.class: No such file or directory\ntessarin: {T}/notes.txt: not a class file\n"},
    {"Help", {"--help"}, 0, CCommandLine::HelpText(), ""},
    {"Version", {"--version"}, 0, "tessarin 1.0\n", ""},
    // The window's command line, told apart before any window (or display) is needed.
    {"WindowMissingFile", {"{T}/absent.class"}, 1, "", "tessarin: {T}/absent.class: No such file or directory\n"},
    // --diagnostics is the window's too: past the parser, to the window's own check of FILE.
    {"WindowDiagnosticsMissingFile", {"--diagnostics", "{T}/absent.class"}, 1, "",
     "tessarin: {T}/absent.class: No such file or directory\n"},
    {"WindowUnknownOption", {"--bogus"}, 2, "", "tessarin: unknown option '--bogus'\n" + kTryHelp},
    // A mistyped option beside a file is a usage error before the window is started,
    // not a window without a display.
    {"WindowMistypedOption", {"--prnt", "{F}/Simple.class"}, 2, "", "tessarin: unknown option '--prnt'\n" + kTryHelp},
    {"WindowShortOption", {"-p", "{F}/Simple.class"}, 2, "", "tessarin: unknown option '-p'\n" + kTryHelp},
    {"WindowOptionWithValue", {"--print=json", "{F}/Simple.class"}, 2, "",
     "tessarin: unknown option '--print=json'\n" + kTryHelp},
    // Two modes in one run: the reason, then the usage.
    {"TwoModes", {"--find", "a", "--print", "{F}/Simple.class"}, 2, "",
     "tessarin: --find and --print cannot be used together\n" +
         CCommandLine::HelpText().substr(0, CCommandLine::HelpText().find("\n\n") + 1) + kTryHelp},
    // An archive that is not a regular file is refused for that, at once.
    {"EntryOfAFifo", {"--print", "{T}/fifo.jar!/A.class"}, 1, "", "tessarin: {T}/fifo.jar!/A.class: Not a regular file\n"},
};

// One mode over a damaged class: its exit status and exactly what it says on stderr.
struct SModeRun {
    std::vector<std::string> args;
    int exitCode;
    std::string err;
};

// Runs each mode over path; shows, when given, is text every mode's output holds.
template <std::size_t N>
void ExpectModes(const SModeRun (&cases)[N], const std::string& path, const std::string& shows = {})
{
    for (const SModeRun& c : cases) {
        std::vector<std::string> args = c.args;
        args.push_back(path);
        const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
        EXPECT_EQ(run.err, c.err) << c.args.back();
        if (!shows.empty()) {
            EXPECT_NE(run.out.find(shows), std::string::npos) << c.args.back();
        }
    }
}

class PrintEndToEndTest : public testing::TestWithParam<SRun>
{
protected:
    static void SetUpTestSuite()
    {
        s_scratch = std::make_unique<CScratchFolder>("cli");
        s_dir = s_scratch->Path();
        const auto simple = ReadFixture("Simple.class");
        ASSERT_EQ(simple.size(), 361u);
        std::ofstream(s_dir / "cut.class", std::ios::binary)
            .write(reinterpret_cast<const char*>(simple.data()), static_cast<std::streamsize>(simple.size() - 20));
        std::ofstream(s_dir / "empty.class").close();
        std::ofstream(s_dir / "notes.txt") << "Not a class.\n";
        std::filesystem::create_directories(s_dir / "none" / "empty");
        ASSERT_EQ(mkfifo((s_dir / "fifo.jar").c_str(), 0600), 0);
    }
    static void TearDownTestSuite() { s_scratch.reset(); }

    // Turns the placeholders of an argument or an expected text into paths. Both sides go through
    // it, so a complaint is compared with the very path that was passed in: "{T}/absent.class"
    // becomes the same string in the arguments and in the expected error.
    static std::string Expand(const std::string& text)
    {
        return Replace(Replace(text, "{F}", TESSARIN_FIXTURES_DIR), "{T}", s_dir.string());
    }

    static std::unique_ptr<CScratchFolder> s_scratch;
    // Set by SetUpTestSuite and empty before that, so no static initializer may expand {T}.
    static std::filesystem::path s_dir;
};

std::unique_ptr<CScratchFolder> PrintEndToEndTest::s_scratch;
std::filesystem::path PrintEndToEndTest::s_dir;

// Compares both streams in full and not by search, so a stray empty line, a missing line break or
// a message on the wrong stream fails the row.
TEST_P(PrintEndToEndTest, WritesExactly)
{
    const SRun& row = GetParam();
    std::vector<std::string> args;
    for (const auto& arg : row.args)
        args.push_back(Expand(arg));
    // The arguments are handed over as a list, one string for each, as they would arrive in main.
    const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
    EXPECT_EQ(run.exitCode, row.exitCode);
    EXPECT_EQ(run.out, Expand(row.out));
    EXPECT_EQ(run.err, Expand(row.err));
}

// The row's name replaces the running number GoogleTest would use, so a single row can be picked
// by name and keeps that name when rows are added before it.
INSTANTIATE_TEST_SUITE_P(Runs, PrintEndToEndTest, testing::ValuesIn(kRuns),
                         [](const testing::TestParamInfo<SRun>& info) { return std::string(info.param.name); });

// Many files are read ahead on other threads, except with --diagnostics, which keeps
// one thread: both must give the same blocks and complaints in the same order.
// A mode that reads the attributes takes a malformed one as damage: it says so on
// standard error and exits 1, with the rest still written; plain --print reads
// only what the parser reads.
TEST_F(PrintEndToEndTest, MalformedAttributesAreDamageWhereTheyAreRead)
{
    CClassBuilder builder("p/Signed");
    const std::uint16_t other = builder.Class("p/Other");
    builder.ClassAttribute(
        builder.Attribute("Signature", {static_cast<std::uint8_t>(other >> 8), static_cast<std::uint8_t>(other)}));
    std::vector<std::uint8_t> image = builder.Build();
    // The Signature attribute's index names a Class entry, not a Utf8.
    const std::string path = (s_dir / "Signed.class").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    const SProgramRun plain = RunProgram(TESSARIN_BINARY, {"--print", path});
    EXPECT_EQ(plain.exitCode, 0);
    EXPECT_EQ(plain.err, "");
    for (const char* mode : {"--details", "--format=json", "--code", "--pool", "--verbose"}) {
        const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--print", mode, path});
        EXPECT_EQ(run.exitCode, 1) << mode;
        EXPECT_NE(run.out.find("Signed"), std::string::npos) << mode;
        EXPECT_EQ(run.err.rfind("tessarin: " + path + ": ", 0), 0u) << mode << ": " << run.err;
        EXPECT_NE(run.err.find("names no Utf8 entry"), std::string::npos) << mode << ": " << run.err;
    }
}

// Code and pool entries that name what the pool does not hold are written as
// javap writes them ("#65535", "???") and told as damage by the modes that read them.
TEST_F(PrintEndToEndTest, DanglingReferencesAreDamageWhereTheyAreRead)
{
    CClassBuilder builder("p/Dangles");
    const std::uint16_t self = builder.NameAndType(builder.Utf8("run"), builder.Utf8("()V"));
    const std::uint16_t handle = builder.MethodHandle(255, builder.Methodref(builder.ThisClass(), self));
    const std::vector<std::uint8_t> code = {
        0x2a, 0xb4, 0xff, 0xff, 0x57,                                     // aload_0; getfield #65535; pop
        0x12, 0xc8, 0x57,                                                 // ldc #200 (past the pool); pop
        0x13, static_cast<std::uint8_t>(handle >> 8), static_cast<std::uint8_t>(handle), 0x57,  // ldc_w #handle
        0xb1};
    builder.Method(0x0001, "run", "()V", {builder.Attribute("Code", CClassBuilder::CodeBody(2, 1, code))});
    const std::vector<std::uint8_t> image = builder.Build();
    const std::string path = (s_dir / "Dangles.class").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    const std::string told = "tessarin: " + path + ": ";
    const std::string getfield = told + "the code of method 0 at byte 1: #65535 is no constant pool entry\n";
    const std::string ldc = told + "the code of method 0 at byte 5: #200 is no constant pool entry\n";
    const std::string kind = "#" + std::to_string(handle) + " is a MethodHandle of kind 255, which is no reference kind";
    const std::string handleCode = told + "the code of method 0 at byte 8: " + kind + "\n";
    const std::string handlePool = told + "constant pool entry #" + std::to_string(handle) + ": " + kind + "\n";
    const SModeRun kCases[] = {
        {{"--print"}, 0, ""},
        {{"--print", "--details"}, 0, ""},
        {{"--print", "--format=json"}, 0, ""},
        {{"--print", "--code"}, 1, getfield + ldc + handleCode},
        {{"--print", "--pool"}, 1, handlePool},
        {{"--print", "--code", "--pool"}, 1, getfield + ldc + handleCode + handlePool},
        {{"--print", "--format=json", "--code", "--pool"}, 1, getfield + ldc + handleCode + handlePool},
        // The verbose text reads both, the pool first.
        {{"--print", "--verbose"}, 1, handlePool + getfield + ldc + handleCode},
    };
    ExpectModes(kCases, path, "Dangles");
    // The text is javap's, as it was.
    const SProgramRun written = RunProgram(TESSARIN_BINARY, {"--print", "--code", path});
    EXPECT_NE(written.out.find("getfield      #65535              // #65535"), std::string::npos) << written.out;
}

// An operand naming an entry of another kind than its instruction takes is written as
// javap writes it (the comment names what the entry is) and told as a dangling one is.
TEST_F(PrintEndToEndTest, OperandsOfTheWrongKindAreDamageWhereTheyAreRead)
{
    CClassBuilder builder("p/Mistyped");
    const std::uint16_t text = builder.Utf8("text");
    const std::uint16_t owner = builder.Class("p/Other");
    const std::uint16_t wide = builder.Long(7);
    const std::uint16_t field = builder.Fieldref(owner, builder.NameAndType(builder.Utf8("f"), builder.Utf8("I")));
    std::vector<std::uint8_t> code = {0x2a};  // aload_0
    for (const auto& [opcode, index] : {std::pair<std::uint8_t, std::uint16_t>{0xb4, text},  // getfield, byte 1
                                        {0xb6, owner},                                        // invokevirtual, 4
                                        {0x13, wide},                                         // ldc_w, 7
                                        {0xbb, field}})                                       // new, 10
        code.insert(code.end(), {opcode, static_cast<std::uint8_t>(index >> 8), static_cast<std::uint8_t>(index)});
    code.push_back(0xb1);  // return
    const std::vector<std::uint8_t> body = CClassBuilder::CodeBody(2, 1, code, {{0, 1, 1, text}});
    builder.Method(0x0001, "run", "()V", {builder.Attribute("Code", body)});
    const std::vector<std::uint8_t> image = builder.Build();
    const std::string path = (s_dir / "Mistyped.class").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    const std::string told = "tessarin: " + path + ": the code of method 0";
    const std::string t = std::to_string(text);
    const std::string err =
        told + " at byte 1: #" + t + " is a Utf8 entry where getfield needs a Fieldref\n" +
        told + " at byte 4: #" + std::to_string(owner) + " is a Class entry where invokevirtual needs a Methodref\n" +
        told + " at byte 7: #" + std::to_string(wide) +
        " is a Long entry where ldc_w needs an Integer, Float, String, Class, MethodType, MethodHandle or Dynamic\n" +
        told + " at byte 10: #" + std::to_string(field) + " is a Fieldref entry where new needs a Class\n" +
        told + ", exception table row 0: #" + t + " is a Utf8 entry where a catch type needs a Class\n";
    const SModeRun kCases[] = {
        {{"--print"}, 0, ""},
        {{"--print", "--pool"}, 0, ""},
        {{"--print", "--code"}, 1, err},
        {{"--print", "--format=json", "--code"}, 1, err},
        {{"--print", "--verbose"}, 1, err},
        // The find modes read the pool, whose entries are all of the kinds they name.
        {{"--find-refs", "p.Other"}, 0, ""},
    };
    ExpectModes(kCases, path);
    // The text is javap's, as it was: each comment says what the entry is.
    if (FindJavap().empty())
        TESSARIN_REQUIREMENT_MISSING("no javap found");
    const std::vector<std::string> sections = JavapCodeSections(RunJavap({"-c", "-p", path}));
    ASSERT_EQ(sections.size(), 1u);
    const SProgramRun written = RunProgram(TESSARIN_BINARY, {"--print", "--code", path});
    EXPECT_EQ(SquashBlanks(written.out.substr(written.out.find("    Code:"))), SquashBlanks(sections[0]));
}

// A MethodHandle whose reference kind does not fit the entry it names (a field kind
// naming a method, invokeVirtual naming a field or a constructor, newInvokeSpecial
// naming no constructor), or whose kind is no reference kind,
// is written as javap writes it and told where the pool is read.
TEST_F(PrintEndToEndTest, MethodHandlesOfTheWrongKindAreDamageWhereTheyAreRead)
{
    CClassBuilder builder("p/Handles");
    const std::uint16_t owner = builder.Class("p/Other");
    const std::uint16_t type = builder.NameAndType(builder.Utf8("m"), builder.Utf8("()V"));
    const std::uint16_t field = builder.Fieldref(owner, builder.NameAndType(builder.Utf8("f"), builder.Utf8("I")));
    const std::uint16_t method = builder.Methodref(owner, type);
    const std::uint16_t interfaceMethod = builder.InterfaceMethodref(owner, type);
    const std::uint16_t constructor = builder.Methodref(owner, builder.NameAndType(builder.Utf8("<init>"), builder.Utf8("()V")));
    const std::uint16_t initializer = builder.Methodref(owner, builder.NameAndType(builder.Utf8("<clinit>"), builder.Utf8("()V")));
    const std::string f = "#" + std::to_string(field);
    const std::string m = "#" + std::to_string(method);
    const std::string im = "#" + std::to_string(interfaceMethod);
    const struct {
        std::uint8_t kind;
        std::uint16_t reference;
        std::string why;  // after "#N is a MethodHandle of "; empty: the handle fits
    } kHandles[] = {
        {5, field, "kind 5 (REF_invokeVirtual) naming " + f + ", a Fieldref entry, where it needs a Methodref"},
        {1, method, "kind 1 (REF_getField) naming " + m + ", a Methodref entry, where it needs a Fieldref"},
        {9, method, "kind 9 (REF_invokeInterface) naming " + m + ", a Methodref entry, where it needs an InterfaceMethodref"},
        {8, interfaceMethod,
         "kind 8 (REF_newInvokeSpecial) naming " + im + ", an InterfaceMethodref entry, where it needs a Methodref"},
        {8, method, "kind 8 (REF_newInvokeSpecial) naming " + m + ", the method m, where it needs <init>"},
        {5, constructor,
         "kind 5 (REF_invokeVirtual) naming #" + std::to_string(constructor) + ", the method <init>, which it cannot name"},
        {6, initializer,
         "kind 6 (REF_invokeStatic) naming #" + std::to_string(initializer) + ", the method <clinit>, which it cannot name"},
        {8, constructor, ""},
        {6, interfaceMethod, ""},  // REF_invokeStatic takes either
        {7, method, ""},           // REF_invokeSpecial
        {4, field, ""},            // REF_putStatic
        // The last: javap cannot read it.
        {0, method, "kind 0, which is no reference kind"},
    };
    std::string poolErr;
    std::vector<std::uint16_t> handles;
    for (const auto& h : kHandles)
        if (h.kind != 0)
            handles.push_back(builder.MethodHandle(h.kind, h.reference));
    const std::string path = (s_dir / "Handles.class").string();
    // ldc_w of the first handle: the code reads it too.
    const std::vector<std::uint8_t> code = {0x13, static_cast<std::uint8_t>(handles[0] >> 8),
                                            static_cast<std::uint8_t>(handles[0]), 0x57, 0xb1};
    builder.Method(0x0001, "run", "()V", {builder.Attribute("Code", CClassBuilder::CodeBody(1, 1, code))});
    const std::string javapPath = (s_dir / "HandlesJavap.class").string();
    CZipMaker::WriteFile(javapPath, builder.Build());
    handles.push_back(builder.MethodHandle(0, method));
    CZipMaker::WriteFile(path, builder.Build());
    const std::string told = "tessarin: " + path + ": ";
    for (std::size_t i = 0; i < handles.size(); ++i)
        if (!kHandles[i].why.empty())
            poolErr += told + "constant pool entry #" + std::to_string(handles[i]) + ": #" + std::to_string(handles[i]) +
                       " is a MethodHandle of " + kHandles[i].why + "\n";
    const std::string first = poolErr.substr(0, poolErr.find('\n') + 1);
    const std::string codeErr =
        told + "the code of method 0 at byte 0: " + first.substr(first.find(": #", told.size()) + 2);
    const SModeRun kCases[] = {
        {{"--print"}, 0, ""},
        {{"--print", "--details"}, 0, ""},
        {{"--print", "--pool"}, 1, poolErr},
        {{"--print", "--code"}, 1, codeErr},
        {{"--print", "--verbose"}, 1, poolErr + codeErr},
        {{"--print", "--format=json", "--code", "--pool"}, 1, codeErr + poolErr},
        {{"--print", "--format=json", "--verbose"}, 1, codeErr + poolErr},
        // The find modes that read references tell the first.
        {{"--find-refs", "p.Other"}, 2, first},
        {{"--find-string", "p"}, 1, ""},
    };
    ExpectModes(kCases, path);
    // The text is javap's, as it was (without the handle of kind 0, on which javap fails).
    if (FindJavap().empty())
        TESSARIN_REQUIREMENT_MISSING("no javap found");
    const SProgramRun pool = RunProgram(TESSARIN_BINARY, {"--print", "--pool", javapPath});
    const std::vector<std::string> pools = JavapPoolSections(RunJavap({"-v", javapPath}));
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pool.out.substr(pool.out.find("Constant pool:")), pools[0]);
    const std::vector<std::string> sections = JavapCodeSections(RunJavap({"-c", "-p", javapPath}));
    ASSERT_EQ(sections.size(), 1u);
    const SProgramRun written = RunProgram(TESSARIN_BINARY, {"--print", "--code", javapPath});
    EXPECT_EQ(SquashBlanks(written.out.substr(written.out.find("    Code:"))), SquashBlanks(sections[0]));
}

// In what the find modes read, the pool, an entry naming one of another kind is told
// as one naming nothing is, with the find modes' status.
TEST_F(PrintEndToEndTest, FindModesTellPoolEntriesOfTheWrongKind)
{
    CClassBuilder builder("p/Crossed");
    const std::uint16_t name = builder.Utf8("p/Other");
    const std::uint16_t string = builder.String(builder.Class("p/Named"));
    const std::uint16_t method = builder.Methodref(name, builder.NameAndType(builder.Utf8("m"), builder.Utf8("()V")));
    const std::vector<std::uint8_t> image = builder.Build();
    const std::string path = (s_dir / "Crossed.class").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    const std::string told = "tessarin: " + path + ": constant pool entry #";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } kCases[] = {
        {{"--find-refs", "p.Other"}, told + std::to_string(method) + " names no class at #" + std::to_string(name) + "\n"},
        {{"--find-string", "p"}, told + std::to_string(string) + " (String) names no Utf8 entry\n"},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> args = c.args;
        args.push_back(path);
        const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
        EXPECT_EQ(run.exitCode, 2) << c.args.front();
        EXPECT_EQ(run.err, c.err) << c.args.front();
    }
}

// A signature that does not parse is written as its descriptor; the modes that
// write declarations tell it as damage, plain --print and --code do not read it.
TEST_F(PrintEndToEndTest, SignaturesThatDoNotParseAreDamageWhereTheyAreRead)
{
    CClassBuilder builder("p/Unsigned");
    builder.Method(0x0001, "run", "()V", {builder.Attribute("Signature", [&] {
                       const std::uint16_t text = builder.Utf8("(Ljava/util/List<;)V");
                       return std::vector<std::uint8_t>{static_cast<std::uint8_t>(text >> 8),
                                                        static_cast<std::uint8_t>(text)};
                   }()),
                   builder.Code()});
    const std::vector<std::uint8_t> image = builder.Build();
    const std::string path = (s_dir / "Unsigned.class").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } kCases[] = {
        {{"--print"}, 0},
        {{"--print", "--code"}, 0},
        {{"--print", "--details"}, 1},
        {{"--print", "--format=json"}, 1},
    };
    for (const auto& c : kCases) {
        std::vector<std::string> args = c.args;
        args.push_back(path);
        const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.back();
        EXPECT_NE(run.out.find("run"), std::string::npos) << c.args.back();
        if (c.exitCode == 0) {
            EXPECT_EQ(run.err, "") << c.args.back();
            continue;
        }
        EXPECT_EQ(run.err.rfind("tessarin: " + path + ": the signature of method 0 does not parse at character ", 0), 0u)
            << c.args.back() << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

// --help and --version to a full disk fail as every write does; the find modes
// and --diff exit 2 there, since their 1 says "nothing matched" or "differences".
TEST_F(PrintEndToEndTest, WriteErrorsAreToldWithTheModesStatus)
{
    const std::string simple = std::string(TESSARIN_FIXTURES_DIR) + "/Simple.class";
    const struct {
        std::vector<std::string> args;
        int exitCode;
    } kCases[] = {
        {{"--help"}, 1},
        {{"--version"}, 1},
        {{"--find", "Simple", simple}, 2},
        {{"--find-refs", "java.lang.Object", simple}, 2},
    };
    for (const auto& c : kCases) {
        const SProgramRun run = RunProgram(TESSARIN_BINARY, c.args, {"/dev/full"});
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0];
        EXPECT_EQ(run.err, "tessarin: write error: No space left on device\n") << c.args[0];
    }
}

// Many files are read ahead on other threads, except with --diagnostics, which keeps
// one thread: both must give the same blocks and complaints in the same order.
TEST_F(PrintEndToEndTest, ManyFilesReadAheadGiveTheSameText)
{
    // Six rounds of four classes make 24 files, and the three bad ones below bring the list to 27.
    std::vector<std::string> files;
    for (int round = 0; round < 6; ++round)
        for (const char* name : {"Simple.class", "Members.class", "Lambdas.class", "module-info.class"})
            files.push_back(Expand("{F}/") + name);
    // The bad files go in by rising position, so a later insertion does not move an earlier one:
    // they end up at 5, 11 and 17, and their complaints must come in that order. Each call asks
    // for begin() again because an insertion can invalidate older iterators.
    files.insert(files.begin() + 5, Expand("{T}/absent.class"));
    files.insert(files.begin() + 11, Expand("{T}/cut.class"));
    files.insert(files.begin() + 17, Expand("{T}/notes.txt"));

    // Both runs get the same files in the same order and differ in the one option, so a difference
    // in output can come only from the way of reading.
    std::vector<std::string> quiet = {"--print"};
    quiet.insert(quiet.end(), files.begin(), files.end());
    std::vector<std::string> talkative = {"--print", "--diagnostics"};
    talkative.insert(talkative.end(), files.begin(), files.end());
    const SProgramRun ahead = RunProgram(TESSARIN_BINARY, quiet);
    const SProgramRun inTurn = RunProgram(TESSARIN_BINARY, talkative);

    EXPECT_EQ(ahead.exitCode, 1);
    EXPECT_EQ(inTurn.exitCode, 1);
    // Only the blocks of the two runs are compared with each other. Standard error also carries
    // the diagnostics in the second run, so the complaints are checked against fixed text for the
    // first run alone.
    EXPECT_EQ(ahead.out, inTurn.out);
    EXPECT_EQ(ahead.err, Expand("tessarin: {T}/absent.class: No such file or directory\n"
                                "tessarin: {T}/cut.class: damaged class file, stopped at byte 320: attribute 0 of "
                                "method 1 runs past the end of the file\n"
                                "tessarin: {T}/notes.txt: not a class file\n"));
}

// What starting the program costs is mostly what the dynamic loader loads: for a
// plain class file, the C library alone; the archive library comes with the first
// archive. (A sanitized build links the C++ runtime as a shared library.)
TEST_F(PrintEndToEndTest, APlainClassLoadsTheCLibraryAlone)
{
    // Collects the library names from the loader's trace. In "file=libc.so.6 [0]" the match is at
    // 0 and the blank at 14, so 14 - 0 - 5 = 9 characters are taken, "libc.so.6". A library can be
    // listed more than once, which does no harm to the checks below.
    auto loaded = [](const std::string& trace) {
        std::vector<std::string> files;
        for (std::size_t at = trace.find("file="); at != std::string::npos; at = trace.find("file=", at + 1))
            files.push_back(trace.substr(at + 5, trace.find(' ', at) - at - 5));
        return files;
    };
    // LD_DEBUG=files makes the glibc loader report each file it loads on standard error. The env
    // program sets the variable and then starts the tested program in its place, so the libraries
    // env itself needed are not in the trace.
    const SProgramRun plain =
        RunProgram("/usr/bin/env", {"LD_DEBUG=files", TESSARIN_BINARY, "--print", Expand("{F}/Simple.class")});
    ASSERT_EQ(plain.exitCode, 0);
    // This loop would also pass on an empty trace. The archive run below guards against that,
    // since it must find a library name in a trace read the same way.
    for (const std::string& file : loaded(plain.err)) {
        // Holds in every build, while the stricter check below it applies only without sanitizers.
        EXPECT_EQ(file.find("libzip"), std::string::npos) << file;
#ifndef TESSARIN_SANITIZED
        EXPECT_TRUE(file.starts_with("libc.so") || file.starts_with("libm.so")) << file;
#endif
    }

    const std::string jar = Expand("{T}/loads.jar");
    // The archive holds the same class as the plain run, so what is loaded in addition is due to
    // the archive.
    CZipMaker::Write(jar, {{"Simple.class", ReadFixture("Simple.class")}});
    const SProgramRun archive = RunProgram("/usr/bin/env", {"LD_DEBUG=files", TESSARIN_BINARY, "--print", jar});
    ASSERT_EQ(archive.exitCode, 0);
    const auto files = loaded(archive.err);
    // Compares whole names: the trace must contain exactly the name under which the library is
    // requested, not a longer path that ends in it.
    EXPECT_NE(std::find(files.begin(), files.end(), TESSARIN_LIBZIP_SONAME), files.end()) << archive.err;
}

// The program loads the archive library on its first archive. Where that fails, the
// archive is reported and skipped, and plain class files are still printed.
TEST_F(PrintEndToEndTest, AnArchiveLibraryThatCannotBeLoadedIsReported)
{
    const std::string jar = Expand("{T}/one.jar");
    CZipMaker::Write(jar, {{"Simple.class", ReadFixture("Simple.class")}});
    const std::filesystem::path fake = s_dir / "fake-libraries";
    std::filesystem::create_directories(fake);
    // The file has the name the loader looks for but is not an ELF file. The loader finds it in
    // the folder given by LD_LIBRARY_PATH, gives up on its contents and reports an error instead
    // of trying the system's own folders.
    std::ofstream(fake / TESSARIN_LIBZIP_SONAME) << "not a library\n";

    // First the same archive with the real library, which shows that the failure below comes from
    // the fake one and not from the archive. A class in an archive prints the same block as the
    // loose file.
    const SProgramRun loaded = RunProgram(TESSARIN_BINARY, {"--print", jar});
    EXPECT_EQ(loaded.exitCode, 0);
    EXPECT_EQ(loaded.out, kSimple);

    const SProgramRun failed = RunProgram("/usr/bin/env", {"LD_LIBRARY_PATH=" + fake.string(), TESSARIN_BINARY,
                                                          "--print", jar, Expand("{F}/Simple.class")});
    EXPECT_EQ(failed.exitCode, 1);
    // Exactly one block, without an empty line before it: the skipped archive leaves no trace on
    // standard output.
    EXPECT_EQ(failed.out, kSimple);
    const std::string reason = "cannot load the archive reader: " + (fake / TESSARIN_LIBZIP_SONAME).string();
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    // What follows the library's path is the loader's own wording, which differs between systems.
    EXPECT_EQ(failed.err.rfind("tessarin: " + jar + ": " + reason, 0), 0u) << failed.err;
}

// Every fixture as JSON Lines, read back with a real JSON parser: one object per
// class, in order, whose texts agree with the text output and with javap.
TEST_F(PrintEndToEndTest, JsonParsesForEveryFixture)
{
    const SProgramRun python = RunProgram("/usr/bin/env", {"python3", "--version"});
    if (python.exitCode != 0)
        TESSARIN_REQUIREMENT_MISSING("python3 is not installed");
    std::vector<std::string> args = {"--print", "--format=json"};
    std::vector<std::string> names;
    for (const char* folder : {"", "decl/"})
        for (const auto& entry : std::filesystem::directory_iterator(Expand("{F}/") + folder))
            if (entry.path().extension() == ".class")
                names.push_back(entry.path().string());
    std::sort(names.begin(), names.end());
    args.insert(args.end(), names.begin(), names.end());
    args.push_back(Expand("{T}/cut.class"));
    const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
    EXPECT_EQ(run.exitCode, 1);  // the cut class
    const std::filesystem::path json = s_dir / "out.json";
    std::ofstream(json, std::ios::binary) << run.out;

    // Checks each object's shape, prints one line per object: path, member count,
    // declaration, then the problems of the cut class.
    const char* const kCheck = R"(
import json, sys
for line in open(sys.argv[1], encoding="utf-8"):
    o = json.loads(line)
    assert o["schema"] == 1 and o["type"] == "class", o
    assert isinstance(o["members"], list) and isinstance(o["problems"], list)
    for m in o["members"]:
        assert m["kind"] in ("field", "method") and isinstance(m["flags"], int)
        assert m["generated"] in (None, "synthetic", "bridge")
    print(o["path"], len(o["members"]), o["declaration"])
    for p in o["problems"]:
        print(" ", p["offset"], p["reason"])
)";
    const SProgramRun check = RunProgram("/usr/bin/env", {"python3", "-c", kCheck, json.string()});
    ASSERT_EQ(check.exitCode, 0) << check.err;

    // The declarations are the writer's, which the javatext suite holds to javap.
    std::string expected;
    for (const std::string& name : names) {
        const auto javaClass = ParseFixture(name.substr(std::string(TESSARIN_FIXTURES_DIR).size() + 1));
        ASSERT_TRUE(javaClass);
        const CClassAttributes attributes(*javaClass);
        expected += ModifiedUtf8ToUtf8(name + " " + std::to_string(javaClass->m_members.size()) + " " +
                                       CDeclarationWriter(*javaClass, attributes).ClassDeclaration()) +
                    "\n";
    }
    expected += Expand("{T}/cut.class 4 public class Simple implements java.lang.Runnable,java.io.Serializable,"
                       "java.lang.Cloneable\n  320 attribute 0 of method 1 runs past the end of the file\n");
    EXPECT_EQ(check.out, expected);
}

// U+2028 and U+2029 in names and strings are escaped in every mode's JSON: readers
// that split lines on them would break the object in two.
TEST_F(PrintEndToEndTest, JsonEscapesLineAndParagraphSeparators)
{
    const std::string line = "\xE2\x80\xA8";
    const std::string paragraph = "\xE2\x80\xA9";
    for (const char* name : {"old", "new"}) {
        CClassBuilder builder;
        builder.This(builder.Class("p/Line" + line + "Sep"));
        builder.String(builder.Utf8("x" + paragraph + "y"));
        builder.Field(0x0001, std::string(name) + paragraph + "f", "I");
        const auto image = builder.Build();
        std::filesystem::create_directories(s_dir / "separators" / name);
        std::ofstream(s_dir / "separators" / name / "Sep.class", std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    const std::string old = (s_dir / "separators" / "old").string();
    const std::string next = (s_dir / "separators" / "new").string();
    const std::vector<std::vector<std::string>> runs = {
        {"--print", "--format=json", "--details", "--code", "--pool", old},
        {"--find", "Sep", "--format=json", old},
        {"--find", paragraph, "--format=json", old},
        {"--find-string", "x", "--format=json", old},
        {"--find-refs", "p.Line" + line + "Sep", "--format=json", old},
        {"--diff", "--format=json", old, next},
    };
    for (const auto& args : runs) {
        const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
        EXPECT_LE(run.exitCode, 1) << args[0] << run.err;
        EXPECT_NE(run.out.find("\\u202"), std::string::npos) << args[0] << " " << args[1] << "\n" << run.out;
        EXPECT_EQ(run.out.find(line), std::string::npos) << args[0] << " " << args[1] << "\n" << run.out;
        EXPECT_EQ(run.out.find(paragraph), std::string::npos) << args[0] << " " << args[1] << "\n" << run.out;
    }
}

// --diagnostics writes class-file texts escaped as everywhere else: a name can
// neither drive the terminal nor forge a line on standard error.
TEST_F(PrintEndToEndTest, DiagnosticsEscapeClassTexts)
{
    CClassBuilder builder;
    builder.Method(0x0001, "run\n\x1b]0;owned\x07", "()V");
    builder.ClassAttribute(builder.Attribute(std::string("odd\tname\xC2\x9B", 10)));
    const auto image = builder.Build();
    const std::filesystem::path path = s_dir / "diagnostics.class";
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--print", "--diagnostics", path.string()});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "Methods = 1\nMethod = run\\u000a\\u001b]0;owned\\u0007"
                       "O!! Not a single byte Utf8!\nO!! Not a single byte Utf8!\n"  // the two bytes of U+009B
                       "Unknown attribute \"odd\\u0009name\\u009b\"\n");
    EXPECT_NE(run.out.find("  public void run\\u000a\\u001b]0;owned\\u0007 ()\n"), std::string::npos) << run.out;
}

} // namespace
