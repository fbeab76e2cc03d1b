#include "DiagnosticsCapture.h"
#include "Fixtures.h"
#include "JavaClass.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

namespace {

bool SameMember(const CJavaMember& a, const CJavaMember& b)
{
    return a.m_kind == b.m_kind && a.m_name == b.m_name && a.m_access == b.m_access &&
           a.m_descriptor == b.m_descriptor;
}

class TruncationTest : public testing::TestWithParam<const char*>
{
};

// Every prefix of a real class: no crash, the part before the cut decoded as in
// the whole file, and the record says it stopped, somewhere inside the prefix.
TEST_P(TruncationTest, EveryPrefixKeepsWhatItDecoded)
{
    const std::vector<std::uint8_t> whole = ReadFixture(GetParam());
    ASSERT_FALSE(whole.empty());
    std::unique_ptr<CJavaClass> full;
    {
        CDiagnosticsCapture quiet;
        full = ParseImage(whole);
    }
    ASSERT_FALSE(full->StoppedEarly());

    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE("prefix of " + std::to_string(length) + " bytes");
        // Captured rather than silenced, so the diagnostic paths run on the damaged image too.
        CDiagnosticsCapture diagnostics;
        const auto cut = ParseImage({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length)});
        ASSERT_EQ(cut->m_fileSize, static_cast<std::int32_t>(length));

        if (length < 4) {
            // No magic number: not a class file, not a damaged one.
            EXPECT_FALSE(cut->StoppedEarly());
            EXPECT_EQ(cut->m_majorVersion, 0);
            EXPECT_TRUE(cut->m_members.empty());
            continue;
        }
        ASSERT_TRUE(cut->StoppedEarly());
        EXPECT_LE(cut->m_stopOffset, length) << cut->m_stopReason;
        EXPECT_FALSE(cut->m_stopReason.empty());
        EXPECT_EQ(diagnostics.Count("Unknown type"), 0u);

        EXPECT_TRUE(cut->m_thisName.empty() || cut->m_thisName == full->m_thisName);
        EXPECT_TRUE(cut->m_superName.empty() || cut->m_superName == full->m_superName);
        ASSERT_LE(cut->m_interfaces.size(), full->m_interfaces.size());
        for (std::size_t i = 0; i < cut->m_interfaces.size(); ++i)
            EXPECT_EQ(cut->m_interfaces[i], full->m_interfaces[i]);
        ASSERT_LE(cut->m_members.size(), full->m_members.size());
        for (std::size_t i = 0; i < cut->m_members.size(); ++i)
            EXPECT_TRUE(SameMember(cut->m_members[i], full->m_members[i])) << "member " << i;
    }
}

// Members has Long and Double constants and both kinds of member; Lambdas has
// the pool tags 15, 16 and 18; module-info the tags 19 and 20.
INSTANTIATE_TEST_SUITE_P(Fixtures, TruncationTest,
                         testing::Values("Simple.class", "Members.class", "Lambdas.class", "module-info.class"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             return name.substr(0, name.find_first_of(".-"));
                         });

// One byte at a time set to 0xFF (the largest counts, lengths and indexes, and an
// unknown tag): whatever it decodes to, it stays inside the image.
TEST(DamagedBytes, EveryByteOfMembersSetTo0xFF)
{
    const std::vector<std::uint8_t> whole = ReadFixture("Members.class");
    ASSERT_FALSE(whole.empty());
    for (std::size_t i = 0; i < whole.size(); ++i) {
        std::vector<std::uint8_t> damaged = whole;
        damaged[i] = 0xFF;
        CDiagnosticsCapture diagnostics;
        const auto decoded = ParseImage(std::move(damaged));
        if (decoded->StoppedEarly()) {
            EXPECT_LE(decoded->m_stopOffset, whole.size()) << "byte " << i << ": " << decoded->m_stopReason;
        }
        EXPECT_LE(decoded->m_members.size(), whole.size() / 8) << "byte " << i;
    }
}

} // namespace
