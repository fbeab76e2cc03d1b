#include "ClassBuilder.h"
#include "Fixtures.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Inputs a user or an attacker could hand to the program: each must end in
// bounded time and memory with a clear message and the contract's exit status,
// and never take other output with it. One row a case: what it makes in a
// scratch folder, the memory the program may have, its arguments, and what it
// must give back.

// How much address space the program gets.
struct SLimit {
    enum class EKind {
        None,
        Bound,     // the run must fit in it: the same outcome with or without it
        Shortage,  // it makes the program run short: the outcome is how it copes
    };
    EKind kind = EKind::None;
    std::uint64_t bytes = 0;
    std::uint64_t perInputByte = 0;  // added for each byte of what the row made
};

SLimit Bound(std::uint64_t bytes, std::uint64_t perInputByte = 0)
{
    return {SLimit::EKind::Bound, bytes, perInputByte};
}

SLimit Shortage(std::uint64_t bytes)
{
    return {SLimit::EKind::Shortage, bytes, 0};
}

// What one output must be. Standard output is kept in a file, so that the
// hundreds of megabytes some rows write are measured, not held.
struct SExpect {
    enum class EHow {
        Exactly,   // text
        EndsWith,  // text
        Holds,     // text
        SameAs,    // what the program writes for args without a limit
        Bytes,     // exactly `bytes` bytes, and `times` more lines of text
        AtLeast,   // more than `bytes` bytes, holding text
    };
    EHow how = EHow::Exactly;
    std::string text;
    std::vector<std::string> args;
    std::uint64_t bytes = 0;
    std::uint64_t times = 0;
};

SExpect Exactly(std::string text)
{
    return {SExpect::EHow::Exactly, std::move(text), {}, 0, 0};
}
SExpect EndsWith(std::string text)
{
    return {SExpect::EHow::EndsWith, std::move(text), {}, 0, 0};
}
SExpect Holds(std::string text)
{
    return {SExpect::EHow::Holds, std::move(text), {}, 0, 0};
}
SExpect Anything()
{
    return Holds("");
}
SExpect SameAs(std::vector<std::string> args)
{
    return {SExpect::EHow::SameAs, {}, std::move(args), 0, 0};
}
SExpect ByteCount(std::uint64_t bytes, std::uint64_t times = 0, std::string line = {})
{
    return {SExpect::EHow::Bytes, std::move(line), {}, bytes, times};
}
SExpect AtLeast(std::uint64_t bytes, std::string text)
{
    return {SExpect::EHow::AtLeast, std::move(text), {}, bytes, 0};
}

struct SHostile {
    const char* name;
    std::function<void(const CScratchFolder&)> make;  // writes the row's input into the folder
    SLimit limit;
    // {T}: the scratch folder, {S}: Simple.class, {P}: Point.class.
    std::vector<std::string> args;
    int exit;
    SExpect out;  // {B}: the block --print writes for Simple.class
    SExpect err;
};

void PrintTo(const SHostile& row, std::ostream* out)
{
    *out << row.name;
}

const std::string kSimple = FixturePath("Simple.class");

// The --print block of a class named N..., public, version 61.0, up to its interfaces.
std::uint64_t HeaderSize(std::size_t nameSize, std::size_t fileSize)
{
    return std::string("Class Name: \nSuper Class: java.lang.Object\nClass Size:  bytes\nAccess: public\n"
                       "Version: 61.0\nInterfaces:\n")
               .size() +
           nameSize + std::to_string(fileSize).size();
}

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
constexpr int kLongInterfaces = 3000;
const std::size_t kLongSize = LongNameManyTimes(kLongInterfaces).size();

