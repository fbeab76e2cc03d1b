/*
 * Writes class names and descriptors from class files as Java source names. Learn sorts the
 * InnerClasses entries into member, unnameable and local classes; ClassName then walks from a
 * nested class out to its top-level one, and TypeName builds on it. Learn has to run before names
 * are asked for, since a class it has not seen keeps its '$' in the output. Naming a class may add
 * to m_renamed even through a const method, so read Renamed after the names have been written.
 */
#include "SourceNames.h"

#include "AccessFlags.h"
#include "ClassAttributes.h"
#include "JavaText.h"
#include "ModifiedUtf8.h"

#include <algorithm>
#include <array>


void CSourceNames::Learn(const SClassAttributes& attributes)
{
    // Inner java/util/Map$Entry with outer java/util/Map and name Entry is a member class. emplace
    // keeps the first record of a class, so the same entry met again in another class's attribute
    // changes nothing.
    for (const SInnerClass& inner : attributes.innerClasses)
        if (!inner.inner.empty() && !inner.outer.empty() && !inner.name.empty())
            m_nested.emplace(std::string(inner.inner),
                             SNested{std::string(inner.outer), std::string(inner.name), inner.flags});
        else if (!inner.inner.empty()) {
            // An entry lacking its outer class or its name. With a name it is also local; without
            // one it is anonymous and goes into m_unnameable alone.
            m_unnameable.emplace(std::string(inner.inner), true);
            if (!inner.name.empty())
                m_local.emplace(std::string(inner.inner), std::string(inner.name));
        }
}

bool CSourceNames::IsLocal(std::string_view slashed) const
{
    return m_local.find(slashed) != m_local.end();
}

bool CSourceNames::IsInnerInstanceClass(std::string_view slashed) const
{
    const auto it = m_nested.find(slashed);
    // A member interface is implicitly static, so it is ruled out even when its static flag is not
    // set.
    return it != m_nested.end() && !(it->second.flags & accStatic) && !(it->second.flags & accInterface);
}

std::string CSourceNames::OuterOf(std::string_view slashed) const
{
    const auto it = m_nested.find(slashed);
    return it == m_nested.end() ? std::string() : it->second.outer;
}

bool CSourceNames::IsUnnameable(std::string_view slashed) const
{
    return m_unnameable.find(slashed) != m_unnameable.end();
}

bool CSourceNames::SimpleName(std::string_view slashed, std::string& out) const
{
    const auto it = m_nested.find(slashed);
    if (it == m_nested.end())
        return false;
    out = SafeName(it->second.simple);
    // Compared with the decoded name, so a difference means that SafeName changed it. ClassName is
    // called just for its entry in m_renamed; its result is dropped.
    if (out != Text(it->second.simple))
        ClassName(slashed);  // remembers the class as renamed
    return true;
}

std::string CSourceNames::ClassName(std::string_view slashed) const
{
    // A chain of outers is followed a bounded number of times: a hostile attribute may loop.
    std::string suffix;
    std::string current(slashed);
    std::string plain;  // as it would read, were every part an identifier
    // Adds one part to both spellings: the shown form goes to the front of plain, the source form
    // is returned. Both must grow from the same parts, or the comparison at the end would report
    // false renames.
    const auto part = [&plain](std::string_view stored, std::string_view before) {
        plain.insert(0, std::string(before) + Shown(stored));
        return SafeName(stored);
    };
    for (int depth = 0; depth < 64; ++depth) {
        const auto it = m_nested.find(current);
        if (it == m_nested.end())
            break;
        // Parts are found from the inside out, so each goes in front: for p/A$B$C the suffix is
        // .C, then .B.C, and current ends as p/A.
        suffix = "." + part(it->second.simple, ".") + suffix;
        current = it->second.outer;
    }
    // A local class (and what is nested in it) goes by its simple name, in the method that declares it.
    const auto local = m_local.find(current);
    std::string out;
    if (local != m_local.end()) {
        out = part(local->second, "");
    } else if (!current.empty()) {
        // Package parts come left to right, unlike the nested ones, so plain is restarted here and
        // the nested tail is put back after the loop.
        const std::string tail = plain;
        plain.clear();
        // The <= lets the last part through: for a/B start goes 0, 2, then 4, past the size of 3.
        for (std::size_t start = 0; start <= current.size();) {
            const std::size_t slash = std::min(current.find('/', start), current.size());
            const std::string_view stored = std::string_view(current).substr(start, slash - start);
            out += (start ? "." : "") + SafeName(stored);
            plain += (start ? "." : "") + Shown(stored);
            start = slash + 1;
        }
        plain += tail;
    }
    out += suffix;
    // For kotlin/native/Foo plain is kotlin.native.Foo and out is kotlin._native.Foo, so the pair
    // is recorded. Names written unchanged leave no entry.
    if (plain != out)
        m_renamed.emplace(plain, out);
    return out;
}

