#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

// The string table of a runtime image: texts stored one after another, each
// ended by a zero byte and named by the offset of its first byte. Locations and
// compressed resources refer into it by offset, so every lookup is checked.
class CImageStrings
{
public:
    CImageStrings() = default;
    explicit CImageStrings(std::span<const std::uint8_t> table) : m_table(table) {}

    // The text at offset, without its zero byte; false when offset is outside
    // the table or the text runs to its end without one.
    bool At(std::uint64_t offset, std::string_view& text) const
    {
        if (offset >= m_table.size())
            return false;
        const auto* begin = reinterpret_cast<const char*>(m_table.data()) + offset;
        const auto length = static_cast<std::size_t>(m_table.size() - offset);
        const auto* zero = static_cast<const char*>(std::memchr(begin, 0, length));
        if (!zero)
            return false;
        text = std::string_view(begin, static_cast<std::size_t>(zero - begin));
        return true;
    }

    std::size_t Size() const { return m_table.size(); }

private:
    std::span<const std::uint8_t> m_table;
};
