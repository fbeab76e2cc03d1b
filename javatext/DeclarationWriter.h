#pragma once

#include "ClassAttributes.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CJavaClass;

// Declarations exactly as the JDK's javap -p writes them, without the trailing
// ";" or " {": generic types from the Signature attributes, throws, default,
// varargs, constructors named by the class's binary name, `static {}`, and a
// module-info as `module NAME@VERSION` with its directives. Names stay as
// stored (modified UTF-8). A signature that does not parse falls back to the
// erased descriptor and is recorded as a problem. A list that names one long
// text many times stops past kMaxValueText bytes with "…".
class CDeclarationWriter
{
public:
    CDeclarationWriter(const CJavaClass& javaClass, const CClassAttributes& attributes);

    // As javap -v writes declarations: a generic class names a superclass of plain
    // Object, and a type parameter its class bound of plain Object.
    void SetVerbose(bool verbose) { m_bVerbose = verbose; }
    // Writes type annotations where Java source has them (javap -p writes none);
    // a malformed type annotation attribute is then recorded as a problem.
    void SetTypeAnnotations(bool on) { m_bTypeAnnotations = on; }

    std::string ClassDeclaration();
    // member: index into CJavaClass::m_members.
    std::string MemberDeclaration(std::size_t member);
    // The same into out, which it replaces: one text can then serve every member.
    void WriteMemberDeclaration(std::size_t member, std::string& out);
    // A module's directives in javap's order, each as javap writes it: a directive
    // javap spreads over several lines has them joined by '\n'. Empty when the
    // class is no module.
    std::vector<std::string> ModuleDirectives() const;

    // The signatures that did not parse, each once, in the order they were written.
    const std::vector<SProblem>& Problems() const { return m_problems; }

    // class, interface, enum, record, annotation or module.
    static std::string_view Kind(const CJavaClass& javaClass, const CClassAttributes& attributes);
    // The Java release a class-file version stands for: 17, 1.1 for 45.x up to 1.4
    // for 48.x, "25 (preview)" for minor 65535; empty before 45.
    static std::string JavaRelease(std::uint16_t major, std::uint16_t minor);

private:
    // The type annotations of an attribute table, when they are written.
    class CTypeAnnotationPlacer Placer(std::span<const SAttribute> attributes, const SOwner& owner);
    void SignatureProblem(const SAttribute* attribute, const SOwner& owner, std::size_t at,
                          const std::string& reason);
    SOwner MemberOwner(std::size_t member) const;
    void MemberSignatureProblem(std::size_t member, const class CSignatureParser& parser);
    void AppendField(std::size_t member, std::string& out);
    void AppendMethod(std::size_t member, std::string& out);
    // A method's signature, or its descriptor read as one where type annotations are written;
    // false when neither gives one (the descriptor's types are written then).
    bool ReadMethodSignature(std::size_t member, const class CTypeAnnotationPlacer& placer,
                             struct SMethodSignature& signature);
    void AppendThrows(const SMemberAttributes& attributes, const SMethodSignature& signature,
                      const CTypeAnnotationPlacer& placer, std::string& out);
    // The receiver parameter Java source declares to annotate a method's receiver ("@A
    // Outer<T> this", an inner class's constructor's "@A Outer Outer.this"), when its type
    // carries annotations; false, and nothing written, otherwise.
    bool AppendReceiver(std::size_t member, const CTypeAnnotationPlacer& placer, std::string& out) const;

    const CJavaClass& m_class;
    const CClassAttributes& m_attributes;
    std::vector<SProblem> m_problems;
    bool m_bVerbose = false;
    bool m_bTypeAnnotations = false;
};
