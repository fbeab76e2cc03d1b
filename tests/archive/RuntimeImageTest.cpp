/*
 * Checks CRuntimeImage on images that CImageMaker builds in memory, so no JDK is needed. A sound
 * image is read in both byte orders and compared with the fixtures; a table of damaged images then
 * fixes which failures are reported on opening and which wait until an entry is read. The last two
 * tests cut an image at each length and spend the inflate budget that two readers share. An image
 * is opened first, then Find gives the index into Entries that Read takes, and a failure leaves
 * its text in reason.
 */
#include "ImageMaker.h"
#include "RuntimeImage.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <functional>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Reasons name offsets and sizes; the rows give the part that says what is wrong.
::testing::AssertionResult Holds(const std::string& text, const char* part)
{
    if (text.find(part) != std::string::npos)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << text << "\" does not hold \"" << part << "\"";
}

// Classes stored every way jlink stores them, among resources that are no classes.
Bytes MixedImage(bool bigEndian)
{
    CImageMaker maker;
    maker.m_bigEndian = bigEndian;
    maker.AddClass("java.base", "", "module-info", Fixture("module-info.class"));
    maker.AddClass("java.base", "a/b", "Simple", Fixture("Simple.class"));
    // The bytes passed are the packed form; the last argument is the size of the class once
    // unpacked, which Read must arrive at.
    maker.Add("java.base", "a", "Shape", "class", maker.Zip(Fixture("Shape.class")), true, Fixture("Shape.class").size());
    maker.Add("java.base", "a.b", "Members", "class", maker.ShareStrings(Fixture("Members.class")), true,
              Fixture("Members.class").size());
    // String sharing, then zip over it: two stacked headers.
    const Bytes shared = maker.ShareStrings(Fixture("Lambdas.class"));
    // The zip wraps the string-shared form, yet the size declared is that of the finished class,
    // not of the step between.
    maker.Add("jdk.demo", "z", "Lambdas", "class", maker.Zip(shared), true, Fixture("Lambdas.class").size());
    // Nothing from here on may be listed: a resource with another extension, then the modules and
    // packages entries, which have none.
    maker.Add("java.base", "META-INF", "notes", "txt", {'n', 'o'});
    maker.Add("modules", "", "java.base", "", {});
    maker.Add("packages", "a.b", "java.base", "", {});
    return maker.Build();
}

class RuntimeImageOrderTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(RuntimeImageOrderTest, ListsClassesInNameOrderAndUnpacksEach)
{
    CRuntimeImage image;
    std::string reason;
    const Bytes bytes = MixedImage(GetParam());
    // No byte order is passed in, so the reader has to find it from the bytes.
    ASSERT_TRUE(CRuntimeImage::HasMagic(bytes.data(), bytes.size()));
    ASSERT_TRUE(image.OpenBuffer(bytes, &reason)) << reason;
    // This is byte order of the whole name, not the order of adding: the dot in a.b/ (0x2e) comes
    // before the slash in a/ (0x2f), and the S of a/Shape (0x53) before the b of a/b (0x62).
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"java.base/a.b/Members.class", "Members.class"}, {"java.base/a/Shape.class", "Shape.class"},
        {"java.base/a/b/Simple.class", "Simple.class"},   {"java.base/module-info.class", "module-info.class"},
        {"jdk.demo/z/Lambdas.class", "Lambdas.class"},
    };
    ASSERT_EQ(image.Entries().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(image.Entries()[i], expected[i].first);
        EXPECT_EQ(image.Find(expected[i].first), i);
        Bytes read;
        ASSERT_TRUE(image.Read(i, read, &reason)) << expected[i].first << ": " << reason;
        EXPECT_EQ(read, Fixture(expected[i].second)) << expected[i].first;
    }
    // Stored in the image but no class, so Find answers as it does for a name that is missing.
    EXPECT_EQ(image.Find("java.base/META-INF/notes.txt"), CEntrySource::kNoEntry);
    EXPECT_EQ(image.Find("java.base/a/Missing.class"), CEntrySource::kNoEntry);
    EXPECT_FALSE(image.BudgetSpent());
}

