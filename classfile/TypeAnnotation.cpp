/*
 * Reads type annotations from a class file and describes their targets by name. InfoOf maps each
 * target type to the layout of its target_info, and both Read and TargetFields switch on that
 * layout, so the fields one fills are the fields the other lists. Read takes the parts in stored
 * order: target type, target_info, type path, then the annotation, which a second reader takes
 * from the same cursor. A failed Read can leave its output partly filled.
 */
#include "TypeAnnotation.h"

// Callers must test for null before building a string from the result.
const char* STypeAnnotation::TargetName(std::uint8_t targetType)
{
    switch (targetType) {
    case classTypeParameter: return "CLASS_TYPE_PARAMETER";
    case methodTypeParameter: return "METHOD_TYPE_PARAMETER";
    case classExtends: return "CLASS_EXTENDS";
    case classTypeParameterBound: return "CLASS_TYPE_PARAMETER_BOUND";
    case methodTypeParameterBound: return "METHOD_TYPE_PARAMETER_BOUND";
    case field: return "FIELD";
    case methodReturn: return "METHOD_RETURN";
    case methodReceiver: return "METHOD_RECEIVER";
    case methodFormalParameter: return "METHOD_FORMAL_PARAMETER";
    case throws_: return "THROWS";
    case localVariable: return "LOCAL_VARIABLE";
    case resourceVariable: return "RESOURCE_VARIABLE";
    case exceptionParameter: return "EXCEPTION_PARAMETER";
    case instanceOf: return "INSTANCEOF";
    case newExpression: return "NEW";
    case constructorReference: return "CONSTRUCTOR_REFERENCE";
    case methodReference: return "METHOD_REFERENCE";
    case cast: return "CAST";
    case constructorInvocationTypeArgument: return "CONSTRUCTOR_INVOCATION_TYPE_ARGUMENT";
    case methodInvocationTypeArgument: return "METHOD_INVOCATION_TYPE_ARGUMENT";
    case constructorReferenceTypeArgument: return "CONSTRUCTOR_REFERENCE_TYPE_ARGUMENT";
    case methodReferenceTypeArgument: return "METHOD_REFERENCE_TYPE_ARGUMENT";
    default: return nullptr;
    }
}

// A target type added to the enum needs a case here, or Read rejects it as unknown, and another in
// TargetName to get a name.
STypeAnnotation::Info STypeAnnotation::InfoOf(std::uint8_t targetType)
{
    switch (targetType) {
    case classTypeParameter:
    case methodTypeParameter:
        return Info::typeParameter;
    case classExtends:
        return Info::supertype;
    case classTypeParameterBound:
    case methodTypeParameterBound:
        return Info::typeParameterBound;
    case field:
    case methodReturn:
    case methodReceiver:
        return Info::empty;
    case methodFormalParameter:
        return Info::formalParameter;
    case throws_:
        return Info::throws_;
    case localVariable:
    case resourceVariable:
        return Info::localVariable;
    case exceptionParameter:
        return Info::catch_;
    case instanceOf:
    case newExpression:
    case constructorReference:
    case methodReference:
        return Info::offset;
    case cast:
    case constructorInvocationTypeArgument:
    case methodInvocationTypeArgument:
    case constructorReferenceTypeArgument:
    case methodReferenceTypeArgument:
        return Info::typeArgument;
    default:
        return Info::unknown;
    }
}

// The names are views of string literals, so they stay valid after the annotation is gone.
std::vector<std::pair<std::string_view, std::uint32_t>> STypeAnnotation::TargetFields() const
{
    switch (InfoOf(targetType)) {
    case Info::offset:
        return {{"offset", offset}};
    case Info::catch_:
        // typeIndex is shared by several layouts; here it goes out under another name because it
        // indexes the exception table.
        return {{"exception_index", typeIndex}};
    case Info::typeParameter:
    case Info::formalParameter:
        return {{"param_index", parameter}};
    case Info::typeParameterBound:
        return {{"param_index", parameter}, {"bound_index", bound}};
    case Info::supertype:
    case Info::throws_:
        return {{"type_index", typeIndex}};
    case Info::typeArgument:
        return {{"offset", offset}, {"type_index", typeIndex}};
    case Info::localVariable:
    case Info::empty:
    case Info::unknown:
        break;
    }
    return {};
}

