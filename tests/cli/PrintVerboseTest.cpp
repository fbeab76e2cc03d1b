#include "AttributeIndex.h"
#include "ClassBuilder.h"
#include "Diagnostics.h"
#include "Fixtures.h"
#include "JavaClass.h"
#include "JdkTools.h"
#include "ProgramRun.h"
#include "Requirement.h"
#include "VerboseText.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The options --verbose takes and refuses are in PrintCodeTest's table, beside --code's.

// The JDK the comparison needs.
std::string NeedJdk17()
{
    for (const SJdk& jdk : InstalledJdks())
        if (jdk.feature == 17)
            return jdk.home;
    return {};
}
#define REQUIRE_JDK17(home)                          \
    const std::string home = NeedJdk17();            \
    if (home.empty())                                \
        TESSARIN_REQUIREMENT_MISSING("no JDK 17 found");

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Each block by the path its "Classfile" line names, without the empty line between blocks.
std::map<std::string, std::vector<std::string>> Blocks(const std::string& text)
{
    std::map<std::string, std::vector<std::string>> blocks;
    std::vector<std::string>* current = nullptr;
    for (const std::string& line : Lines(text)) {
        if (line.starts_with("Classfile "))
            current = &blocks[line.substr(10)];
        if (current)
            current->push_back(line);
    }
    for (auto& [path, lines] : blocks)
        while (!lines.empty() && lines.back().empty())
            lines.pop_back();
    return blocks;
}

// Lines equal but for the digits of a float or double (JDK 17 writes more than
// the shortest that give the value): each word that is a number compares by value,
// every blank around the words as it is.
bool SameLine(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    auto words = [](const std::string& line) {
        std::vector<std::string> out;
        std::size_t pos = 0;
        for (std::size_t end; (end = line.find(' ', pos)) != std::string::npos; pos = end + 1)
            out.push_back(line.substr(pos, end - pos));
        out.push_back(line.substr(pos));
        return out;
    };
    const auto wa = words(a);
    const auto wb = words(b);
    if (wa.size() != wb.size())
        return false;
    for (std::size_t i = 0; i < wa.size(); ++i) {
        if (wa[i] == wb[i])
            continue;
        if (wa[i].empty() || wb[i].empty())
            return false;
        const char suffix = wa[i].back();
        if ((suffix != 'f' && suffix != 'd') || wb[i].back() != suffix)
            return false;
        char* endA = nullptr;
        char* endB = nullptr;
        const std::string na = wa[i].substr(0, wa[i].size() - 1);
        const std::string nb = wb[i].substr(0, wb[i].size() - 1);
        if (suffix == 'f') {
            if (std::strtof(na.c_str(), &endA) != std::strtof(nb.c_str(), &endB))
                return false;
        } else if (std::strtod(na.c_str(), &endA) != std::strtod(nb.c_str(), &endB)) {
            return false;
        }
        if (*endA || *endB)
            return false;
    }
    return true;
}

// Runs both over files and expects every block equal, line for line; returns how many compared.
std::size_t ExpectEqualToJavap(const std::string& jdkHome, const std::vector<std::string>& files)
{
    std::vector<std::string> args = {"--print", "--verbose"};
    args.insert(args.end(), files.begin(), files.end());
    const SProgramRun ours = RunProgram(TESSARIN_BINARY, args);
    EXPECT_EQ(ours.exitCode, 0) << ours.err;
    EXPECT_EQ(ours.err, "");
    std::vector<std::string> javapArgs = {"-J-Duser.language=en", "-J-Duser.country=US", "-v", "-p"};
    javapArgs.insert(javapArgs.end(), files.begin(), files.end());
    const SProgramRun javap = RunProgram(jdkHome + "/bin/javap", javapArgs);
    EXPECT_EQ(javap.exitCode, 0) << javap.err;
    const auto expected = Blocks(javap.out);
    const auto actual = Blocks(ours.out);
    EXPECT_EQ(expected.size(), files.size());
    EXPECT_EQ(actual.size(), expected.size());
    for (const auto& [path, lines] : expected) {
        const auto found = actual.find(path);
        if (found == actual.end()) {
            ADD_FAILURE() << "no block for " << path;
            continue;
        }
        const std::vector<std::string>& ourLines = found->second;
        const std::size_t n = std::min(lines.size(), ourLines.size());
        std::size_t i = 0;
        while (i < n && SameLine(lines[i], ourLines[i]))
            ++i;
        if (i < n || lines.size() != ourLines.size())
            ADD_FAILURE() << path << " line " << i + 1 << "\n javap: " << (i < lines.size() ? lines[i] : "<end>")
                          << "\n ours:  " << (i < ourLines.size() ? ourLines[i] : "<end>");
    }
    return expected.size();
}