INSTANTIATE_TEST_SUITE_P(ByteOrder, RuntimeImageOrderTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "BigEndian" : "LittleEndian"; });

class RuntimeImageFileTest : public CTempDirTest
{
};

TEST_F(RuntimeImageFileTest, OpensFromAFileAndRefusesAPipe)
{
    CZipMaker::WriteFile(m_dir / "modules", MixedImage(false));
    CRuntimeImage image;
    std::string reason;
    ASSERT_TRUE(image.Open((m_dir / "modules").string(), &reason)) << reason;
    EXPECT_EQ(image.Entries().size(), 5u);
    Bytes read;
    ASSERT_TRUE(image.Read(image.Find("java.base/a/Shape.class"), read, &reason)) << reason;
    EXPECT_EQ(read, Fixture("Shape.class"));

    // Opening a pipe for reading normally blocks until a writer comes, and this one has none, so
    // an Open that did not look at the file type first could hang the test.
    ASSERT_EQ(mkfifo((m_dir / "pipe").c_str(), 0600), 0);
    EXPECT_FALSE(image.Open((m_dir / "pipe").string(), &reason));
    EXPECT_EQ(reason, "Not a regular file");
    // The same object held five entries from the open before; a failed Open must drop them.
    EXPECT_TRUE(image.Entries().empty());
}

// An image with two plain classes, then damaged: what Open, or else reading the
// first entry, must say.
struct SDamageCase {
    const char* name;
    // Called with a fresh maker when the test runs, not when the table is built.
    std::function<Bytes(CImageMaker&)> make;
    const char* openReason;  // nullptr: it opens
    const char* readReason;  // when it opens
};

// The test library finds this by its name and prints a row with it, instead of dumping the row's
// raw bytes.
void PrintTo(const SDamageCase& row, std::ostream* out)
{
    *out << row.name;
}

// layout receives where the tables of the built image start, so a case can damage one field and
// leave the rest sound.
Bytes TwoClasses(CImageMaker& maker, CImageMaker::SLayout& layout)
{
    maker.AddClass("m", "p", "A", Fixture("Simple.class"));
    maker.AddClass("m", "p", "B", Fixture("Shape.class"));
    return maker.Build(&layout);
}

// m/p/A stored as the bytes given, compressed and said to unpack to size, beside a sound m/p/B.
Bytes OneStored(CImageMaker& maker, const std::function<Bytes(CImageMaker&)>& stored, std::uint64_t size)
{
    Bytes bytes = stored(maker);
    maker.Add("m", "p", "A", "class", std::move(bytes), true, size);
    maker.AddClass("m", "p", "B", Fixture("Shape.class"));
    return maker.Build();
}

const std::uint64_t kSimpleSize = Fixture("Simple.class").size();

