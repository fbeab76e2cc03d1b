/*
 * Matches the type annotations of one declaration to the places the signature parser asks about
 * while it writes. The parser passes a site and a path; both are compared with the target and path
 * stored in each annotation, and the texts that match go into the output. The list of inner
 * classes tells the parser how many levels deep a name such as "p/Outer$Inner" is, so that its
 * paths agree with the stored ones.
 */
#include "TypeAnnotationPlacer.h"

#include "AccessFlags.h"

#include <algorithm>

STypeSite CTypeAnnotationPlacer::SiteOf(const STypeAnnotation& annotation)
{
    using T = STypeAnnotation;
    switch (annotation.targetType) {
    case T::field: return {STypeSite::field, 0, 0};
    case T::methodReturn: return {STypeSite::returnType, 0, 0};
    case T::methodReceiver: return {STypeSite::receiver, 0, 0};
    case T::methodFormalParameter: return {STypeSite::parameter, annotation.parameter, 0};
    case T::throws_: return {STypeSite::throwsClause, annotation.typeIndex, 0};
    // Index 0xFFFF stands for the superclass; other values are positions in the interface list,
    // counted from 0 as the parser does.
    case T::classExtends:
        if (annotation.typeIndex == 0xFFFF)
            return {STypeSite::superclass, 0, 0};
        return {STypeSite::interfaceType, annotation.typeIndex, 0};
    // Class and method targets share a kind, which is unambiguous because a placer holds the
    // annotations of a single declaration.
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
        // The lengths must be equal before std::equal runs, as it takes no end for the second
        // range. A path that is only a prefix belongs to an enclosing type and doesn't match.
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

bool CTypeAnnotationPlacer::Has(STypeSite::Kind kind) const
{
    return std::any_of(m_annotations.begin(), m_annotations.end(),
                       [kind](const STypeAnnotationText& annotation) { return SiteOf(annotation.raw).kind == kind; });
}

std::vector<std::size_t> CTypeAnnotationPlacer::InnerTypeStarts(std::string_view internalName) const
{
    // From the name out: while it is an inner class of the class its name starts with,
    // its simple name starts one level deeper. A static member ends the chain.
    std::vector<std::size_t> starts;
    // For "p/Outer$Mid$Inner" with both members not static, the first round finds 12 and the
    // second, on "p/Outer$Mid", finds 8, giving {8, 12}. If Mid is static, the result is just
    // {12}.
    std::string_view name = internalName;
    // One round per entry is enough for the longest chain, and the name gets shorter each time.
    for (std::size_t steps = 0; steps < m_innerClasses.size(); ++steps) {
        const auto entry = std::find_if(m_innerClasses.begin(), m_innerClasses.end(),
                                        [&](const SInnerClass& inner) { return inner.inner == name; });
        if (entry == m_innerClasses.end() || entry->outer.empty() || (entry->flags & accStatic) ||
            name.size() <= entry->outer.size() + 1 || !name.starts_with(entry->outer) || name[entry->outer.size()] != '$')
            break;
        // The walk goes from the innermost type outwards, so inserting at the front yields the
        // outermost first.
        starts.insert(starts.begin(), entry->outer.size() + 1);
        name = entry->outer;
    }
    return starts;
}