// Every central record points at one deflated 60 MiB stream: each read is
// within the entry bound, and all of them would inflate for minutes.
void MakeSharedStream(const CScratchFolder& scratch)
{
    constexpr int kNames = 2000;
    std::vector<CZipMaker::Entry> entries = {{"B0000.class", Bytes(60u << 20)}};
    for (int i = 1; i < kNames; ++i)
        entries.push_back({"B" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i) + ".class", {0}});
    const auto jar = scratch / "shared.jar";
    CZipMaker::Write(jar, entries);
    Bytes image = CZipMaker::ReadFile(jar);
    const auto first = CZipMaker::Find(image, "B0000.class");
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const auto copy = CZipMaker::Find(image, entries[i].name);
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(first.central + 10), 18,
                    image.begin() + static_cast<std::ptrdiff_t>(copy.central + 10));
        CZipMaker::PutU4(image, copy.central + 42, static_cast<std::uint32_t>(first.local));
    }
    if (image.size() >= 1u << 20)
        throw std::logic_error("the shared-stream archive should be small");
    CZipMaker::WriteFile(jar, image);
}
// The shared stream's archive, and beside it a folder with a class named by one of the
// entries past the stop and one named by none.
void MakeSharedStreamAndNamed(const CScratchFolder& scratch)
{
    MakeSharedStream(scratch);
    std::filesystem::create_directory(scratch / "named");
    for (const char* name : {"B1999", "Other"})
        CZipMaker::WriteFile(scratch / "named" / (std::string(name) + ".class"), CClassBuilder(name).Build());
}
const std::string kSharedStopped =
    "tessarin: {T}/shared.jar: stopped after 1 of 2000 entries: the archive inflates to more than its budget\n";
const std::string kSharedRead = "tessarin: {T}/shared.jar!/B0000.class: not a class file\n" + kSharedStopped;

// --details and --format=json: a declaration names each interface, and every
// field's declaration the long type, so the texts made are kept within a budget,
// cut past it with a problem that says so, and written out as they are made.
void MakeDeclared(const CScratchFolder& scratch)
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
    Bytes inner;
    CClassBuilder::PutU2(inner, 2000);
    for (int i = 0; i < 2000; ++i) {
        CClassBuilder::PutU2(inner, name);
        CClassBuilder::PutU4(inner, 0);  // no outer class, no name: anonymous
        CClassBuilder::PutU2(inner, 0);  // flags
    }
    builder.ClassAttribute(builder.Attribute("InnerClasses", inner));
    scratch.Write("Declared.class", builder.Build());
}

// Fields that all name one 65,535-byte type: every one matches, and the lines
// are thousands of times the file's size.
constexpr int kWideFields = 3000;
void MakeWide(const CScratchFolder& scratch)
{
    CClassBuilder builder;
    const std::uint16_t name = builder.Utf8("f");
    const std::uint16_t type = builder.Utf8("L" + std::string(65533, 'N') + ";");
    for (int i = 0; i < kWideFields; ++i)
        builder.Field(0x0001, name, type);
    scratch.Write("Wide.class", builder.Build());
}

// Each reader thread needs room of its own (a stack, an arena of the allocator, a
// handle on the archive): a machine short of memory for many readers still has room
// for one, and every entry comes out, in order, as without the limit.
void MakeManyEntries(const CScratchFolder& scratch)
{
    const Bytes simple = ReadFixture("Simple.class");
    std::vector<CZipMaker::Entry> entries;
    for (int i = 0; i < 3000; ++i)
        entries.push_back({"p" + std::to_string(i % 7) + "/C" + std::to_string(i) + ".class", simple});
    CZipMaker::Write(scratch / "many.jar", entries);
}

// --diff keeps every class of both sides: 120 classes of a megabyte each.
void MakeBigClasses(const CScratchFolder& scratch)
{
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
    CZipMaker::Write(scratch / "big.jar", entries);
}

// Zip writers refuse a second entry of one name, so the second is renamed in place.
void MakeTwiceNamed(const CScratchFolder& scratch)
{
    const auto jar = scratch / "twice.jar";
    CZipMaker::Write(jar, {{"A.class", ReadFixture("Simple.class")}, {"B.class", ReadFixture("Point.class")}});
    Bytes image = CZipMaker::ReadFile(jar);
    const auto second = CZipMaker::Find(image, "B.class");
    image[second.central + 46] = 'A';
    image[second.local + 30] = 'A';
    CZipMaker::WriteFile(jar, image);
}

