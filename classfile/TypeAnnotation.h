#pragma once

#include "ByteCursor.h"
#include "RawAnnotation.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One type_annotation as stored: where in the declaration or code the annotated
// type stands (its target), the path into that type, and the annotation itself.
struct STypeAnnotation {
    // The target_type values of the class-file format.
    enum Target : std::uint8_t {
        classTypeParameter = 0x00,
        methodTypeParameter = 0x01,
        classExtends = 0x10,
        classTypeParameterBound = 0x11,
        methodTypeParameterBound = 0x12,
        field = 0x13,
        methodReturn = 0x14,
        methodReceiver = 0x15,
        methodFormalParameter = 0x16,
        throws_ = 0x17,
        localVariable = 0x40,
        resourceVariable = 0x41,
        exceptionParameter = 0x42,
        instanceOf = 0x43,
        newExpression = 0x44,
        constructorReference = 0x45,
        methodReference = 0x46,
        cast = 0x47,
        constructorInvocationTypeArgument = 0x48,
        methodInvocationTypeArgument = 0x49,
        constructorReferenceTypeArgument = 0x4A,
        methodReferenceTypeArgument = 0x4B,
    };
    // The kinds of target_info, each filling its fields below; unknown for a target type
    // the format does not define.
    enum class Info : std::uint8_t {
        typeParameter,       // parameter
        supertype,           // typeIndex: the interface's index, 65535 for the superclass
        typeParameterBound,  // parameter, bound
        empty,               // a field's type, the return type, the receiver
        formalParameter,     // parameter
        throws_,             // typeIndex: the index into the Exceptions attribute
        localVariable,       // locals
        catch_,              // typeIndex: the exception table index
        offset,              // offset
        typeArgument,        // offset, typeIndex: the type argument's index
        unknown,
    };
    struct SLocalRange {
        std::uint16_t startPc = 0;
        std::uint16_t length = 0;
        std::uint16_t index = 0;
    };
    // type_path_kind: 0 array, 1 nested type, 2 wildcard bound, 3 type argument.
    struct SPathStep {
        std::uint8_t kind = 0;
        std::uint8_t argument = 0;
    };

    std::uint8_t targetType = 0;
    // The target's fields, as the target type uses them: a type parameter's or a
    // formal parameter's index (parameter), a bound's index (bound), a supertype's,
    // a throws clause's or a type argument's index, or an exception table index
    // (typeIndex), a bytecode offset (offset), a local variable's ranges (locals).
    std::uint8_t parameter = 0;
    std::uint8_t bound = 0;
    std::uint16_t typeIndex = 0;
    std::uint16_t offset = 0;
    std::vector<SLocalRange> locals;
    std::vector<SPathStep> path;
    SRawAnnotation annotation;

    // javap's name for a target type, "FIELD", "LOCAL_VARIABLE"; null for one the format does not define.
    static const char* TargetName(std::uint8_t targetType);
    // Which kind of target_info a target type has.
    static Info InfoOf(std::uint8_t targetType);
    // The target's fields by javap's names, in its order: ("param_index", 0), ("offset", 4),
    // ("type_index", 1); none for a target without fields or with local variable ranges (locals).
    std::vector<std::pair<std::string_view, std::uint32_t>> TargetFields() const;
};

// Reads one type_annotation at the cursor, bounded by it; false with a reason at a fault.
class CTypeAnnotationReader
{
public:
    explicit CTypeAnnotationReader(CByteCursor& cursor) : m_cur(cursor), m_annotations(cursor) {}

    bool Read(STypeAnnotation& out);
    const std::string& Reason() const { return m_reason.empty() ? m_annotations.Reason() : m_reason; }

private:
    bool Fail(std::string reason);

    CByteCursor& m_cur;
    CRawAnnotationReader m_annotations;
    std::string m_reason;
};
