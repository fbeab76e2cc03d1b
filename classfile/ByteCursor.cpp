/*
 * Moves a position through a span of bytes and checks each step against the bytes that are left.
 * The first step that does not fit records its position, and every later one then fails without
 * moving.
 */
#include "ByteCursor.h"

CByteCursor::CByteCursor(std::span<const std::uint8_t> bytes, std::size_t pos)
    : m_bytes(bytes), m_pos(pos)
{
    if (pos > bytes.size()) {
        m_pos = bytes.size();
        m_failPos = pos;
        m_failed = true;
    }
}

void CByteCursor::Fail()
{
    if (!m_failed) {
        m_failed = true;
        m_failPos = m_pos;
    }
}

bool CByteCursor::Skip(std::uint64_t n)
{
    if (m_failed || !Fits(m_pos, n)) {
        Fail();
        return false;
    }
    m_pos += static_cast<std::size_t>(n);
    return true;
}

std::span<const std::uint8_t> CByteCursor::ReadBytes(std::size_t n)
{
    if (m_failed || !Fits(m_pos, n)) {
        Fail();
        return {};
    }
    auto bytes = m_bytes.subspan(m_pos, n);
    m_pos += n;
    return bytes;
}