void MakeForged(const CScratchFolder& scratch)
{
    CClassBuilder builder;
    builder.Field(0, "x\nClass Name: Forged", "I").Field(0, "\x1b]0;owned\x07", "I");
    scratch.Write("Forge.class", builder.Build());
}

std::function<void(const CScratchFolder&)> Writes(std::string name, Bytes bytes)
{
    return [name, bytes](const CScratchFolder& scratch) { scratch.Write(name, bytes); };
}

std::function<void(const CScratchFolder&)> Archive(std::string name, std::vector<CZipMaker::Entry> entries)
{
    return [name, entries](const CScratchFolder& scratch) { CZipMaker::Write(scratch / name, entries); };
}

void MakeNothing(const CScratchFolder&) {}

Bytes Cut(Bytes bytes, std::size_t by)
{
    bytes.resize(bytes.size() - by);
    return bytes;
}

const std::vector<SHostile> kHostile = {
    {"PipeNamedLikeAnArchiveIsRefusedWithoutWaiting",
     [](const CScratchFolder& scratch) {
         if (::mkfifo(scratch.File("p.jar").c_str(), 0600) != 0)
             throw std::runtime_error("mkfifo");
     },
     {}, {"--print", "{S}", "{T}/p.jar", "{S}"}, 1, Exactly("{B}\n{B}"),
     Exactly("tessarin: {T}/p.jar: Not a regular file\n")},

    {"EntriesSharingOneStreamStopAtTheBudget", MakeSharedStream, {}, {"--print", "{T}/shared.jar"}, 1,
     Exactly(""), Exactly(kSharedRead)},
    // Readers running ahead on other threads stop where one thread reading in order does.
    {"EntriesSharingOneStreamStopInTurn", MakeSharedStream, {}, {"--print", "--diagnostics", "{T}/shared.jar"}, 1,
     Exactly(""), EndsWith(kSharedStopped)},
    // A search stops there too, and says it could not read everything.
    {"EntriesSharingOneStreamStopTheSearch", MakeSharedStream, {}, {"--find", "B", "{T}/shared.jar"}, 2,
     Exactly(""), Exactly(kSharedRead)},
    // A comparison with a source read only in part is written, but not trusted.
    {"EntriesSharingOneStreamStopTheComparison", MakeSharedStream, {}, {"--diff", "{T}/shared.jar", "{S}"}, 2,
     SameAs({"--diff", "{T}/shared.jar", "{S}"}), Exactly(kSharedRead)},
    // The entries past the stop were not read: a class one of them names is not called added.
    {"EntriesPastTheStopAreNotCompared", MakeSharedStreamAndNamed, {}, {"--diff", "{T}/shared.jar", "{T}/named"}, 2,
     Exactly("--- {T}/shared.jar\n+++ {T}/named\n+ class Other\n"
             "0 classes removed, 1 added, 0 changed; 0 members removed, 0 added, 0 changed\n"),
     Exactly(kSharedRead +
             "tessarin: {T}/shared.jar!/B1999.class: class B1999 is not compared, since this entry could not be read\n")},

    // About 200 MB of text from a 70 KB file.
    {"HugeTextIsWrittenWithinItsMemoryBound", Writes("Long.class", LongNameManyTimes(kLongInterfaces)),
     Bound(64u << 20, 20), {"--print", "{T}/Long.class"}, 0,
     ByteCount(HeaderSize(5, kLongSize) + kLongInterfaces * (65535u + 3) + std::string("Members:\n").size()),
     Exactly("")},
    // Every field's member line is written whole; the declarations stop at their budget.
    {"DeclarationsAreWrittenWithinTheirMemoryBound", MakeDeclared, Bound(64u << 20, 20),
     {"--print", "--details", "{T}/Declared.class"}, 0,
     AtLeast(2000u * 2 * 65535u, "the declarations are longer than the"), Exactly("")},
    {"JsonIsWrittenWithinItsMemoryBound", MakeDeclared, Bound(64u << 20, 20),
     {"--print", "--format=json", "{T}/Declared.class"}, 0,
     AtLeast(2000u * 2 * 65535u, "the declarations are longer than the"), Exactly("")},
    {"FoundLinesAreWrittenWithinTheirMemoryBound", MakeWide, Bound(64u << 20, 20), {"--find", "f", "{T}/Wide.class"},
     0, ByteCount(0, kWideFields, "{T}/Wide.class: public " + std::string(65533, 'N') + " f\n"),
     Exactly("")},

    {"LargeFileThatIsNoClassIsNotReadWhole",
     [](const CScratchFolder& scratch) {
         std::ofstream(scratch / "zeros.bin").close();
         std::filesystem::resize_file(scratch / "zeros.bin", std::uint64_t{1900} << 20);
     },
     Bound(64u << 20), {"--print", "{T}/zeros.bin", "{S}"}, 1, Exactly("{B}"),
     Exactly("tessarin: {T}/zeros.bin: not a class file\n")},
    {"RunningOutOfMemoryIsToldPerFile",
     [](const CScratchFolder& scratch) {
         scratch.Write("Big.class", Bytes{0xCA, 0xFE, 0xBA, 0xBE});
         std::filesystem::resize_file(scratch / "Big.class", std::uint64_t{512} << 20);
     },
     Shortage(128u << 20), {"--print", "{T}/Big.class", "{S}"}, 1, Exactly("{B}"),
     Exactly("tessarin: {T}/Big.class: not enough memory to read it\n")},
    // Too little for a reader of the archive on each of four threads, plenty for one.
    {"ReadersShortOfMemoryLeaveTheirEntriesToTheWriter", MakeManyEntries, Shortage(std::uint64_t{160} << 20),
     {"--print", "{T}/many.jar"}, 0, SameAs({"--print", "{T}/many.jar"}), Exactly("")},
    {"SearchersShortOfMemoryLeaveTheirEntriesToTheWriter", MakeManyEntries, Shortage(std::uint64_t{160} << 20),
     {"--find", "run", "{T}/many.jar"}, 0, SameAs({"--find", "run", "{T}/many.jar"}), Exactly("")},
    // Short of memory, --diff says so and gives the status of trouble, from
    // whichever reader thread ran out.
    {"DiffShortOfMemoryIsTold", MakeBigClasses, Shortage(96u << 20), {"--diff", "{T}/big.jar", "{S}"}, 2,
     Anything(), Holds("not enough memory")},

    {"NamesCannotForgeLinesOrDriveTheTerminal", MakeForged, {}, {"--print", "{T}/Forge.class"}, 0,
     Exactly("Class Name: Built\nSuper Class: java.lang.Object\nClass Size: 117 bytes\nAccess: public\n"
             "Version: 61.0\nInterfaces:\nMembers:\n  int x\\u000aClass Name: Forged\n  int \\u001b]0;owned\\u0007\n"),
     Exactly("")},
    {"PathsThatAreNotUtf8AreShownByByte", Writes("caf\xe9\n.txt", {'h', 'i'}), {}, {"--print", "{T}/caf\xe9\n.txt"},
     1, Exactly(""), Exactly("tessarin: {T}/caf\\xe9\\u000a.txt: not a class file\n")},
    {"TwoEntriesWithOneNameAreBothRead", MakeTwiceNamed, {}, {"--print", "{T}/twice.jar"}, 0,
     SameAs({"--print", "{S}", "{P}"}), Exactly("")},
    // ARCHIVE!/ENTRY names the first.
    {"TheFirstOfTwoEntriesIsTheOneNamed", MakeTwiceNamed, {}, {"--print", "{T}/twice.jar!/A.class"}, 0,
     Exactly("{B}"), Exactly("")},
    {"ComplaintStartsItsOwnLineAfterADiagnostic", Writes("cut.class", Cut(ReadFixture("Simple.class"), 20)), {},
     {"--print", "--diagnostics", "{T}/cut.class"}, 1,
     Exactly("Class Name: Simple\nSuper Class: java.lang.Object\nClass Size: 341 bytes\nAccess: public\n"
             "Version: 61.0\nInterfaces:\n  java.lang.Runnable\n  java.io.Serializable\n  java.lang.Cloneable\n"
             "Members:\n  int a\n  java.lang.String b\n  public void <init> ()\n  public void run ()\n"),
     Exactly("Methods = 2\nMethod = <init>Method = run\ntessarin: {T}/cut.class: damaged class file, stopped at "
             "byte 320: attribute 0 of method 1 runs past the end of the file\n")},
    {"JmodWithoutItsHeader", Archive("a.jmod", {{"classes/A.class", {0xCA}}}), {}, {"--print", "{T}/a.jmod"}, 1,
     Exactly(""), Exactly("tessarin: {T}/a.jmod: not a jmod file (bad header)\n")},
    {"ArchiveWithoutClasses", Archive("none.jar", {{"META-INF/MANIFEST.MF", {'M'}}, {"a/", {}}}), {},
     {"--print", "{T}/none.jar"}, 1, Exactly(""), Exactly("tessarin: {T}/none.jar: no class files in it\n")},
    // Every row runs without a display: none may need one, and this one is told apart before the window.
    {"WindowGivenTwoFilesIsAUsageErrorWithoutADisplay", MakeNothing, {}, {"{S}", "{S}"}, 2, Exactly(""),
     Exactly("tessarin: the window opens one FILE at a time (use --print for several)\n"
             "Try 'tessarin --help' for more information.\n")},
};

