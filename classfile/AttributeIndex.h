#pragma once

#include "ConstantPool.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

class CJavaClass;

// One attribute_info.
struct SAttribute {
    std::string_view name;     // its name as stored (modified UTF-8), empty when the index names no Utf8
    std::size_t offset = 0;    // where its info starts in the image (after the 6-byte header)
    std::uint32_t length = 0;  // attribute_length; offset + length is inside the image
};

// Where every attribute of a class and of each of its members lies, for the
// readers that decode them. Parse only steps over attributes, so this is a
// second walk over the same image, which writes no diagnostics and changes
// nothing in the record. Refers into the record's image: it lives no longer
// than the record, and is made again when the image changes.
class CAttributeIndex
{
public:
    // A second walk over an image that CJavaClass::Parse has decoded: where every
    // attribute of the class and of each member lies. Stops where Parse stopped:
    // a member Parse did not decode has no attributes, and a table Parse stopped
    // in holds the attributes before the one that does not fit.
    explicit CAttributeIndex(const CJavaClass& javaClass);

    std::span<const SAttribute> ClassAttributes() const { return m_class; }
    // member: index into CJavaClass::m_members (fields in file order, then methods);
    // an empty list for an index past them.
    std::span<const SAttribute> MemberAttributes(std::size_t member) const;
    // The first attribute called name, or null.
    const SAttribute* FindClassAttribute(std::string_view name) const;
    const SAttribute* FindMemberAttribute(std::size_t member, std::string_view name) const;

    // The image's constant pool, indexed; empty (every lookup fails) when the walk
    // stopped inside it.
    const CConstantPool& Pool() const { return m_pool; }

private:
    void Walk(const CJavaClass& javaClass);
    // Appends the table's attributes to out.
    bool ReadTable(CByteCursor& cur, std::vector<SAttribute>& out) const;
    static const SAttribute* Find(std::span<const SAttribute> attributes, std::string_view name);

    CConstantPool m_pool;
    std::vector<SAttribute> m_class;
    // Every member's attributes in one list, each member's a range of it: a class has
    // thousands of members, each with an attribute or two.
    std::vector<SAttribute> m_memberAttributes;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_memberRanges;
};
