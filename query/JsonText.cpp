#include "JsonText.h"

#include "JavaText.h"
#include "ModifiedUtf8.h"
#include "PathText.h"

#include <array>
#include <cstring>

void CJsonText::AppendUnit(std::string& out, std::uint32_t cp)
{
    switch (cp) {
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    case '\n': out += "\\n"; return;
    case '\t': out += "\\t"; return;
    case '\r': out += "\\r"; return;
    default: break;
    }
    // U+2028 and U+2029 are valid in JSON, but readers that split lines on them break.
    if (cp < 0x20 || (cp >= 0xD800 && cp <= 0xDFFF) || cp == 0x2028 || cp == 0x2029)
        AppendEscapedCodeUnit(out, cp);
    else
        AppendUtf8CodePoint(out, cp);
}

namespace {

// The bytes that pass into a JSON string as they are: printable ASCII but '"' and '\\'.
constexpr auto kPlain = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x80; ++b)
        plain[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
    return plain;
}();

// True when none of the eight bytes needs a look: each is printable ASCII, not '"' or '\\'.
bool PlainWord(std::uint64_t word)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    auto hasZero = [](std::uint64_t w) { return (w - kOnes) & ~w & kHigh; };
    const std::uint64_t belowSpace = (word - 0x20 * kOnes) & ~word & kHigh;
    return !((word & kHigh) | belowSpace | hasZero(word ^ ('"' * kOnes)) | hasZero(word ^ ('\\' * kOnes)));
}

// How many bytes from i on pass as they are.
std::size_t PlainRun(std::string_view text, std::size_t i)
{
    std::size_t run = i;
    for (std::uint64_t word; run + 8 <= text.size(); run += 8) {
        std::memcpy(&word, text.data() + run, sizeof word);
        if (!PlainWord(word))
            break;
    }
    while (run < text.size() && kPlain[static_cast<unsigned char>(text[run])])
        ++run;
    return run - i;
}

// Whether the whole text passes as it is: a word at a time, the last word
// overlapping the one before, so that no byte is looked at on its own.
bool IsPlain(std::string_view text)
{
    const char* bytes = text.data();
    const std::size_t size = text.size();
    std::uint64_t word;
    if (size < 8) {
        for (std::size_t i = 0; i < size; ++i)
            if (!kPlain[static_cast<unsigned char>(bytes[i])])
                return false;
        return true;
    }
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::memcpy(&word, bytes + i, sizeof word);
        if (!PlainWord(word))
            return false;
    }
    std::memcpy(&word, bytes + size - 8, sizeof word);
    return PlainWord(word);
}

// Copies text to out, which has room for it, as long as it passes as it is: a word
// at a time, looked at as it is copied; false at the first word that does not pass.
bool CopyPlain(char* out, std::string_view text)
{
    const char* bytes = text.data();
    const std::size_t size = text.size();
    if (size < 8) {
        for (std::size_t i = 0; i < size; ++i) {
            if (!kPlain[static_cast<unsigned char>(bytes[i])])
                return false;
            out[i] = bytes[i];
        }
        return true;
    }
    std::uint64_t word;
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        std::memcpy(&word, bytes + i, sizeof word);
        if (!PlainWord(word))
            return false;
        std::memcpy(out + i, &word, sizeof word);
    }
    // The last word overlaps the one before, so that no byte is looked at on its own.
    std::memcpy(&word, bytes + size - 8, sizeof word);
    if (!PlainWord(word))
        return false;
    std::memcpy(out + size - 8, &word, sizeof word);
    return true;
}

} // namespace

void CJsonText::AppendClassText(std::string& out, std::string_view text)
{
    // Almost every text is plain ASCII that needs no escape: it is appended whole,
    // else a run at a time.
    const std::size_t at = out.size();
    out.resize(at + text.size() + 2);
    if (CopyPlain(out.data() + at + 1, text)) {
        out[at] = '"';
        out[at + 1 + text.size()] = '"';
        return;
    }
    out.resize(at);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t run = PlainRun(text, i);
        out.append(text.data() + i, run);
        i += run;
        if (i == text.size())
            break;
        std::uint32_t unit = 0;
        i += DecodeModifiedUtf8Unit(text, i, unit);
        // A high surrogate followed by a low one is one character, stored as two.
        if (unit >= 0xD800 && unit <= 0xDBFF && i < text.size()) {
            std::uint32_t low = 0;
            const std::size_t used = DecodeModifiedUtf8Unit(text, i, low);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                i += used;
                AppendUtf8CodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                continue;
            }
        }
        AppendUnit(out, unit);
    }
    out += '"';
}

void CJsonText::CloseClassText(std::string& out, std::size_t quote)
{
    const std::string_view text = std::string_view(out).substr(quote + 1);
    if (IsPlain(text)) {
        out += '"';
        return;
    }
    const std::string written(text);
    out.resize(quote);
    AppendClassText(out, written);
}

void CJsonText::AppendClassName(std::string& out, std::string_view name)
{
    const std::size_t start = out.size();
    AppendClassText(out, name);
    // Escapes never hold a '/', so the dots can be put in afterwards.
    DotSlashes(out.data() + start, out.size() - start);
}

void CJsonText::AppendClassNameOrNull(std::string& out, std::string_view name)
{
    if (name.empty())
        out += "null";
    else
        AppendClassName(out, name);
}

void CJsonText::AppendPath(std::string& out, std::string_view path)
{
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (std::size_t i = 0; i < path.size();) {
        // Printable ASCII is valid UTF-8 that needs no escape: a run of it goes in at once.
        const std::size_t run = PlainRun(path, i);
        out.append(path.data() + i, run);
        i += run;
        if (i == path.size())
            break;
        std::uint32_t cp = 0;
        const std::size_t length = DecodeUtf8(path, i, cp);
        if (length == 0) {
            const auto b = static_cast<unsigned char>(path[i]);
            out += "\\\\x";
            out += kHex[b >> 4];
            out += kHex[b & 0xF];
            ++i;
            continue;
        }
        AppendUnit(out, cp);
        i += length;
    }
    out += '"';
}

void CJsonText::AppendClassTextOrNull(std::string& out, std::string_view text)
{
    if (text.empty())
        out += "null";
    else
        AppendClassText(out, text);
}
