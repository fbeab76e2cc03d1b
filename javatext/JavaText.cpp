#include "JavaText.h"

namespace {

struct FlagWord {
    std::uint32_t bit;
    std::string_view word;
};

// The order in which the words are written, which is not the order of the bits.
constexpr FlagWord kFlagWords[] = {
    {0x0001, "public "},       {0x0002, "private "}, {0x0004, "protected "}, {0x0008, "static "},
    {0x0010, "final "},        {0x0020, "synchronized "}, {0x0100, "native "},  {0x0400, "abstract "},
    {0x0040, "volatile "},     {0x0080, "transient "},    {0x0200, "interface "},
};

// On methods these two bits mean bridge and varargs, not volatile and transient.
constexpr std::uint32_t kMethodOnlyBits = 0x0040 | 0x0080;

constexpr std::string_view kJavaLang = "java.lang.";

void AppendFlags(std::string& out, std::uint32_t flags)
{
    const std::size_t start = out.size();
    for (const auto& flag : kFlagWords)
        if (flags & flag.bit)
            out += flag.word;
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
        case 'B': base = "byte"; isClass = false; break;
        case 'C': base = "char"; isClass = false; break;
        case 'D': base = "double"; isClass = false; break;
        case 'F': base = "float"; isClass = false; break;
        case 'I': base = "int"; isClass = false; break;
        case 'J': base = "long"; isClass = false; break;
        case 'S': base = "short"; isClass = false; break;
        case 'V': base = "void"; isClass = false; break;
        case 'Z': base = "boolean"; isClass = false; break;
        case 'L': {
            const std::size_t end = d.find(';', pos + 1);
            baseStart = pos + 1;
            pos = end == std::string_view::npos ? d.size() : end;
            baseLength = pos - baseStart;
            isClass = true;
            break;
        }
        case '[': ++depth; break;
        default: break;
        }
        if (pos < d.size())
            ++pos;
        if (c != '[')
            break;
    }

    if (isClass) {
        const std::size_t nameStart = out.size();
        out.append(d.substr(baseStart, baseLength));
        for (std::size_t i = nameStart; i < out.size(); ++i)
            if (out[i] == '/')
                out[i] = '.';
        if (!fullNames && std::string_view(out).substr(nameStart).starts_with(kJavaLang))
            out.erase(nameStart, kJavaLang.size());
    } else {
        out.append(base);
    }
    for (int i = 0; i < depth; ++i)
        out += "[]";
}

} // namespace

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

std::string MemberSignature(const CJavaMember& member, bool fullNames)
{
    const std::string_view d = member.m_descriptor;
    std::string text;
    text.reserve(32 + d.size() + member.m_name.size());
    std::size_t pos = 0;

    if (member.m_kind != kindMethod) {
        AppendFlags(text, member.m_access);
        if (!text.empty())
            text += ' ';
        AppendType(text, d, pos, fullNames);
        text += ' ';
        text += member.m_name;
        // A field without modifiers starts with its type (the type itself may be empty).
        const std::size_t first = text.find_first_not_of(" \t");
        text.erase(0, first == std::string::npos ? text.size() : first);
        return text;
    }

    AppendFlags(text, member.m_access & ~kMethodOnlyBits);
    text += ' ';
    std::string params;
    pos = d.empty() ? 0 : 1;  // the character after the opening "("
    while (pos < d.size() && d[pos] != ')') {
        AppendType(params, d, pos, fullNames);
        if (pos < d.size() && d[pos] != ')')
            params += ',';
    }
    if (pos < d.size())
        ++pos;
    AppendType(text, d, pos, fullNames);
    text += ' ';
    text += member.m_name;
    text += " (";
    text += params;
    text += ')';
    return text;
}
