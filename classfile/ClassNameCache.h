#pragma once

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The dotted class names a parse has made, by where their Utf8 entry lies: a
// file that names one long class many times keeps it once. Most classes name a
// handful, which a short list finds faster than a hash table.
class CClassNameCache
{
public:
    // The text made for the Utf8 entry at namePos, or null.
    const std::string_view* Find(std::size_t namePos) const
    {
        if (m_short.size() < kShortList) {
            for (const auto& [pos, text] : m_short)
                if (pos == namePos)
                    return &text;
            return nullptr;
        }
        const auto known = m_many.find(namePos);
        return known == m_many.end() ? nullptr : &known->second;
    }

    // text must live as long as the cache is used.
    void Add(std::size_t namePos, std::string_view text)
    {
        if (m_short.size() < kShortList) {
            m_short.emplace_back(namePos, text);
            if (m_short.size() == kShortList)
                m_many.insert(m_short.begin(), m_short.end());
            return;
        }
        m_many.emplace(namePos, text);
    }

private:
    static constexpr std::size_t kShortList = 16;
    std::vector<std::pair<std::size_t, std::string_view>> m_short;
    std::unordered_map<std::size_t, std::string_view> m_many;
};