std::string CSourceNames::TypeName(std::string_view descriptor) const
{
    std::size_t dims = 0;
    while (dims < descriptor.size() && descriptor[dims] == '[')
        ++dims;
    std::string out;
    const std::string_view element = descriptor.substr(dims);
    const char kind = element.empty() ? '?' : element[0];
    if (const char* primitive = PrimitiveTypeName(kind))
        out = primitive;
    else if (kind == 'L')
        out = ClassName(element.substr(1, element.size() >= 2 ? element.size() - 2 : 0));
    else
        out = "java.lang.Object";
    for (std::size_t i = 0; i < dims; ++i)
        out += "[]";
    return out;
}

std::string CSourceNames::LocalName(std::string_view descriptor)
{
    // A letter's position here indexes both tables below, so the three must keep the same order: Z
    // is at 2, giving flag and flags.
    static constexpr std::string_view kPrimitives = "IJZBCSFD";
    static const char* const kNames[] = {"i", "l", "flag", "b", "c", "s", "f", "d"};
    static const char* const kArrays[] = {"ints", "longs", "flags", "bytes", "chars", "shorts", "floats", "doubles"};
    const std::size_t primitive = descriptor.size() == 1 ? kPrimitives.find(descriptor[0]) : std::string_view::npos;
    if (primitive != std::string_view::npos)
        return kNames[primitive];
    if (descriptor.size() == 2 && descriptor[0] == '[' && kPrimitives.find(descriptor[1]) != std::string_view::npos)
        return kArrays[kPrimitives.find(descriptor[1])];
    // The element's name gets a plural s: String[] gives strings, and int[][] gives intss by way
    // of ints.
    if (!descriptor.empty() && descriptor[0] == '[')
        return LocalName(descriptor.substr(1)) + "s";
    if (descriptor.size() < 3 || descriptor[0] != 'L')
        return "value";
    // The simple name, without a nested or local class's outer part and number: Map$Entry is entry.
    std::string_view name = descriptor.substr(1, descriptor.size() - 2);
    name = name.substr(name.find_last_of("/$") == std::string_view::npos ? 0 : name.find_last_of("/$") + 1);
    // Outer$1Local leaves 1Local and so local; an anonymous Outer$1 leaves nothing and becomes
    // object.
    while (!name.empty() && name[0] >= '0' && name[0] <= '9')
        name.remove_prefix(1);
    std::string out(name);
    if (out.empty() || !IsIdentifier(out))
        return "object";
    out[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(out[0])));
    // Tested again because lower-casing can produce a keyword: java.lang.Class would become class,
    // so object is used.
    return IsIdentifier(out) ? out : "object";
}

bool CSourceNames::IsIdentifier(std::string_view name)
{
    static constexpr std::array<std::string_view, 53> kReserved = {
        "abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
        "continue", "default", "do", "double", "else", "enum", "extends", "final", "finally", "float",
        "for", "goto", "if", "implements", "import", "instanceof", "int", "interface", "long", "native",
        "new", "package", "private", "protected", "public", "return", "short", "static", "strictfp", "super",
        "switch", "synchronized", "this", "throw", "throws", "transient", "try", "void", "volatile", "while",
        "true", "false", "null"};
    if (name.empty() || name == "_" || std::find(kReserved.begin(), kReserved.end(), name) != kReserved.end())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        // Bytes from 0x80 up belong to multibyte characters and count as letters without being
        // decoded.
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$' || c >= 0x80;
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    // Modified UTF-8 that is no plain UTF-8 (NUL, surrogates) comes out escaped.
    return Text(name) == name;
}

std::string CSourceNames::Text(std::string_view stored)
{
    return ModifiedUtf8ToUtf8(stored);
}

std::string CSourceNames::SafeName(std::string_view stored)
{
    if (IsIdentifier(stored))
        return std::string(stored);
    // Works on bytes, so a two-byte character becomes two underscores: é-a turns into ___a.
    std::string out;
    for (const char c : stored) {
        const auto u = static_cast<unsigned char>(c);
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                        u == '$';
        out += ok ? c : '_';
    }
    // The replacement may still be a keyword, start with a digit or be a lone underscore: native
    // gives _native, 1a gives _1a, and - gives _ and then __.
    if (!IsIdentifier(out))
        out = "_" + out;
    return out;
}

std::string CSourceNames::Shown(std::string_view stored)
{
    std::string out;
    for (const char c : Text(stored)) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u != 0x7f) {
            out += c;
            continue;
        }
        static constexpr char kHex[] = "0123456789abcdef";
        // A newline comes out as \x0a, so a stored name cannot break the line of the comment or
        // message it is shown in.
        out += "\\x";
        out += kHex[u >> 4];
        out += kHex[u & 15];
    }
    return out;
}
