#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What the user typed, looked for in texts: exactly, or ignoring case. Both are
// UTF-8. Ignoring case compares both texts after Unicode's full case folding, so
// "Σ", "σ" and "ς" match one another and "ß" matches "ss". A match covers whole
// characters of the text: "ss" finds "ß" and "ß" finds "SS", but "s" does not find
// "ß", whose folded form it would only half cover. A byte that starts no
// character is compared as it is. Safe to use from several threads at once.
class CTextMatch
{
public:
    CTextMatch(std::string_view wanted, bool ignoreCase);

    // True when text holds the wanted text (an empty one is in every text).
    bool FoundIn(std::string_view text) const;
    // True when text is the wanted text.
    bool Equals(std::string_view text) const;

private:
    // A text folded, and where it is not cut between characters of the original:
    // the byte offsets inside the folded form of a character that folds to several.
    struct SFolded {
        std::string text;
        std::vector<std::size_t> inner;
    };
    static void Fold(std::string_view text, SFolded& folded);

    std::string m_wanted;  // folded when case is ignored
    bool m_bIgnoreCase;
};
