#include "JavaText.h"

#include "ModifierWords.h"

#include <cstring>

namespace {

// On methods these two bits mean bridge and varargs, not volatile and transient.
constexpr std::uint32_t kMethodOnlyBits = accBridge | accVarargs;

constexpr std::string_view kJavaLang = "java.lang.";

void AppendFlags(std::string& out, std::uint32_t flags)
{
    const std::size_t start = out.size();
    AppendFlagWords(out, flags, kModifierWords);
    if (out.size() > start)
        out.pop_back();
}

void AppendType(std::string& out, std::string_view d, std::size_t& pos, bool fullNames)
{
    std::string_view base;
    std::size_t baseStart = 0;
    std::size_t baseLength = 0;
    bool isClass = false;
    int depth = 0;
    while (pos < d.size()) {
        const char c = d[pos];
        switch (c) {
        case 'L': {
            const std::size_t end = d.find(';', pos + 1);
            baseStart = pos + 1;
            pos = end == std::string_view::npos ? d.size() : end;
            baseLength = pos - baseStart;
            isClass = true;
            break;
        }
        case '[': ++depth; break;
        default:
            if (const char* name = PrimitiveTypeName(c)) {
                base = name;
                isClass = false;
            }
            break;
        }
        if (pos < d.size())
            ++pos;
        if (c != '[')
            break;
    }

    if (isClass) {
        const std::size_t nameStart = out.size();
        out.append(d.data() + baseStart, baseLength);
        DotSlashes(out.data() + nameStart, baseLength);
        if (!fullNames && std::string_view(out).substr(nameStart).starts_with(kJavaLang))
            out.erase(nameStart, kJavaLang.size());
    } else {
        out.append(base);
    }
    for (int i = 0; i < depth; ++i)
        out += "[]";
}

// Moves pos past one field descriptor exactly as AppendType would, without writing it.
void SkipType(std::string_view d, std::size_t& pos)
{
    while (pos < d.size()) {
        const char c = d[pos];
        if (c == 'L') {
            const std::size_t end = d.find(';', pos + 1);
            pos = end == std::string_view::npos ? d.size() : end;
        }
        if (pos < d.size())
            ++pos;
        if (c != '[')
            break;
    }
}

} // namespace

std::string VersionText(std::uint16_t major, std::uint16_t minor)
{
    return std::to_string(major) + "." + std::to_string(minor);
}

std::string AccessFlagsText(std::uint32_t flags)
{
    std::string text;
    AppendFlags(text, flags);
    return text;
}

std::string DescriptorToType(std::string_view descriptor, std::size_t& pos, bool fullNames)
{
    std::string type;
    AppendType(type, descriptor, pos, fullNames);
    return type;
}

void SkipDescriptorType(std::string_view descriptor, std::size_t& pos)
{
    SkipType(descriptor, pos);
}

void AppendDescriptorType(std::string& out, std::string_view descriptor, std::size_t& pos, bool fullNames)
{
    AppendType(out, descriptor, pos, fullNames);
}

void AppendDottedName(std::string& out, std::string_view name)
{
    const std::size_t start = out.size();
    out += name;
    DotSlashes(out.data() + start, name.size());
}

void DotSlashes(char* text, std::size_t size)
{
    // Names are mostly a few words between slashes: eight bytes at a time, without a branch per byte.
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text + i, sizeof word);
        // 0x80 in exactly the bytes that are '/', whose low bit then flips it to '.'.
        const std::uint64_t x = word ^ ('/' * kOnes);
        const std::uint64_t slashes = ~(((x & kLow7) + kLow7) | x | kLow7);
        word ^= slashes >> 7;
        std::memcpy(text + i, &word, sizeof word);
    }
    for (; i < size; ++i)
        if (text[i] == '/')
            text[i] = '.';
}

void AppendParameterTypes(std::string& out, std::string_view descriptor)
{
    std::size_t pos = descriptor.empty() ? 0 : 1;  // the character after the opening "("
    for (bool first = true; pos < descriptor.size() && descriptor[pos] != ')'; first = false) {
        if (!first)
            out += ", ";
        AppendType(out, descriptor, pos, true);
    }
}

std::string MemberSignature(const CJavaMember& member, bool fullNames)
{
    std::string text;
    text.reserve(32 + member.m_descriptor.size() + member.m_name.size());
    AppendMemberSignature(text, member, fullNames);
    return text;
}

void AppendMemberSignature(std::string& out, const CJavaMember& member, bool fullNames)
{
    const std::string_view d = member.m_descriptor;
    const std::size_t start = out.size();
    std::size_t pos = 0;

    if (member.m_kind != kindMethod) {
        AppendFlags(out, member.m_access);
        if (out.size() > start)
            out += ' ';
        AppendType(out, d, pos, fullNames);
        out += ' ';
        out += member.m_name;
        // A field without modifiers starts with its type (the type itself may be empty).
        std::size_t first = start;
        while (first < out.size() && (out[first] == ' ' || out[first] == '\t'))
            ++first;
        out.erase(start, first - start);
        return;
    }

    // The parameters come first in the descriptor but last in the text: find the
    // return type past them, then walk them again in place.
    const std::size_t firstParam = d.empty() ? 0 : 1;  // the character after the opening "("
    std::size_t close = firstParam;
    while (close < d.size() && d[close] != ')')
        SkipType(d, close);

    AppendFlags(out, member.m_access & ~kMethodOnlyBits);
    out += ' ';
    pos = close < d.size() ? close + 1 : close;
    AppendType(out, d, pos, fullNames);
    out += ' ';
    out += member.m_name;
    out += " (";
    pos = firstParam;
    while (pos < d.size() && d[pos] != ')') {
        AppendType(out, d, pos, fullNames);
        if (pos < d.size() && d[pos] != ')')
            out += ',';
    }
    out += ')';
}
