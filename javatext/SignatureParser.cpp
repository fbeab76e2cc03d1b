#include "SignatureParser.h"

namespace {

const char* BaseTypeName(char c)
{
    switch (c) {
    case 'B': return "byte";
    case 'C': return "char";
    case 'D': return "double";
    case 'F': return "float";
    case 'I': return "int";
    case 'J': return "long";
    case 'S': return "short";
    case 'Z': return "boolean";
    default: return nullptr;
    }
}

// Counts one level of nesting for as long as it lives.
class CDepth
{
public:
    explicit CDepth(int& depth) : m_depth(depth) { ++m_depth; }
    ~CDepth() { --m_depth; }
    CDepth(const CDepth&) = delete;
    CDepth& operator=(const CDepth&) = delete;

private:
    int& m_depth;
};

} // namespace

bool CSignatureParser::Fail(std::string reason)
{
    if (m_error.empty()) {
        m_errorPos = m_pos;
        m_error = std::move(reason);
    }
    return false;
}

bool CSignatureParser::Expect(char c)
{
    if (Peek() != c || m_pos >= m_text.size())
        return Fail(m_pos >= m_text.size() ? std::string("it ends where '") + c + "' is expected"
                                           : std::string("'") + c + "' is expected");
    ++m_pos;
    return true;
}

bool CSignatureParser::AtEnd()
{
    return m_pos == m_text.size() || Fail("text follows the signature");
}

// Identifiers hold any character but . ; [ / < > : ; a class name may hold / between its parts.
bool CSignatureParser::Identifier(std::string& out, bool isClassName)
{
    const std::size_t start = m_pos;
    bool partStart = true;
    for (; m_pos < m_text.size(); ++m_pos) {
        const char c = m_text[m_pos];
        if (c == '/' && isClassName && !partStart) {
            out += '.';
            partStart = true;
            continue;
        }
        if (c == '.' || c == ';' || c == '[' || c == '/' || c == '<' || c == '>' || c == ':')
            break;
        out += c;
        partStart = false;
    }
    if (partStart)
        return Fail(m_pos == start ? "a name is expected" : "a name part is empty");
    return true;
}

bool CSignatureParser::TypeParameters(std::string& out)
{
    if (Peek() != '<')
        return true;
    ++m_pos;
    out += '<';
    if (Peek() == '>')
        return Fail("the type parameter list is empty");
    for (bool first = true; Peek() != '>'; first = false) {
        if (m_pos >= m_text.size())
            return Fail("it ends inside the type parameters");
        if (!first)
            out += ", ";
        if (!Identifier(out, false) || !Expect(':'))
            return false;
        // A class bound of plain Object is left out; the interface bounds follow it with " & ".
        const char* separator = " extends ";
        if (Peek() != ':') {
            const std::size_t mark = out.size();
            out += separator;
            bool isObject = false;
            if (!ReferenceType(out, &isObject))
                return false;
            if (isObject && !m_bKeepObjectBounds)
                out.resize(mark);
            else
                separator = " & ";
        }
        while (Peek() == ':') {
            ++m_pos;
            out += separator;
            separator = " & ";
            if (!ReferenceType(out))
                return false;
        }
    }
    ++m_pos;
    out += '>';
    return true;
}

bool CSignatureParser::ClassType(std::string& out, bool* isObject)
{
    const std::size_t start = m_pos;
    if (!Expect('L') || !Identifier(out, true))
        return false;
    while (true) {
        if (Peek() == '<' && !TypeArguments(out))
            return false;
        if (Peek() == '.') {
            ++m_pos;
            out += '.';
            if (!Identifier(out, false))
                return false;
            continue;
        }
        if (!Expect(';'))
            return false;
        break;
    }
    if (isObject)
        *isObject = m_text.substr(start, m_pos - start) == "Ljava/lang/Object;";
    return true;
}

bool CSignatureParser::TypeArguments(std::string& out)
{
    ++m_pos;
    out += '<';
    if (Peek() == '>')
        return Fail("the type argument list is empty");
    for (bool first = true; Peek() != '>'; first = false) {
        if (m_pos >= m_text.size())
            return Fail("it ends inside the type arguments");
        if (!first)
            out += ", ";
        const char c = Peek();
        if (c == '*') {
            ++m_pos;
            out += '?';
            continue;
        }
        if (c == '+' || c == '-') {
            ++m_pos;
            out += c == '+' ? "? extends " : "? super ";
        }
        if (!ReferenceType(out))
            return false;
    }
    ++m_pos;
    out += '>';
    return true;
}

bool CSignatureParser::ReferenceType(std::string& out, bool* isObject)
{
    const CDepth depth(m_depth);
    if (m_depth > kMaxDepth)
        return Fail("types nest more than " + std::to_string(kMaxDepth) + " deep");
    if (isObject)
        *isObject = false;
    switch (Peek()) {
    case 'L':
        return ClassType(out, isObject);
    case 'T':
        ++m_pos;
        return Identifier(out, false) && Expect(';');
    case '[':
        ++m_pos;
        if (!JavaType(out))
            return false;
        out += "[]";
        return true;
    default:
        return Fail(m_pos >= m_text.size() ? "it ends where a type is expected" : "a reference type is expected");
    }
}

bool CSignatureParser::JavaType(std::string& out)
{
    if (const char* name = BaseTypeName(Peek())) {
        ++m_pos;
        out += name;
        return true;
    }
    return ReferenceType(out);
}

bool CSignatureParser::ParseClass(SClassSignature& out)
{
    out = {};
    if (!TypeParameters(out.typeParameters) || !ClassType(out.superclass, &out.superIsObject))
        return false;
    while (m_pos < m_text.size()) {
        if (!out.interfaces.empty())
            out.interfaces += ", ";
        if (Peek() != 'L')
            return Fail("an interface type is expected");
        if (!ClassType(out.interfaces, nullptr))
            return false;
    }
    return true;
}

bool CSignatureParser::ParseMethod(SMethodSignature& out)
{
    out = {};
    if (!TypeParameters(out.typeParameters) || !Expect('('))
        return false;
    for (bool first = true; Peek() != ')'; first = false) {
        if (m_pos >= m_text.size())
            return Fail("it ends inside the parameters");
        if (!first)
            out.parameters += ", ";
        if (!JavaType(out.parameters))
            return false;
    }
    ++m_pos;
    if (Peek() == 'V') {
        ++m_pos;
        out.returnType = "void";
    } else if (!JavaType(out.returnType)) {
        return false;
    }
    while (Peek() == '^') {
        ++m_pos;
        if (!out.throws.empty())
            out.throws += ", ";
        if (Peek() != 'L' && Peek() != 'T')
            return Fail("a thrown class or type variable is expected");
        // javap -v names a thrown class as stored, with slashes.
        if (m_bKeepObjectBounds && Peek() == 'L') {
            const std::size_t end = m_text.find_first_of(";<.", m_pos);
            if (end != std::string_view::npos && m_text[end] == ';') {
                out.throws.append(m_text.substr(m_pos + 1, end - m_pos - 1));
                m_pos = end + 1;
                continue;
            }
        }
        if (!ReferenceType(out.throws))
            return false;
    }
    return AtEnd();
}

bool CSignatureParser::ParseField(std::string& out)
{
    out.clear();
    return ReferenceType(out) && AtEnd();
}
