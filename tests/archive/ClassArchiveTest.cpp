/*
 * Tests CClassArchive against jars and jmods written on the spot, some of them damaged in memory
 * and written back. A file whose central directory cannot be found or does not add up must fail to
 * open, while damage to a single entry must fail only that entry's read, with its exact message
 * and an empty output. Several reading tests end in ExpectAnotherReadsAlike, which takes libzip's
 * result as the yardstick for the archive's own reading and for a second reader. The last tests
 * hold the limits on inflated size, per entry and per archive.
 */
#include "ClassArchive.h"
#include "TestFiles.h"
#include "ZipMaker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

class ClassArchiveTest : public CTempDirTest
{
};

// The archive and another reader of it inflate what they can themselves, without
// libzip: every entry must come out of both as libzip reads it, with the same words and charge.
void ExpectAnotherReadsAlike(CClassArchive& archive)
{
    const auto another = archive.OpenAnother();
    ASSERT_NE(another, nullptr);
    ASSERT_EQ(another->Entries(), archive.Entries());
    for (std::size_t i = 0; i < archive.Entries().size(); ++i) {
        SCOPED_TRACE(archive.Entries()[i]);
        Bytes expected;
        std::string expectedReason;
        // The library's result comes first, as the expected one. Its charge has to be saved at
        // once, since archive is also the first reader below and its next Read may replace what
        // LastCharge tells.
        const bool read = archive.ReadThroughLibrary(i, expected, &expectedReason);
        const std::uint64_t charge = archive.LastCharge();
        // The cast gives both list elements one type, without which the loop's initializer list
        // would not deduce.
        for (CEntrySource* reader : {static_cast<CEntrySource*>(&archive), another.get()}) {
            Bytes bytes;
            std::string reason;
            EXPECT_EQ(reader->Read(i, bytes, &reason), read);
            EXPECT_EQ(bytes, expected);
            EXPECT_EQ(reason, expectedReason);
            EXPECT_EQ(reader->LastCharge(), charge);
        }
    }
}

TEST_F(ClassArchiveTest, ListsClassEntriesInArchiveOrder)
{
    CClassArchive archive;
    std::string reason;
    ASSERT_TRUE(archive.Open(MakeJar("lib.jar"), &reason)) << reason;
    EXPECT_EQ(archive.Entries(), JarClassEntries());
}

TEST_F(ClassArchiveTest, ReadsStoredAndDeflatedEntriesExactly)
{
    CClassArchive archive;
    ASSERT_TRUE(archive.Open(MakeJar("lib.jar")));
    Bytes bytes;
    std::string reason;
    ASSERT_TRUE(archive.ReadEntry("org/example/Simple.class", bytes, &reason)) << reason;
    EXPECT_EQ(bytes, Fixture("Simple.class"));
    ASSERT_TRUE(archive.ReadEntry("org/example/shapes/Shape.class", bytes, &reason)) << reason;
    EXPECT_EQ(bytes, Fixture("Shape.class"));

    // bytes still holds Shape.class from the read above, so finding it empty shows that a failed
    // read clears the output.
    EXPECT_FALSE(archive.ReadEntry("org/example/Missing.class", bytes, &reason));
    EXPECT_EQ(reason, "no such entry");
    EXPECT_TRUE(bytes.empty());
    ExpectAnotherReadsAlike(archive);
}

TEST_F(ClassArchiveTest, OpensJmodBehindItsHeader)
{
    // The four header bytes push the zip back, yet the offsets inside it still count from its own
    // start: a local header stored as 0 lies at file position 4. Entries must be found all the
    // same.
    const auto zipPath = MakeJar("lib.zip");
    Bytes image = {'J', 'M', 0x01, 0x00};
    const Bytes zipImage = CZipMaker::ReadFile(zipPath);
    image.insert(image.end(), zipImage.begin(), zipImage.end());
    CZipMaker::WriteFile(m_dir / "lib.jmod", image);

    CClassArchive archive;
    std::string reason;
    ASSERT_TRUE(archive.Open(m_dir / "lib.jmod", &reason)) << reason;
    EXPECT_EQ(archive.Entries(), JarClassEntries());
    Bytes bytes;
    ASSERT_TRUE(archive.ReadEntry("a/Outer$Inner.class", bytes, &reason)) << reason;
    EXPECT_EQ(bytes, Fixture("Outer$Inner.class"));
    ExpectAnotherReadsAlike(archive);
}