std::vector<std::string> ClassFiles(const fs::path& folder, bool recursive)
{
    std::vector<std::string> files;
    auto take = [&](const fs::directory_entry& entry) {
        const std::string name = entry.path().filename().string();
        // JDK 17's javap does not read the class files of a newer release.
        if (entry.path().extension() == ".class" && name.find("-jdk25") == std::string::npos)
            files.push_back(entry.path().string());
    };
    if (recursive)
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            take(entry);
    else
        for (const auto& entry : fs::directory_iterator(folder))
            take(entry);
    std::sort(files.begin(), files.end());
    return files;
}

// A folder that is gone with the object.
class CTempFolder
{
public:
    explicit CTempFolder(const std::string& name)
        : m_path(fs::temp_directory_path() / ("tessarin-" + name + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~CTempFolder() { fs::remove_all(m_path); }
    const fs::path& Path() const { return m_path; }

private:
    fs::path m_path;
};

// Every committed javac fixture: plain classes, code, declarations and the whole-file set.
TEST(PrintVerboseTest, FixturesEqualJavap)
{
    REQUIRE_JDK17(home);
    const fs::path fixtures = fs::path(FixturePath("Simple.class")).parent_path();
    std::vector<std::string> files = ClassFiles(fixtures, true);
    std::erase_if(files, [](const std::string& file) { return file.find("/langs/") != std::string::npos; });
    EXPECT_GE(ExpectEqualToJavap(home, files), 50u);
}

// Classes of other JVM languages, whose attribute orders and shapes are not javac's,
// each with what marks its compiler's output.
struct SLanguage {
    const char* folder;
    std::size_t classes;
    std::vector<std::string> marks;
};

void PrintTo(const SLanguage& row, std::ostream* out)
{
    *out << row.folder;
}

class VerboseLanguageTest : public testing::TestWithParam<SLanguage>
{
};

TEST_P(VerboseLanguageTest, EqualsJavap)
{
    REQUIRE_JDK17(home);
    const SLanguage& row = GetParam();
    const std::vector<std::string> files = ClassFiles(FixturePath(std::string("langs/") + row.folder), true);
    EXPECT_EQ(ExpectEqualToJavap(home, files), row.classes);
    std::vector<std::string> args = {"--print", "--verbose"};
    args.insert(args.end(), files.begin(), files.end());
    const SProgramRun run = RunProgram(TESSARIN_BINARY, args);
    for (const std::string& mark : row.marks)
        EXPECT_NE(run.out.find(mark), std::string::npos) << mark;
}

INSTANTIATE_TEST_SUITE_P(
    Langs, VerboseLanguageTest,
    testing::Values(SLanguage{"kotlin", 10,
                              {"    kotlin.Metadata(\n", "  public static final java.lang.Object twice(int, kotlin.coroutines.Continuation<? super java.lang.Integer>);",
                               "    RuntimeInvisibleParameterAnnotations:\n"}},
                    SLanguage{"scala", 21,
                              {"    scala.reflect.ScalaSignature(\n", "\n  ScalaSig: length = 0x3 (unknown attribute)\n   05 00 00\n",
                               "\n  ScalaInlineInfo: length = 0x"}},
                    SLanguage{"groovy", 10,
                              {"\n  public java.lang.Object doCall(java.lang.Object);\n",
                               "extends groovy.lang.Closure implements org.codehaus.groovy.runtime.GeneratedClosure\n",
                               "org/codehaus/groovy/runtime/callsite/CallSite.call:", "    groovy.transform.Trait\n"}}));

// Attributes javap does not know, as it dumps them: sixteen bytes a line, a full last
// line followed by an empty one, an empty attribute as an empty line; on a member and in code too.
TEST(PrintVerboseTest, UnknownAttributesEqualJavap)
{
    REQUIRE_JDK17(home);
    CClassBuilder builder("p/Unknowns");
    std::vector<std::uint8_t> sixteen(16), seventeen(17);
    for (std::size_t i = 0; i < seventeen.size(); ++i)
        seventeen[i] = static_cast<std::uint8_t>(0xa0 + i);
    std::copy_n(seventeen.begin(), 16, sixteen.begin());
    builder.ClassAttribute(builder.Attribute("Sixteen", sixteen));
    builder.ClassAttribute(builder.Attribute("Empty", {}));
    builder.ClassAttribute(builder.Attribute("Seventeen", seventeen));
    builder.Field(0x0002, "state", "I", {builder.Attribute("OnField", {0x01, 0x02})});
    builder.Method(0x0001, "run", "()V", {builder.Code(), builder.Attribute("OnMethod", sixteen)});
    const std::vector<std::uint8_t> image = builder.Build();
    const CTempFolder work("verbose-unknown");
    const fs::path path = work.Path() / "Unknowns.class";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(image.data()),
                                                static_cast<std::streamsize>(image.size()));
    EXPECT_EQ(ExpectEqualToJavap(home, {path.string()}), 1u);
}

// The test sources as javac writes them for each release from 8: the older
// releases keep other attribute orders, no nest attributes and string concatenation by builder.
TEST(PrintVerboseTest, EveryReleaseEqualsJavap)
{
    REQUIRE_JDK17(home);
    const fs::path sources = fs::path(FixturePath("src/verbose/Kinds.java"));
    const CTempFolder work("verbose-releases");
    std::vector<std::string> files;
    for (const int release : {8, 9, 11, 14, 16, 17}) {
        const fs::path out = work.Path() / std::to_string(release);
        std::vector<std::string> args = {"--release", std::to_string(release), "-parameters", "-g", "-nowarn",
                                         "-d", out.string(), sources.string(),
                                         (sources.parent_path() / "TypeUses.java").string(),
                                         (sources.parent_path() / "Nesting.java").string()};
        if (release >= 17)
            args.push_back((sources.parent_path() / "Rec.java").string());
        const SProgramRun javac = RunProgram(home + "/bin/javac", args);
        ASSERT_EQ(javac.exitCode, 0) << javac.err;
        const auto compiled = ClassFiles(out, false);
        files.insert(files.end(), compiled.begin(), compiled.end());
    }
    EXPECT_GE(ExpectEqualToJavap(home, files), 80u);
}

// Where a JDK 25 is installed: the test sources as its javac writes them for releases 8 to
// 25 equal JDK 17's javap -v -p, whose layout the text keeps, and JDK 25's own javap -v -p,
// whose text differs from 17's only in what none of these classes holds (a Module or Package
// entry it calls "Unknown", module-info's this_class unquoted, a generic throws clause dotted).
TEST(PrintVerboseTest, NewerJavacEqualsBothJavaps)
{
    REQUIRE_JDK17(home);
    std::string newer;
    for (const SJdk& jdk : InstalledJdks())
        if (jdk.feature >= 25)
            newer = jdk.home;
    if (newer.empty())
        GTEST_SKIP() << "no JDK 25 or newer installed";
    const fs::path sources = fs::path(FixturePath("src/verbose/Kinds.java")).parent_path();
    const CTempFolder work("verbose-newer");
    std::vector<std::string> files;
    for (const int release : {8, 11, 17, 21, 25}) {
        const fs::path out = work.Path() / std::to_string(release);
        std::vector<std::string> args = {"--release", std::to_string(release), "-parameters", "-g", "-nowarn",
                                         "-Xlint:-options", "-d", out.string()};
        for (const char* source : {"Kinds.java", "TypeUses.java", "Nesting.java"})
            args.push_back((sources / source).string());
        if (release >= 17)
            args.push_back((sources / "Rec.java").string());
        const SProgramRun javac = RunProgram(newer + "/bin/javac", args);
        ASSERT_EQ(javac.exitCode, 0) << javac.err;
        const auto compiled = ClassFiles(out, false);
        files.insert(files.end(), compiled.begin(), compiled.end());
    }
    EXPECT_GE(ExpectEqualToJavap(home, files), 100u);
    EXPECT_GE(ExpectEqualToJavap(newer, files), 100u);
}

// Real classes: java.base's package java.lang and its module descriptor.
TEST(PrintVerboseTest, JavaBaseEqualsJavap)
{
    REQUIRE_JDK17(home);
    const std::string jmod = home + "/jmods/java.base.jmod";
    if (!fs::exists(jmod))
        TESSARIN_REQUIREMENT_MISSING("no jmods in JDK 17");
    const CTempFolder work("verbose-jmod");
    const SProgramRun extract = RunProgram(home + "/bin/jmod", {"extract", "--dir", work.Path().string(), jmod});
    ASSERT_EQ(extract.exitCode, 0) << extract.err;
    const fs::path classes = work.Path() / "classes";
    std::vector<std::string> files = ClassFiles(classes / "java/lang", false);
    files.push_back((classes / "module-info.class").string());
    EXPECT_GE(ExpectEqualToJavap(home, files), 200u);
}

// The header takes the file's time, in the machine's time zone, and the SHA-256 of its bytes.
TEST(PrintVerboseTest, HeaderNamesTimeSizeAndChecksum)
{
    const CTempFolder work("verbose-header");
    const fs::path copy = work.Path() / "Simple.class";
    fs::copy_file(FixturePath("Simple.class"), copy);
    // 2020-02-29 23:30 UTC: already March 1 east of Greenwich.
    const fs::file_time_type time = fs::file_time_type::clock::now() +
                                    (std::chrono::sys_seconds(std::chrono::seconds(1583019000)) -
                                     std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now()));
    fs::last_write_time(copy, time);
    const std::string previous = std::getenv("TZ") ? std::getenv("TZ") : "";
    ::setenv("TZ", "UTC", 1);
    const SProgramRun utc = RunProgram(TESSARIN_BINARY, {"--print", "--verbose", copy.string()});
    ::setenv("TZ", "Asia/Tokyo", 1);
    const SProgramRun tokyo = RunProgram(TESSARIN_BINARY, {"--print", "--verbose", copy.string()});
    if (previous.empty())
        ::unsetenv("TZ");
    else
        ::setenv("TZ", previous.c_str(), 1);
    ASSERT_EQ(utc.exitCode, 0) << utc.err;
    const auto lines = Lines(utc.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "Classfile " + copy.string());
    EXPECT_EQ(lines[1], "  Last modified Feb 29, 2020; size " + std::to_string(fs::file_size(copy)) + " bytes");
    EXPECT_TRUE(lines[2].starts_with("  SHA-256 checksum ") && lines[2].size() == 19 + 64) << lines[2];
    EXPECT_NE(tokyo.out.find("  Last modified Mar 1, 2020; size"), std::string::npos);
    // The checksum is the one sha256sum gives.
    const SProgramRun sum = RunProgram("/usr/bin/env", {"sha256sum", copy.string()});
    if (sum.exitCode == 0) {
        EXPECT_EQ(lines[2].substr(19), sum.out.substr(0, 64));
    }
}

