#pragma once

#include "ClassMatcher.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CJavaClass;
class CTextOut;

// `tessarin --find`, `--find-string` and `--find-refs`: one line per match,
// "PATH: WHAT", over the same sources as --print. Classes come in source order;
// within a class the class line comes first, then members in class-file order,
// then strings and references in pool order. A damaged class is searched as
// far as it was decoded and reported, and the search goes on.
class CFindCommand
{
public:
    using What = CClassMatcher::What;

    // json: one "match" object a line (JSON Lines) in place of each "PATH: WHAT" line.
    CFindCommand(What what, std::string_view wanted, bool ignoreCase, bool fullNames, bool json, std::FILE* out,
                 std::FILE* err);
    ~CFindCommand();

    // Searches every file in order: 0 when something matched, 1 when nothing did,
    // 2 when any file could not be read or held a damaged class, or when standard
    // output could not be written (WriteError tells why).
    int Run(const std::vector<std::string>& files);
    int WriteError() const;


private:
    struct SItem;
    struct SMode;

    // Appends the match lines of a decoded class at path (as a message shows it),
    // counting them in matches. After each line it calls spill(), which may write
    // out what was appended; it stops early (and returns false) when spill() returns false.
    // The first pool entry searched that names what the pool does not hold goes to *pDangling.
    template <class Spill>
    bool AppendMatches(std::string& out, const std::string& path, const CJavaClass& javaClass,
                       std::size_t& matches, Spill spill, std::string* pDangling) const;
    // Finds the lines of a decoded class ahead of its turn, unless they are long.
    void FindAhead(SItem& item, const std::string& path) const;
    // Writes the lines of a decoded class (found ahead, or now) and what is wrong with it; false once output failed.
    bool WriteClass(const std::string& path, SItem& item);
    void Complain(const std::string& path, const std::string& message);
    bool WriteFailed() const;

    CClassMatcher m_matcher;
    bool m_bJson;
    std::FILE* m_err;
    std::unique_ptr<CTextOut> m_pOut;
    std::size_t m_matches = 0;
    bool m_bFailed = false;  // a file could not be read, or held a damaged class
};
