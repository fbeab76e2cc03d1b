#include "ClassBuilder.h"
#include "Fixtures.h"
#include "ProgramRun.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Inputs a user or an attacker could hand to --print or --find: each must end in bounded
// time and memory with a clear message, and never take other output with it.
class HostileInputTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::temp_directory_path() /
                ("tessarin-hostile-" + std::to_string(::getpid()) + "-" +
                 testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }

    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    std::string Write(const std::string& name, const Bytes& bytes) const
    {
        CZipMaker::WriteFile(m_dir / name, bytes);
        return Path(name);
    }
    static std::string Simple() { return std::string(TESSARIN_FIXTURES_DIR) + "/Simple.class"; }
    static std::string SimpleBlock() { return RunProgram(TESSARIN_BINARY, {"--print", Simple()}).out; }

    // Runs the program with its address space limited to bytes, as a machine short of memory would.
    static SProgramRun RunLimited(std::uint64_t bytes, const std::vector<std::string>& args,
                                  const std::string& stdoutPath = {})
    {
#ifdef TESSARIN_SANITIZED
        // The sanitizers reserve far more address space than any limit here; the bound is the normal build's.
        (void)bytes;
        return RunProgram(TESSARIN_BINARY, args, {stdoutPath});
#endif
        std::vector<std::string> limited = {"--as=" + std::to_string(bytes), TESSARIN_BINARY};
        limited.insert(limited.end(), args.begin(), args.end());
        return RunProgram("/usr/bin/prlimit", limited, {stdoutPath});
    }
    // The lines before the first interface of a class named N..., public, version 61.0.
    static std::uint64_t SimpleHeaderSize(std::size_t fileSize)
    {
        return std::string("Class Name: \nSuper Class: java.lang.Object\nClass Size:  bytes\nAccess: public\n"
                           "Version: 61.0\nInterfaces:\n")
                   .size() +
               std::string("Built").size() + std::to_string(fileSize).size();
    }

    std::filesystem::path m_dir;
};

// A class naming one 65,535-byte class name from many interfaces: its text is
// thousands of times its size.
Bytes LongNameManyTimes(int interfaces)
{
    CClassBuilder builder;
    const std::uint16_t name = builder.Class(std::string(65535, 'N'));
    for (int i = 0; i < interfaces; ++i)
        builder.Interface(name);
    return builder.Build();
}

TEST_F(HostileInputTest, PipeNamedLikeAnArchiveIsRefusedWithoutWaiting)
{
    ASSERT_EQ(::mkfifo(Path("p.jar").c_str(), 0600), 0);
    const auto run = RunProgram(TESSARIN_BINARY, {"--print", Simple(), Path("p.jar"), Simple()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, SimpleBlock() + "\n" + SimpleBlock());
    EXPECT_EQ(run.err, "tessarin: " + Path("p.jar") + ": Not a regular file\n");
}

// Every central record points at one deflated 60 MiB stream: each read is
// within the entry bound, and all of them would inflate for minutes.
TEST_F(HostileInputTest, EntriesSharingOneStreamStopAtTheBudget)
{
    constexpr int kNames = 2000;
    std::vector<CZipMaker::Entry> entries = {{"B0000.class", Bytes(60u << 20)}};
    for (int i = 1; i < kNames; ++i)
        entries.push_back({"B" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i) + ".class", {0}});
    const auto jar = m_dir / "shared.jar";
    CZipMaker::Write(jar, entries);
    Bytes image = CZipMaker::ReadFile(jar);
    const auto first = CZipMaker::Find(image, "B0000.class");
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const auto copy = CZipMaker::Find(image, entries[i].name);
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(first.central + 10), 18,
                    image.begin() + static_cast<std::ptrdiff_t>(copy.central + 10));
        CZipMaker::PutU4(image, copy.central + 42, static_cast<std::uint32_t>(first.local));
    }
    CZipMaker::WriteFile(jar, image);
    ASSERT_LT(image.size(), 1u << 20);

    const auto start = std::chrono::steady_clock::now();
    const auto run = RunProgram(TESSARIN_BINARY, {"--print", jar.string()});
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 10.0);
    EXPECT_EQ(run.exitCode, 1);
    const std::string stopped = "tessarin: " + jar.string() + ": stopped after 1 of 2000 entries: the archive "
                                                              "inflates to more than its budget\n";
    EXPECT_EQ(run.err, "tessarin: " + jar.string() + "!/B0000.class: not a class file\n" + stopped);
    // Readers running ahead on other threads stop where one thread reading in order does.
    const auto inTurn = RunProgram(TESSARIN_BINARY, {"--print", "--diagnostics", jar.string()});
    EXPECT_EQ(inTurn.out, run.out);
    EXPECT_TRUE(inTurn.err.ends_with(stopped)) << inTurn.err;
    // A search stops there too, and says it could not read everything.
    const auto find = RunProgram(TESSARIN_BINARY, {"--find", "B", jar.string()});
    EXPECT_EQ(find.exitCode, 2);
    EXPECT_EQ(find.out, "");
    EXPECT_EQ(find.err, run.err);

    // A comparison with a source read only in part is written, but not trusted.
    const auto diff = RunProgram(TESSARIN_BINARY, {"--diff", jar.string(), Simple()});
    EXPECT_EQ(diff.exitCode, 2);
    EXPECT_EQ(diff.err, run.err);
}

