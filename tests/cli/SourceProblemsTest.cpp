#include "ClassBuilder.h"
#include "Fixtures.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

// What every mode says and how it exits when part of a source cannot be read: one
// walk of a folder for every mode, an empty source, entries of a --diff side that
// could not be read.
struct SCase {
    const char* name;
    std::vector<std::string> args;  // {T} stands for the scratch folder
    int exitCode;
    std::string err;
    std::string outHas = {};  // a line standard output holds
};

void PrintTo(const SCase& row, std::ostream* out)
{
    *out << row.name;
}

class SourceProblemsTest : public testing::TestWithParam<SCase>
{
protected:
    static void SetUpTestSuite()
    {
        s_scratch = std::make_unique<CScratchFolder>("problems");
        const auto& dir = s_scratch->Path();
        const std::vector<std::uint8_t> simple = ReadFixture("Simple.class");
        for (const char* folder : {"good", "links", "broken", "empty", "lost", "dangling"})
            std::filesystem::create_directories(dir / folder);
        // good/: one class.
        s_scratch->Write("good/Simple.class", simple);
        // links/: the class, a link to nowhere and a link back to the folder.
        s_scratch->Write("links/Simple.class", simple);
        std::filesystem::create_symlink(dir / "nowhere", dir / "links" / "Gone.class");
        std::filesystem::create_directory_symlink(dir / "links", dir / "links" / "loop");
        // broken/: the class beside a FIFO and a file that is no class file.
        s_scratch->Write("broken/Simple.class", simple);
        s_scratch->Write("broken/Notes.class", std::string_view("not a class"));
        ASSERT_EQ(mkfifo((dir / "broken" / "Pipe.class").c_str(), 0600), 0);
        // empty/ holds nothing; lost/ holds only a link to nowhere.
        std::filesystem::create_symlink(dir / "nowhere", dir / "lost" / "Gone.class");
        // dangling/: a class whose String constant and field reference name what the pool does not hold.
        CClassBuilder builder("Dangle");
        const std::uint16_t text = builder.Utf8("text");
        builder.String(builder.Class("NotAUtf8"));
        builder.Fieldref(text, builder.NameAndType(text, builder.Utf8("I")));
        builder.String(text);
        s_scratch->Write("dangling/Dangle.class", builder.Build());
    }
    static void TearDownTestSuite() { s_scratch.reset(); }

    static std::string Expand(std::string text)
    {
        for (std::size_t at; (at = text.find("{T}")) != std::string::npos;)
            text.replace(at, 3, s_scratch->Path().string());
        return text;
    }

    static inline std::unique_ptr<CScratchFolder> s_scratch;
};

TEST_P(SourceProblemsTest, TellsAndExits)
{
    const SCase& row = GetParam();
    std::vector<std::string> args;
    for (const auto& arg : row.args)
        args.push_back(Expand(arg));
    const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
    EXPECT_EQ(run.err, Expand(row.err));
    EXPECT_EQ(run.exitCode, row.exitCode);
    if (!row.outHas.empty()) {
        EXPECT_NE(run.out.find(Expand(row.outHas)), std::string::npos) << run.out;
    }
}

const std::string kLinks = "tessarin: {T}/links/Gone.class: No such file or directory\n"
                           "tessarin: {T}/links/loop: a folder already listed (a link loop?), not followed\n";

const SCase kCases[] = {
    // A folder's walk says the same in every mode.
    {"PrintLinks", {"--print", "{T}/links"}, 1, kLinks, "Class Name: Simple\n"},
    {"FindLinks", {"--find", "Simple", "{T}/links"}, 2, kLinks, "{T}/links/Simple.class: class Simple\n"},
    {"FindStringLinks", {"--find-string", "x", "{T}/links"}, 2, kLinks},
    {"DiffLinks", {"--diff", "{T}/good", "{T}/links"}, 2, kLinks, "0 classes removed, 0 added, 0 changed"},
    // A source with no classes matches nothing, and is an empty side of --diff.
    {"FindEmpty", {"--find", "Simple", "{T}/empty"}, 1, "tessarin: {T}/empty: no class files in it\n"},
    {"FindEmptyBesideAMatch", {"--find", "Simple", "{T}/empty", "{T}/good"}, 0,
     "tessarin: {T}/empty: no class files in it\n", "{T}/good/Simple.class: class Simple\n"},
    {"DiffFromEmpty", {"--diff", "{T}/empty", "{T}/good"}, 1, "tessarin: {T}/empty: no class files in it\n",
     "+ class Simple\n"},
    {"PrintEmpty", {"--print", "{T}/empty"}, 1, "tessarin: {T}/empty: no class files in it\n"},
    // An empty folder says why, when its walk passed something over.
    {"PrintOnlyALostLink", {"--print", "{T}/lost"}, 1,
     "tessarin: {T}/lost/Gone.class: No such file or directory\ntessarin: {T}/lost: no class files in it\n"},
    // A pool entry the search reads that names what the pool does not hold is damage.
    {"FindStringDangling", {"--find-string", "text", "{T}/dangling/Dangle.class"}, 2,
     "tessarin: {T}/dangling/Dangle.class: constant pool entry #8 (String) names no Utf8 entry\n",
     "{T}/dangling/Dangle.class: \"text\"\n"},
    {"FindRefsDangling", {"--find-refs", "Object", "{T}/dangling/Dangle.class"}, 2,
     "tessarin: {T}/dangling/Dangle.class: constant pool entry #11 names no class at #5\n"},
    // A search by name reads no references.
    {"FindNamesDangling", {"--find", "Dangle", "{T}/dangling/Dangle.class"}, 0, "",
     "{T}/dangling/Dangle.class: class Dangle\n"},
    // Entries of a side that could not be read: exit 2, and never counted as removed.
    {"DiffUnreadableEntriesOld", {"--diff", "{T}/broken", "{T}/good"}, 2,
     "tessarin: {T}/broken/Notes.class: not a class file\n"
     "tessarin: {T}/broken/Pipe.class: Not a regular file\n",
     "0 classes removed, 0 added, 0 changed"},
};

INSTANTIATE_TEST_SUITE_P(Cases, SourceProblemsTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

} // namespace
