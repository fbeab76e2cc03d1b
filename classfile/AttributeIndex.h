#pragma once

#include "ClassLayout.h"
#include "ConstantPool.h"

#include <cstddef>
#include <span>
#include <string_view>

class CJavaClass;

// Where every attribute of a class and of each of its members lies, for the
// readers that decode them: a view of what Parse recorded as it walked the
// layout, so nothing is walked again and nothing is written. It refers into the
// record: it lives no longer than the record, and is made again when the record
// is parsed again.
class CAttributeIndex
{
public:
    // javaClass must have been parsed. Where Parse stopped, the view stops too: a member
    // Parse did not decode has no attributes, and a table Parse stopped in holds the
    // attributes before the one that does not fit.
    explicit CAttributeIndex(const CJavaClass& javaClass);

    std::span<const SAttribute> ClassAttributes() const;
    // member: index into CJavaClass::m_members (fields in file order, then methods);
    // an empty list for an index past them.
    std::span<const SAttribute> MemberAttributes(std::size_t member) const;
    // The first attribute called name, or null.
    const SAttribute* FindClassAttribute(std::string_view name) const;
    const SAttribute* FindMemberAttribute(std::size_t member, std::string_view name) const;

    // The image's constant pool, indexed; empty (every lookup fails) when Parse
    // stopped inside it.
    const CConstantPool& Pool() const;

private:
    std::span<const SAttribute> Table(const SClassLayout::Range& range) const;
    static const SAttribute* Find(std::span<const SAttribute> attributes, std::string_view name);

    const SClassLayout& m_layout;
};
