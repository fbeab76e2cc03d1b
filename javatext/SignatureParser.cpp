/*
 * Turns a generic signature such as "(TT;I)V" into Java source words by recursive descent over one
 * text and one read position. A Parse method clears its output, then the type readers append to it
 * as they consume characters; the first one that meets something it can't read returns false, and
 * its callers pass that up. Before a type is read, the parser notes the site it stands at and,
 * with an annotator set, the path inside that type, so that annotations go in right where the type
 * is written. The position is not rewound, so one parser serves one Parse call.
 */
#include "SignatureParser.h"

#include "JavaText.h"

#include <array>

namespace {

// The characters no identifier holds: . ; [ / < > :
constexpr auto kEndsName = [] {
    // One flag per byte value, so that Identifier tests a character with one lookup. The bytes of
    // multi-byte characters stay unmarked and pass as part of a name.
    std::array<bool, 256> ends{};
    for (const unsigned char c : std::string_view(".;[/<>:"))
        ends[c] = true;
    return ends;
}();

// Counts one level of nesting for as long as it lives.
class CDepth
{
public:
    explicit CDepth(int& depth) : m_depth(depth) { ++m_depth; }
    ~CDepth() { --m_depth; }
    // A copy would take the same level off twice.
    CDepth(const CDepth&) = delete;
    CDepth& operator=(const CDepth&) = delete;

private:
    int& m_depth;
};

} // namespace

// Keeps the first failure and its position, so a later one can't hide the cause. Returns false to
// let callers fail and return in one statement.
bool CSignatureParser::Fail(std::string reason)
{
    if (m_error.empty()) {
        m_errorPos = m_pos;
        m_error = std::move(reason);
    }
    return false;
}

// Consumes c, or fails without moving. Peek gives '\0' at the end of the text, so the size is
// tested as well, which lets the message tell a text that stops short from a wrong character.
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
    // Appends to out, which may already hold text, and leaves the position on the character that
    // ended the name.
    const std::size_t start = m_pos;
    bool partStart = true;
    while (m_pos < m_text.size()) {
        // A part's characters go in at once.
        std::size_t end = m_pos;
        while (end < m_text.size() && !kEndsName[static_cast<unsigned char>(m_text[end])])
            ++end;
        if (end > m_pos) {
            out.append(m_text.data() + m_pos, end - m_pos);
            m_pos = end;
            partStart = false;
        }
        // A slash counts only after a nonempty part: "java//util" stops at the second slash and
        // "java/" at the end, both with partStart still set, which fails below. One slash becomes
        // one dot, so offsets into the stored name also hold in the output.
        if (m_pos < m_text.size() && m_text[m_pos] == '/' && isClassName && !partStart) {
            out += '.';
            partStart = true;
            ++m_pos;
            continue;
        }
        break;
    }
    if (partStart)
        return Fail(m_pos == start ? "a name is expected" : "a name part is empty");
    return true;
}

// The list is optional: without a '<' this succeeds and writes nothing.
// "<T:Ljava/lang/Object;U::Ljava/lang/Runnable;>" becomes "<T, U extends java.lang.Runnable>"
// unless Object bounds are kept.
bool CSignatureParser::TypeParameters(std::string& out)
{
    if (Peek() != '<')
        return true;
    ++m_pos;
    out += '<';
    if (Peek() == '>')
        return Fail("the type parameter list is empty");
    int parameter = 0;
    // At the end of the text Peek is '\0', which is not '>', so the size test inside is what stops
    // the loop when the list is not closed.
    for (bool first = true; Peek() != '>'; first = false) {
        if (m_pos >= m_text.size())
            return Fail("it ends inside the type parameters");
        if (!first)
            out += ", ";
        Site(STypeSite::typeParameter, parameter);
        Annotate(out);
        if (!Identifier(out, false) || !Expect(':'))
            return false;
        // A class bound of plain Object is left out; the interface bounds follow it with " & ".
        const char* separator = " extends ";
        if (Peek() != ':') {
            const std::size_t mark = out.size();
            out += separator;
            bool isObject = false;
            Site(STypeSite::typeBound, parameter, 0);
            if (!ReferenceType(out, &isObject))
                return false;
            // " extends " has 9 characters and "java.lang.Object" 16; a longer text holds an
            // annotation on the bound, and then the bound must stay. When it is dropped, separator
            // is still " extends " for the first interface bound.
            if (isObject && !m_bKeepObjectBounds && out.size() == mark + 9 + 16)
                out.resize(mark);
            else
                separator = " & ";
        }
        // Interface bounds count from 1 even when there is no class bound, because index 0 belongs
        // to the class bound.
        for (int bound = 1; Peek() == ':'; ++bound) {
            ++m_pos;
            out += separator;
            separator = " & ";
            Site(STypeSite::typeBound, parameter, bound);
            if (!ReferenceType(out))
                return false;
        }
        ++parameter;
    }
    // With no site set, Annotate writes nothing until the caller names the next one.
    Site(STypeSite::none);
    ++m_pos;
    out += '>';
    return true;
}

