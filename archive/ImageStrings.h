#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The string table of a runtime image: texts stored one after another, each
// ended by a zero byte and named by the offset of its first byte. Locations and
// compressed resources refer into it by offset, so every lookup is checked.
// The zero bytes are found once, so a lookup costs the same however long the
// text it lands in: a crafted table cannot make each of many lookups scan it.
class CImageStrings
{
public:
    CImageStrings() = default;
    explicit CImageStrings(std::span<const std::uint8_t> table);

    // The text at offset, without its zero byte; false when offset is outside
    // the table or the text runs to its end without one.
    bool At(std::uint64_t offset, std::string_view& text) const;

    std::size_t Size() const { return m_table.size(); }

private:
    std::span<const std::uint8_t> m_table;
    std::vector<std::uint32_t> m_ends;  // the offset of every zero byte, in order
};
