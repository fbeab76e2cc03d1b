#include "ModifiedUtf8.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

struct SText {
    const char* name;
    std::string stored;
    std::string utf8;
};

void PrintTo(const SText& row, std::ostream* out)
{
    *out << row.name;
}

class ModifiedUtf8Test : public testing::TestWithParam<SText>
{
};

TEST_P(ModifiedUtf8Test, GivesStandardUtf8)
{
    EXPECT_EQ(ModifiedUtf8ToUtf8(GetParam().stored), GetParam().utf8);
}

// U+FFFD in UTF-8, expected once per bad byte: the cut sequence E5 90 gives two.
const std::string kFffd = "\xEF\xBF\xBD";

// The pair D835 DC65 gives 0x10000 + 0x35 * 0x400 + 0x65 = 0x1D465. The literals are split before
// "e" because a hex escape would take it as another digit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ModifiedUtf8Test,
    testing::Values(
        SText{"Ascii", "java/lang/Object", "java/lang/Object"}, SText{"Empty", "", ""},
        SText{"TwoAndThreeBytes", "gr\xC3\xB6\xC3\x9F" "e \xE5\x90\x8D", "gr\xC3\xB6\xC3\x9F" "e \xE5\x90\x8D"},
        // U+1D465 is stored as the surrogates D835 DC65, three bytes each.
        SText{"SurrogatePair", "a\xED\xA0\xB5\xED\xB1\xA5z", "a\xF0\x9D\x91\xA5z"},
        // What could act on a terminal or start a line is written as \uXXXX.
        SText{"NulAsTwoBytes", std::string("a\xC0\x80z"), "a\\u0000z"},
        SText{"ForgedLine", "x\nClass Name: Forged", "x\\u000aClass Name: Forged"},
        SText{"EscapeAndDelete", "\x1b]0;t\x07\x7f", "\\u001b]0;t\\u0007\\u007f"},
        SText{"ControlAfterEightPlainBytes", "abcdefgh\tz", "abcdefgh\\u0009z"},
        SText{"C1Control", "a\xC2\x9B", "a\\u009b"},
        SText{"FirstAfterC1", "\xC2\xA0", "\xC2\xA0"},
        SText{"LoneHighSurrogate", "\xED\xA0\xB5z", "\\ud835z"},
        SText{"HighSurrogateAtTheEnd", "a\xED\xA0\xB5", "a\\ud835"},
        SText{"LoneLowSurrogate", "\xED\xB1\xA5", "\\udc65"},
        SText{"StrayContinuation", "a\x80z", "a" + kFffd + "z"},
        SText{"CutSequence", "a\xE5\x90", "a" + kFffd + kFffd},
        SText{"OverlongSlash", "\xC0\xAF", kFffd + kFffd},
        // Standard UTF-8 four-byte forms do not occur in class files.
        SText{"FourByteForm", "\xF0\x9D\x91\xA5", kFffd + kFffd + kFffd + kFffd}),
    [](const testing::TestParamInfo<SText>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The decoded form that matching uses: nothing escaped, the same decoding.
TEST(ModifiedUtf8Test, DecodesWithoutEscaping)
{
    const std::pair<std::string, std::string> rows[] = {
        {"x\nClass\t\x1b", "x\nClass\t\x1b"},
        {std::string("a\xC0\x80z"), std::string("a\0z", 3)},
        {"a\xC2\x9B\xC3\x9F", "a\xC2\x9B\xC3\x9F"},
        {"a\xED\xA0\xB5\xED\xB1\xA5z", "a\xF0\x9D\x91\xA5z"},
        {"\xED\xA0\xB5z", "\xED\xA0\xB5z"},
        {"a\x80\xE5\x90", "a" + kFffd + kFffd + kFffd},
        // Runs longer than eight bytes, with what is not ASCII before, inside and after a word.
        {"java/util/Map$Entry\xC3\x9F", "java/util/Map$Entry\xC3\x9F"},
        {"\xC3\x9Fjava/util/Ma\xC0\x80p$Entry", std::string("\xC3\x9Fjava/util/Ma\0p$Entry", 22)},
        {"0123456\xED\xA0\xB5\xED\xB1\xA5" "89abcdef\x80", "0123456\xF0\x9D\x91\xA5" "89abcdef" + kFffd},
    };
    for (const auto& [stored, decoded] : rows) {
        std::string out = "<";
        AppendDecodedModifiedUtf8(out, stored);
        EXPECT_EQ(out, "<" + decoded) << stored;
    }
}

} // namespace
