/*
 * Compares two parsed classes and records how their headers, interfaces and members differ. The
 * constructor runs one pass for each of these, appending rows and adding to a shared count of
 * changes that would break code built against the old class. Members are paired by sorting keys
 * for both classes and walking the two sorted lists together. With the api option, private and
 * package members are left out; without it, no change is marked incompatible. IsLinkable works
 * apart from the passes and tells from one class alone whether its declared access is public or,
 * for a nested class, protected.
 */
#include "ClassComparison.h"

#include "AccessFlags.h"
#include "AttributeIndex.h"
#include "ByteCursor.h"
#include "JavaClass.h"
#include "JavaText.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace {

// Public, protected, package, private: a lower rank reaches less code.
int AccessRank(std::uint32_t flags)
{
    if (flags & accPublic)
        return 3;
    if (flags & accProtected)
        return 2;
    // Package access has no flag of its own, so it is what remains: flags 0 give rank 1,
    // accPrivate gives 0.
    return flags & accPrivate ? 0 : 1;
}

bool Added(std::uint32_t oldFlags, std::uint32_t newFlags, std::uint32_t bit)
{
    return !(oldFlags & bit) && (newFlags & bit);
}

// Flag changes that break code compiled against the old flags. A field that
// becomes final is not marked: code that only reads it still links.
bool BreaksLinking(std::uint32_t oldFlags, std::uint32_t newFlags, bool isField)
{
    // Gaining static and losing it both break callers, hence the XOR, while final and abstract
    // count only when gained. A method going from public to protected drops from rank 3 to 2 and
    // breaks; private to public rises from 0 to 3 and does not.
    return AccessRank(newFlags) < AccessRank(oldFlags) || (!isField && Added(oldFlags, newFlags, accFinal)) ||
           ((oldFlags ^ newFlags) & accStatic) || Added(oldFlags, newFlags, accAbstract);
}

// A member's place among those with its name and descriptor: the n-th of one
// class matches the n-th of the other, so a class that holds a member twice
// still compares equal to itself.
struct SKey {
    // Points into the class's m_members, so keys last only as long as that vector stays unchanged.
    const CJavaMember* member;
    std::size_t index;  // into the class's members
    std::size_t occurrence = 0;

    // Access flags are not part of the key, so a member whose flags alone changed still finds its
    // match. A changed descriptor makes a different key and shows up as one removal and one
    // addition.
    auto Tie() const { return std::tie(member->m_kind, member->m_name, member->m_descriptor, occurrence); }
    bool operator<(const SKey& other) const { return Tie() < other.Tie(); }
};

std::vector<SKey> SortedKeys(const CJavaClass& javaClass, bool api)
{
    std::vector<SKey> keys;
    keys.reserve(javaClass.m_members.size());
    for (std::size_t i = 0; i < javaClass.m_members.size(); ++i) {
        const CJavaMember& member = javaClass.m_members[i];
        // Each class is filtered by its own flags: a method that was public and is now private has
        // a key on the old side only, and so is reported as removed.
        if (!api || (member.m_access & (accPublic | accProtected)))
            keys.push_back({&member, i});
    }
    // All occurrences are still 0 here, so equal members tie, and the stable sort keeps them in
    // class order for the numbering below.
    std::stable_sort(keys.begin(), keys.end());
    // In a sorted list "not less than the next" means the same member again. Three equal keys
    // become 0, 1, 2, which leaves the list sorted by the full key.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i - 1] < keys[i]))
            keys[i].occurrence = keys[i - 1].occurrence + 1;
    return keys;
}

// The distinct interface names, in byte order.
std::vector<std::string_view> InterfaceSet(const CJavaClass& javaClass)
{
    // The views refer to the class's own strings, so the class must outlive the result.
    std::vector<std::string_view> names(javaClass.m_interfaces.begin(), javaClass.m_interfaces.end());
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

// True when the stored internal name ("a/b/C") is the dotted name ("a.b.C").
bool SameClassName(std::string_view internal, std::string_view dotted)
{
    // Equal lengths also keep dotted[i] in range in the loop below.
    if (internal.size() != dotted.size())
        return false;
    for (std::size_t i = 0; i < internal.size(); ++i)
        if ((internal[i] == '/' ? '.' : internal[i]) != dotted[i])
            return false;
    return true;
}

} // namespace

char CClassComparison::Mark(Change change)
{
    switch (change) {
    case changeRemoved:
        return '-';
    case changeAdded:
        return '+';
    case changeChanged:
        return '~';
    case changeSame:
        break;
    }
    return '=';
}

const char* CClassComparison::Name(Change change)
{
    switch (change) {
    case changeRemoved:
        return "removed";
    case changeAdded:
        return "added";
    case changeChanged:
        return "changed";
    case changeSame:
        break;
    }
    return "same";
}