// However hostile, a run ends well within this (all of the shared-stream
// archive would inflate for minutes); the sanitizers make the biggest rows' few
// seconds several times longer.
#ifdef TESSARIN_SANITIZED
constexpr double kMaxSeconds = 120.0;
#else
constexpr double kMaxSeconds = 30.0;
#endif

class HostileInputTest : public testing::TestWithParam<SHostile>
{
protected:
    std::string Expand(std::string text) const
    {
        static const std::string block = RunProgram(TESSARIN_BINARY, {"--print", kSimple}).out;
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"{B}", block},
                                       {"{T}", m_scratch.Path().string()},
                                       {"{S}", kSimple},
                                       {"{P}", FixturePath("Point.class")}})
            for (std::size_t pos = 0; (pos = text.find(from, pos)) != std::string::npos; pos += to.size())
                text.replace(pos, from.size(), to);
        return text;
    }
    std::vector<std::string> Expand(const std::vector<std::string>& args) const
    {
        std::vector<std::string> out;
        for (const std::string& arg : args)
            out.push_back(Expand(arg));
        return out;
    }

    // The program without a display, in the address space the limit gives.
    SProgramRun Run(const std::vector<std::string>& args, std::uint64_t limit, const std::string& stdoutPath) const
    {
        std::vector<std::string> command = {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM=xcb",
                                            TESSARIN_BINARY};
        if (limit != 0)
            command.insert(command.begin(), {"--as=" + std::to_string(limit), "/usr/bin/env"});
        command.insert(command.end(), args.begin(), args.end());
        return RunProgram(limit != 0 ? "/usr/bin/prlimit" : "/usr/bin/env", command, {stdoutPath});
    }

    std::uint64_t InputBytes() const
    {
        std::uint64_t bytes = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(m_scratch.Path()))
            if (entry.is_regular_file())
                bytes += entry.file_size();
        return bytes;
    }

    void Check(const char* what, const SExpect& expect, const std::string& actual, std::uint64_t size) const
    {
        SCOPED_TRACE(what);
        const std::string text = Expand(expect.text);
        switch (expect.how) {
        case SExpect::EHow::Exactly: EXPECT_EQ(actual, text); break;
        case SExpect::EHow::EndsWith: EXPECT_TRUE(actual.ends_with(text)) << actual.substr(0, 4000); break;
        case SExpect::EHow::Holds: EXPECT_NE(actual.find(text), std::string::npos) << actual.substr(0, 4000); break;
        case SExpect::EHow::SameAs: {
            const auto unlimited = Run(Expand(expect.args), 0, m_scratch.File("same.txt"));
            std::ifstream same(m_scratch / "same.txt", std::ios::binary);
            EXPECT_TRUE(actual == std::string(std::istreambuf_iterator<char>(same), {}));
            break;
        }
        case SExpect::EHow::Bytes: EXPECT_EQ(size, expect.bytes + expect.times * text.size()); break;
        case SExpect::EHow::AtLeast:
            EXPECT_GT(size, expect.bytes);
            EXPECT_NE(actual.find(text), std::string::npos);
            break;
        }
    }

    CScratchFolder m_scratch{"hostile"};
};

