/*
 * Decodes annotations and their element values from a byte cursor into trees of raw pool indexes,
 * looking none of them up. The two read methods call each other, since a value can hold an
 * annotation and an annotation holds values. They share the cursor, which moves forward with each
 * read, and the first failure's reason, which ends the whole descent.
 */
#include "RawAnnotation.h"

bool CRawAnnotationReader::Fail(std::string reason)
{
    // The first reason stays for the reader's lifetime, so a later failure never replaces it.
    if (m_reason.empty())
        m_reason = std::move(reason);
    return false;
}

bool CRawAnnotationReader::ReadAnnotation(SRawAnnotation& out, int depth)
{
    if (depth > kMaxDepth)
        return Fail("annotations nest more than " + std::to_string(kMaxDepth) + " deep");
    out.typeIndex = m_cur.ReadU2();
    const std::uint16_t count = m_cur.ReadU2();
    if (!m_cur.Ok())
        return Fail("runs past the end of the attribute");
    // Each element takes at least five bytes, so what is left bounds the reserve.
    if (count > (m_cur.Size() - m_cur.Pos()) / 5)
        return Fail("lists " + std::to_string(count) + " elements, more than the attribute holds");
    out.elements.resize(count);
    for (auto& element : out.elements) {
        element.nameIndex = m_cur.ReadU2();
        if (!m_cur.Ok())
            return Fail("runs past the end of the attribute");
        if (!ReadElementValue(element.value, depth + 1))
            return false;
    }
    return true;
}

bool CRawAnnotationReader::ReadElementValue(SRawElementValue& out, int depth)
{
    if (depth > kMaxDepth)
        return Fail("element values nest more than " + std::to_string(kMaxDepth) + " deep");
    out.tag = static_cast<char>(m_cur.ReadU1());
    // Checked before the switch, so a missing tag is reported as truncation, not as an unknown
    // tag.
    if (!m_cur.Ok())
        return Fail("runs past the end of the attribute");
    switch (out.tag) {
    case 'B': case 'C': case 'D': case 'F': case 'I': case 'J': case 'S': case 'Z': case 's': case 'c':
        out.index = m_cur.ReadU2();
        break;
    case 'e':
        out.index = m_cur.ReadU2();
        out.nameIndex = m_cur.ReadU2();
        break;
    case '@':
        // An annotation inside an annotation uses two depth levels, one for the value and one for
        // itself.
        return ReadAnnotation(out.nested.emplace_back(), depth + 1);
    case '[': {
        const std::uint16_t count = m_cur.ReadU2();
        if (!m_cur.Ok())
            return Fail("runs past the end of the attribute");
        // Each value takes at least three bytes.
        if (count > (m_cur.Size() - m_cur.Pos()) / 3)
            return Fail("lists " + std::to_string(count) + " values, more than the attribute holds");
        out.values.resize(count);
        for (auto& value : out.values)
            if (!ReadElementValue(value, depth + 1))
                return false;
        break;
    }
    default:
        return Fail("has an element value of unknown tag " + std::to_string(static_cast<unsigned char>(out.tag)));
    }
    if (!m_cur.Ok())
        return Fail("runs past the end of the attribute");
    return true;
}