const char* CClassComparison::Title(Change change)
{
    switch (change) {
    case changeRemoved:
        return "Removed";
    case changeAdded:
        return "Added";
    case changeChanged:
        return "Changed";
    case changeSame:
        break;
    }
    return "Same in both";
}

const char* CClassComparison::Label(Field field)
{
    switch (field) {
    case fieldSuperClass:
        return "Super Class";
    case fieldAccess:
        return "Access";
    case fieldVersion:
        break;
    }
    return "Version";
}

CClassComparison::CClassComparison(const CJavaClass& oldClass, const CJavaClass& newClass, const SOptions& options)
{
    CompareHeaders(oldClass, newClass, options.api);
    CompareInterfaces(oldClass, newClass, options);
    CompareMembers(oldClass, newClass, options);
}

void CClassComparison::CompareHeaders(const CJavaClass& oldClass, const CJavaClass& newClass, bool api)
{
    // Values are compared as text, so a difference the text does not show makes no row and is not
    // counted.
    auto compare = [&](Field field, std::string oldText, std::string newText, bool incompatible) {
        if (oldText == newText)
            return;
        m_headers.push_back({field, std::move(oldText), std::move(newText), api && incompatible});
        m_incompatible += m_headers.back().incompatible;
    };
    // Any other superclass name counts as incompatible, even if the new superclass extends the old
    // one, as no hierarchy is looked up.
    compare(fieldSuperClass, oldClass.m_superName, newClass.m_superName, true);
    compare(fieldAccess, AccessFlagsText(oldClass.m_accessFlags), AccessFlagsText(newClass.m_accessFlags),
            BreaksLinking(oldClass.m_accessFlags, newClass.m_accessFlags, false));
    compare(fieldVersion, VersionText(oldClass.m_majorVersion, oldClass.m_minorVersion),
            VersionText(newClass.m_majorVersion, newClass.m_minorVersion), false);
}

void CClassComparison::CompareInterfaces(const CJavaClass& oldClass, const CJavaClass& newClass,
                                         const SOptions& options)
{
    // Both lists are sorted and free of duplicates, as the set algorithms need. Old {A, B} against
    // new {B, C} gives A removed, C added and B the same.
    const std::vector<std::string_view> oldNames = InterfaceSet(oldClass);
    const std::vector<std::string_view> newNames = InterfaceSet(newClass);
    std::vector<std::string_view> removed, added, same;
    std::set_difference(oldNames.begin(), oldNames.end(), newNames.begin(), newNames.end(),
                        std::back_inserter(removed));
    std::set_difference(newNames.begin(), newNames.end(), oldNames.begin(), oldNames.end(),
                        std::back_inserter(added));
    if (options.keepSame)
        std::set_intersection(newNames.begin(), newNames.end(), oldNames.begin(), oldNames.end(),
                              std::back_inserter(same));
    m_bInterfacesDiffer = !removed.empty() || !added.empty();
    for (const auto name : removed)
        m_interfaces.push_back({changeRemoved, std::string(name), options.api});
    for (const auto name : added)
        m_interfaces.push_back({changeAdded, std::string(name)});
    for (const auto name : same)
        m_interfaces.push_back({changeSame, std::string(name)});
    if (options.api)
        m_incompatible += removed.size();
}

