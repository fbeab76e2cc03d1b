#include "TextMatch.h"

#include "PathText.h"

#include <cstdint>
#include <locale>
#include <stdexcept>

namespace {

// The lower-case mapping of every character, or null where the system has no UTF-8 locale.
const std::ctype<wchar_t>* WideCase()
{
    static const std::ctype<wchar_t>* const s_pCase = []() -> const std::ctype<wchar_t>* {
        try {
            static const std::locale s_locale("C.UTF-8");
            return &std::use_facet<std::ctype<wchar_t>>(s_locale);
        } catch (const std::runtime_error&) {
            return nullptr;
        }
    }();
    return s_pCase;
}

void AppendUtf8(std::string& out, std::uint32_t cp)
{
    if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    }
    out += static_cast<char>(0x80 | (cp & 0x3F));
}

char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

void Fold(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    const std::ctype<wchar_t>* const pCase = WideCase();
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        std::uint32_t cp = 0;
        const std::size_t length = static_cast<unsigned char>(c) < 0x80 || !pCase ? 0 : DecodeUtf8(text, i, cp);
        if (length == 0) {
            // ASCII, and any byte that starts no character, which stays as it is.
            out += LowerAscii(c);
            ++i;
            continue;
        }
        const auto lower = static_cast<std::uint32_t>(pCase->tolower(static_cast<wchar_t>(cp)));
        // A mapping into ASCII or out of Unicode would let a folded text match what it does not hold.
        AppendUtf8(out, lower >= 0x80 && lower <= 0x10FFFF && !(lower >= 0xD800 && lower <= 0xDFFF) ? lower : cp);
        i += length;
    }
}

} // namespace

CTextMatch::CTextMatch(std::string_view wanted, bool ignoreCase) : m_bIgnoreCase(ignoreCase)
{
    if (ignoreCase)
        Fold(wanted, m_wanted);
    else
        m_wanted = wanted;
}

std::string_view CTextMatch::Folded(std::string_view text, std::string& scratch) const
{
    if (!m_bIgnoreCase)
        return text;
    Fold(text, scratch);
    return scratch;
}

bool CTextMatch::FoundIn(std::string_view text) const
{
    if (text.size() < m_wanted.size() && !m_bIgnoreCase)
        return false;
    thread_local std::string scratch;
    return Folded(text, scratch).find(m_wanted) != std::string_view::npos;
}

bool CTextMatch::Equals(std::string_view text) const
{
    if (!m_bIgnoreCase)
        return text == m_wanted;
    thread_local std::string scratch;
    return Folded(text, scratch) == m_wanted;
}