// Keeps the first reason and returns false so that callers can return the call itself. Nothing
// clears m_reason, so a reader that has failed goes on reporting that first fault.
bool CTypeAnnotationReader::Fail(std::string reason)
{
    if (m_reason.empty())
        m_reason = std::move(reason);
    return false;
}

bool CTypeAnnotationReader::Read(STypeAnnotation& out)
{
    using T = STypeAnnotation;
    // Each layout fills only its own fields, so a reused object must be reset or it would keep
    // values from the annotation before.
    out = STypeAnnotation();
    out.targetType = m_cur.ReadU1();
    if (!m_cur.Ok())
        return Fail("runs past the end of the attribute");
    switch (T::InfoOf(out.targetType)) {
    case T::Info::typeParameter:
    case T::Info::formalParameter:
        out.parameter = m_cur.ReadU1();
        break;
    case T::Info::supertype:
    case T::Info::throws_:
    case T::Info::catch_:
        out.typeIndex = m_cur.ReadU2();
        break;
    case T::Info::typeParameterBound:
        out.parameter = m_cur.ReadU1();
        out.bound = m_cur.ReadU1();
        break;
    case T::Info::empty:
        break;
    case T::Info::localVariable: {
        const std::uint16_t count = m_cur.ReadU2();
        if (!m_cur.Ok())
            return Fail("runs past the end of the attribute");
        // A range takes six bytes, so the count is checked before resize allocates for it: 20
        // bytes left allow 3 ranges, and a count of 4 fails.
        if (count > (m_cur.Size() - m_cur.Pos()) / 6)
            return Fail("lists " + std::to_string(count) + " local variable ranges, more than the attribute holds");
        out.locals.resize(count);
        // Values in a braced list are evaluated left to right, so the three reads fill startPc,
        // length and index in stored order. Plain function arguments would not promise that.
        for (auto& range : out.locals)
            range = {m_cur.ReadU2(), m_cur.ReadU2(), m_cur.ReadU2()};
        break;
    }
    case T::Info::offset:
        out.offset = m_cur.ReadU2();
        break;
    case T::Info::typeArgument:
        out.offset = m_cur.ReadU2();
        // A type argument's index is stored in one byte, unlike the two-byte indexes above that
        // share typeIndex.
        out.typeIndex = m_cur.ReadU1();
        break;
    case T::Info::unknown:
        // The byte is split into its two hex digits: 0x18 gives digits[1] and digits[8], so the
        // text ends in "0x18".
        return Fail("has the unknown target_type 0x" + [&] {
            const char* digits = "0123456789abcdef";
            return std::string{digits[out.targetType >> 4], digits[out.targetType & 15]};
        }());
    }
    // Most cases above read without checking the cursor, so the check after this read stands for
    // them too.
    const std::uint8_t steps = m_cur.ReadU1();
    if (!m_cur.Ok())
        return Fail("runs past the end of the attribute");
    // A step takes two bytes, so 7 bytes left allow at most 3 steps.
    if (steps > (m_cur.Size() - m_cur.Pos()) / 2)
        return Fail("has a type path of " + std::to_string(steps) + " steps, more than the attribute holds");
    out.path.resize(steps);
    for (auto& step : out.path) {
        step.kind = m_cur.ReadU1();
        step.argument = m_cur.ReadU1();
        if (step.kind > 3)
            return Fail("has a type path step of unknown kind " + std::to_string(step.kind));
    }
    if (!m_cur.Ok())
        return Fail("runs past the end of the attribute");
    // A failure in here leaves m_reason empty, and Reason() then gives the annotation reader's own
    // text.
    return m_annotations.ReadAnnotation(out.annotation);
}