// Reads "Lp/Outer<TK;>.Inner;" as "p.Outer<K>.Inner". isObject may be null and is set only on
// success.
bool CSignatureParser::ClassType(std::string& out, bool* isObject)
{
    const std::size_t start = m_pos;
    Annotate(out);
    if (!Expect('L'))
        return false;
    const std::size_t nameAt = out.size();
    if (!Identifier(out, true))
        return false;
    // Each inner type is one step deeper than the type it is in, its type arguments with it.
    const std::size_t depth = m_path.size();
    // The steps for inner types must be on the path before the type arguments are read, since the
    // arguments belong to the innermost type named so far.
    if (m_pAnnotator)
        AnnotateInnerTypes(out, nameAt, m_text.substr(start + 1, m_pos - start - 1));
    while (true) {
        if (Peek() == '<' && !TypeArguments(out))
            return false;
        if (Peek() == '.') {
            ++m_pos;
            out += '.';
            if (m_pAnnotator) {
                m_path.push_back({1, 0});
                Annotate(out);
            }
            if (!Identifier(out, false))
                return false;
            continue;
        }
        if (!Expect(';'))
            return false;
        break;
    }
    if (m_pAnnotator)
        m_path.resize(depth);
    // Compares the stored text, not the output, so annotations written into out don't matter.
    if (isObject)
        *isObject = m_text.substr(start, m_pos - start) == "Ljava/lang/Object;";
    return true;
}

// With "p/Outer$Inner" and a start of 8, the '$' before offset 8 becomes '.' and the annotations
// go in after it: "p.Outer.@A Inner". The caller takes the added steps off the path again.
void CSignatureParser::AnnotateInnerTypes(std::string& out, std::size_t nameAt, std::string_view internalName)
{
    std::size_t inserted = 0;
    for (const std::size_t at : m_pAnnotator->InnerTypeStarts(internalName)) {
        m_path.push_back({1, 0});
        std::string annotations;
        Annotate(annotations);
        // The starts are offsets in the stored name, so the annotations already put in are added;
        // swapping '$' for '.' shifts nothing.
        const std::size_t pos = nameAt + inserted + at;
        // The step stays on the path even when nothing is written here, because the types further
        // in are still one deeper. A name without annotations keeps its '$'.
        if (annotations.empty() || at == 0 || pos > out.size() || out[pos - 1] != '$')
            continue;
        out[pos - 1] = '.';
        out.insert(pos, annotations);
        inserted += annotations.size();
    }
}

// In "<TK;+TV;>", written "<K, ? extends V>", K has the path {3,0}, the wildcard {3,1}, and V
// {3,1} then {2,0}. The steps are popped after each argument, so the next one starts from the
// enclosing type's path.
bool CSignatureParser::TypeArguments(std::string& out)
{
    ++m_pos;
    out += '<';
    if (Peek() == '>')
        return Fail("the type argument list is empty");
    int argument = 0;
    for (bool first = true; Peek() != '>'; first = false) {
        if (m_pos >= m_text.size())
            return Fail("it ends inside the type arguments");
        if (!first)
            out += ", ";
        // The path is only read to place type annotations.
        const auto push = [&](STypeAnnotation::SPathStep step) {
            if (m_pAnnotator)
                m_path.push_back(step);
        };
        const auto pop = [&] {
            if (m_pAnnotator)
                m_path.pop_back();
        };
        push({3, static_cast<std::uint8_t>(argument++)});
        const char c = Peek();
        if (c == '*') {
            ++m_pos;
            Annotate(out);
            out += '?';
            pop();
            continue;
        }
        const bool wildcard = c == '+' || c == '-';
        if (wildcard) {
            ++m_pos;
            // Annotations on the wildcard itself go before the '?'; the step pushed next sets them
            // apart from those on its bound.
            Annotate(out);
            out += c == '+' ? "? extends " : "? super ";
            push({2, 0});
        }
        if (!ReferenceType(out))
            return false;
        if (wildcard)
            pop();
        pop();
    }
    ++m_pos;
    out += '>';
    return true;
}

