#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "TypeAnnotation.h"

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

// Where a type stands in a declaration, so that the type annotations on it can be
// written before it: the field's type, the return type, parameter index, throws
// clause index, the superclass, interface index, type parameter index, or bound
// bound of type parameter index.
struct STypeSite {
    enum Kind : std::uint8_t { none, field, returnType, parameter, throwsClause, superclass, interfaceType,
                               typeParameter, typeBound, receiver };
    Kind kind = none;
    int index = 0;
    int bound = 0;
};

// Gives the text that stands before a type: the annotations on the type at site,
// at path inside it, each followed by a blank ("@NonNull "); nothing when there are none.
class CTypeAnnotator
{
public:
    virtual ~CTypeAnnotator() = default;
    virtual void Append(std::string& out, const STypeSite& site, std::span<const STypeAnnotation::SPathStep> path) const = 0;
    // Where, in a class's internal name ("p/Outer$Inner"), each inner type it is nested in
    // starts, outermost first: each is one INNER_TYPE step deeper than the type it is in.
    // None when the name is a top-level class or a static member's (the default).
    virtual std::vector<std::size_t> InnerTypeStarts(std::string_view) const { return {}; }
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
    // Any field type, a base type too: a field descriptor read as a signature.
    bool ParseType(std::string& out);
    // A class type that stands for a method's receiver parameter ("Lp/Outer<TT;>;").
    bool ParseReceiver(std::string& out);

    // Writes type annotations where Java source has them ("java.util.List<@NonNull
    // java.lang.String>", "java.lang.String @NonNull []"); annotator must outlive the parser.
    void SetAnnotator(const CTypeAnnotator* annotator) { m_pAnnotator = annotator; }

    std::size_t ErrorPos() const { return m_errorPos; }
    const std::string& Error() const { return m_error; }

private:
    bool TypeParameters(std::string& out);
    bool ReferenceType(std::string& out, bool* isObject = nullptr);
    bool JavaType(std::string& out);
    bool ClassType(std::string& out, bool* isObject);
    // The annotations on each inner type of the class name written from nameAt, put before
    // its simple name, which a '.' then separates from the type it is in ("p.Outer.@A Inner");
    // one INNER_TYPE step is added to the path for each.
    void AnnotateInnerTypes(std::string& out, std::size_t nameAt, std::string_view internalName);
    bool TypeArguments(std::string& out);
    bool Identifier(std::string& out, bool isClassName);
    bool Expect(char c);
    bool AtEnd();
    bool Fail(std::string reason);
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }
    // The annotations at the current site and path, when there is an annotator.
    void Annotate(std::string& out) const
    {
        // A type path holds at most 255 steps; a deeper type can hold no annotation.
        if (m_pAnnotator && m_site.kind != STypeSite::none && m_path.size() <= 255)
            m_pAnnotator->Append(out, m_site, m_path);
    }
    void Site(STypeSite::Kind kind, int index = 0, int bound = 0) { m_site = {kind, index, bound}; }

    std::string_view m_text;
    bool m_bKeepObjectBounds = false;
    std::size_t m_pos = 0;
    int m_depth = 0;
    const CTypeAnnotator* m_pAnnotator = nullptr;
    STypeSite m_site;
    std::vector<STypeAnnotation::SPathStep> m_path;  // from the site's type to the one being written
    std::size_t m_errorPos = 0;
    std::string m_error;
};
