#include "TypeAnnotationPlacer.h"

#include <algorithm>

STypeSite CTypeAnnotationPlacer::SiteOf(const STypeAnnotation& annotation)
{
    using T = STypeAnnotation;
    switch (annotation.targetType) {
    case T::field: return {STypeSite::field, 0, 0};
    case T::methodReturn: return {STypeSite::returnType, 0, 0};
    case T::methodFormalParameter: return {STypeSite::parameter, annotation.parameter, 0};
    case T::throws_: return {STypeSite::throwsClause, annotation.typeIndex, 0};
    case T::classExtends:
        if (annotation.typeIndex == 0xFFFF)
            return {STypeSite::superclass, 0, 0};
        return {STypeSite::interfaceType, annotation.typeIndex, 0};
    case T::classTypeParameter:
    case T::methodTypeParameter: return {STypeSite::typeParameter, annotation.parameter, 0};
    case T::classTypeParameterBound:
    case T::methodTypeParameterBound: return {STypeSite::typeBound, annotation.parameter, annotation.bound};
    default: return {};
    }
}

void CTypeAnnotationPlacer::Append(std::string& out, const STypeSite& site,
                                   std::span<const STypeAnnotation::SPathStep> path) const
{
    for (const STypeAnnotationText& annotation : m_annotations) {
        const STypeSite at = SiteOf(annotation.raw);
        if (at.kind != site.kind || at.index != site.index || at.bound != site.bound ||
            annotation.path.size() != path.size())
            continue;
        if (!std::equal(path.begin(), path.end(), annotation.path.begin(), [](const auto& a, const auto& b) {
                return a.kind == b.kind && a.argument == b.argument;
            }))
            continue;
        out += annotation.annotation;
        out += ' ';
    }
}
