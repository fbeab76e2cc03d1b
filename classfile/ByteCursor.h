#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The one bounded reader every read of a class image goes through. A read that
// would pass the end fails, returns 0 and leaves the cursor where it was; the
// first failure is sticky, so a run of reads can be checked once at the end.
// Everything is inline: the decoder calls it for every field of every entry.
class CByteCursor
{
public:
    CByteCursor() = default;
    // A cursor placed past the end has failed already.
    explicit CByteCursor(std::span<const std::uint8_t> bytes, std::size_t pos = 0) : m_bytes(bytes), m_pos(pos)
    {
        if (pos > bytes.size()) {
            m_pos = bytes.size();
            m_failPos = pos;
            m_failed = true;
        }
    }

    std::uint8_t ReadU1() { return Read<std::uint8_t>(); }
    std::uint16_t ReadU2() { return Read<std::uint16_t>(); }
    std::uint32_t ReadU4() { return Read<std::uint32_t>(); }

    // Moves on by n bytes; fails (and stays) when fewer than n are left.
    bool Skip(std::uint64_t n)
    {
        if (m_failed || !Fits(m_pos, n)) {
            Fail();
            return false;
        }
        m_pos += static_cast<std::size_t>(n);
        return true;
    }

    // The n bytes at the cursor, moving past them; empty and failed when short.
    std::span<const std::uint8_t> ReadBytes(std::size_t n)
    {
        if (m_failed || !Fits(m_pos, n)) {
            Fail();
            return {};
        }
        const auto bytes = m_bytes.subspan(m_pos, n);
        m_pos += n;
        return bytes;
    }

    bool Ok() const { return !m_failed; }
    std::size_t Pos() const { return m_pos; }
    std::size_t Size() const { return m_bytes.size(); }
    // Where the first failed read started; only meaningful when !Ok().
    std::size_t FailPos() const { return m_failPos; }

    // True when n bytes from pos lie inside the bytes; cannot overflow.
    bool Fits(std::size_t pos, std::uint64_t n) const
    {
        return pos <= m_bytes.size() && n <= m_bytes.size() - pos;
    }

private:
    template <typename T>
    T Read()
    {
        if (m_failed || !Fits(m_pos, sizeof(T))) {
            Fail();
            return 0;
        }
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = static_cast<T>((value << 8) | m_bytes[m_pos + i]);
        m_pos += sizeof(T);
        return value;
    }

    void Fail()
    {
        if (!m_failed) {
            m_failed = true;
            m_failPos = m_pos;
        }
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    std::size_t m_failPos = 0;
    bool m_failed = false;
};