// Kinds.class with its first StackMapTable's second frame moved past the end of the
// code, in a temporary file that is gone with the object.
class CDamagedFrames
{
public:
    CDamagedFrames() : m_work("verbose-damaged")
    {
        auto bytes = ReadFixture("verbose/Kinds.class");
        const CDiagnostics::CScope quiet({});
        const auto javaClass = ParseImage(bytes);
        const CAttributeIndex index(*javaClass);
        const CConstantPool& pool = index.Pool();
        for (std::size_t member = 0; member < javaClass->m_members.size() && !m_offset; ++member) {
            const SAttribute* code = index.FindMemberAttribute(member, "Code");
            if (!code)
                continue;
            CByteCursor cur(std::span<const std::uint8_t>(bytes).subspan(code->offset, code->length), 4);
            const std::uint32_t codeLength = cur.ReadU4();
            cur.Skip(codeLength);
            cur.Skip(8ull * cur.ReadU2());
            const std::uint16_t count = cur.ReadU2();
            for (std::uint16_t i = 0; i < count; ++i) {
                const std::uint16_t name = cur.ReadU2();
                const std::uint32_t length = cur.ReadU4();
                std::string_view text;
                const std::size_t at = code->offset + cur.Pos();
                // A table of at least two frames whose second carries a u2 offset_delta.
                if (pool.Utf8View(pool.GetEntry(name), text) && text == "StackMapTable" && bytes[at + 1] >= 2) {
                    const std::size_t second = at + 2 + FrameSize(bytes, at + 2);
                    if (bytes[second] >= 247) {
                        m_method = std::string(javaClass->m_members[member].m_name);
                        m_member = member;
                        m_offset = second;
                        bytes[second + 1] = 0xff;
                        bytes[second + 2] = 0xff;
                        break;
                    }
                }
                cur.Skip(length);
            }
        }
        m_path = m_work.Path() / "Kinds.class";
        std::ofstream(m_path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::string Path() const { return m_path.string(); }
    std::string m_method;
    std::size_t m_member = 0;
    std::size_t m_offset = 0;

private:
    // The bytes of the frame at pos, for the frame kinds javac writes.
    static std::size_t FrameSize(const std::vector<std::uint8_t>& bytes, std::size_t pos)
    {
        auto typeSize = [&](std::size_t at) { return bytes[at] == 7 || bytes[at] == 8 ? 3u : 1u; };
        const std::uint8_t type = bytes[pos];
        if (type < 64)
            return 1;
        if (type < 128)
            return 1 + typeSize(pos + 1);
        if (type == 247)
            return 3 + typeSize(pos + 3);
        if (type < 252)
            return 3;
        std::size_t size = 3;
        if (type < 255) {
            for (int i = 0; i < type - 251; ++i)
                size += typeSize(pos + size);
            return size;
        }
        for (int list = 0; list < 2; ++list) {
            const std::size_t count = (std::size_t{bytes[pos + size]} << 8) | bytes[pos + size + 1];
            size += 2;
            for (std::size_t i = 0; i < count; ++i)
                size += typeSize(pos + size);
        }
        return size;
    }

    CTempFolder m_work;
    fs::path m_path;
};

// A frame that points past the code is written up to it, then a line says where and
// why; the rest of the class is still written, and the class counts as damaged.
TEST(PrintVerboseTest, DamagedFrameIsWrittenUpToTheFault)
{
    const CDamagedFrames damaged;
    ASSERT_NE(damaged.m_offset, 0u);
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--print", "--verbose", damaged.Path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tessarin: " + damaged.Path() + ": damaged method " + damaged.m_method +
                           ": StackMapTable: frame 1 (offset_delta 65535) runs past the end of the code\n");
    const std::string fault = "error at file offset " + std::to_string(damaged.m_offset) +
                              ": StackMapTable: frame 1 (offset_delta 65535) runs past the end of the code\n";
    const std::size_t at = run.out.find(fault);
    ASSERT_NE(at, std::string::npos) << run.out;
    // One frame before it, and the class's own attributes after it.
    const std::size_t table = run.out.rfind("StackMapTable: number_of_entries = ", at);
    ASSERT_NE(table, std::string::npos);
    const std::string frames = run.out.substr(table, at - table);
    std::size_t count = 0;
    for (std::size_t pos = 0; (pos = frames.find("frame_type = ", pos)) != std::string::npos; ++pos)
        ++count;
    EXPECT_EQ(count, 1u) << frames;
    EXPECT_NE(run.out.find("\nSourceFile: \"Kinds.java\"\n", at), std::string::npos);
}

} // namespace

