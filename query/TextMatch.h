#pragma once

#include <string>
#include <string_view>

// What the user typed, looked for in texts: exactly, or ignoring case. Both are
// UTF-8. Ignoring case folds each character to lower case, through the C.UTF-8
// locale where the system has one and for ASCII letters alone where it has not.
// Safe to use from several threads at once.
class CTextMatch
{
public:
    CTextMatch(std::string_view wanted, bool ignoreCase);

    // True when text holds the wanted text (an empty one is in every text).
    bool FoundIn(std::string_view text) const;
    // True when text is the wanted text.
    bool Equals(std::string_view text) const;

private:
    // text itself, or its folded copy in scratch.
    std::string_view Folded(std::string_view text, std::string& scratch) const;

    std::string m_wanted;  // folded when case is ignored
    bool m_bIgnoreCase;
};