// Grows the local header's extra field of the entry called name by size bytes (one
// unknown field), moving every later record: the central record still tells the old length.
void GrowLocalExtra(Bytes& image, const std::string& name, std::uint16_t size)
{
    // Zip fields are little-endian: bytes 0x9C 0x0F read as 0x0F9C, that is 3996.
    const auto u2 = [&](std::size_t at) { return static_cast<std::uint32_t>(image[at] | image[at + 1] << 8); };
    const auto u4 = [&](std::size_t at) { return u2(at) | u2(at + 2) << 16; };
    const std::size_t local = CZipMaker::Find(image, name).local;
    const std::size_t extraLength = u2(local + 28);
    // A local header has 30 fixed bytes, then the name (length at 26) and the extra field (length
    // at 28), so at is where the entry's data starts. For a 12-byte name and no extra field it is
    // local + 42.
    const std::size_t at = local + 30 + u2(local + 26) + extraLength;
    Bytes field(size, 0);
    field[0] = 0x99;  // an id no reader knows, and its length
    field[1] = 0x99;
    // The length leaves out the field's own 4 bytes of id and length: 20 gives 16, and 4000 gives
    // 3996, stored as 0x9C 0x0F. So size must be at least 4.
    field[2] = static_cast<std::uint8_t>((size - 4) & 0xff);
    field[3] = static_cast<std::uint8_t>((size - 4) >> 8);
    image.insert(image.begin() + static_cast<std::ptrdiff_t>(at), field.begin(), field.end());
    image[local + 28] = static_cast<std::uint8_t>((extraLength + size) & 0xff);
    image[local + 29] = static_cast<std::uint8_t>((extraLength + size) >> 8);
    // The end record has moved, so it is looked up only now. Its stored directory offset is still
    // the old one, and adding size gives the directory's present place, which is both written back
    // and used to start the walk.
    const std::size_t end = CZipMaker::FindEnd(image);
    std::size_t record = u4(end + 16) + size;
    CZipMaker::PutU4(image, end + 16, static_cast<std::uint32_t>(record));
    for (std::uint32_t n = u2(end + 10); n-- > 0;) {
        // Only entries whose local header lay at or behind the insertion point have moved. The
        // grown entry's own header starts before it and keeps its offset.
        if (u4(record + 42) >= at)
            CZipMaker::PutU4(image, record + 42, u4(record + 42) + size);
        record += 46 + u2(record + 28) + u2(record + 30) + u2(record + 32);
    }
}

TEST_F(ClassArchiveTest, ReadsEntriesWhoseLocalHeaderIsLongerThanTheCentralRecordSays)
{
    // Header and data are read at once as far as the central record foretells them: a
    // longer local header (stored and deflated, a little and much longer) needs the rest read.
    const auto path = m_dir / "long.jar";
    CZipMaker::Write(path, {{"Simple.class", Fixture("Simple.class")},
                            {"Shape.class", Fixture("Shape.class"), false},
                            {"Outer$Inner.class", Fixture("Outer$Inner.class")},
                            {"module-info.class", Fixture("module-info.class"), false}});
    Bytes image = CZipMaker::ReadFile(path);
    GrowLocalExtra(image, "Simple.class", 20);
    GrowLocalExtra(image, "Shape.class", 20);
    GrowLocalExtra(image, "Outer$Inner.class", 4000);
    GrowLocalExtra(image, "module-info.class", 4000);
    CZipMaker::WriteFile(path, image);

    CClassArchive archive;
    std::string reason;
    ASSERT_TRUE(archive.Open(path, &reason)) << reason;
    for (const char* name : {"Simple.class", "Shape.class", "Outer$Inner.class", "module-info.class"}) {
        Bytes bytes;
        ASSERT_TRUE(archive.ReadEntry(name, bytes, &reason)) << name << ": " << reason;
        EXPECT_EQ(bytes, Fixture(name)) << name;
    }
    ExpectAnotherReadsAlike(archive);
}