TEST_P(HostileInputTest, EndsWithItsMessageAndStatus)
{
    const SHostile& row = GetParam();
    std::uint64_t limit = 0;
    if (row.limit.kind != SLimit::EKind::None) {
#ifdef TESSARIN_SANITIZED
        // The sanitizers reserve far more address space than any limit here; a
        // bound is the normal build's, and a shortage cannot be made.
        if (row.limit.kind == SLimit::EKind::Shortage)
            GTEST_SKIP() << "needs a memory limit, which the sanitizers cannot run under";
#else
        limit = row.limit.bytes;
#endif
    }
    row.make(m_scratch);
    if (limit != 0)
        limit += row.limit.perInputByte * InputBytes();

    const std::string outPath = m_scratch.File("out.txt");
    const auto start = std::chrono::steady_clock::now();
    const SProgramRun run = Run(Expand(row.args), limit, outPath);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    EXPECT_LT(seconds, kMaxSeconds);
    EXPECT_EQ(run.exitCode, row.exit) << run.err.substr(0, 2000);
    const std::uint64_t size = std::filesystem::file_size(outPath);
    std::string out;
    if (row.out.how != SExpect::EHow::Bytes) {
        std::ifstream file(outPath, std::ios::binary);
        out.assign(std::istreambuf_iterator<char>(file), {});
    }
    Check("standard output", row.out, out, size);
    Check("standard error", row.err, run.err, run.err.size());
}

