#include "ModifiedUtf8.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

void AppendCodePoint(std::string& out, std::uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool IsContinuation(std::string_view s, std::size_t i)
{
    return i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80;
}

// Decodes the 2- or 3-byte sequence at i; 0 bytes used when there is none.
std::size_t Decode(std::string_view s, std::size_t i, std::uint32_t& cp)
{
    const unsigned char b = static_cast<unsigned char>(s[i]);
    if ((b & 0xE0) == 0xC0 && IsContinuation(s, i + 1)) {
        cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
        // Overlong forms are refused, except C0 80, which is how NUL is stored.
        return cp >= 0x80 || cp == 0 ? 2 : 0;
    }
    if ((b & 0xF0) == 0xE0 && IsContinuation(s, i + 1) && IsContinuation(s, i + 2)) {
        cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        return cp >= 0x800 ? 3 : 0;
    }
    return 0;
}

} // namespace

std::string ModifiedUtf8ToUtf8(std::string_view text)
{
    std::string out;
    AppendModifiedUtf8(out, text);
    return out;
}

void AppendModifiedUtf8(std::string& out, std::string_view text)
{
    // Almost every text is ASCII, which passes unchanged: look at eight bytes at a time.
    std::size_t i = 0;
    while (i + 8 <= text.size()) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        if (word & 0x8080808080808080ull)
            break;
        i += 8;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80)
        ++i;
    out.append(text.substr(0, i));
    if (i == text.size())
        return;

    out.reserve(out.size() + text.size() - i + 8);
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            out += static_cast<char>(b);
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t used = Decode(text, i, cp);
        if (used == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        i += used;
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            std::uint32_t low = 0;
            const std::size_t next = i < text.size() ? Decode(text, i, low) : 0;
            if (next == 3 && low >= 0xDC00 && low <= 0xDFFF) {
                i += next;
                AppendCodePoint(out, 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00));
            } else {
                out += kReplacement;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            out += kReplacement;
        } else {
            AppendCodePoint(out, cp);
        }
    }
}