// Rows that fail on opening come first, then those that open and fail on reading m/p/A; each sets
// one of the two reasons. The texts are parts of messages, cut where a size or offset would depend
// on how the maker lays out the image.
const SDamageCase kDamageCases[] = {
    {"Empty", [](CImageMaker&) { return Bytes{}; }, "not a runtime image (bad magic)", nullptr},
    {"ZipMagic", [](CImageMaker&) { return Bytes{'P', 'K', 3, 4, 0, 0, 0, 0}; }, "not a runtime image (bad magic)",
     nullptr},
    {"HeaderCut",
     [](CImageMaker& maker) {
         Bytes image = maker.Build();
         image.resize(14);
         return image;
     },
     "broken runtime image: the file ends inside the header (14 of 28 bytes)", nullptr},
    {"Version2",
     [](CImageMaker& maker) {
         Bytes image = maker.Build();
         // The high half is the major version and the low half the minor, so 0x00020000 reads as
         // 2.0.
         maker.PutU4(image, 4, 0x00020000);
         return image;
     },
     "unsupported runtime image version 2.0", nullptr},
    {"IndexPastEnd",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         // The header stays whole, but with three bytes of the string table left the index it
         // declares no longer fits in the file.
         image.resize(layout.strings + 3);
         return image;
     },
     "broken runtime image: its index (2 slots, ", nullptr},
    {"StringTableHuge",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         // Bytes 24 to 27 close the 28-byte header and hold the size of the string table. A sum
         // kept in 32 bits would wrap, as 0xffffffff + 28 gives 27, and seem to fit.
         maker.PutU4(image, 24, 0xffffffff);
         return image;
     },
     "bytes of strings) runs past the end of the file", nullptr},
    {"LocationOffsetPastTable",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         // Offsets take four bytes each, so + 4 is slot 1; 0x7fffffff is the 2147483647 in the
         // message.
         maker.PutU4(image, layout.offsets + 4, 0x7fffffff);
         return image;
     },
     "broken runtime image: the location of slot 1 (at 2147483647 in the location table) is past the location "
     "table",
     nullptr},
    {"LocationRunsPastTable",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         // An attribute byte has its kind in the top five bits and the length of its value, less
         // one, in the low three. 1 << 3 is thus kind 1 with a one-byte value, and that value
         // would lie past the table.
         image[layout.strings - 1] = 1 << 3;  // the last location's end becomes a module attribute
         return image;
     },
     "in the location table) runs past the end of the location table", nullptr},
    {"UnknownAttribute",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         // 0xf8 >> 3 is 31, the kind the message names.
         image[layout.locations] = 0xf8;
         return image;
     },
     "in the location table) has an attribute of unknown kind 31", nullptr},
    {"StringOutsideTable",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         image[layout.locations + 1] = 0xff;  // the first location's module name
         return image;
     },
     "names the string at 255, which the string table (", nullptr},
    {"StringWithoutEnd",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         // Texts end at a zero byte, so a reader that did not stop at the table's end would run on
         // into the resources.
         image[layout.resources - 1] = 'x';  // the last text loses its zero byte
         return image;
     },
     "which the string table (", nullptr},
    // Many classes in one long-named package: the names would be far larger than the file.
    {"NamesFarLargerThanTheFile",
     [](CImageMaker& maker) {
         // 1500 names of more than 60,000 bytes each come to over 90 million bytes, so their total
         // needs a limit of its own.
         const std::string package(60000, 'p');
         const std::size_t first = maker.AddClass("m", package, "C0", Fixture("Simple.class"));
         for (int i = 1; i < 1500; ++i)
             maker.AddAlias("m", package, "C" + std::to_string(i), first);
         return maker.Build();
     },
     "broken runtime image: its class names come to more than ", nullptr},
    {"RedirectPastTable",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         // A negative redirect names a slot directly, as -1 - slot: -101 stands for slot 100.
         maker.PutU4(image, layout.redirects, static_cast<std::uint32_t>(-1 - 100));
         return image;
     },
     "broken runtime image: redirect 0 names slot 100, past the table (2 slots)", nullptr},
    // Each redirect names the next slot round: a lookup that followed redirects would never end.
    {"RedirectsInACycle",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         // Redirect 0 holds -2, which is slot 1, and redirect 1 holds -1, which is slot 0. The
         // text stops at m/p/, so it does not matter which class is named.
         maker.PutU4(image, layout.redirects, static_cast<std::uint32_t>(-1 - 1));
         maker.PutU4(image, layout.redirects + 4, static_cast<std::uint32_t>(-1 - 0));
         return image;
     },
     "broken runtime image: the hash table does not lead to m/p/", nullptr},
    {"RedirectsEmpty",
     [](CImageMaker& maker) {
         CImageMaker::SLayout layout;
         Bytes image = TwoClasses(maker, layout);
         // Zero marks a hash that has no entry, so neither class can be reached through the table
         // though both locations are intact.
         maker.PutU4(image, layout.redirects, 0);
         maker.PutU4(image, layout.redirects + 4, 0);
         return image;
     },
     "broken runtime image: the hash table does not lead to m/p/", nullptr},
    {"ResourceCutOff",
     [](CImageMaker& maker) {
         // B goes in first so that A's bytes end the file: cutting ten bytes hits A alone, the
         // index stays whole and B can still be read.
         maker.AddClass("m", "p", "B", Fixture("Shape.class"));
         maker.AddClass("m", "p", "A", Fixture("Simple.class"));
         Bytes image = maker.Build();
         image.resize(image.size() - 10);
         return image;
     },
     nullptr, " bytes) runs past the end of the file"},
    {"ZipLongerThanDeclared",
     [](CImageMaker& maker) {
         return OneStored(
             maker,
             [](CImageMaker& m) {
                 Bytes stage = m.Zip(Fixture("Simple.class"));
                 // A packed stage starts with a 29-byte header, with the stored length at byte 4
                 // and the unpacked size at byte 12. The location gets the same wrong size, so the
                 // two agree and the error shows only in what the data inflates to.
                 m.PutU4(stage, 12, static_cast<std::uint32_t>(kSimpleSize - 1));
                 return stage;
             },
             kSimpleSize - 1);
     },
     nullptr, "(zip): it inflates to more than the "},
    {"ZipShorterThanDeclared",
     [](CImageMaker& maker) {
         return OneStored(
             maker,
             [](CImageMaker& m) {
                 Bytes stage = m.Zip(Fixture("Simple.class"));
                 // One too many in the header and the location alike: the data ends properly, but
                 // a byte short of both.
                 m.PutU4(stage, 12, static_cast<std::uint32_t>(kSimpleSize + 1));
                 return stage;
             },
             kSimpleSize + 1);
     },
     nullptr, "(zip): it inflates to " /* N bytes, not the N+1 */},
    {"LocationSizeWrong",
     [](CImageMaker& maker) {
         // Here the zip header is right and the location is 7 too high, so the stage unpacks and
         // the check against the location fails.
         return OneStored(maker, [](CImageMaker& m) { return m.Zip(Fixture("Simple.class")); }, kSimpleSize + 7);
     },
     nullptr, "its location declares"},
    {"StageClaimsMoreThanFollows",
     [](CImageMaker& maker) {
         return OneStored(
             maker,
             [](CImageMaker& m) {
                 Bytes stage = m.Zip(Fixture("Simple.class"));
                 m.PutU4(stage, 4, 100000);
                 return stage;
             },
             kSimpleSize);
     },
     nullptr, ": its zip header declares 100000 bytes, "},
    {"ZipDataBroken",
     [](CImageMaker& maker) {
         return OneStored(
             maker, [](CImageMaker& m) { return m.Stage("zip", Bytes(40, 0x55), kSimpleSize); }, kSimpleSize);
     },
     nullptr, "(zip): bad zip data ("},
    {"ZipDataCut",
     [](CImageMaker& maker) {
         return OneStored(
             maker,
             [](CImageMaker& m) {
                 Bytes stage = m.Zip(Fixture("Simple.class"));
                 stage.resize(stage.size() - 20);
                 // The header is given the shortened length, less its own 29 bytes. Otherwise the
                 // length check would answer before the inflating could run out of data.
                 m.PutU4(stage, 4, static_cast<std::uint32_t>(stage.size() - 29));
                 return stage;
             },
             kSimpleSize);
     },
     nullptr, "(zip): its zip data ends after "},
    {"StagesStackedTooDeep",
     [](CImageMaker& maker) {
         Bytes stored = Fixture("Simple.class");
         // Nine rounds of zip are one more than the eight the reader undoes.
         for (int i = 0; i < 9; ++i)
             stored = maker.Zip(stored);
         return OneStored(maker, [&](CImageMaker&) { return stored; }, kSimpleSize);
     },
     nullptr, " is compressed more than 8 times over"},
    {"UnknownCompression",
     [](CImageMaker& maker) {
         return OneStored(
             maker, [](CImageMaker& m) { return m.Stage("lzma", Bytes(40, 0), kSimpleSize); }, kSimpleSize);
     },
     nullptr, "is compressed by \"lzma\", which is not known"},
    {"SharedStringsCut",
     [](CImageMaker& maker) {
         return OneStored(
             maker,
             [](CImageMaker& m) {
                 Bytes stage = m.ShareStrings(Fixture("Simple.class"));
                 // Ten of the 14 bytes kept behind the header are the magic, version and constant
                 // count of the class, which leaves four for the constants.
                 stage.resize(29 + 14);
                 m.PutU4(stage, 4, 14);
                 return stage;
             },
             kSimpleSize);
     },
     nullptr, "(compact-cp): the bytes end inside constant "},
    {"SharedStringOutsideTable",
     [](CImageMaker& maker) {
         return OneStored(
             maker,
             [](CImageMaker& m) {
                 // A constant count of 2 means one constant, since numbering starts at 1. Its tag
                 // 23 refers to a string of the image by position, here 0x7fffffff, which is
                 // 2147483647.
                 return m.Stage("compact-cp", Bytes{0xca, 0xfe, 0xba, 0xbe, 0, 0, 0, 61, 0, 2, 23, 0x7f, 0xff, 0xff, 0xff},
                                100);
             },
             100);
     },
     nullptr, "(compact-cp): constant 1 names the string at 2147483647, outside the string table"},
    {"SharedStringsUnknownTag",
     [](CImageMaker& maker) {
         return OneStored(
             maker,
             [](CImageMaker& m) { return m.Stage("compact-cp", Bytes{0xca, 0xfe, 0xba, 0xbe, 0, 0, 0, 61, 0, 2, 99}, 100); },
             100);
     },
     nullptr, "(compact-cp): constant 1 has the unknown tag 99"},
    {"SharedStringsLongerThanDeclared",
     [](CImageMaker& maker) {
         return OneStored(
             maker,
             [](CImageMaker& m) {
                 Bytes stage = m.ShareStrings(Fixture("Simple.class"));
                 // Header and location both say 50 bytes, so restoring must stop by itself when it
                 // would pass them.
                 m.PutU4(stage, 12, 50);
                 return stage;
             },
             50);
     },
     nullptr, "(compact-cp): it restores to more than 50 bytes"},
    {"EntryTooLarge",
     [](CImageMaker& maker) {
         // 65 MiB is one over the limit. The zip header still holds the true small size, so the
         // limit has to answer before the two sizes are compared.
         return OneStored(maker, [](CImageMaker& m) { return m.Zip(Fixture("Simple.class")); }, std::uint64_t{65} << 20);
     },
     nullptr, "entry too large (over 64 MiB)"},
};