void CClassComparison::CompareMembers(const CJavaClass& oldClass, const CJavaClass& newClass, const SOptions& options)
{
    const std::vector<SKey> oldKeys = SortedKeys(oldClass, options.api);
    const std::vector<SKey> newKeys = SortedKeys(newClass, options.api);
    // For each member of a class, the index of its match in the other: kNone for
    // none, kLeftOut for a member --api does not compare.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    constexpr std::size_t kLeftOut = kNone - 1;
    // Each entry starts as left out, becomes kNone if the member has a key, and then the partner's
    // index if the walk finds one.
    std::vector<std::size_t> oldMatch(oldClass.m_members.size(), kLeftOut);
    std::vector<std::size_t> newMatch(newClass.m_members.size(), kLeftOut);
    for (const SKey& key : oldKeys)
        oldMatch[key.index] = kNone;
    for (const SKey& key : newKeys)
        newMatch[key.index] = kNone;
    // The smaller key can have no partner further on, so its side advances. With old a, b and new
    // b, c, a is passed over, b matches b, and c keeps kNone when the old list runs out.
    for (auto o = oldKeys.begin(), n = newKeys.begin(); o != oldKeys.end() && n != newKeys.end();) {
        if (*o < *n) {
            ++o;
        } else if (*n < *o) {
            ++n;
        } else {
            oldMatch[o->index] = n->index;
            newMatch[n->index] = o->index;
            ++o;
            ++n;
        }
    }

    const bool fullNames = options.fullNames;
    for (std::size_t i = 0; i < oldMatch.size(); ++i)
        if (oldMatch[i] == kNone)
            Add({changeRemoved, MemberSignature(oldClass.m_members[i], fullNames), {}, options.api, i});
    // Only a method without a body breaks the classes that implement the interface.
    const bool newIsInterface = newClass.m_accessFlags & accInterface;
    // A default method has a body and lacks accAbstract, so it is listed as added but not marked
    // incompatible.
    for (std::size_t i = 0; i < newMatch.size(); ++i) {
        const CJavaMember& member = newClass.m_members[i];
        if (newMatch[i] == kNone)
            Add({changeAdded, {}, MemberSignature(member, fullNames),
                 options.api && newIsInterface && member.m_kind == kindMethod && (member.m_access & accAbstract),
                 kNoMember, i});
    }
    // Held back so that unchanged members follow the removed, added and changed rows.
    std::vector<SMember> same;
    for (std::size_t i = 0; i < newMatch.size(); ++i) {
        // Skipping both markers also keeps them from being used as an index into the old members.
        if (newMatch[i] == kNone || newMatch[i] == kLeftOut)
            continue;
        const CJavaMember& oldMember = oldClass.m_members[newMatch[i]];
        const CJavaMember& newMember = newClass.m_members[i];
        // Equal flags give equal lines; only different flags need the lines made.
        if (oldMember.m_access == newMember.m_access) {
            if (options.keepSame)
                same.push_back({changeSame, MemberSignature(oldMember, fullNames),
                                MemberSignature(newMember, fullNames), false, newMatch[i], i});
            continue;
        }
        SMember row{changeChanged, MemberSignature(oldMember, fullNames), MemberSignature(newMember, fullNames),
                    false, newMatch[i], i};
        // The flags differ, but in a way the signature does not show, so the member is treated as
        // the same.
        if (row.oldLine == row.newLine) {
            if (options.keepSame)
                same.push_back({changeSame, std::move(row.oldLine), std::move(row.newLine), false, newMatch[i], i});
            continue;
        }
        row.incompatible =
            options.api && BreaksLinking(oldMember.m_access, newMember.m_access, newMember.m_kind == kindField);
        Add(std::move(row));
    }
    for (auto& row : same)
        Add(std::move(row));
}

void CClassComparison::Add(SMember member)
{
    // The tallies must be taken before the row is moved into m_members. Unchanged members reach
    // them only when keepSame is set.
    ++m_counts[member.change];
    m_membersDiffering += member.change != changeSame;
    m_incompatible += member.incompatible;
    m_members.push_back(std::move(member));
}

// A nested class's declared access stands in its InnerClasses entry, which therefore takes
// precedence over the header flags. Damage does not fail the call: the first problem goes to
// pDamage, if given and still empty, and the answer falls back to the header flags when no entry
// matches.
bool CClassComparison::IsLinkable(const CJavaClass& javaClass, std::string* pDamage)
{
    const CAttributeIndex index(javaClass);
    if (const SAttribute* inner = index.FindClassAttribute("InnerClasses")) {
        // The attribute lies inside the image: the index checked its length.
        CByteCursor cur(std::span<const std::uint8_t>(javaClass.m_image).subspan(inner->offset, inner->length));
        const std::uint16_t count = cur.ReadU2();
        for (std::size_t i = 0; i < count && cur.Ok(); ++i) {
            const std::uint16_t innerClass = cur.ReadU2();
            cur.Skip(4);  // outer_class_info_index, inner_name_index
            const std::uint16_t flags = cur.ReadU2();
            std::string_view name;
            // Checked after the whole 8-byte entry is read, so no partial value is used. With a
            // count of 2 in 12 bytes, the count and entry 0 take 10, and the message names entry 1
            // of 2.
            if (!cur.Ok()) {
                if (pDamage && pDamage->empty())
                    *pDamage = "the InnerClasses attribute ends inside its entry " + std::to_string(i) + " of " +
                               std::to_string(count);
            } else if (!index.Pool().Utf8View(index.Pool().ClassNamePos(innerClass), name)) {
                // An entry without a readable class name is noted, and the search goes on, since a
                // later entry may still name this class.
                if (pDamage && pDamage->empty())
                    *pDamage = "the InnerClasses attribute's entry " + std::to_string(i) + " names no class at #" +
                               std::to_string(innerClass);
            } else if (SameClassName(name, javaClass.m_thisName)) {
                return flags & (accPublic | accProtected);
            }
        }
        // Reached with no message yet when the count itself could not be read and the loop never
        // ran.
        if (!cur.Ok() && pDamage && pDamage->empty())
            *pDamage = "the InnerClasses attribute ends before its entry count";
    }
    return javaClass.m_accessFlags & accPublic;
}
