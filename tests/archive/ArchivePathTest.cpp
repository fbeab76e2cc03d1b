/*
 * Tests how paths that lead into archives are recognised and taken apart. The checks on extensions
 * and release folders work on text alone. The splitting tests need real files in a temporary
 * folder, because Split decides by what exists on disk which "!/" ends the archive's name.
 */
#include "ArchivePath.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace {

struct LooksCase {
    const char* path;
    bool archive;
};

// GoogleTest finds this by argument-dependent lookup and prints the path for a failing row instead
// of the raw bytes of the struct.
void PrintTo(const LooksCase& row, std::ostream* out)
{
    *out << row.path;
}

class LooksLikeArchiveTest : public ::testing::TestWithParam<LooksCase>
{
};

TEST_P(LooksLikeArchiveTest, ByExtensionIgnoringCase)
{
    EXPECT_EQ(CArchivePath::LooksLikeArchive(GetParam().path), GetParam().archive);
}

// The rows that must fail pin down the edges: a bare name without a dot, an archive extension in
// the middle of a path, a longer extension that starts like a known one, and mod beside jmod.
INSTANTIATE_TEST_SUITE_P(Extensions, LooksLikeArchiveTest,
                         ::testing::Values(LooksCase{"lib/guava.jar", true}, LooksCase{"app.WAR", true},
                                           LooksCase{"x.Ear", true}, LooksCase{"x.zip", true},
                                           LooksCase{"java.base.jmod", true}, LooksCase{"Foo.class", false},
                                           LooksCase{"jar", false}, LooksCase{"a.jar/Foo.class", false},
                                           LooksCase{"a.jarx", false}, LooksCase{"a.mod", false}));

// The folder must stand at the very start of the entry, in capitals as given, and be followed by a
// number and a further slash. Anything else yields an empty release.
TEST(ArchivePathReleaseTest, IsTheVersionFolderOfAMultiReleaseJar)
{
    const std::pair<const char*, const char*> cases[] = {
        {"META-INF/versions/11/org/example/A.class", "11"},
        {"META-INF/versions/9/A.class", "9"},
        {"org/example/A.class", ""},
        {"META-INF/versions/A.class", ""},    // no version folder
        {"META-INF/versions//A.class", ""},
        {"META-INF/versions/x1/A.class", ""}, // not a number
        {"a/META-INF/versions/11/A.class", ""},
        {"meta-inf/versions/11/A.class", ""},
    };
    for (const auto& [entry, release] : cases)
        EXPECT_EQ(CArchivePath::Release(entry), release) << entry;
}

class ArchivePathTest : public CTempDirTest
{
protected:
    // The content is no zip archive, so these tests show that Split needs the file to exist and
    // does not need it to open.
    void Touch(const std::filesystem::path& path)
    {
        std::filesystem::create_directories(path.parent_path());
        CZipMaker::WriteFile(path, {0});
    }
};

TEST_F(ArchivePathTest, SplitsAtTheFirstSeparatorAfterAnExistingFile)
{
    Touch(m_dir / "lib.jar");
    const std::string jar = (m_dir / "lib.jar").string();
    const auto split = CArchivePath::Split(jar + "!/com/example/Joiner.class");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->m_archive, jar);
    EXPECT_EQ(split->m_entry, "com/example/Joiner.class");
    // Text joins the two halves back into the path that was split.
    EXPECT_EQ(split->Text(), jar + "!/com/example/Joiner.class");
    EXPECT_EQ(split->EntryFileName(), "Joiner.class");

    // The entry's own name may hold "!/" too; only the archive's end counts.
    const auto odd = CArchivePath::Split(jar + "!/odd!/X.class");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->m_entry, "odd!/X.class");
    EXPECT_EQ(odd->EntryFileName(), "X.class");
}

// The path holds two separators. Cutting at the first would leave a path ending in v1, which does
// not exist as the folder is named v1!, so the search has to go on to the one after lib.jar.
TEST_F(ArchivePathTest, SkipsSeparatorsInFolderNames)
{
    Touch(m_dir / "v1!" / "lib.jar");
    const std::string jar = (m_dir / "v1!" / "lib.jar").string();
    const auto split = CArchivePath::Split(jar + "!/Foo.class");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->m_archive, jar);
    EXPECT_EQ(split->m_entry, "Foo.class");
}

// There is a "!/" in the path here as well, but it belongs to the folder's name and no file ends
// in front of it.
TEST_F(ArchivePathTest, ExistingFileStaysAPlainFile)
{
    Touch(m_dir / "v1!" / "Foo.class");
    EXPECT_FALSE(CArchivePath::Split((m_dir / "v1!" / "Foo.class").string()));
}

// Three ways to have no archive: the file before the separator is absent, there is no separator,
// or what stands before it is a folder.
TEST_F(ArchivePathTest, NothingToSplitWithoutAnArchiveFile)
{
    EXPECT_FALSE(CArchivePath::Split((m_dir / "absent.jar!/Foo.class").string()));
    EXPECT_FALSE(CArchivePath::Split((m_dir / "Foo.class").string()));
    // A folder is not an archive.
    std::filesystem::create_directories(m_dir / "dir.jar");
    EXPECT_FALSE(CArchivePath::Split((m_dir / "dir.jar!/Foo.class").string()));
}

} // namespace
