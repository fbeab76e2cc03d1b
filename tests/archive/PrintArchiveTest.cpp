/*
 * Runs the built program with --print on jars, a jmod, a folder and the JDK's runtime image. The
 * expected text is mostly what the same program prints for the plain class files, so these tests
 * show that the container makes no difference, not that the printed format is right. Each test
 * builds its input in its own temporary folder. The tests with damaged input also fix the wording
 * of the complaints and the exit status.
 */
#include "ProgramRun.h"
#include "Requirement.h"
#include "TestFiles.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <fstream>


namespace {

using RunResult = SProgramRun;

class PrintArchiveTest : public CTempDirTest
{
protected:
    static RunResult Run(const std::vector<std::string>& args) { return RunProgram(TESSARIN_BINARY, args); }

    static std::string FixturePath(const std::string& name)
    {
        return (std::filesystem::path(TESSARIN_FIXTURES_DIR) / name).string();
    }
};

TEST_F(PrintArchiveTest, ArchivePrintsEveryClassEntryAsItsFileWould)
{
    const std::string jar = MakeJar("lib.jar").string();
    const RunResult archive = Run({"--print", jar});
    // The files are named in the order of JarEntries, which is not sorted, so the archive has to
    // be printed in its own order. The manifest, the folders and the text file must add neither
    // output nor complaints.
    const RunResult files = Run({"--print", FixturePath("Simple.class"), FixturePath("Shape.class"),
                                 FixturePath("Outer$Inner.class"), FixturePath("module-info.class")});
    EXPECT_EQ(archive.exitCode, 0);
    EXPECT_EQ(archive.err, "");
    ASSERT_EQ(files.exitCode, 0);
    EXPECT_EQ(archive.out, files.out);
}

TEST_F(PrintArchiveTest, JmodPrintsLikeTheZipInside)
{
    const auto zipPath = MakeJar("lib.zip");
    // Four bytes ahead of the zip shift everything behind them, so each offset stored in the zip
    // is 4 less than the position in the file.
    std::vector<std::uint8_t> image = {'J', 'M', 0x01, 0x00};
    const auto zipImage = CZipMaker::ReadFile(zipPath);
    image.insert(image.end(), zipImage.begin(), zipImage.end());
    CZipMaker::WriteFile(m_dir / "lib.jmod", image);

    const RunResult jmod = Run({"--print", (m_dir / "lib.jmod").string()});
    const RunResult zip = Run({"--print", zipPath.string()});
    EXPECT_EQ(jmod.exitCode, 0);
    EXPECT_EQ(jmod.err, "");
    EXPECT_EQ(jmod.out, zip.out);
    // Two empty outputs would be equal too, so this makes sure something was printed.
    EXPECT_NE(jmod.out, "");
}

TEST_F(PrintArchiveTest, EntryPathPrintsOneEntry)
{
    const std::string jar = MakeJar("lib.jar").string();
    const RunResult entry = Run({"--short-names", "--print", jar + "!/a/Outer$Inner.class"});
    const RunResult file = Run({"--short-names", "--print", FixturePath("Outer$Inner.class")});
    EXPECT_EQ(entry.exitCode, 0);
    EXPECT_EQ(entry.err, "");
    EXPECT_EQ(entry.out, file.out);

    const RunResult missing = Run({"--print", jar + "!/a/Nope.class"});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.out, "");
    EXPECT_EQ(missing.err, "tessarin: " + jar + "!/a/Nope.class: no such entry\n");
}

TEST_F(PrintArchiveTest, PlainFileWithSeparatorInItsPathPrintsAsAFile)
{
    // The path then contains "!/", the same mark that parts an archive from its entry. The path as
    // a whole names an existing file, and that must win.
    std::filesystem::create_directories(m_dir / "v1!");
    const auto path = m_dir / "v1!" / "Simple.class";
    std::filesystem::copy_file(FixturePath("Simple.class"), path);
    const RunResult copy = Run({"--print", path.string()});
    const RunResult original = Run({"--print", FixturePath("Simple.class")});
    EXPECT_EQ(copy.exitCode, 0);
    EXPECT_EQ(copy.out, original.out);
}

TEST_F(PrintArchiveTest, DamagedEntriesAreNamedAndTheRunGoesOn)
{
    const auto path = m_dir / "mixed.jar";
    // A good class stands last, so its text appears only if the run goes on past both bad entries.
    CZipMaker::Write(path, {{"p/Simple.class", Fixture("Simple.class")},
                            {"p/Broken.class", Fixture("Shape.class")},
                            {"p/Text.class", {'h', 'e', 'l', 'l', 'o'}},
                            {"p/Outer.class", Fixture("Outer.class")}});
    auto image = CZipMaker::ReadFile(path);
    const auto broken = CZipMaker::Find(image, "p/Broken.class");
    // Changes only the compressed bytes of this one entry; its name and place in the archive stay
    // readable, so the complaint can name it.
    for (std::size_t i = 0; i < broken.compressedSize; i += 3)
        image[broken.data + i] ^= 0x5a;
    CZipMaker::WriteFile(path, image);

    const std::string jar = path.string();
    const RunResult run = Run({"--print", jar});
    const RunResult good = Run({"--print", FixturePath("Simple.class"), FixturePath("Outer.class")});
    // Damage gives status 1 with --print, whereas the searches with --find end with 2.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, good.out);
    EXPECT_EQ(run.err, "tessarin: " + jar + "!/p/Broken.class: corrupt entry: bad compressed data\n"
                       "tessarin: " + jar + "!/p/Text.class: not a class file\n");
}