INSTANTIATE_TEST_SUITE_P(Inputs, HostileInputTest, testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// Not inputs, but where the output goes.
TEST(HostileOutputTest, WriteErrorIsToldAndFails)
{
    const auto run = RunProgram(TESSARIN_BINARY, {"--print", kSimple}, {"/dev/full"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tessarin: write error: No space left on device\n");
}

TEST(HostileOutputTest, ClosedPipeEndsQuietly)
{
    const CScratchFolder scratch("pipe");
    const std::string path = scratch.Write("Long.class", LongNameManyTimes(2000));
    const auto run = RunProgram("/bin/sh", {"-c", "\"$0\" --print \"$1\" | head -c 10", TESSARIN_BINARY, path});
    EXPECT_EQ(run.out, "Class Name");
    EXPECT_EQ(run.err, "");
}

// Blocks made ahead are freed once they are written, whatever the number of files:
// 300 classes whose JSON blocks are over half a megabyte each stay within the
// read-ahead's bound, far below what keeping them all would take.
TEST(HostileOutputTest, BlocksMadeAheadAreFreedOnceWritten)
{
#ifdef TESSARIN_SANITIZED
    GTEST_SKIP() << "the sanitizers' own memory hides the program's";
#endif
    CClassBuilder builder;
    const std::uint16_t descriptor = builder.Utf8("()V");
    for (int i = 0; i < 1200; ++i)
        builder.Method(0x0001, builder.Utf8(std::string(100, 'm') + std::to_string(i)), descriptor);
    const CScratchFolder scratch("blocks");
    const std::string path = scratch.Write("Wide.class", builder.Build());
    const auto one = RunProgram(TESSARIN_BINARY, {"--print", "--format=json", path}, {"/dev/null"});
    ASSERT_EQ(one.exitCode, 0) << one.err;
    std::vector<std::string> many = {"--print", "--format=json"};
    many.insert(many.end(), 300, path);
    const auto run = RunProgram(TESSARIN_BINARY, many, {"/dev/null"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_LT(run.peakKiB, one.peakKiB + (100 << 10)) << one.peakKiB;
}

} // namespace
