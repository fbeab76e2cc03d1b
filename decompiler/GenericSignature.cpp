/*
 * Turns a generic signature into Java source text by recursive descent, with one method per
 * grammar rule and a shared position that only moves forward. ReadClass, ReadMethod and ReadField
 * are the entry points; the rules below them append to or set their out string and return false at
 * the first mismatch. Since the position and the declared variables are kept in the object, each
 * signature needs a fresh one. After false the out values may be partly filled and must not be
 * used.
 */
#include "GenericSignature.h"

#include "JavaText.h"
#include "SourceNames.h"

namespace {

// Bounds the recursion on nested input: array elements and type arguments both come back through
// ReferenceType, which counts the levels.
constexpr int kMaxDepth = 64;

}  // namespace

bool CGenericSignature::Expect(char c)
{
    // Consumes the character only on a match, so callers can use it to test for optional parts.
    if (Peek() != c)
        return false;
    ++m_pos;
    return true;
}

bool CGenericSignature::Identifier(std::string& out)
{
    const std::size_t start = m_pos;
    // Stops in front of a delimiter and leaves it for the caller.
    while (m_pos < m_text.size() && std::string_view(".;[/<>:").find(m_text[m_pos]) == std::string_view::npos)
        ++m_pos;
    if (m_pos == start)
        return false;
    out = std::string(m_text.substr(start, m_pos - start));
    return true;
}

bool CGenericSignature::TypeParameters(std::string& out)
{
    // The section is optional: without '<' this succeeds and leaves out unchanged.
    if (!Expect('<'))
        return true;
    out = "<";
    bool first = true;
    while (Peek() != '>') {
        std::string name;
        if (!Identifier(name) || !CSourceNames::IsIdentifier(name))
            return false;
        m_variables.push_back(name);
        if (!first)
            out += ", ";
        first = false;
        out += name;
        std::vector<std::string> bounds;
        // The class bound may be empty (an interface bound follows).
        if (!Expect(':'))
            return false;
        // A second ':' right here means that the class bound is empty, as in
        // "T::Ljava/lang/Runnable;", where only an interface bound follows.
        if (Peek() != ':' && Peek() != '>') {
            std::string bound;
            if (!ReferenceType(bound))
                return false;
            bounds.push_back(bound);
        }
        while (Expect(':')) {
            std::string bound;
            if (!ReferenceType(bound))
                return false;
            bounds.push_back(bound);
        }
        // A lone Object bound says nothing, so T is written plain. Beside other bounds it stays,
        // because the first bound decides the erasure.
        if (bounds.size() == 1 && bounds[0] == "java.lang.Object")
            bounds.clear();
        for (std::size_t i = 0; i < bounds.size(); ++i)
            out += (i == 0 ? " extends " : " & ") + bounds[i];
        if (m_pos >= m_text.size())
            return false;
    }
    ++m_pos;
    out += ">";
    return true;
}

bool CGenericSignature::ReferenceType(std::string& out)
{
    if (++m_depth > kMaxDepth)
        return false;
    bool ok = false;
    switch (Peek()) {
    case 'L':
        ok = ClassType(out);
        break;
    case 'T': {
        // A type variable: "TK;" becomes K.
        ++m_pos;
        ok = Identifier(out) && Expect(';') && CSourceNames::IsIdentifier(out);
        break;
    }
    case '[':
        ++m_pos;
        // Elements may be primitive, unlike type arguments: "[I" becomes int[].
        ok = JavaType(out);
        out += "[]";
        break;
    default:
        break;
    }
    --m_depth;
    return ok;
}

bool CGenericSignature::JavaType(std::string& out)
{
    // V is kept out because void is no type for a parameter or an element; ReadMethod handles it
    // as a return type.
    if (const char* base = PrimitiveTypeName(Peek()); base && Peek() != 'V') {
        ++m_pos;
        out = base;
        return true;
    }
    return ReferenceType(out);
}

bool CGenericSignature::TypeArguments(std::string& out)
{
    if (!Expect('<'))
        return true;
    out += '<';
    bool first = true;
    while (Peek() != '>') {
        if (!first)
            out += ", ";
        first = false;
        // '*' stands alone with no type behind it, whereas '+' and '-' prefix one: "+TK;" becomes
        // "? extends K".
        if (Expect('*')) {
            out += '?';
            continue;
        }
        std::string prefix;
        if (Expect('+'))
            prefix = "? extends ";
        else if (Expect('-'))
            prefix = "? super ";
        std::string type;
        if (!ReferenceType(type))
            return false;
        out += prefix + type;
    }
    ++m_pos;
    out += '>';
    return true;
}

bool CGenericSignature::ClassType(std::string& out)
{
    if (!Expect('L'))
        return false;
    // The binary name up to the first type arguments or the end, then inner parts.
    const std::size_t start = m_pos;
    while (m_pos < m_text.size() && m_text[m_pos] != '<' && m_text[m_pos] != ';' && m_text[m_pos] != '.')
        ++m_pos;
    if (m_pos == start || m_pos >= m_text.size())
        return false;
    std::string binary(m_text.substr(start, m_pos - start));
    out = m_names.ClassName(binary);
    if (!TypeArguments(out))
        return false;
    while (Expect('.')) {
        std::string inner;
        if (!Identifier(inner))
            return false;
        // The binary name grows along with the parts, so for "Lp/Outer<TT;>.Inner;" the name
        // looked up is p/Outer$Inner. If that lookup fails, the identifier from the signature is
        // used, made safe.
        binary += "$" + inner;
        std::string simple;
        out += "." + (m_names.SimpleName(binary, simple) ? simple : CSourceNames::SafeName(inner));
        if (!TypeArguments(out))
            return false;
    }
    return Expect(';');
}

bool CGenericSignature::ReadClass(std::string& typeParameters, std::string& superclass,
                                  std::vector<std::string>& interfaces)
{
    if (!TypeParameters(typeParameters) || !ClassType(superclass))
        return false;
    // What remains after the superclass is interfaces, up to the end of the text.
    while (m_pos < m_text.size()) {
        std::string type;
        if (!ClassType(type))
            return false;
        interfaces.push_back(type);
    }
    return true;
}

bool CGenericSignature::ReadMethod(std::string& typeParameters, std::vector<std::string>& parameters,
                                   std::string& returnType, std::vector<std::string>& throws)
{
    if (!TypeParameters(typeParameters) || !Expect('('))
        return false;
    while (Peek() != ')') {
        std::string type;
        if (!JavaType(type))
            return false;
        parameters.push_back(type);
    }
    ++m_pos;
    if (Expect('V'))
        returnType = "void";
    else if (!JavaType(returnType))
        return false;
    while (Expect('^')) {
        std::string type;
        if (!ReferenceType(type))
            return false;
        throws.push_back(type);
    }
    // Text left over makes the whole signature malformed.
    return m_pos == m_text.size();
}

bool CGenericSignature::ReadField(std::string& type)
{
    return ReferenceType(type) && m_pos == m_text.size();
}
