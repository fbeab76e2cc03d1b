#include "JavapStrings.h"

#include "ModifiedUtf8.h"

#include <algorithm>
#include <iterator>

namespace {

struct SRange {
    std::uint32_t first;
    std::uint32_t last;
};

#include "JavaIdentifierRanges.inc"

bool InRanges(const SRange* begin, const SRange* end, std::uint32_t cp)
{
    const SRange* it = std::upper_bound(begin, end, cp, [](std::uint32_t c, const SRange& r) { return c < r.first; });
    return it != begin && cp <= (it - 1)->last;
}

bool IsSurrogate(std::uint32_t cp)
{
    return cp >= 0xD800 && cp <= 0xDFFF;
}

bool IsIdentifierStart(std::uint32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z') || cp == '_' || cp == '$';
    return InRanges(std::begin(kStartRanges), std::end(kStartRanges), cp);
}

bool IsIdentifierPart(std::uint32_t cp)
{
    if (cp < 0x80)
        // Java counts most control characters as ignorable parts of an identifier.
        return IsIdentifierStart(cp) || (cp >= '0' && cp <= '9') || cp <= 0x08 || (cp >= 0x0E && cp <= 0x1B) ||
               cp == 0x7F;
    return InRanges(std::begin(kPartRanges), std::end(kPartRanges), cp);
}

bool IsControl(std::uint32_t cp)
{
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// The next character at i, moving i past it: a surrogate pair joined into one code
// point, an unpaired surrogate as itself, a byte that starts no sequence as U+FFFD.
std::uint32_t NextChar(std::string_view s, std::size_t& i)
{
    std::uint32_t unit = 0;
    i += DecodeModifiedUtf8Unit(s, i, unit);
    if (unit >= 0xD800 && unit <= 0xDBFF && i < s.size()) {
        std::uint32_t low = 0;
        const std::size_t next = DecodeModifiedUtf8Unit(s, i, low);
        if (low >= 0xDC00 && low <= 0xDFFF) {
            i += next;
            return 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        }
    }
    return unit;
}

// True when nothing in text needs more than copying: printable ASCII without quotes or backslashes.
bool IsPlain(std::string_view text)
{
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F || c == '"' || c == '\'' || c == '\\')
            return false;
    }
    return true;
}

// A character of a class-file text that javap would not escape, written so the line stays one line.
void AppendTextChar(std::string& out, std::uint32_t cp)
{
    if (IsControl(cp) || IsSurrogate(cp))
        AppendEscapedCodeUnit(out, cp);
    else
        AppendUtf8CodePoint(out, cp);
}

// True when every part between slashes is a Java identifier.
bool IsBinaryName(std::string_view text)
{
    std::uint32_t previous = '/';
    for (std::size_t i = 0; i < text.size();) {
        // Names are almost always ASCII, which needs no decoding.
        const auto b = static_cast<unsigned char>(text[i]);
        const std::uint32_t cp = b < 0x80 ? (++i, b) : NextChar(text, i);
        if ((previous == '/' && !IsIdentifierStart(cp)) || (cp != '/' && !IsIdentifierPart(cp)))
            return false;
        previous = cp;
    }
    return !text.empty();
}

} // namespace

void AppendJavapString(std::string& out, std::string_view text)
{
    if (IsPlain(text)) {
        out += text;
        return;
    }
    std::size_t i = 0;
    while (i < text.size()) {
        const std::uint32_t cp = NextChar(text, i);
        switch (cp) {
        case '"': out += "\\\""; break;
        case '\'': out += "\\'"; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (IsControl(cp))
                AppendEscapedCodeUnit(out, cp);
            else if (IsSurrogate(cp))
                out += '?';  // what javap's UTF-8 output makes of it
            else
                AppendUtf8CodePoint(out, cp);
        }
    }
}

void AppendJavapName(std::string& out, std::string_view text)
{
    const bool identifiers = IsBinaryName(text);
    if (identifiers) {
        AppendModifiedUtf8(out, text);
        return;
    }
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const std::uint32_t cp = NextChar(text, i);
        switch (cp) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        default: AppendTextChar(out, cp);
        }
    }
    out += '"';
}

void PadToColumn(std::string& out, std::size_t lineStart, std::size_t column)
{
    const std::size_t length = out.size() - lineStart;
    out.append(column > length ? column - length : 1, ' ');
}

void TrimLine(std::string& out, std::size_t lineStart)
{
    std::size_t end = out.size();
    while (end > lineStart && out[end - 1] == ' ')
        --end;
    out.resize(end);
}