class RuntimeImageDamageTest : public ::testing::TestWithParam<SDamageCase>
{
};

TEST_P(RuntimeImageDamageTest, SaysWhatIsBroken)
{
    const SDamageCase& row = GetParam();
    CImageMaker maker;
    CRuntimeImage image;
    std::string reason;
    const bool opened = image.OpenBuffer(row.make(maker), &reason);
    if (row.openReason) {
        EXPECT_FALSE(opened);
        EXPECT_TRUE(Holds(reason, row.openReason));
        EXPECT_TRUE(image.Entries().empty());
        return;
    }
    ASSERT_TRUE(opened) << reason;
    ASSERT_EQ(image.Entries().size(), 2u);
    Bytes read;
    EXPECT_FALSE(image.Read(image.Find("m/p/A.class"), read, &reason));
    EXPECT_TRUE(Holds(reason, row.readReason));
    // A failed read must hand back no partial bytes.
    EXPECT_TRUE(read.empty());
    // The other class is still read.
    ASSERT_TRUE(image.Read(image.Find("m/p/B.class"), read, &reason)) << reason;
    // Reader and buffer are those of the failed read, so the failure must not stick to either.
    EXPECT_EQ(read, Fixture("Shape.class"));
}

INSTANTIATE_TEST_SUITE_P(Cases, RuntimeImageDamageTest, ::testing::ValuesIn(kDamageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every prefix of an image either fails to open or reads, entry by entry, without harm.
TEST(RuntimeImageTest, EveryTruncationIsRefusedCleanly)
{
    const Bytes whole = MixedImage(false);
    std::size_t opened = 0;
    for (std::size_t size = 0; size < whole.size(); ++size) {
        CRuntimeImage image;
        std::string reason;
        if (!image.OpenBuffer(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)), &reason)) {
            ASSERT_FALSE(reason.empty());
            continue;
        }
        ++opened;
        Bytes read;
        for (std::size_t i = 0; i < image.Entries().size(); ++i) {
            if (!image.Read(i, read, &reason)) {
                // Once the index is whole, what a cut can break is a resource that reaches past
                // the end, so no other reason is accepted.
                ASSERT_TRUE(Holds(reason, "broken runtime image: the resource at ")) << size;
            }
        }
    }
    EXPECT_GT(opened, 0u);  // the resources come after the index
}

