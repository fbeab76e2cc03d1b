#include "ClassMatcher.h"

#include "ConstantPool.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "JavapStrings.h"
#include "ModifiedUtf8.h"
#include "PoolText.h"

#include <unordered_set>

namespace {

// The stored name of the class that Class entry index names; false for an array
// class or an index that names no class.
bool ClassNameView(const CConstantPool& pool, long index, std::string_view& raw)
{
    return pool.TagOf(index) == CConstantPool::tagClass && pool.NamedUtf8(index, raw) && !raw.starts_with('[');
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

// Why the String (strings) or the Class, reference or method handle (refs) at index names what the
// pool does not hold, or a handle what its kind cannot take; empty when it names what it should,
// or is of another kind.
std::string Dangling(const CConstantPool& pool, int index, bool strings)
{
    const std::uint8_t tag = pool.TagOf(index);
    std::string_view text;
    const auto reason = [&](const std::string& what) { return "constant pool entry #" + std::to_string(index) + " " + what; };
    if (strings)
        return tag == CConstantPool::tagString && !pool.NamedUtf8(index, text) ? reason("(String) names no Utf8 entry")
                                                                              : std::string();
    if (tag == CConstantPool::tagClass)
        return pool.NamedUtf8(index, text) ? std::string() : reason("(Class) names no Utf8 entry");
    // A method handle refers to a field or method: told as the pool section tells it.
    if (tag == CConstantPool::tagMethodHandle) {
        const std::string why = CPoolText::HandleProblem(pool, index);
        return why.empty() ? why : CPoolText::EntryProblem(index, why);
    }
    if (!CConstantPool::IsRef(tag))
        return {};
    const CConstantPool::SRef ref = pool.Ref(index);
    if (pool.TagOf(ref.classIndex) != CConstantPool::tagClass || !pool.NamedUtf8(ref.classIndex, text))
        return reason("names no class at #" + std::to_string(ref.classIndex));
    const CConstantPool::SNameAndType nameAndType = pool.NameAndType(ref.nameAndTypeIndex);
    if (pool.TagOf(ref.nameAndTypeIndex) != CConstantPool::tagNameAndType || !pool.Utf8(nameAndType.nameIndex, text) ||
        !pool.Utf8(nameAndType.descriptorIndex, text))
        return reason("names no name and type at #" + std::to_string(ref.nameAndTypeIndex));
    return {};
}

} // namespace

CClassMatcher::CClassMatcher(What what, std::string_view wanted, bool ignoreCase, bool fullNames)
    : m_what(what), m_match(what == whatRefs ? RefName(wanted) : std::string(wanted), ignoreCase),
      m_bFullNames(fullNames)
{
}

bool CClassMatcher::ForEachMatch(const CJavaClass& javaClass, const Found& found, std::string* pDangling) const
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

    // The pool as Parse indexed it: in a damaged class, up to the entry its walk stopped at.
    const CConstantPool& pool = javaClass.m_layout.pool;
    // Each reference once per class, however many entries make it.
    std::unordered_set<std::string> written;
    for (int i = 1; i < pool.Count(); ++i) {
        if (pool.GetEntry(i) == CConstantPool::kNoEntry)
            continue;
        if (pDangling && pDangling->empty())
            *pDangling = Dangling(pool, i, m_what == whatStrings);
        what.clear();
        const bool matched = m_what == whatStrings ? MatchString(pool, i, what, text)
                                                   : MatchRef(pool, i, what) && written.insert(what).second;
        if (matched && !found({m_what == whatStrings ? kindString : kindRef, -1, what}))
            return false;
    }
    return true;
}

bool CClassMatcher::MatchString(const CConstantPool& pool, int index, std::string& what, std::string& scratch) const
{
    std::string_view raw;
    if (pool.TagOf(index) != CConstantPool::tagString || !pool.NamedUtf8(index, raw))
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

bool CClassMatcher::MatchRef(const CConstantPool& pool, int index, std::string& what) const
{
    const std::uint8_t tag = pool.TagOf(index);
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
    if (!CConstantPool::IsRef(tag))
        return false;
    // The class, then the name and type, which names the member and its descriptor.
    const CConstantPool::SRef ref = pool.Ref(index);
    if (!ClassNameView(pool, ref.classIndex, owner))
        return false;
    const CConstantPool::SNameAndType nameAndType = pool.NameAndType(ref.nameAndTypeIndex);
    std::string_view name;
    std::string_view descriptor;
    if (pool.TagOf(ref.nameAndTypeIndex) != CConstantPool::tagNameAndType || !pool.Utf8(nameAndType.nameIndex, name) ||
        !pool.Utf8(nameAndType.descriptorIndex, descriptor))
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
