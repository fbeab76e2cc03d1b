/*
 * Makes arbitrary bytes printable on one line: AppendPathText asks DecodeUtf8 for the sequence at
 * each position, copies it unchanged, or escapes it when it is a control character or invalid.
 */
#include "PathText.h"

#include "ModifiedUtf8.h"

#include <cstdint>

std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t& cp)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char b = byte(i);
    std::size_t length;
    std::uint32_t min;
    if (b < 0x80)
        return cp = b, 1;
    // min is the smallest code point that needs this length; C0 AF decodes to 0x2F, below 0x80,
    // and is refused as overlong.
    if ((b & 0xE0) == 0xC0)
        length = 2, cp = b & 0x1Fu, min = 0x80;
    else if ((b & 0xF0) == 0xE0)
        length = 3, cp = b & 0x0Fu, min = 0x800;
    else if ((b & 0xF8) == 0xF0)
        length = 4, cp = b & 0x07u, min = 0x10000;
    else
        return 0;
    // Must precede the loop, which reads the following bytes unchecked.
    if (s.size() - i < length)
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        cp = cp << 6 | (byte(i + k) & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

std::string PathText(std::string_view path)
{
    std::string out;
    AppendPathText(out, path);
    return out;
}

void AppendPathText(std::string& out, std::string_view path)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out.reserve(out.size() + path.size());
    for (std::size_t i = 0; i < path.size();) {
        std::uint32_t cp = 0;
        const std::size_t length = DecodeUtf8(path, i, cp);
        // Only one byte is consumed, so a truncated E2 82 comes out as \xe2\x82, each byte judged
        // separately.
        if (length == 0) {
            const auto b = static_cast<unsigned char>(path[i]);
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
            ++i;
        } else if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
            AppendEscapedCodeUnit(out, cp);
            i += length;
        } else {
            out.append(path.substr(i, length));
            i += length;
        }
    }
}
