#include "TextMatch.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SMatch {
    std::string wanted;
    bool ignoreCase;
    std::string text;
    bool foundIn;
    bool equals;
};

void PrintTo(const SMatch& row, std::ostream* out)
{
    *out << '"' << row.wanted << "\" in \"" << row.text << '"' << (row.ignoreCase ? " ignoring case" : "");
}

class TextMatchTest : public testing::TestWithParam<SMatch>
{
};

TEST_P(TextMatchTest, Matches)
{
    const SMatch& row = GetParam();
    const CTextMatch match(row.wanted, row.ignoreCase);
    EXPECT_EQ(match.FoundIn(row.text), row.foundIn);
    EXPECT_EQ(match.Equals(row.text), row.equals);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, TextMatchTest,
    testing::Values(SMatch{"", false, "", true, true},
                    SMatch{"", false, "run", true, false},
                    SMatch{"un", false, "run", true, false},
                    SMatch{"Run", false, "run", false, false},
                    SMatch{"Run", true, "run", true, true},
                    SMatch{"JAVA.LANG.STRING", true, "java.lang.String", true, true},
                    SMatch{"longer than", false, "short", false, false},
                    // Beyond ASCII: Ü and ü, Σ and σ fold to one another.
                    SMatch{"\xC3\x9C" "ber", true, "\xC3\xBC" "ber", true, true},
                    SMatch{"\xCE\xA3", true, "x\xCF\x83y", true, false},
                    SMatch{"\xC3\x9C" "ber", false, "\xC3\xBC" "ber", false, false},
                    // Full case folding: final sigma is a sigma, ß is ss, ligatures and signs
                    // fold to their letters.
                    SMatch{"\xCF\x82", true, "\xCE\xA3", true, true},
                    SMatch{"\xCF\x83", true, "\xCF\x82", true, true},
                    SMatch{"\xCE\xBF\xCE\xB4\xCF\x8C\xCF\x82", true, "\xCE\x9F\xCE\x94\xCE\x8C\xCE\xA3", true, true},
                    SMatch{"MASSE", true, "Ma\xC3\x9F" "e", true, true},
                    SMatch{"\xC3\x9F", true, "STRASSE", true, false},
                    SMatch{"ss", true, "stra\xC3\x9F" "e", true, false},
                    SMatch{"FI", true, "\xEF\xAC\x81", true, true},
                    SMatch{"k", true, "\xE2\x84\xAA", true, true},
                    SMatch{"\xC3\x9F", false, "ss", false, false},
                    SMatch{"\xCF\x82", false, "\xCF\x83", false, false},
                    // A match covers whole characters: half of what ß or İ folds to is not found.
                    SMatch{"s", true, "\xC3\x9F", false, false},
                    SMatch{"sa", true, "\xC3\x9F" "a", false, false},
                    SMatch{"ssa", true, "\xC3\x9F" "a", true, true},
                    SMatch{"s", true, "s\xC3\x9F", true, false},
                    SMatch{"i", true, "\xC4\xB0", false, false},
                    SMatch{"i\xCC\x87", true, "\xC4\xB0", true, true},
                    SMatch{"\xCC\x87", true, "x\xC4\xB0", false, false},
                    // A byte that starts no character is compared as it is, never as a letter.
                    SMatch{"\xFF", true, "a\xFF", true, false},
                    SMatch{"A", true, "\xC3\x81", false, false}),
    [](const testing::TestParamInfo<SMatch>& info) { return "row" + std::to_string(info.index); });

} // namespace
