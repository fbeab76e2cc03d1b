#include "ClassBuilder.h"
#include "Fixtures.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// Folders of 250-character names, levels deep, under base (made by handles: no path
// past PATH_MAX is used), with bytes as Simple.class in the last. The first folder whose
// path is PATH_MAX long or longer, and the class's path.
std::pair<std::string, std::string> MakeDeep(const std::filesystem::path& base, int levels,
                                             const std::vector<std::uint8_t>& bytes)
{
    const std::string name(250, 'd');
    std::string path = base.string();
    std::string tooLong;
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < levels && fd >= 0; ++level) {
        path += '/' + name;
        if (tooLong.empty() && path.size() >= PATH_MAX)
            tooLong = path;
        const int next = ::mkdirat(fd, name.c_str(), 0700) == 0 ? ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY) : -1;
        ::close(fd);
        fd = next;
    }
    EXPECT_GE(fd, 0);
    const int file = ::openat(fd, "Simple.class", O_WRONLY | O_CREAT | O_TRUNC, 0600);
    EXPECT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(file);
    ::close(fd);
    return {tooLong, path + "/Simple.class"};
}

// A path past PATH_MAX, given or reached by a folder's walk, is told in every mode alike, with
// the system's reason, and the mode's status for a file that could not be read.
TEST(PathMaxTest, PathsPastPathMaxAreToldInEveryMode)
{
    const CScratchFolder scratch("pathmax");
    const std::vector<std::uint8_t> simple = ReadFixture("Simple.class");
    for (const char* folder : {"good", "deep", "beside"})
        std::filesystem::create_directory(scratch / folder);
    scratch.Write("good/Simple.class", simple);
    scratch.Write("beside/Simple.class", simple);
    // 17 levels of 251 characters pass 4,096 whatever the scratch folder's own path.
    const auto [deep, deepClass] = MakeDeep(scratch / "deep", 17, simple);
    const auto [beside, besideClass] = MakeDeep(scratch / "beside", 17, simple);
    ASSERT_FALSE(deep.empty());
    const std::string told = ": File name too long\n";
    const std::string onlyClass =
        "tessarin: " + deep + told + "tessarin: " + scratch.File("deep") + ": no class files in it\n";
    const std::string notCompared = "tessarin: " + deep + ": class Simple is not compared, since this folder could not be listed\n";
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
        std::string outHas;
    } kCases[] = {
        // A folder whose only class lies past PATH_MAX says why it has none.
        {{"--print", scratch.File("deep")}, 1, onlyClass, ""},
        {{"--find", "Simple", scratch.File("deep")}, 2, onlyClass, ""},
        {{"--find-string", "x", scratch.File("deep")}, 2, onlyClass, ""},
        {{"--source", scratch.File("deep")}, 1, onlyClass, ""},
        {{"--diff", scratch.File("good"), scratch.File("beside")}, 2, "tessarin: " + beside + told,
         "0 classes removed, 0 added, 0 changed"},
        // The folder past PATH_MAX may have held the class the other side has: it is neither removed nor added.
        {{"--diff", scratch.File("good"), scratch.File("deep")}, 2, onlyClass + notCompared,
         "0 classes removed, 0 added, 0 changed"},
        {{"--diff", scratch.File("deep"), scratch.File("good")}, 2, onlyClass + notCompared,
         "0 classes removed, 0 added, 0 changed"},
        {{"--diff", "--format=json", scratch.File("good"), scratch.File("deep")}, 2, onlyClass + notCompared,
         "\"classes\":[],\"summary\":{\"classesRemoved\":0,\"classesAdded\":0,"},
        // Such a path given on the command line.
        {{"--print", deepClass}, 1, "tessarin: " + deepClass + told, ""},
        {{"--find", "Simple", deepClass}, 2, "tessarin: " + deepClass + told, ""},
        {{"--print", scratch.File("good"), deepClass}, 1, "tessarin: " + deepClass + told, "Class Name: Simple\n"},
    };
    for (const auto& c : kCases) {
        const SProgramRun run = RunProgram(TESSARIN_BINARY, c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.front() << " " << c.args.back().size();
        EXPECT_EQ(run.err, c.err) << c.args.front();
        EXPECT_NE(run.out.find(c.outHas), std::string::npos) << c.args.front() << ": " << run.out;
    }
}

} // namespace