// Many names over one small resource that inflates to 60 MiB: the first is read,
// then the image's budget is spent and every later read is refused at once, by
// this reader and by another that shares its budget.
TEST(RuntimeImageTest, InflateBudgetStopsAZipBomb)
{
    CImageMaker maker;
    // 60 MiB stays under the 64 MiB limit for one entry, so it is the budget that has to stop the
    // rest.
    const Bytes zeros(std::size_t{60} << 20, 0);
    const std::size_t bomb = maker.Add("m", "p", "Bomb0", "class", maker.Zip(zeros), true, zeros.size());
    // With Bomb0 this makes 50 names for one stored resource, and 51 entries once the plain class
    // is added.
    for (int i = 1; i < 50; ++i)
        maker.AddAlias("m", "p", "Bomb" + std::to_string(i), bomb);
    maker.AddClass("m", "q", "Plain", Fixture("Simple.class"));
    const Bytes bytes = maker.Build();
    ASSERT_LT(bytes.size(), std::size_t{1} << 20);

    CRuntimeImage image;
    std::string reason;
    ASSERT_TRUE(image.OpenBuffer(bytes, &reason)) << reason;
    const auto start = std::chrono::steady_clock::now();
    std::size_t read = 0;
    Bytes out;
    const auto another = image.OpenAnother();
    ASSERT_TRUE(another);
    ASSERT_EQ(another->Entries(), image.Entries());
    for (std::size_t i = 0; i < image.Entries().size(); ++i) {
        // Even indexes go to image and odd ones to another: image reads Bomb0 at index 0, then
        // another is refused at index 1 though it has read nothing itself.
        CEntrySource& reader = i % 2 ? *another : image;
        if (reader.Read(i, out, &reason)) {
            ++read;
            continue;
        }
        EXPECT_EQ(reason, CEntrySource::kBudgetReason);
        EXPECT_TRUE(reader.BudgetSpent());
    }
    EXPECT_EQ(read, 1u);
    EXPECT_TRUE(image.BudgetSpent());
    EXPECT_TRUE(another->BudgetSpent());
    // The plain class sorts last: once the budget is spent, nothing is read.
    EXPECT_EQ(image.Entries().back(), "m/q/Plain.class");
    // Inflating all fifty names would come to 3000 MiB, so refusals that still did the work would
    // show up here as time.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
