#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A class's generic signature in Java words: <T> extends X<T> implements Y, Z.
struct SClassSignature {
    std::string typeParameters;  // "<T extends java.lang.Comparable<? super T>>", or empty
    std::string superclass;      // "java.util.AbstractList<T>"
    bool superIsObject = false;  // the superclass is plain java.lang.Object, which is not written
    std::string interfaces;      // joined with ", "; empty when there are none
};

// A method's generic signature in Java words.
struct SMethodSignature {
    std::string typeParameters;  // "<T, R>", or empty
    std::string parameters;      // joined with ", ", without the parentheses
    std::string returnType;
    std::string throws;          // joined with ", "; empty when the signature throws nothing
};

// Reads the Signature attribute's grammar (type parameters with class and
// interface bounds, wildcards, type variables, arrays, inner classes of
// parameterised outers) and writes each type as the JDK's javap does:
// dotted names, ", " between arguments, "Outer<K>.Inner" after a parameterised
// outer. Every call reads only inside the text, nests at most kMaxDepth deep and
// writes output in proportion to it. On failure the output is unspecified and
// ErrorPos/Error say where and why.
class CSignatureParser
{
public:
    static constexpr int kMaxDepth = 100;

    // Refers to signature, which must outlive the parser. keepObjectBounds writes a
    // type parameter's class bound of plain Object, and a thrown class as stored
    // (with slashes), as javap -v does.
    explicit CSignatureParser(std::string_view signature, bool keepObjectBounds = false)
        : m_text(signature), m_bKeepObjectBounds(keepObjectBounds)
    {
    }

    bool ParseClass(SClassSignature& out);
    bool ParseMethod(SMethodSignature& out);
    // A field's type: any reference type.
    bool ParseField(std::string& out);

    std::size_t ErrorPos() const { return m_errorPos; }
    const std::string& Error() const { return m_error; }

private:
    bool TypeParameters(std::string& out);
    bool ReferenceType(std::string& out, bool* isObject = nullptr);
    bool JavaType(std::string& out);
    bool ClassType(std::string& out, bool* isObject);
    bool TypeArguments(std::string& out);
    bool Identifier(std::string& out, bool isClassName);
    bool Expect(char c);
    bool AtEnd();
    bool Fail(std::string reason);
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    std::string_view m_text;
    bool m_bKeepObjectBounds = false;
    std::size_t m_pos = 0;
    int m_depth = 0;
    std::size_t m_errorPos = 0;
    std::string m_error;
};
