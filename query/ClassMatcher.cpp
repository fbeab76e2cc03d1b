#include "ClassMatcher.h"

#include "ConstantPool.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "JavapStrings.h"
#include "ModifiedUtf8.h"

#include <unordered_set>

namespace {

// The pool starts after the magic, the version and constant_pool_count.
constexpr std::size_t kPoolCountOffset = 8;
constexpr std::size_t kPoolOffset = 10;

// The stored name of the class that Class entry index names; false for an array
// class or an index that names no class.
bool ClassNameView(const CConstantPool& pool, long index, std::string_view& raw)
{
    return pool.Utf8View(pool.ClassNamePos(index), raw) && !raw.starts_with('[');
}

// Appends a stored class name dotted: decoded for matching, or escaped as class-file texts are written.
void AppendDotted(std::string& out, std::string_view raw, bool decoded)
{
    const std::size_t start = out.size();
    if (decoded)
        AppendDecodedModifiedUtf8(out, raw);
    else
        AppendModifiedUtf8(out, raw);
    DotSlashes(out.data() + start, out.size() - start);
}

// NAME as it is compared: a class may be given dotted or slashed, as the class file
// writes it. No class or member name holds a slash of its own, so every one is a dot.
std::string RefName(std::string_view wanted)
{
    std::string name(wanted);
    DotSlashes(name.data(), name.size());
    return name;
}

} // namespace

CClassMatcher::CClassMatcher(What what, std::string_view wanted, bool ignoreCase, bool fullNames)
    : m_what(what), m_match(what == whatRefs ? RefName(wanted) : std::string(wanted), ignoreCase),
      m_bFullNames(fullNames)
{
}

bool CClassMatcher::ForEachMatch(const CJavaClass& javaClass, const Found& found) const
{
    std::string text;
    std::string what;

    if (m_what == whatNames) {
        // Matched on the decoded text, written escaped. A class whose parse stopped
        // before its name has none to match.
        AppendDecodedModifiedUtf8(text, javaClass.m_thisName);
        if (!text.empty() && m_match.FoundIn(text)) {
            what = "class ";
            AppendModifiedUtf8(what, javaClass.m_thisName);
            if (!found({kindClass, -1, what}))
                return false;
        }
        std::string signature;
        for (std::size_t i = 0; i < javaClass.m_members.size(); ++i) {
            const auto& member = javaClass.m_members[i];
            text.clear();
            AppendDecodedModifiedUtf8(text, member.m_name);
            if (!m_match.FoundIn(text))
                continue;
            signature.clear();
            AppendMemberSignature(signature, member, m_bFullNames);
            what.clear();
            AppendModifiedUtf8(what, signature);
            if (!found({kindMember, static_cast<int>(i), what}))
                return false;
        }
        return true;
    }

    // A damaged class is searched up to the entry its pool walk stopped at. The walk
    // is quiet: Parse has told the pool's diagnostics already.
    CConstantPool pool(javaClass.m_image);
    const CConstantPool::SWalk walk = pool.Walk(kPoolOffset, javaClass.ReadU2(kPoolCountOffset), true);
    const int count = walk.ok ? pool.Count() : walk.index;
    // Each reference once per class, however many entries make it.
    std::unordered_set<std::string> written;
    for (int i = 1; i < count; ++i) {
        const std::size_t pos = pool.GetEntry(i);
        if (pos == CConstantPool::kNoEntry)
            continue;
        what.clear();
        const bool matched = m_what == whatStrings
                                 ? MatchString(pool, javaClass, pos, what, text)
                                 : MatchRef(pool, javaClass, i, pos, what) && written.insert(what).second;
        if (matched && !found({m_what == whatStrings ? kindString : kindRef, -1, what}))
            return false;
    }
    return true;
}

bool CClassMatcher::MatchString(const CConstantPool& pool, const CJavaClass& javaClass, std::size_t pos,
                                std::string& what, std::string& scratch) const
{
    std::string_view raw;
    if (pool.GetTag(pos) != CConstantPool::tagString || !pool.Utf8View(pool.GetEntry(javaClass.ReadU2(pos + 1)), raw))
        return false;
    scratch.clear();
    AppendDecodedModifiedUtf8(scratch, raw);
    if (!m_match.FoundIn(scratch))
        return false;
    what += '"';
    AppendJavapString(what, raw);
    what += '"';
    return true;
}

bool CClassMatcher::MatchRef(const CConstantPool& pool, const CJavaClass& javaClass, int index, std::size_t pos,
                             std::string& what) const
{
    const std::uint8_t tag = pool.GetTag(pos);
    std::string_view owner;
    if (tag == CConstantPool::tagClass) {
        if (!ClassNameView(pool, index, owner))
            return false;
        what.clear();
        AppendDotted(what, owner, true);
        if (!m_match.Equals(what))
            return false;
        what = "uses ";
        AppendDotted(what, owner, false);
        return true;
    }
    if (tag != CConstantPool::tagFieldref && tag != CConstantPool::tagMethodref &&
        tag != CConstantPool::tagInterfaceMethodref)
        return false;
    // class_index, then name_and_type_index, which names the member and its descriptor.
    if (!ClassNameView(pool, javaClass.ReadU2(pos + 1), owner))
        return false;
    const std::size_t nameAndType = pool.GetEntry(javaClass.ReadU2(pos + 3));
    std::string_view name;
    std::string_view descriptor;
    if (pool.GetTag(nameAndType) != CConstantPool::tagNameAndType ||
        !pool.Utf8View(pool.GetEntry(javaClass.ReadU2(nameAndType + 1)), name) ||
        !pool.Utf8View(pool.GetEntry(javaClass.ReadU2(nameAndType + 3)), descriptor))
        return false;
    // NAME is the owner, or the owner and the member's name, matched decoded.
    what.clear();
    AppendDotted(what, owner, true);
    if (!m_match.Equals(what)) {
        what += '.';
        AppendDecodedModifiedUtf8(what, name);
        if (!m_match.Equals(what))
            return false;
    }
    what = "uses ";
    AppendDotted(what, owner, false);
    what += '.';
    AppendModifiedUtf8(what, name);
    what += ':';
    AppendModifiedUtf8(what, descriptor);
    return true;
}
