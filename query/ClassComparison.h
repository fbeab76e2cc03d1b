#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CJavaClass;

// How one class differs from another of the same name, as rows of text: the
// header texts that differ, the interface set and the members. A member is
// known by its kind, name and descriptor, and has changed where its line
// differs, so flags that print no word change nothing. Texts are as the class
// file stores them (modified UTF-8, dotted names), for each output to write in
// its own way; the rows own them, so the comparison outlives both records.
class CClassComparison
{
public:
    enum Change { changeSame, changeRemoved, changeAdded, changeChanged };
    // How each change is written, by --diff and the window alike: '-' removed,
    // '+' added, '~' changed, '=' same.
    static char Mark(Change change);
    // "removed", "added", "changed" or "same", as --diff --format=json writes it.
    static const char* Name(Change change);
    // "Removed", "Added", "Changed" or "Same in both", as the window's tooltips say it.
    static const char* Title(Change change);

    struct SOptions {
        bool fullNames = true;
        // Only public and protected members, and the changes that break code linked against the old class marked.
        bool api = false;
        // Rows for what is the same too (the window shows the union); without it they are left out.
        bool keepSame = false;
    };

    // The header texts a comparison looks at.
    enum Field { fieldSuperClass, fieldAccess, fieldVersion };
    // "Super Class", "Access" or "Version".
    static const char* Label(Field field);
    // Only where the texts differ.
    struct SHeader {
        Field field;
        std::string oldText;
        std::string newText;
        bool incompatible = false;
    };
    struct SInterface {
        Change change;
        std::string name;
        bool incompatible = false;
    };
    // No member on that side.
    static constexpr std::size_t kNoMember = static_cast<std::size_t>(-1);
    struct SMember {
        Change change;
        std::string oldLine;  // empty for an added member
        std::string newLine;  // empty for a removed member
        bool incompatible = false;
        // Into each class's members, so a viewer can reach the members behind the lines.
        std::size_t oldIndex = kNoMember;
        std::size_t newIndex = kNoMember;
    };

    CClassComparison(const CJavaClass& oldClass, const CJavaClass& newClass, const SOptions& options);

    // True when any header, interface or member differs.
    bool Differs() const { return !m_headers.empty() || m_bInterfacesDiffer || m_membersDiffering > 0; }
    // Member rows of one kind of change (same ones only with keepSame).
    std::size_t MemberCount(Change change) const { return m_counts[change]; }
    // The rows marked incompatible (always 0 without api).
    std::size_t Incompatible() const { return m_incompatible; }

    // Whether other code can link against the class: a nested class by the
    // access its InnerClasses entry gives it (public or protected), any other by
    // its own public flag. A damaged InnerClasses attribute counts as far as it
    // could be read, and *pDamage (when given) says what was wrong with it.
    static bool IsLinkable(const CJavaClass& javaClass, std::string* pDamage = nullptr);

    std::vector<SHeader> m_headers;
    // Removed, then added, each in byte order of the names; then, with keepSame, the rest.
    std::vector<SInterface> m_interfaces;
    // Removed in the old class's order, added in the new one's, changed in the new
    // one's; then, with keepSame, the same ones in the new one's order.
    std::vector<SMember> m_members;

private:
    void CompareHeaders(const CJavaClass& oldClass, const CJavaClass& newClass, bool api);
    void CompareInterfaces(const CJavaClass& oldClass, const CJavaClass& newClass, const SOptions& options);
    void CompareMembers(const CJavaClass& oldClass, const CJavaClass& newClass, const SOptions& options);
    void Add(SMember member);

    bool m_bInterfacesDiffer = false;
    std::size_t m_membersDiffering = 0;
    std::size_t m_counts[4] = {};
    std::size_t m_incompatible = 0;
};
