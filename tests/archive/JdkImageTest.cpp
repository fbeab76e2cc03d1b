#include "ClassFolder.h"
#include "ProgramRun.h"
#include "Requirement.h"
#include "RuntimeImage.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

const char* const kJdk17 = "/usr/lib/jvm/java-17-openjdk-amd64";
const char* const kJdk25 = "/usr/lib/jvm/temurin-25-jdk-amd64";

// An image the JDK's own tools make or ship; every class in it must read as the
// JDK's jimage tool extracts it.
struct SJdkCase {
    const char* name;
    const char* jdk;
    // jlink's options for an image of java.base alone; none: the JDK's own lib/modules.
    std::vector<std::string> jlink;
    // jimage reads only images in the machine's byte order: the reference is then
    // an image made with the same options in that order.
    bool bigEndian = false;
};

void PrintTo(const SJdkCase& row, std::ostream* out)
{
    *out << row.name;
}

const SJdkCase kJdkCases[] = {
    {"Jdk17Installed", kJdk17, {}},
    {"Jdk17Plain", kJdk17, {"--compress=0"}},
    {"Jdk17SharedStrings", kJdk17, {"--compress=1"}},
    {"Jdk17Zip", kJdk17, {"--compress=2"}},
    {"Jdk17BigEndianSharedStrings", kJdk17, {"--compress=1"}, true},
    {"Jdk25Installed", kJdk25, {}},
    {"Jdk25Plain", kJdk25, {"--compress=zip-0"}},
    {"Jdk25SharedStrings", kJdk25, {"--compress=1"}},
    {"Jdk25Zip", kJdk25, {"--compress=zip-6"}},
};

class JdkImageTest : public CTempDirTest, public ::testing::WithParamInterface<SJdkCase>
{
protected:
    // The lib/modules of a fresh image of java.base made with options.
    fs::path Link(const fs::path& bin, std::vector<std::string> options, const std::string& name)
    {
        const fs::path output = m_dir / name;
        options.insert(options.end(), {"--add-modules", "java.base", "--output", output.string()});
        const SProgramRun run = RunProgram((bin / "jlink").string(), options);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return output / "lib" / "modules";
    }
};

TEST_P(JdkImageTest, EveryClassReadsAsJimageExtractsIt)
{
    const SJdkCase& row = GetParam();
    const fs::path bin = fs::path(row.jdk) / "bin";
    if (!fs::exists(bin / "jimage") || !fs::exists(bin / "jlink")) {
        // Debian's JDK 17 is installed for the tests; another JDK is compared where it is found.
        if (row.jdk == kJdk17)
            TESSARIN_REQUIREMENT_MISSING(std::string("no JDK at ") + row.jdk);
        GTEST_SKIP() << "no JDK at " << row.jdk;
    }

    fs::path modules = fs::path(row.jdk) / "lib" / "modules";
    fs::path reference = modules;
    if (!row.jlink.empty()) {
        std::vector<std::string> options = row.jlink;
        if (row.bigEndian)
            options.insert(options.end(), {"--endian", "big"});
        modules = Link(bin, options, "image");
        reference = row.bigEndian ? Link(bin, row.jlink, "reference") : modules;
    }
    ASSERT_FALSE(HasFailure());
    const fs::path extracted = m_dir / "extracted";
    const SProgramRun run =
        RunProgram((bin / "jimage").string(), {"extract", "--dir", extracted.string(), reference.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    CRuntimeImage image;
    std::string reason;
    ASSERT_TRUE(image.Open(modules.string(), &reason)) << reason;
    CClassFolder folder;
    ASSERT_TRUE(folder.Open(extracted.string(), &reason)) << reason;
    // Both list in byte order of the whole name, so the lists must match as they are.
    ASSERT_EQ(image.Entries(), folder.Entries());
    EXPECT_GT(image.Entries().size(), 1000u);
    EXPECT_NE(image.Find("java.base/java/lang/String.class"), CEntrySource::kNoEntry);
    EXPECT_NE(image.Find("java.base/module-info.class"), CEntrySource::kNoEntry);

    std::vector<std::uint8_t> bytes;
    std::vector<std::uint8_t> expected;
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < image.Entries().size(); ++i) {
        ASSERT_TRUE(image.Read(i, bytes, &reason)) << image.Entries()[i] << ": " << reason;
        ASSERT_TRUE(folder.Read(i, expected, &reason)) << image.Entries()[i] << ": " << reason;
        if (bytes != expected && ++mismatches <= 5)
            ADD_FAILURE() << image.Entries()[i] << " differs from what jimage extracts";
    }
    EXPECT_EQ(mismatches, 0u);
    EXPECT_FALSE(image.BudgetSpent());
}

INSTANTIATE_TEST_SUITE_P(Images, JdkImageTest, ::testing::ValuesIn(kJdkCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
