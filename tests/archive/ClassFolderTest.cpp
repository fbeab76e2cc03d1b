/*
 * Tests how CClassFolder turns a folder tree into a list of entries and reads them. Put lays out
 * files below the test's own folder, Open lists that folder and expects success, and the tests
 * then compare Entries and Problems with what was laid out. Listing and reading fail apart: a file
 * can be listed and still be refused by Read, while a folder that could not be listed goes to
 * Problems.
 */
#include "ClassFolder.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

class ClassFolderTest : public CTempDirTest
{
protected:
    void Put(const std::string& relative, const std::string& fixture = "Simple.class")
    {
        const fs::path path = m_dir / relative;
        fs::create_directories(path.parent_path());
        CZipMaker::WriteFile(path, Fixture(fixture));
    }

    CClassFolder Open()
    {
        CClassFolder folder;
        std::string reason;
        EXPECT_TRUE(folder.Open(m_dir.string(), &reason)) << reason;
        return folder;
    }
};

TEST_F(ClassFolderTest, ListsEveryClassBelowInByteOrderOfTheWholePath)
{
    Put("a/Y.class");
    Put("a.b/X.class", "Shape.class");
    Put("a/deep/er/still/Z.class");
    Put("Top.class");
    Put("a/notes.txt");
    Put("a/Y.class.bak");
    fs::create_directories(m_dir / "empty" / "inside");
    fs::create_directories(m_dir / "Dir.class");  // a folder, whatever its name
    Put("Dir.class/In.class");

    CClassFolder folder = Open();
    // Bytes of the whole path decide: '.' (0x2E) comes before '/' (0x2F), so a.b/X.class precedes
    // a/Y.class, and 'Y' (0x59) before 'd' (0x64) puts a/Y.class ahead of a/deep. Sorting folder
    // by folder could put a before a.b.
    const std::vector<std::string> expected = {"Dir.class/In.class", "Top.class", "a.b/X.class", "a/Y.class",
                                               "a/deep/er/still/Z.class"};
    EXPECT_EQ(folder.Entries(), expected);
    EXPECT_TRUE(folder.Problems().empty());
    Bytes bytes;
    std::string reason;
    ASSERT_TRUE(folder.Read(folder.Find("a.b/X.class"), bytes, &reason)) << reason;
    EXPECT_EQ(bytes, Fixture("Shape.class"));
    const auto another = folder.OpenAnother();
    ASSERT_TRUE(another);
    EXPECT_EQ(another->Entries(), expected);
    ASSERT_TRUE(another->Read(another->Find("a/Y.class"), bytes, &reason)) << reason;
    EXPECT_EQ(bytes, Fixture("Simple.class"));
}

TEST_F(ClassFolderTest, AnEmptyFolderHasNoEntries)
{
    EXPECT_TRUE(Open().Entries().empty());
}

TEST_F(ClassFolderTest, RefusesWhatIsNoFolder)
{
    Put("A.class");
    CClassFolder folder;
    std::string reason;
    EXPECT_FALSE(folder.Open((m_dir / "missing").string(), &reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(folder.Open((m_dir / "A.class").string(), &reason));
    EXPECT_EQ(reason, "Not a directory");
}

TEST_F(ClassFolderTest, FollowsLinksButNoFolderTwice)
{
    Put("real/A.class");
    Put("other/B.class", "Shape.class");
    fs::create_symlink(m_dir / "other" / "B.class", m_dir / "real" / "Linked.class");
    fs::create_directory_symlink(m_dir / "other", m_dir / "real" / "sub");
    fs::create_directory_symlink(m_dir / "real", m_dir / "real" / "loop");  // back to where it is
    // A link to itself cannot be resolved, so the system's own words for too many links are
    // expected. The link called loop does resolve and is caught by the lister instead, as the
    // opened folder itself already counts as listed.
    fs::create_symlink(m_dir / "real" / "self.class", m_dir / "real" / "self.class");
    fs::create_symlink(m_dir / "gone", m_dir / "real" / "Dangling.class");

    CClassFolder folder;
    std::string reason;
    ASSERT_TRUE(folder.Open((m_dir / "real").string(), &reason)) << reason;
    const std::vector<std::string> expected = {"A.class", "Linked.class", "sub/B.class"};
    EXPECT_EQ(folder.Entries(), expected);
    const std::vector<SPassedOver> problems = {
        {"Dangling.class", "No such file or directory"},
        {"loop", "a folder already listed (a link loop?), not followed"},
        {"self.class", "Too many levels of symbolic links"},
    };
    EXPECT_EQ(folder.Problems(), problems);
    Bytes bytes;
    ASSERT_TRUE(folder.Read(folder.Find("Linked.class"), bytes, &reason)) << reason;
    EXPECT_EQ(bytes, Fixture("Shape.class"));
}

TEST_F(ClassFolderTest, APipeNamedLikeAClassIsListedButNotWaitedOn)
{
    // Opening a pipe for reading normally blocks until a writer comes, and here none ever does.
    // The listing takes the pipe in; it is Read that has to notice the file's kind and return.
    ASSERT_EQ(mkfifo((m_dir / "X.class").c_str(), 0600), 0);
    CClassFolder folder = Open();
    ASSERT_EQ(folder.Entries(), std::vector<std::string>{"X.class"});
    const auto start = std::chrono::steady_clock::now();
    Bytes bytes;
    std::string reason;
    EXPECT_FALSE(folder.Read(0, bytes, &reason));
    EXPECT_EQ(reason, "Not a regular file");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

TEST_F(ClassFolderTest, UnreadableFilesAndFoldersAreReported)
{
    // Permission bits do not hold root back, so the refusals below would not come.
    if (geteuid() == 0)
        GTEST_SKIP() << "root reads everything";
    Put("A.class");
    Put("closed/B.class");
    // Mode 0 on a file stops its reading but not its listing, which needs only the folder around
    // it; on a folder it stops the listing itself.
    ASSERT_EQ(chmod((m_dir / "A.class").c_str(), 0), 0);
    ASSERT_EQ(chmod((m_dir / "closed").c_str(), 0), 0);
    CClassFolder folder = Open();
    chmod((m_dir / "closed").c_str(), 0700);  // so the folder can be removed
    ASSERT_EQ(folder.Entries(), std::vector<std::string>{"A.class"});
    // The folder may hold classes never listed; the links above hide none.
    EXPECT_EQ(folder.Problems(), (std::vector<SPassedOver>{{"closed", "Permission denied", true}}));
    Bytes bytes;
    std::string reason;
    EXPECT_FALSE(folder.Read(0, bytes, &reason));
    EXPECT_EQ(reason, "Permission denied");
}

} // namespace
