/*
 * The constructor records where each zero byte lies, and At binary-searches those positions; the
 * views it returns point into the caller's table, which must outlive them.
 */
#include "ImageStrings.h"

#include <algorithm>
#include <cstring>

CImageStrings::CImageStrings(std::span<const std::uint8_t> table) : m_table(table)
{
    // A table is sized by 32 bits in the image's header, so its offsets fit.
    const auto* begin = m_table.data();
    const auto* end = begin + m_table.size();
    for (const auto* p = begin; p != end;) {
        const auto* zero = static_cast<const std::uint8_t*>(std::memchr(p, 0, static_cast<std::size_t>(end - p)));
        if (!zero)
            break;
        m_ends.push_back(static_cast<std::uint32_t>(zero - begin));
        p = zero + 1;
    }
}

bool CImageStrings::At(std::uint64_t offset, std::string_view& text) const
{
    if (offset >= m_table.size())
        return false;
    // An offset inside a text gives its tail: for "ab", zero, "cd", zero, m_ends is 2 and 5, and
    // offset 4 gives "d".
    const auto end = std::lower_bound(m_ends.begin(), m_ends.end(), offset);
    if (end == m_ends.end())
        return false;
    text = std::string_view(reinterpret_cast<const char*>(m_table.data()) + offset,
                            static_cast<std::size_t>(*end - offset));
    return true;
}
