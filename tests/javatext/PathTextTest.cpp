#include "PathText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SPath {
    const char* name;
    std::string path;
    std::string shown;
};

void PrintTo(const SPath& row, std::ostream* out)
{
    *out << row.name;
}

class PathTextTest : public testing::TestWithParam<SPath>
{
};

TEST_P(PathTextTest, ShowsThePathSafely)
{
    EXPECT_EQ(PathText(GetParam().path), GetParam().shown);
}

// Unlike a replacement character, \xNN keeps the value of a bad byte readable. An encoded
// surrogate is not valid in standard UTF-8, so its three bytes are escaped one by one.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTextTest,
    testing::Values(SPath{"Plain", "/home/u/lib.jar!/a/B.class", "/home/u/lib.jar!/a/B.class"},
                    SPath{"Utf8", "/tmp/gr\xC3\xB6\xC3\x9F" "e/\xF0\x9D\x91\xA5.class", "/tmp/gr\xC3\xB6\xC3\x9F" "e/\xF0\x9D\x91\xA5.class"},
                    SPath{"Latin1Byte", "/tmp/caf\xE9.class", "/tmp/caf\\xe9.class"},
                    SPath{"NewlineAndEscape", "a\nb\x1b[2J", "a\\u000ab\\u001b[2J"},
                    SPath{"C1Control", "a\xC2\x85", "a\\u0085"},
                    SPath{"CutSequence", "a\xE5\x90", "a\\xe5\\x90"},
                    SPath{"Overlong", "\xC0\xAF", "\\xc0\\xaf"},
                    SPath{"Surrogate", "\xED\xA0\xB5", "\\xed\\xa0\\xb5"}),
    [](const testing::TestParamInfo<SPath>& info) { return std::string(info.param.name); });

} // namespace
