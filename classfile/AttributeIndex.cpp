/*
 * Goes through the image of a parsed class again and notes where the attributes of each member and
 * of the class lie. The constructor does the whole walk; the lookups afterwards only search what
 * it stored. Attributes of all members share one vector, and m_memberRanges holds each member's
 * part of it, by the same index as m_members. A walk that stops early leaves what it had found
 * until then.
 */
#include "AttributeIndex.h"

#include "ByteCursor.h"
#include "JavaClass.h"

CAttributeIndex::CAttributeIndex(const CJavaClass& javaClass)
    : m_pool(javaClass.m_image), m_memberRanges(javaClass.m_members.size())
{
    Walk(javaClass);
}

// The same steps as Parse, in the order of the format, keeping only where the
// attribute tables lie. Any read that fails ends the walk, as it ended Parse.
void CAttributeIndex::Walk(const CJavaClass& javaClass)
{
    CByteCursor cur(javaClass.m_image);
    if (cur.ReadU4() != CJavaClass::kMagic)
        return;
    cur.Skip(4);  // minor and major version
    const std::uint16_t poolCount = cur.ReadU2();
    if (!cur.Ok())
        return;
    const CConstantPool::SWalk walk = m_pool.Walk(cur.Pos(), poolCount, true);
    // A pool that fails partway is replaced by a fresh one, and no attributes are indexed.
    if (!walk.ok) {
        m_pool = CConstantPool(javaClass.m_image);
        return;
    }
    // The pool walk does not move cur, so the cursor has to catch up to the position where the
    // pool ended.
    cur.Skip(walk.pos - cur.Pos());
    cur.Skip(6);  // access flags, this_class, super_class
    const std::uint16_t interfaceCount = cur.ReadU2();
    cur.Skip(2ull * interfaceCount);
    if (!cur.Ok())
        return;

    std::size_t member = 0;
    for (int table = 0; table < 2; ++table) {  // fields, then methods
        const std::uint16_t count = cur.ReadU2();
        if (!cur.Ok())
            return;
        for (std::size_t i = 0; i < count; ++i) {
            // Parse keeps a member once its header is read, even when its attributes then stop it.
            if (member == m_memberRanges.size() || !cur.Skip(6))
                return;
            const auto first = static_cast<std::uint32_t>(m_memberAttributes.size());
            const bool read = ReadTable(cur, m_memberAttributes);
            // Stored before read is checked, so attributes found ahead of a broken one can still
            // be looked up. Indexes are kept because the vector may move as it grows: two
            // attributes after five earlier ones give {5, 7}.
            m_memberRanges[member++] = {first, static_cast<std::uint32_t>(m_memberAttributes.size())};
            if (!read)
                return;
        }
    }
    // The result does not matter here: nothing follows, and the attributes read before a failure
    // stay.
    ReadTable(cur, m_class);
}

bool CAttributeIndex::ReadTable(CByteCursor& cur, std::vector<SAttribute>& out) const
{
    const std::uint16_t count = cur.ReadU2();
    if (!cur.Ok())
        return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t nameIndex = cur.ReadU2();
        const std::uint32_t length = cur.ReadU4();
        const std::size_t offset = cur.Pos();
        // Skipped before it is recorded, so an attribute whose length runs past the image is left
        // out.
        if (!cur.Skip(length))
            return false;
        SAttribute attribute;
        m_pool.Utf8View(m_pool.GetEntry(nameIndex), attribute.name);
        attribute.offset = offset;
        attribute.length = length;
        out.push_back(attribute);
    }
    return true;
}

std::span<const SAttribute> CAttributeIndex::MemberAttributes(std::size_t member) const
{
    if (member >= m_memberRanges.size())
        return {};
    const auto [first, end] = m_memberRanges[member];
    // The stored pair is a begin and an end, while subspan wants a count.
    return std::span<const SAttribute>(m_memberAttributes).subspan(first, end - first);
}

// The first match wins when a name occurs twice; null means none. The pointer leads into the
// caller's attributes and is valid only as long as they are.
const SAttribute* CAttributeIndex::Find(std::span<const SAttribute> attributes, std::string_view name)
{
    for (const SAttribute& attribute : attributes)
        if (attribute.name == name)
            return &attribute;
    return nullptr;
}

const SAttribute* CAttributeIndex::FindClassAttribute(std::string_view name) const
{
    return Find(m_class, name);
}

const SAttribute* CAttributeIndex::FindMemberAttribute(std::size_t member, std::string_view name) const
{
    return Find(MemberAttributes(member), name);
}