namespace {

// --format=json with --verbose carries the code and pool, stack map frames, type
// annotations with target and path, and every attribute's raw name and length, read
// back with a real JSON parser; a damaged frame is among the problems.
TEST(PrintVerboseTest, JsonCarriesFramesTypeAnnotationsAndAttributes)
{
    const SProgramRun python = RunProgram("/usr/bin/env", {"python3", "--version"});
    if (python.exitCode != 0)
        TESSARIN_REQUIREMENT_MISSING("no python3 found");
    const CDamagedFrames damaged;
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--print", "--verbose", "--format=json",
                                                         FixturePath("verbose/TypeUses.class"), damaged.Path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "tessarin: " + damaged.Path() + ": damaged method " + damaged.m_method +
                           "; its problems say where\n");
    const CTempFolder work("verbose-json");
    const fs::path json = work.Path() / "out.json";
    std::ofstream(json, std::ios::binary) << run.out;
    const char* const kCheck = R"(
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
o = json.loads(lines[0])
print(o["attributes"][0], len(o["pool"]) > 100)
print(o["typeAnnotations"][1])
m = [m for m in o["members"] if m["name"] == "m"][0]
print([a["name"] for a in m["attributes"]])
print(m["typeAnnotations"][0])
c = m["code"]
print(c["stackMapFrames"][0])
print(c["typeAnnotations"][4])
print(c["localVariableTypes"][1], c["lineNumbers"][0])
f = [m for m in o["members"] if m["name"] == "arr"][0]
print(f["code"], f["typeAnnotations"][1]["path"])
d = json.loads(lines[1])
print([p["reason"] for p in d["problems"]])
)";
    const fs::path script = work.Path() / "check.py";
    std::ofstream(script) << kCheck;
    const SProgramRun check = RunProgram("/usr/bin/env", {"python3", script.string(), json.string()});
    ASSERT_EQ(check.exitCode, 0) << check.err;
    EXPECT_EQ(check.out,
              "{'name': 'Signature', 'length': 2} True\n"
              "{'visible': True, 'targetType': 16, 'target': 'CLASS_EXTENDS', 'targetInfo': {'type_index': 65535}, "
              "'locals': [], 'path': [{'kind': 'TYPE_ARGUMENT', 'argument': 0}], 'annotation': '@N'}\n"
              "['Code', 'Exceptions', 'MethodParameters', 'Signature', 'RuntimeVisibleTypeAnnotations', "
              "'RuntimeInvisibleTypeAnnotations', 'RuntimeVisibleParameterAnnotations']\n"
              "{'visible': True, 'targetType': 1, 'target': 'METHOD_TYPE_PARAMETER', 'targetInfo': {'param_index': 0}, "
              "'locals': [], 'path': [], 'annotation': '@N'}\n"
              "{'frameType': 253, 'kind': 'append', 'offset': 29, 'offsetDelta': 29, "
              "'locals': ['class java/lang/String', 'class java/lang/Object'], 'stack': []}\n"
              "{'visible': True, 'targetType': 64, 'target': 'LOCAL_VARIABLE', 'targetInfo': {}, "
              "'locals': [{'startPc': 5, 'length': 67, 'index': 3}], 'path': [], 'annotation': '@N'}\n"
              "0      72     2     l   Ljava/util/List<TU;>; [0, 11]\n"
              "None [{'kind': 'ARRAY', 'argument': 0}]\n"
              "['the Code attribute of method " +
                  std::to_string(damaged.m_member) +
                  ": StackMapTable: frame 1 (offset_delta 65535) runs past the end of the code']\n")
        << run.out;
}

} // namespace

