/*
 * Loads files into a CJavaClass and checks how much of each is kept, what reason a failure gives,
 * and what is left when a record is used again. LoadImage and LoadBuffer fill m_image and
 * m_fileSize, and Parse then derives names and members from them. The two sizes can differ:
 * m_fileSize is the size of the file, while m_image holds just 4 bytes when the file is no class.
 */
#include "Fixtures.h"
#include "JavaClass.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class LoadImageTest : public testing::Test
{
protected:
    // Holds for a record whose load failed, and also for one that loaded and parsed an empty file.
    void ExpectFresh(const CJavaClass& c)
    {
        EXPECT_EQ(c.m_fileSize, 0);
        EXPECT_TRUE(c.m_image.empty());
        EXPECT_TRUE(c.m_thisName.empty());
        EXPECT_TRUE(c.m_members.empty());
    }

    // Declared before m_dir, whose initializer asks it for the path. GoogleTest makes a new
    // fixture object for each test, so each has its own CScratchFolder.
    CScratchFolder m_scratch{"load"};
    const std::filesystem::path m_dir = m_scratch.Path();
};

TEST_F(LoadImageTest, MissingPathFailsWithTheSystemReason)
{
    CJavaClass c;
    std::string reason;
    EXPECT_FALSE(c.LoadImage((m_dir / "absent.class").string(), &reason));
    // This is the operating system's own error text, compared word for word.
    EXPECT_EQ(reason, "No such file or directory");
    ExpectFresh(c);
}

TEST_F(LoadImageTest, DirectoryFails)
{
    CJavaClass c;
    std::string reason;
    EXPECT_FALSE(c.LoadImage(m_dir.string(), &reason));
    EXPECT_EQ(reason, "Is a directory");
    ExpectFresh(c);
}

// Opening a named pipe would wait for a writer; it is refused before that.
TEST_F(LoadImageTest, NamedPipeFailsWithoutWaiting)
{
    const auto path = m_dir / "pipe.class";
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    CJavaClass c;
    std::string reason;
    EXPECT_FALSE(c.LoadImage(path.string(), &reason));
    EXPECT_EQ(reason, "Not a regular file");
    ExpectFresh(c);
}

TEST_F(LoadImageTest, EmptyFileLoadsWithSizeZero)
{
    const auto path = m_dir / "empty.class";
    // Opening for writing creates the file, and closing it at once leaves it with no bytes.
    std::ofstream(path).close();
    CJavaClass c;
    ASSERT_TRUE(c.LoadImage(path.string()));
    EXPECT_EQ(c.m_fileSize, 0);
    c.Parse();
    // With no bytes there is no magic, so the image counts as no class file rather than as a
    // damaged one.
    EXPECT_FALSE(c.StoppedEarly());
    ExpectFresh(c);
}

TEST_F(LoadImageTest, FixtureLoadsWhole)
{
    const auto bytes = ReadFixture("Simple.class");
    ASSERT_FALSE(bytes.empty());
    CJavaClass c;
    ASSERT_TRUE(c.LoadImage(FixturePath("Simple.class")));
    EXPECT_EQ(c.m_image, bytes);
    EXPECT_EQ(c.m_fileSize, static_cast<std::int32_t>(bytes.size()));
    EXPECT_TRUE(c.HasMagic());
}

TEST_F(LoadImageTest, FileThatIsNoClassIsReadNoFurtherThanItsMagic)
{
    const auto path = m_dir / "notes.txt";
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // LoadImage opens the file.
    std::ofstream(path) << "Not a class at all.\n";
    CJavaClass c;
    ASSERT_TRUE(c.LoadImage(path.string()));
    EXPECT_EQ(c.m_image.size(), 4u);
    // 19 characters and the newline make 20, the size of the file and not of the 4 bytes kept.
    EXPECT_EQ(c.m_fileSize, 20);
    EXPECT_FALSE(c.HasMagic());
}

// Past the size read in one go, a file's magic is read first: a class file is then
// read whole, any other file no further.
TEST_F(LoadImageTest, LargeFilesAreReadWholeOnlyWhenTheyAreClassFiles)
{
    std::vector<std::uint8_t> bytes = ReadFixture("Simple.class");
    ASSERT_FALSE(bytes.empty());
    // 3u << 20 is 3145728 bytes; the class comes first and zeros fill the rest.
    bytes.resize(3u << 20, 0);  // bytes after the class are the file's too
    const auto classPath = m_dir / "Large.class";
    std::ofstream(classPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    CJavaClass c;
    ASSERT_TRUE(c.LoadImage(classPath.string()));
    EXPECT_EQ(c.m_image, bytes);
    EXPECT_EQ(c.m_fileSize, static_cast<std::int32_t>(bytes.size()));

    // Changing the first byte breaks the magic while the size stays the same, so the magic alone
    // decides how much is read.
    bytes[0] = 'P';
    const auto otherPath = m_dir / "large.bin";
    std::ofstream(otherPath, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                     static_cast<std::streamsize>(bytes.size()));
    // Loads into the same record, so the 3 MiB image from before must be replaced by the 4 bytes.
    ASSERT_TRUE(c.LoadImage(otherPath.string()));
    EXPECT_EQ(c.m_image, std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 4));
    EXPECT_EQ(c.m_fileSize, static_cast<std::int32_t>(bytes.size()));
}

// A record used again holds nothing of the class before: not its names, its
// members, its version, nor where that one stopped.
TEST_F(LoadImageTest, ReusedRecordForgetsTheClassBefore)
{
    auto damaged = ReadFixture("Members.class");
    // Cuts the class short so that Parse leaves a stop offset and a reason behind for the next
    // load to clear.
    damaged.resize(200);
    CJavaClass c;
    c.LoadBuffer(damaged);
    c.Parse();
    ASSERT_TRUE(c.StoppedEarly());

    c.LoadBuffer(ReadFixture("Simple.class"));
    c.Parse();
    EXPECT_FALSE(c.StoppedEarly());
    EXPECT_EQ(c.m_stopOffset, 0u);
    EXPECT_EQ(c.m_stopReason, "");
    EXPECT_EQ(c.m_thisName, "Simple");
    EXPECT_EQ(c.m_members.size(), 4u);

    // Parsed twice, it still holds one class.
    c.Parse();
    EXPECT_EQ(c.m_members.size(), 4u);
    EXPECT_EQ(c.m_interfaces.size(), 3u);

    // There is no Parse after this load, so it is LoadBuffer itself that clears what the last
    // class left.
    c.LoadBuffer({0xCA, 0xFE});
    EXPECT_EQ(c.m_majorVersion, 0);
    EXPECT_TRUE(c.m_thisName.empty());
    EXPECT_TRUE(c.m_members.empty());
}

} // namespace