// Nested type arguments and bounds come back through here, so the depth limit also bounds the
// recursion.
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
        Annotate(out);
        ++m_pos;
        return Identifier(out, false) && Expect(';');
    case '[': {
        // The element comes first, then each dimension's brackets, outermost first, each
        // after the annotations on the array type it stands for ("String @A [] @B []").
        // Each dimension is one level of nesting, as if each were read on its own.
        int dimensions = 0;
        while (Peek() == '[') {
            // The guard above already counts one level, so an outermost type may have 100
            // dimensions: at the 101st bracket 1 + 100 exceeds the limit.
            if (m_depth + dimensions > kMaxDepth)
                return Fail("types nest more than " + std::to_string(kMaxDepth) + " deep");
            ++m_pos;
            ++dimensions;
        }
        const std::size_t depth = m_path.size();
        // The element is as many array steps deep as there are dimensions, so its own annotations
        // are looked up at that path.
        if (m_pAnnotator)
            m_path.resize(depth + static_cast<std::size_t>(dimensions), {0, 0});
        // One dimension is already counted by the guard, so the others are added just while the
        // element is read. They come off before the result is tested, which keeps the count right
        // on failure too.
        m_depth += dimensions - 1;
        const bool element = JavaType(out);
        m_depth -= dimensions - 1;
        if (!element)
            return false;
        for (std::size_t d = 0; d < static_cast<std::size_t>(dimensions); ++d) {
            if (m_pAnnotator) {
                // The outermost array has no added step, the next one has one, and so on: in
                // "String @A [] @B []" @A is found at d = 0 and @B at d = 1.
                m_path.resize(depth + d);
                std::string annotations;
                Annotate(annotations);
                if (!annotations.empty())
                    out += ' ' + annotations;
            }
            out += "[]";
        }
        if (m_pAnnotator)
            m_path.resize(depth);
        return true;
    }
    default:
        return Fail(m_pos >= m_text.size() ? "it ends where a type is expected" : "a reference type is expected");
    }
}

// Whatever is not a base type goes to ReferenceType, which also words the failure for 'V' and for
// the end of the text.
bool CSignatureParser::JavaType(std::string& out)
{
    // A base type; void only where a return type stands.
    if (const char* name = PrimitiveTypeName(Peek()); name && Peek() != 'V') {
        Annotate(out);
        ++m_pos;
        out += name;
        return true;
    }
    return ReferenceType(out);
}

// The superclass and interfaces are read by ClassType, so a type variable or an array is refused
// there. The interface loop runs to the end of the text, which makes AtEnd needless.
bool CSignatureParser::ParseClass(SClassSignature& out)
{
    out = {};
    if (!TypeParameters(out.typeParameters))
        return false;
    Site(STypeSite::superclass);
    if (!ClassType(out.superclass, &out.superIsObject))
        return false;
    int interface = 0;
    while (m_pos < m_text.size()) {
        if (!out.interfaces.empty())
            out.interfaces += ", ";
        if (Peek() != 'L')
            return Fail("an interface type is expected");
        Site(STypeSite::interfaceType, interface++);
        if (!ClassType(out.interfaces, nullptr))
            return false;
    }
    return true;
}

// Reads type parameters, parameters, return type and throws in the order they are stored:
// "<E:Ljava/lang/Exception;>(I)V^TE;" gives "<E extends java.lang.Exception>", "int", "void" and
// "E".
bool CSignatureParser::ParseMethod(SMethodSignature& out)
{
    out = {};
    if (!TypeParameters(out.typeParameters) || !Expect('('))
        return false;
    int parameter = 0;
    for (bool first = true; Peek() != ')'; first = false) {
        if (m_pos >= m_text.size())
            return Fail("it ends inside the parameters");
        if (!first)
            out.parameters += ", ";
        Site(STypeSite::parameter, parameter++);
        if (!JavaType(out.parameters))
            return false;
    }
    ++m_pos;
    Site(STypeSite::returnType);
    // JavaType refuses 'V', so void is taken here, the one place where it may stand.
    if (Peek() == 'V') {
        ++m_pos;
        out.returnType = "void";
    } else if (!JavaType(out.returnType)) {
        return false;
    }
    for (int thrown = 0; Peek() == '^'; ++thrown) {
        Site(STypeSite::throwsClause, thrown);
        ++m_pos;
        if (!out.throws.empty())
            out.throws += ", ";
        if (Peek() != 'L' && Peek() != 'T')
            return Fail("a thrown class or type variable is expected");
        // javap -v names a thrown class as stored, with slashes.
        if (m_bKeepObjectBounds && Peek() == 'L') {
            // Only a plain name is copied as stored, "java/io/IOException" for instance. If '<' or
            // '.' comes before the ';', the type has arguments or an inner class and is read the
            // usual way.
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

// A base type such as "I" fails here, while ParseType takes it.
bool CSignatureParser::ParseField(std::string& out)
{
    out.clear();
    Site(STypeSite::field);
    return ReferenceType(out) && AtEnd();
}

bool CSignatureParser::ParseType(std::string& out)
{
    out.clear();
    Site(STypeSite::field);
    return JavaType(out) && AtEnd();
}

// Has a site of its own, so that annotations on the receiver don't mix with those on the
// parameters.
bool CSignatureParser::ParseReceiver(std::string& out)
{
    out.clear();
    Site(STypeSite::receiver);
    return ClassType(out, nullptr) && AtEnd();
}
