/*
 * Finds attributes by name in a class's decoded layout. Class and member lookups each pick a
 * range, view it as a span of the one shared attribute list, and scan that.
 */
#include "AttributeIndex.h"

#include "JavaClass.h"

CAttributeIndex::CAttributeIndex(const CJavaClass& javaClass) : m_layout(javaClass.m_layout)
{
}

const CConstantPool& CAttributeIndex::Pool() const
{
    // Static because a reference to it is returned.
    static const CConstantPool kEmpty;
    return m_layout.poolIndexed ? m_layout.pool : kEmpty;
}

std::span<const SAttribute> CAttributeIndex::Table(const SClassLayout::Range& range) const
{
    // The range is half-open: 5 to 8 gives three attributes, and equal ends give none.
    return std::span<const SAttribute>(m_layout.attributes).subspan(range.first, range.second - range.first);
}

std::span<const SAttribute> CAttributeIndex::ClassAttributes() const
{
    return m_layout.classTableReached ? Table(m_layout.classTable) : std::span<const SAttribute>();
}

std::span<const SAttribute> CAttributeIndex::MemberAttributes(std::size_t member) const
{
    // An index past the recorded tables yields an empty span, so a lookup there returns null.
    return member < m_layout.memberTables.size() ? Table(m_layout.memberTables[member]) : std::span<const SAttribute>();
}

const SAttribute* CAttributeIndex::Find(std::span<const SAttribute> attributes, std::string_view name)
{
    // The first match wins when a name occurs twice.
    for (const SAttribute& attribute : attributes)
        if (attribute.name == name)
            return &attribute;
    return nullptr;
}

const SAttribute* CAttributeIndex::FindClassAttribute(std::string_view name) const
{
    return Find(ClassAttributes(), name);
}

const SAttribute* CAttributeIndex::FindMemberAttribute(std::size_t member, std::string_view name) const
{
    return Find(MemberAttributes(member), name);
}
