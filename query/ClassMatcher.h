#pragma once

#include "TextMatch.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

class CConstantPool;
class CJavaClass;

// What `tessarin --find` looks for in one decoded class, and what each match
// writes: shared by the command and the window's find pane, so both find the same.
class CClassMatcher
{
public:
    enum What {
        whatNames,    // "class NAME" and member lines, by the name of the class or member
        whatStrings,  // String constants, between double quotes
        whatRefs,     // "uses NAME" and "uses NAME.member:DESCRIPTOR", by exact name
    };
    enum Kind { kindClass, kindMember, kindString, kindRef };

    struct SMatch {
        Kind m_kind;
        int m_member;             // for a member line, its index in the class's m_members; else -1
        std::string_view m_text;  // what the line writes after "PATH: "
    };
    // Told of each match; false stops the search of the class.
    using Found = std::function<bool(const SMatch& match)>;

    CClassMatcher(What what, std::string_view wanted, bool ignoreCase, bool fullNames);

    // Tells found of every match in javaClass, in order: the class line first,
    // then members in class-file order, then strings and references in pool order
    // (each reference once). A damaged class is searched as far as it was decoded.
    // False when found stopped it. The strings and references searched read the
    // pool: the first of its entries they read that names what the pool does not
    // hold goes to *pDangling, when given and still empty.
    bool ForEachMatch(const CJavaClass& javaClass, const Found& found, std::string* pDangling = nullptr) const;

private:
    // True, with what follows "PATH: " appended to what, when pool entry index
    // is a String constant that holds the text.
    bool MatchString(const CConstantPool& pool, int index, std::string& what, std::string& scratch) const;
    // True, with what set to "uses ...", when pool entry index refers to the class or member.
    bool MatchRef(const CConstantPool& pool, int index, std::string& what) const;

    What m_what;
    CTextMatch m_match;
    bool m_bFullNames;
};
