#include "ModifiedUtf8.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The lead byte holds the top bits and each later byte six more: U+1F600 becomes F0 9F 98 80.
// Surrogates are not filtered here and would come out as three bytes that standard UTF-8 forbids,
// so callers sort them out first.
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

// The bounds test comes first, so a sequence cut off by the end of the text simply counts as no
// sequence.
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
    // Surrogates pass on purpose, as this is how they are stored: ED A0 BD gives D83D. Joining
    // them is left to the callers.
    if ((b & 0xF0) == 0xE0 && IsContinuation(s, i + 1) && IsContinuation(s, i + 2)) {
        cp = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
             (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
        return cp >= 0x800 ? 3 : 0;
    }
    return 0;
}

// Decodes the character at i, as Decode does, with a high surrogate and the low one after
// it taken together as one code point; 0 bytes used when there is none.
std::size_t DecodePaired(std::string_view s, std::size_t i, std::uint32_t& cp)
{
    std::size_t used = Decode(s, i, cp);
    std::uint32_t low = 0;
    if (used != 0 && cp >= 0xD800 && cp <= 0xDBFF && i + used < s.size() && Decode(s, i + used, low) == 3 &&
        low >= 0xDC00 && low <= 0xDFFF) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        used += 3;
    }
    return used;
}

// True when one of the eight bytes is below 0x20 or is 0x7F, or has its top bit set.
bool NeedsALook(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    // A byte below 0x20 borrows and gets its top bit set. The borrow can also mark the byte above
    // it, but only when there is a real hit below, so the answer for the whole word stays exact.
    const std::uint64_t belowSpace = (word - 0x20 * kOnes) & ~word & kHigh;
    // The XOR turns 0x7F into zero, and subtracting one from a zero byte sets its top bit.
    const std::uint64_t del = word ^ (0x7F * kOnes);
    const std::uint64_t isDel = (del - kOnes) & ~del & kHigh;
    return (word & kHigh) | belowSpace | isDel;
}

bool IsControl(std::uint32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

} // namespace

void AppendEscapedCodeUnit(std::string& out, std::uint32_t unit)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        out += kHex[(unit >> shift) & 0xF];
}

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
        if (NeedsALook(word))
            break;
        i += 8;
    }
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x7F && static_cast<unsigned char>(text[i]) >= 0x20)
        ++i;
    out.append(text.substr(0, i));
    if (i == text.size())
        return;

    out.reserve(out.size() + text.size() - i + 8);
    while (i < text.size()) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        if (b < 0x80) {
            if (IsControl(b))
                AppendEscapedCodeUnit(out, b);
            else
                out += static_cast<char>(b);
            ++i;
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t used = DecodePaired(text, i, cp);
        if (used == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        i += used;
        // A surrogate without its other half stays the code unit it is.
        if ((cp >= 0xD800 && cp <= 0xDFFF) || IsControl(cp))
            AppendEscapedCodeUnit(out, cp);
        else
            AppendCodePoint(out, cp);
    }
}

void AppendDecodedModifiedUtf8(std::string& out, std::string_view text)
{
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::size_t i = 0;
    while (i < text.size()) {
        // ASCII passes unchanged, and almost every text is ASCII: append each run at once,
        // found eight bytes at a time.
        std::size_t end = i;
        for (std::uint64_t word; end + 8 <= text.size(); end += 8) {
            std::memcpy(&word, text.data() + end, sizeof word);
            if (word & kHigh)
                break;
        }
        while (end < text.size() && static_cast<unsigned char>(text[end]) < 0x80)
            ++end;
        if (end > i) {
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        std::uint32_t cp = 0;
        const std::size_t used = DecodePaired(text, i, cp);
        if (used == 0) {
            out += kReplacement;
            ++i;
            continue;
        }
        i += used;
        AppendCodePoint(out, cp);
    }
}

std::size_t DecodeModifiedUtf8Unit(std::string_view text, std::size_t i, std::uint32_t& unit)
{
    unit = static_cast<unsigned char>(text[i]);
    if (unit < 0x80)
        return 1;
    if (const std::size_t used = Decode(text, i, unit))
        return used;
    // Decode can leave the value of a refused overlong form in unit, so it must be overwritten.
    unit = 0xFFFD;
    return 1;
}

void AppendUtf8CodePoint(std::string& out, std::uint32_t cp)
{
    AppendCodePoint(out, cp);
}

void AppendJavaQuoted(std::string& out, std::string_view text, char quote)
{
    out += quote;
    for (std::size_t i = 0; i < text.size();) {
        std::uint32_t unit = 0;
        // Surrogates stay as the two units they are stored as.
        i += DecodeModifiedUtf8Unit(text, i, unit);
        // Each continue here belongs to the for loop and skips the general handling below.
        switch (unit) {
        case '\b': out += "\\b"; continue;
        case '\t': out += "\\t"; continue;
        case '\n': out += "\\n"; continue;
        case '\f': out += "\\f"; continue;
        case '\r': out += "\\r"; continue;
        case '\\': out += "\\\\"; continue;
        default: break;
        }
        if (unit == static_cast<unsigned char>(quote)) {
            out += '\\';
            out += quote;
        } else if (unit >= 0x20 && unit < 0x7F) {
            out += static_cast<char>(unit);
        } else {
            AppendEscapedCodeUnit(out, unit);
        }
    }
    out += quote;
}