TEST_F(PrintArchiveTest, BrokenArchiveIsOneMessage)
{
    const std::string jar = MakeJar("cut.jar").string();
    auto image = CZipMaker::ReadFile(jar);
    // A zip keeps its directory at the end, so the half that is left can't be listed. That is why
    // one message for the archive is expected instead of one for each entry, and the file named
    // after it is still printed.
    image.resize(image.size() / 2);
    CZipMaker::WriteFile(jar, image);

    const RunResult run = Run({"--print", jar, FixturePath("Simple.class")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, Run({"--print", FixturePath("Simple.class")}).out);
    EXPECT_EQ(run.err, "tessarin: " + jar + ": not a zip archive (end of central directory not found)\n");
}

// A large archive is read on several threads, each with its own handle on it;
// with --diagnostics it is read on one. Both give the same text in archive order.
TEST_F(PrintArchiveTest, ArchiveReadOnManyThreadsGivesTheTextOfOne)
{
    std::vector<CZipMaker::Entry> entries;
    const char* names[] = {"Simple.class", "Members.class", "Lambdas.class", "Outer.class", "Point.class"};
    // The class is chosen by i % 5, and entries with an even number are compressed while the odd
    // ones are stored.
    for (int i = 0; i < 60; ++i)
        entries.push_back({"p" + std::to_string(i) + "/" + names[i % 5], Fixture(names[i % 5]), i % 2 == 0});
    // 17 % 5 = 2 is Lambdas.class and 33 % 5 = 3 is Outer.class, the names in the complaints
    // below. The first is cut to 200 bytes, which is where its message says reading stopped. Both
    // lie amid good entries, so complaints must also come in archive order.
    entries[17].data.resize(200);
    entries[33].data = {'t', 'e', 'x', 't'};
    const auto path = m_dir / "many.jar";
    CZipMaker::Write(path, entries);

    const RunResult ahead = Run({"--print", path.string()});
    const RunResult inTurn = Run({"--print", "--diagnostics", path.string()});
    EXPECT_EQ(ahead.exitCode, 1);
    EXPECT_EQ(inTurn.exitCode, 1);
    EXPECT_EQ(ahead.out, inTurn.out);
    const std::string jar = path.string();
    EXPECT_EQ(ahead.err, "tessarin: " + jar + "!/p17/Lambdas.class: damaged class file, stopped at byte 200: the file "
                                              "ends inside constant 18\n"
                                              "tessarin: " + jar + "!/p33/Outer.class: not a class file\n");
}

// A folder prints every class under it in byte order of the whole path, so
// "a.b/X" comes before "a/Y" (a walk that sorts each folder would put it after).
TEST_F(PrintArchiveTest, FolderPrintsItsClassesInByteOrderOfTheirPaths)
{
    // A dot is 0x2E and a slash 0x2F, so "a.b/X.class" sorts before "a/Y.class". Point.class is
    // copied to the first and Simple.class to the second, so Point is expected first.
    std::filesystem::create_directories(m_dir / "lib" / "a.b");
    std::filesystem::create_directories(m_dir / "lib" / "a");
    std::filesystem::copy_file(FixturePath("Simple.class"), m_dir / "lib" / "a" / "Y.class");
    std::filesystem::copy_file(FixturePath("Point.class"), m_dir / "lib" / "a.b" / "X.class");
    // Must be passed over quietly, since the folder run is expected to end with 0.
    std::ofstream(m_dir / "lib" / "a" / "notes.txt") << "not a class\n";
    const RunResult folder = Run({"--print", (m_dir / "lib").string()});
    EXPECT_EQ(folder.exitCode, 0) << folder.err;
    EXPECT_EQ(folder.out, Run({"--print", FixturePath("Point.class"), FixturePath("Simple.class")}).out);
}

// The JDK's runtime image holds the classes its jmods hold, as MODULE/PACKAGE/Name.class.
TEST_F(PrintArchiveTest, RuntimeImageEntryPrintsAsTheJmodEntry)
{
    const std::filesystem::path jdk = "/usr/lib/jvm/java-17-openjdk-amd64";
    if (!std::filesystem::exists(jdk / "lib" / "modules") || !std::filesystem::exists(jdk / "jmods" / "java.base.jmod"))
        TESSARIN_REQUIREMENT_MISSING("no JDK 17 with jmods at " + jdk.string());
    // The two containers file the same class under different paths: the image under its module's
    // name, the jmod under classes/.
    const RunResult image = Run({"--print", (jdk / "lib" / "modules").string() + "!/java.base/java/lang/Object.class"});
    const RunResult jmod = Run({"--print", (jdk / "jmods" / "java.base.jmod").string() + "!/classes/java/lang/Object.class"});
    EXPECT_EQ(image.exitCode, 0) << image.err;
    EXPECT_EQ(image.out, jmod.out);
    // Equal outputs could both be empty or wrong, so the class is looked for by name.
    EXPECT_NE(image.out.find("Class Name: java.lang.Object\n"), std::string::npos);
    // A folder inside the image names the classes under it.
    const RunResult folder = Run({"--print", (jdk / "lib" / "modules").string() + "!/java.base/java/lang/invoke/"});
    EXPECT_EQ(folder.exitCode, 0) << folder.err;
    EXPECT_NE(folder.out.find("Class Name: java.lang.invoke.MethodHandle\n"), std::string::npos);
    // Object lies in java/lang, one level above the folder asked for, so finding it would mean
    // that the path had not limited the output.
    EXPECT_EQ(folder.out.find("Class Name: java.lang.Object\n"), std::string::npos);
}

} // namespace