// Archives that must not open, each with what the user is told.
struct OpenCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* message;
};

void PrintTo(const OpenCase& row, std::ostream* out)
{
    *out << row.name;
}

class BrokenArchiveTest : public ClassArchiveTest, public ::testing::WithParamInterface<OpenCase>
{
};

TEST_P(BrokenArchiveTest, RefusesToOpen)
{
    const auto path = MakeJar("broken.jar");
    Bytes image = CZipMaker::ReadFile(path);
    GetParam().damage(image);
    CZipMaker::WriteFile(path, image);

    CClassArchive archive;
    std::string reason;
    EXPECT_FALSE(archive.Open(path, &reason));
    EXPECT_EQ(reason, GetParam().message);
    EXPECT_FALSE(archive.IsOpen());
    EXPECT_TRUE(archive.Entries().empty());
}

const char* const kNotZip = "not a zip archive (end of central directory not found)";
const char* const kBroken = "broken archive: central directory inconsistent";

// In the end record the directory's size is at 12 and its offset at 16; 0x7fff0000 is close to 2
// GiB, far past the end of these jars. EndRecordCut leaves the record's start in place but takes
// its last 4 bytes, so it is no longer whole.
INSTANTIATE_TEST_SUITE_P(
    Hostile, BrokenArchiveTest,
    ::testing::Values(
        OpenCase{"Empty", [](Bytes& image) { image.clear(); }, kNotZip},
        OpenCase{"ClassFile", [](Bytes& image) { image = Fixture("Simple.class"); }, kNotZip},
        OpenCase{"TruncatedInHalf", [](Bytes& image) { image.resize(image.size() / 2); }, kNotZip},
        OpenCase{"EndRecordCut", [](Bytes& image) { image.erase(image.end() - 4, image.end()); }, kNotZip},
        OpenCase{"CentralDirectoryPastEnd",
                 [](Bytes& image) { CZipMaker::PutU4(image, CZipMaker::FindEnd(image) + 16, 0x7fff0000); }, kBroken},
        OpenCase{"CentralDirectoryTooLarge",
                 [](Bytes& image) { CZipMaker::PutU4(image, CZipMaker::FindEnd(image) + 12, 0x7fff0000); }, kBroken},
        OpenCase{"EntryCountTooLarge",
                 [](Bytes& image) {
                     // The entry count stands twice, for this disk at 8 and in total at 10. Both
                     // become 65535, so they agree with each other and only the directory itself
                     // can contradict them.
                     const std::size_t end = CZipMaker::FindEnd(image);
                     image[end + 8] = image[end + 10] = 0xff;
                     image[end + 9] = image[end + 11] = 0xff;
                 },
                 kBroken}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassArchiveTest, MissingFileOrFolderSaysWhatTheSystemSays)
{
    CClassArchive archive;
    std::string reason;
    EXPECT_FALSE(archive.Open(m_dir / "absent.jar", &reason));
    EXPECT_EQ(reason, "No such file or directory");
    EXPECT_FALSE(archive.Open(m_dir, &reason));
    EXPECT_EQ(reason, "Is a directory");
}

// Entries that must not be read, each with what the user is told.
struct EntryCase {
    const char* name;
    std::function<void(Bytes&)> damage;
    const char* message;
    // Last and with a default, so that only rows about another entry have to name it.
    const char* entry = "org/example/Simple.class";
};

void PrintTo(const EntryCase& row, std::ostream* out)
{
    *out << row.name;
}

class DamagedEntryTest : public ClassArchiveTest, public ::testing::WithParamInterface<EntryCase>
{
};

TEST_P(DamagedEntryTest, RefusesTheEntryAndKeepsTheOthers)
{
    const auto path = MakeJar("damaged.jar");
    Bytes image = CZipMaker::ReadFile(path);
    GetParam().damage(image);
    CZipMaker::WriteFile(path, image);

    CClassArchive archive;
    std::string reason;
    ASSERT_TRUE(archive.Open(path, &reason)) << reason;
    Bytes bytes;
    EXPECT_FALSE(archive.ReadEntry(GetParam().entry, bytes, &reason));
    EXPECT_EQ(reason, GetParam().message);
    EXPECT_TRUE(bytes.empty());
    ASSERT_TRUE(archive.ReadEntry("a/Outer$Inner.class", bytes, &reason)) << reason;
    EXPECT_EQ(bytes, Fixture("Outer$Inner.class"));
    ExpectAnotherReadsAlike(archive);
}

// Simple.class has to stay between 100 and 400 bytes for the two size rows to mean less and more
// than it holds. 0xfffffff0 is refused for the declared size alone, above the 64 MiB bound.
INSTANTIATE_TEST_SUITE_P(
    Hostile, DamagedEntryTest,
    ::testing::Values(
        EntryCase{"ClaimsHugeSize",
                  [](Bytes& image) { CZipMaker::SetSize(image, "org/example/Simple.class", 0xfffffff0); },
                  "entry too large (over 64 MiB inflated)"},
        EntryCase{"ClaimsLessThanItHas",
                  [](Bytes& image) { CZipMaker::SetSize(image, "org/example/Simple.class", 100); },
                  "corrupt entry: more data than its header declares"},
        EntryCase{"ClaimsMoreThanItHas",
                  [](Bytes& image) { CZipMaker::SetSize(image, "org/example/Simple.class", 400); },
                  "corrupt entry: less data than its header declares"},
        EntryCase{"DataPastTheEnd",
                  [](Bytes& image) {
                      // A stored entry: only its sizes say where its data ends.
                      const auto place = CZipMaker::Find(image, "org/example/shapes/Shape.class");
                      // Compressed and plain size, in the central record (20, 24) and the local
                      // header (18, 22), are set alike. 1 MiB stays below the 64 MiB bound, so the
                      // entry is refused for running out of the file and not for its size.
                      for (const std::size_t field : {place.central + 20, place.central + 24, place.local + 18,
                                                      place.local + 22})
                          CZipMaker::PutU4(image, field, 1u << 20);
                  },
                  "corrupt entry: its data runs past the end of the archive", "org/example/shapes/Shape.class"},
        EntryCase{"BadCompressedData",
                  [](Bytes& image) {
                      const auto place = CZipMaker::Find(image, "org/example/Simple.class");
                      // Every third byte from the first is changed, while sizes and CRC stay as
                      // they were, so the inflating itself must report the fault.
                      for (std::size_t i = 0; i < place.compressedSize; i += 3)
                          image[place.data + i] ^= 0x5a;
                  },
                  "corrupt entry: bad compressed data"},
        EntryCase{"WrongCrc",
                  [](Bytes& image) {
                      const auto place = CZipMaker::Find(image, "org/example/Simple.class");
                      // Both copies of the CRC get the same wrong value; the data still inflates
                      // to its declared size, which leaves the checksum as the only mismatch.
                      CZipMaker::PutU4(image, place.central + 16, 0x12345678);
                      CZipMaker::PutU4(image, place.local + 14, 0x12345678);
                  },
                  "corrupt entry: CRC mismatch"}),
    [](const auto& info) { return std::string(info.param.name); });

// Zeros deflate a thousandfold: a small archive whose entry inflates past the bound.
class ZipBombTest : public CTempDirTest
{
protected:
    // Deflating over 64 MiB of zeros is done once for the suite; the image is kept in memory, and
    // a test that needs it writes its own file from it.
    static void SetUpTestSuite()
    {
        s_bomb = new Bytes;
        const CScratchFolder scratch("bomb");
        const std::filesystem::path path = scratch / "bomb.jar";
        CZipMaker::Write(path, {{"Bomb.class", Bytes(CClassArchive::kMaxEntrySize + 1024)},
                                {"Simple.class", Fixture("Simple.class")}});
        *s_bomb = CZipMaker::ReadFile(path);
    }
    static void TearDownTestSuite()
    {
        delete s_bomb;
        s_bomb = nullptr;
    }

    static Bytes* s_bomb;
};

Bytes* ZipBombTest::s_bomb = nullptr;

TEST_F(ZipBombTest, RefusedWhetherItsSizeIsTruthfulOrNot)
{
    ASSERT_LT(s_bomb->size(), 1u << 20);
    for (const bool lie : {false, true}) {
        SCOPED_TRACE(lie ? "declared size 361" : "declared size true");
        // With the true size the entry is refused on its declaration. With 361 declared that check
        // passes, and the refusal has to come from more than 361 bytes inflating out of it.
        Bytes image = *s_bomb;
        if (lie)
            CZipMaker::SetSize(image, "Bomb.class", 361);
        CZipMaker::WriteFile(m_dir / "bomb.jar", image);

        CClassArchive archive;
        std::string reason;
        ASSERT_TRUE(archive.Open(m_dir / "bomb.jar", &reason)) << reason;
        Bytes bytes;
        EXPECT_FALSE(archive.ReadEntry("Bomb.class", bytes, &reason));
        EXPECT_EQ(reason, lie ? "corrupt entry: more data than its header declares"
                              : "entry too large (over 64 MiB inflated)");
        EXPECT_TRUE(bytes.empty());
        EXPECT_TRUE(archive.ReadEntry("Simple.class", bytes, &reason)) << reason;
        ExpectAnotherReadsAlike(archive);
    }
}

// Many central records pointing at one local entry: each is within the entry
// bound, together they would inflate far beyond what the archive holds.
TEST_F(ZipBombTest, OverlappingEntriesStopAtTheArchiveBudget)
{
    // 64 entries of 8 MiB claim 512 MiB in all, though each is well below the 64 MiB bound for one
    // entry.
    constexpr int kCopies = 64;
    constexpr std::uint32_t kEntrySize = 8u << 20;
    std::vector<CZipMaker::Entry> entries = {{"B00.class", Bytes(kEntrySize)}};
    for (int i = 1; i < kCopies; ++i)
        entries.push_back({"B" + std::string(i < 10 ? "0" : "") + std::to_string(i) + ".class", {0}});
    const auto path = m_dir / "overlap.jar";
    CZipMaker::Write(path, entries);
    Bytes image = CZipMaker::ReadFile(path);
    const auto first = CZipMaker::Find(image, "B00.class");
    // Each copy keeps its own name in the central directory but now describes B00.class: bytes 10
    // to 27 are taken over, and the offset at 42 leads to the same local header.
    for (std::size_t i = 1; i < entries.size(); ++i) {
        const auto copy = CZipMaker::Find(image, entries[i].name);
        // Method, times, CRC and both sizes; then the local header offset.
        std::copy_n(image.begin() + static_cast<std::ptrdiff_t>(first.central + 10), 18,
                    image.begin() + static_cast<std::ptrdiff_t>(copy.central + 10));
        CZipMaker::PutU4(image, copy.central + 42, static_cast<std::uint32_t>(first.local));
    }
    CZipMaker::WriteFile(path, image);

    CClassArchive archive;
    std::string reason;
    ASSERT_TRUE(archive.Open(path, &reason)) << reason;
    ASSERT_EQ(archive.Entries().size(), entries.size());
    Bytes bytes;
    std::uint64_t inflated = 0;
    std::size_t read = 0;
    // The loop ends at the first refusal, so reason keeps its message for the check below.
    for (const auto& name : archive.Entries()) {
        if (!archive.ReadEntry(name, bytes, &reason))
            break;
        inflated += bytes.size();
        ++read;
    }
    EXPECT_EQ(reason, "the archive inflates to more than its budget");
    EXPECT_TRUE(archive.BudgetSpent());
    // Eight reads make 64 MiB. The rest of the allowance is 100 times the file's size, so it grows
    // with what the archive really holds.
    EXPECT_LE(inflated, CClassArchive::kMaxEntrySize + 100 * image.size());
    EXPECT_GT(read, 0u);
    EXPECT_LT(read, entries.size() / 2);
    // Once spent, the budget refuses every entry, the first too, without inflating anything.
    EXPECT_FALSE(archive.ReadEntry("B00.class", bytes, &reason));
    EXPECT_EQ(reason, "the archive inflates to more than its budget");
}

} // namespace