namespace {

// An archive entry's header takes the entry's time, whether the entry is named alone or
// printed with the rest of its archive; a folder's classes take their files' times.
TEST(PrintVerboseTest, EntriesTakeTheirOwnTime)
{
    const CTempFolder work("verbose-times");
    const fs::path jar = work.Path() / "app.jar";
    CZipMaker::Write(jar, {{"a/Simple.class", ReadFixture("Simple.class"), true}});
    // DOS time and date of both headers: 2021-03-04 12:00:00, in the machine's time zone.
    auto image = CZipMaker::ReadFile(jar);
    const CZipMaker::Place place = CZipMaker::Find(image, "a/Simple.class");
    const std::uint32_t stamp = (std::uint32_t{((2021 - 1980) << 9) | (3 << 5) | 4} << 16) | (12 << 11);
    CZipMaker::PutU4(image, place.central + 12, stamp);
    CZipMaker::PutU4(image, place.local + 10, stamp);
    CZipMaker::WriteFile(jar, image);
    for (const std::string& path : {jar.string() + "!/a/Simple.class", jar.string()}) {
        const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--print", "--verbose", path});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("Classfile " + jar.string() + "!/a/Simple.class\n  Last modified Mar 4, 2021; size "),
                  std::string::npos)
            << run.out.substr(0, 200);
    }
    const fs::path folder = work.Path() / "classes";
    fs::create_directories(folder);
    fs::copy_file(FixturePath("Simple.class"), folder / "Simple.class");
    fs::last_write_time(folder / "Simple.class", fs::last_write_time(jar) - std::chrono::hours(24 * 400));
    const SProgramRun run = RunProgram(TESSARIN_BINARY, {"--print", "--verbose", folder.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out.find("Last modified Jan 1, 1970"), std::string::npos) << run.out.substr(0, 200);
}

// A runtime image keeps no time per entry: each has the image file's, as javap gives it.
TEST(PrintVerboseTest, ImageEntriesTakeTheImagesTime)
{
    REQUIRE_JDK17(home);
    const std::string image = home + "/lib/modules";
    struct stat info {};
    ASSERT_EQ(::stat(image.c_str(), &info), 0);
    const SProgramRun run =
        RunProgram(TESSARIN_BINARY, {"--print", "--verbose", image + "!/java.base/java/lang/Object.class"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\n  Last modified " + CVerboseText::DateText(info.st_mtime) + "; size "), std::string::npos)
        << run.out.substr(0, 200);
}

} // namespace
