#pragma once

#include "ByteCursor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct SRawAnnotation;

// One element_value with the pool indexes it stores, before any is looked up.
// tag is the stored one: B C D F I J S Z s e c @ [.
struct SRawElementValue {
    char tag = 0;
    std::uint16_t index = 0;        // const_value_index, type_name_index (e) or class_info_index (c)
    std::uint16_t nameIndex = 0;    // e: const_name_index
    std::vector<SRawAnnotation> nested;    // @: exactly one
    std::vector<SRawElementValue> values;  // [
};

struct SRawElement {
    std::uint16_t nameIndex = 0;
    SRawElementValue value;
};

struct SRawAnnotation {
    std::uint16_t typeIndex = 0;
    std::vector<SRawElement> elements;
};

// Reads annotations and element values as stored. Every read is bounded by the
// cursor (which ends where the attribute ends) and by the nesting depth; on a
// fault the reader returns false with the reason and keeps nothing of the item.
class CRawAnnotationReader
{
public:
    // Element values nested deeper than this are malformed: reading recurses once a level.
    static constexpr int kMaxDepth = 64;

    explicit CRawAnnotationReader(CByteCursor& cursor) : m_cur(cursor) {}

    bool ReadAnnotation(SRawAnnotation& out, int depth = 0);
    bool ReadElementValue(SRawElementValue& out, int depth = 0);
    // Why the last read failed: "an element value of unknown tag 'x'".
    const std::string& Reason() const { return m_reason; }

private:
    bool Fail(std::string reason);

    CByteCursor& m_cur;
    std::string m_reason;
};