TEST_F(HostileInputTest, HugeTextIsWrittenWithinItsMemoryBound)
{
    constexpr int kInterfaces = 3000;
    const Bytes image = LongNameManyTimes(kInterfaces);
    const std::string path = Write("Long.class", image);
    // About 200 MB of text from a 70 KB file, written to a file rather than kept by the test.
    const std::string out = Path("out.txt");
    const auto run = RunLimited((64u << 20) + 20 * image.size(), {"--print", path}, out);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::uint64_t header = SimpleHeaderSize(image.size());
    EXPECT_EQ(std::filesystem::file_size(out), header + kInterfaces * (65535u + 3) + std::string("Members:\n").size());
}

// --details and --format=json under the same bound: a declaration names each
// interface, and every field's declaration the long type, so the texts made are
// kept within a budget, cut past it with a problem that says so, and written out
// as they are made.
TEST_F(HostileInputTest, DeclarationsAreWrittenWithinTheirMemoryBound)
{
    CClassBuilder builder;
    const std::uint16_t name = builder.Class(std::string(65535, 'N'));
    for (int i = 0; i < 2000; ++i)
        builder.Interface(name);
    const std::uint16_t field = builder.Utf8("f");
    const std::uint16_t type = builder.Utf8("L" + std::string(65533, 'T') + ";");
    for (int i = 0; i < 2000; ++i)
        builder.Field(0x0001, field, type);
    // An inner-class table past the budget too: its raw entries are still written.
    std::vector<std::uint8_t> inner;
    CClassBuilder::PutU2(inner, 2000);
    for (int i = 0; i < 2000; ++i) {
        CClassBuilder::PutU2(inner, name);
        CClassBuilder::PutU4(inner, 0);
    }
    builder.ClassAttribute(builder.Attribute("InnerClasses", inner));
    const Bytes image = builder.Build();
    const std::string path = Write("Declared.class", image);
    const std::string out = Path("out.txt");
    for (const char* format : {"--details", "--format=json"}) {
        SCOPED_TRACE(format);
        const auto run = RunLimited((64u << 20) + 20 * image.size(), {"--print", format, path}, out);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Every field's member line is written whole; the declarations stop at their budget.
        EXPECT_GT(std::filesystem::file_size(out), 2000u * 2 * 65535u);
        std::ifstream text(out);
        const std::string all((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
        EXPECT_NE(all.find("the declarations are longer than the"), std::string::npos);
    }
}

// Fields that all name one 65,535-byte type: every one matches, and the lines
// are thousands of times the file's size.
TEST_F(HostileInputTest, FoundLinesAreWrittenWithinTheirMemoryBound)
{
    constexpr int kFields = 3000;
    CClassBuilder builder;
    const std::uint16_t name = builder.Utf8("f");
    const std::uint16_t type = builder.Utf8("L" + std::string(65533, 'N') + ";");
    for (int i = 0; i < kFields; ++i)
        builder.Field(0x0001, name, type);
    const Bytes image = builder.Build();
    const std::string path = Write("Wide.class", image);
    const std::string out = Path("out.txt");
    const auto run = RunLimited((64u << 20) + 20 * image.size(), {"--find", "f", path}, out);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const std::string line = path + ": public " + std::string(65533, 'N') + " f\n";
    EXPECT_EQ(std::filesystem::file_size(out), kFields * line.size());
}

TEST_F(HostileInputTest, LargeFileThatIsNoClassIsNotReadWhole)
{
    const std::string zeros = Path("zeros.bin");
    std::ofstream(zeros).close();
    std::filesystem::resize_file(zeros, std::uint64_t{1900} << 20);
    const auto run = RunLimited(64u << 20, {"--print", zeros, Simple()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, SimpleBlock());
    EXPECT_EQ(run.err, "tessarin: " + zeros + ": not a class file\n");
}

TEST_F(HostileInputTest, RunningOutOfMemoryIsToldPerFile)
{
#ifdef TESSARIN_SANITIZED
    GTEST_SKIP() << "needs a memory limit, which the sanitizers cannot run under";
#endif
    const std::string big = Write("Big.class", {0xCA, 0xFE, 0xBA, 0xBE});
    std::filesystem::resize_file(big, std::uint64_t{512} << 20);
    const auto run = RunLimited(128u << 20, {"--print", big, Simple()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, SimpleBlock());
    EXPECT_EQ(run.err, "tessarin: " + big + ": not enough memory to read it\n");
}

// Each reader thread needs room of its own (a stack, an arena of the allocator, a
// handle on the archive): a machine short of memory for many readers still has room
// for one, and every entry comes out, in order, as without the limit.
TEST_F(HostileInputTest, ReadersShortOfMemoryLeaveTheirEntriesToTheWriter)
{
#ifdef TESSARIN_SANITIZED
    GTEST_SKIP() << "needs a memory limit, which the sanitizers cannot run under";
#endif
    const Bytes simple = ReadFixture("Simple.class");
    std::vector<CZipMaker::Entry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back({"p" + std::to_string(i % 7) + "/C" + std::to_string(i) + ".class", simple});
    const auto jar = m_dir / "many.jar";
    CZipMaker::Write(jar, entries);

    for (const auto& args : std::vector<std::vector<std::string>>{{"--print", jar.string()},
                                                                   {"--find", "run", jar.string()}}) {
        const auto whole = RunProgram(TESSARIN_BINARY, args);
        ASSERT_EQ(whole.exitCode, 0) << whole.err;
        // Too little for a reader of the archive on each of four threads, plenty for one.
        const auto run = RunLimited(std::uint64_t{160} << 20, args);
        EXPECT_EQ(run.exitCode, 0) << args[0];
        EXPECT_EQ(run.err.substr(0, 1000), "") << args[0];
        EXPECT_TRUE(run.out == whole.out) << args[0];
    }
}

// Blocks made ahead are freed once they are written, whatever the number of files:
// 300 classes whose JSON blocks are over half a megabyte each stay within the
// read-ahead's bound, far below what keeping them all would take.
TEST_F(HostileInputTest, BlocksMadeAheadAreFreedOnceWritten)
{
#ifdef TESSARIN_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory hides the program's";
#endif
    CClassBuilder builder;
    const std::uint16_t descriptor = builder.Utf8("()V");
    for (int i = 0; i < 1200; ++i)
        builder.Method(0x0001, builder.Utf8(std::string(100, 'm') + std::to_string(i)), descriptor);
    const std::string path = Write("Wide.class", builder.Build());
    const auto one = RunProgram(TESSARIN_BINARY, {"--print", "--format=json", path}, {"/dev/null"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    const std::vector<std::string> args = {"--print", "--format=json"};
    std::vector<std::string> many = args;
    many.insert(many.end(), 300, path);
    const auto run = RunProgram(TESSARIN_BINARY, many, {"/dev/null"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_LT(run.peakKiB, one.peakKiB + (100 << 10)) << one.peakKiB;
}

// --diff keeps every class of both sides: short of memory, it says so and gives
// the status of trouble, from whichever reader thread ran out.
TEST_F(HostileInputTest, DiffShortOfMemoryIsTold)
{
#ifdef TESSARIN_SANITIZED
    GTEST_SKIP() << "needs a memory limit, which the sanitizers cannot run under";
#endif
    CClassBuilder builder;
    for (int i = 0; i < 16; ++i)
        builder.Utf8(std::string(65535, 'x'));
    const Bytes big = builder.Build();
    // Incompressible padding raises the archive's inflate budget above what its classes take.
    Bytes padding(2u << 20);
    for (std::size_t i = 0; i < padding.size(); ++i)
        padding[i] = static_cast<std::uint8_t>((i * 2654435761u) >> 13);
    std::vector<CZipMaker::Entry> entries = {{"padding.bin", padding, false}};
    for (int i = 0; i < 120; ++i)
        entries.push_back({"C" + std::to_string(i) + ".class", big});
    const auto jar = m_dir / "big.jar";
    CZipMaker::Write(jar, entries);
    entries.clear();

    const auto run = RunLimited(96u << 20, {"--diff", jar.string(), Simple()});
    EXPECT_EQ(run.exitCode, 2) << run.err.substr(0, 2000);
    EXPECT_NE(run.err.find("not enough memory"), std::string::npos) << run.err;
}

TEST_F(HostileInputTest, WriteErrorIsToldAndFails)
{
    const auto run = RunProgram(TESSARIN_BINARY, {"--print", Simple()}, {"/dev/full"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tessarin: write error: No space left on device\n");
}

TEST_F(HostileInputTest, ClosedPipeEndsQuietly)
{
    const std::string path = Write("Long.class", LongNameManyTimes(2000));
    const auto run = RunProgram("/bin/sh", {"-c", "\"$0\" --print \"$1\" | head -c 10", TESSARIN_BINARY, path});
    EXPECT_EQ(run.out, "Class Name");
    EXPECT_EQ(run.err, "");
}

TEST_F(HostileInputTest, NamesCannotForgeLinesOrDriveTheTerminal)
{
    CClassBuilder builder;
    builder.Field(0, "x\nClass Name: Forged", "I").Field(0, "\x1b]0;owned\x07", "I");
    const std::string path = Write("Forge.class", builder.Build());
    const auto run = RunProgram(TESSARIN_BINARY, {"--print", path});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("\n  int x\\u000aClass Name: Forged\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n  int \\u001b]0;owned\\u0007\n"), std::string::npos) << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 9);
}

TEST_F(HostileInputTest, PathsThatAreNotUtf8AreShownByByte)
{
    const std::string path = Write("caf\xe9\n.txt", {'h', 'i'});
    const auto run = RunProgram(TESSARIN_BINARY, {"--print", path});
    EXPECT_EQ(run.err, "tessarin: " + Path("caf\\xe9\\u000a.txt") + ": not a class file\n");
}

TEST_F(HostileInputTest, TwoEntriesWithOneNameAreBothRead)
{
    const auto jar = m_dir / "twice.jar";
    // Zip writers refuse a second entry of one name, so the second is renamed in place.
    CZipMaker::Write(jar, {{"A.class", ReadFixture("Simple.class")}, {"B.class", ReadFixture("Point.class")}});
    Bytes image = CZipMaker::ReadFile(jar);
    const auto second = CZipMaker::Find(image, "B.class");
    image[second.central + 46] = 'A';
    image[second.local + 30] = 'A';
    CZipMaker::WriteFile(jar, image);
    const std::string point = std::string(TESSARIN_FIXTURES_DIR) + "/Point.class";
    const auto both = RunProgram(TESSARIN_BINARY, {"--print", jar.string()});
    EXPECT_EQ(both.exitCode, 0) << both.err;
    EXPECT_EQ(both.out, RunProgram(TESSARIN_BINARY, {"--print", Simple(), point}).out);
    // ARCHIVE!/ENTRY names the first.
    EXPECT_EQ(RunProgram(TESSARIN_BINARY, {"--print", jar.string() + "!/A.class"}).out, SimpleBlock());
}

TEST_F(HostileInputTest, ComplaintStartsItsOwnLineAfterADiagnostic)
{
    Bytes cut = ReadFixture("Simple.class");
    cut.resize(cut.size() - 20);
    const std::string path = Write("cut.class", cut);
    const auto run = RunProgram(TESSARIN_BINARY, {"--print", "--diagnostics", path});
    EXPECT_EQ(run.err, "Methods = 2\nMethod = <init>Method = run\ntessarin: " + path +
                           ": damaged class file, stopped at byte 320: attribute 0 of method 1 runs past the end of "
                           "the file\n");
}

struct SMessage {
    const char* name;
    std::vector<CZipMaker::Entry> entries;
    const char* file;
    const char* message;
};

class ArchiveMessageTest : public HostileInputTest, public testing::WithParamInterface<SMessage>
{
};

TEST_P(ArchiveMessageTest, SaysWhatTheArchiveIs)
{
    const auto path = m_dir / GetParam().file;
    CZipMaker::Write(path, GetParam().entries);
    const auto run = RunProgram(TESSARIN_BINARY, {"--print", path.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tessarin: " + path.string() + ": " + GetParam().message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    Archives, ArchiveMessageTest,
    testing::Values(SMessage{"JmodWithoutItsHeader", {{"classes/A.class", {0xCA}}}, "a.jmod", "not a jmod file (bad header)"},
                    SMessage{"NoClasses", {{"META-INF/MANIFEST.MF", {'M'}}, {"a/", {}}}, "none.jar", "no class files in it"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileInputTest, WindowGivenTwoFilesIsAUsageErrorWithoutADisplay)
{
    const auto run = RunProgram("/usr/bin/env", {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb",
                                                 TESSARIN_BINARY, Simple(), Simple()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "tessarin: the window opens one FILE at a time (use --print for several)\n"
                       "Try 'tessarin --help' for more information.\n");
}

} // namespace
