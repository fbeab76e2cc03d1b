/*
 * Turns parsed annotations and element values into Java source text. The annotation writer and the
 * value writer call each other, so arrays and nested annotations come out by recursion. For a
 * declaration, AnnotationsSource checks an annotation with Spelled before it has it written, since
 * the writers put names down without checking them.
 */
#include "AnnotationSource.h"

#include "JavaLiterals.h"
#include "ModifiedUtf8.h"
#include "SourceNames.h"

#include <algorithm>
#include <cstring>

std::string ElementValueSource(const SElementValue& value, const CSourceNames& names)
{
    switch (value.tag) {
    case 'B':
    case 'C':
    case 'I':
    case 'S':
    case 'Z':
        // The low 32 bits are read as a signed number, and the tag passed on picks the literal's
        // form for its type.
        return IntLiteralAs(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.constant.bits)), value.tag);
    case 'J':
        return std::to_string(static_cast<std::int64_t>(value.constant.bits)) + "L";
    case 'F': {
        const auto bits = static_cast<std::uint32_t>(value.constant.bits);
        float f = 0;
        // The bits are copied, not converted: 0x3F800000 becomes 1.0, not 1065353216.
        std::memcpy(&f, &bits, sizeof f);
        return FloatLiteral(f);
    }
    case 'D': {
        double d = 0;
        std::memcpy(&d, &value.constant.bits, sizeof d);
        return DoubleLiteral(d);
    }
    case 's': {
        std::string quoted;
        AppendJavaQuoted(quoted, value.constant.text, '"');
        return quoted;
    }
    case 'e':
        return names.TypeName(value.type) + "." + CSourceNames::Text(value.name);
    case 'c':
        return names.TypeName(value.type) + ".class";
    case '@':
        return value.nested.empty() ? std::string() : AnnotationSource(value.nested.front(), names);
    case '[': {
        std::string out = "{";
        for (std::size_t i = 0; i < value.values.size(); ++i)
            out += (i ? ", " : "") + ElementValueSource(value.values[i], names);
        return out + "}";
    }
    // An unknown tag gives empty text rather than a failure.
    default:
        return std::string();
    }
}

std::string AnnotationSource(const SAnnotation& annotation, const CSourceNames& names)
{
    std::string out = "@" + names.TypeName(annotation.type);
    if (annotation.elements.empty())
        return out;
    // A sole element named value is written without its name, as source mostly has it.
    const bool soleValue = annotation.elements.size() == 1 && annotation.elements.front().name == "value";
    // With one element named value this gives @A("x"); with a second one, n, it gives @A(value =
    // "x", n = 1).
    out += "(";
    for (std::size_t i = 0; i < annotation.elements.size(); ++i) {
        if (i)
            out += ", ";
        if (!soleValue)
            out += CSourceNames::Text(annotation.elements[i].name) + " = ";
        out += ElementValueSource(annotation.elements[i].value, names);
    }
    return out + ")";
}

namespace {

bool Spelled(const SAnnotation& annotation)
{
    // This holds for an annotation without elements, so a bare marker passes.
    return std::all_of(annotation.elements.begin(), annotation.elements.end(), [](const SElement& e) {
        return CSourceNames::IsIdentifier(e.name) && Spelled(e.value);
    });
}

}  // namespace

bool Spelled(const SElementValue& value)
{
    // Only an enum constant's name is checked at this level; arrays and nested annotations are
    // followed below to any depth, and a plain constant passes because it has neither.
    if (value.tag == 'e' && !CSourceNames::IsIdentifier(value.name))
        return false;
    return std::all_of(value.nested.begin(), value.nested.end(), [](const SAnnotation& a) { return Spelled(a); }) &&
           std::all_of(value.values.begin(), value.values.end(), [](const SElementValue& v) { return Spelled(v); });
}

std::string AnnotationsSource(const SAnnotations& annotations, const CSourceNames& names, const std::string& separator,
                              std::vector<std::string>& leftOut)
{
    std::string out;
    for (const auto* list : {&annotations.visible, &annotations.invisible})
        for (const SAnnotation& a : *list) {
            if (Spelled(a))
                out += AnnotationSource(a, names) + separator;
            else
                leftOut.push_back("@" + names.TypeName(a.type));
        }
    return out;
}
