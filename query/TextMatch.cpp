/*
 * Tests whether a text contains or equals a wanted one, optionally ignoring case. The constructor
 * folds the wanted text once, and FoundIn and Equals fold each text they are given in the same
 * way, so that plain string comparison then decides.
 */
#include "TextMatch.h"

#include "CaseFolding.h"
#include "PathText.h"

#include <algorithm>
#include <cstdint>
#include <utility>

void CTextMatch::Fold(std::string_view text, SFolded& folded)
{
    folded.text.clear();
    folded.text.reserve(text.size());
    folded.inner.clear();
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        std::uint32_t cp = 0;
        const std::size_t length = static_cast<unsigned char>(c) < 0x80 ? 0 : DecodeUtf8(text, i, cp);
        if (length == 0) {
            // ASCII, and any byte that starts no character, which stays as it is.
            folded.text += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
            ++i;
            continue;
        }
        const std::size_t start = folded.text.size();
        // When one character folds to several, say to "ss", the position of the second "s" is
        // noted as lying inside a character.
        if (AppendCaseFolded(folded.text, cp) > 1) {
            // Every character of the folded form but the first starts inside it.
            for (std::size_t at = start + 1; at < folded.text.size(); ++at)
                if ((static_cast<unsigned char>(folded.text[at]) & 0xC0) != 0x80)
                    folded.inner.push_back(at);
        }
        i += length;
    }
}

CTextMatch::CTextMatch(std::string_view wanted, bool ignoreCase) : m_bIgnoreCase(ignoreCase)
{
    if (!ignoreCase) {
        m_wanted = wanted;
        return;
    }
    SFolded folded;
    Fold(wanted, folded);
    m_wanted = std::move(folded.text);
}

bool CTextMatch::FoundIn(std::string_view text) const
{
    if (!m_bIgnoreCase)
        return text.size() >= m_wanted.size() && text.find(m_wanted) != std::string_view::npos;
    // Kept per thread so that its buffers are reused from call to call; Fold clears them first.
    thread_local SFolded folded;
    Fold(text, folded);
    // Sorted, as Fold appends them in order.
    const auto cut = [&](std::size_t at) { return std::binary_search(folded.inner.begin(), folded.inner.end(), at); };
    // A match may not start or end inside a character's folded form: "s" is not found in a
    // character that folds to "ss", but "ss" is. An empty wanted text matches at 0.
    for (std::size_t at = folded.text.find(m_wanted); at != std::string::npos; at = folded.text.find(m_wanted, at + 1))
        if (folded.inner.empty() || (!cut(at) && !cut(at + m_wanted.size())))
            return true;
    return false;
}

bool CTextMatch::Equals(std::string_view text) const
{
    if (!m_bIgnoreCase)
        return text == m_wanted;
    thread_local SFolded folded;
    Fold(text, folded);
    return folded.text == m_wanted;
}
