#pragma once

#include "SignatureParser.h"
#include "TypeAnnotationText.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// Places the type annotations of one declaration (a class's, a field's or a
// method's) where Java source writes them: each annotation that names the site
// and path of a type is written before that type.
class CTypeAnnotationPlacer : public CTypeAnnotator
{
public:
    // innerClasses (the class's InnerClasses, which names every member class it uses) tells
    // which names hold inner types; it must outlive the placer.
    explicit CTypeAnnotationPlacer(std::vector<STypeAnnotationText> annotations,
                                   std::span<const SInnerClass> innerClasses = {})
        : m_annotations(std::move(annotations)), m_innerClasses(innerClasses)
    {
    }

    bool Empty() const { return m_annotations.empty(); }
    // Whether an annotation stands on a type at a site of this kind.
    bool Has(STypeSite::Kind kind) const;
    void Append(std::string& out, const STypeSite& site, std::span<const STypeAnnotation::SPathStep> path) const override;
    // An inner (not static) member class is a type nested in the one it is a member of.
    std::vector<std::size_t> InnerTypeStarts(std::string_view internalName) const override;
    // The site a target stands for; STypeSite::none for targets no declaration shows.
    static STypeSite SiteOf(const STypeAnnotation& annotation);

private:
    std::vector<STypeAnnotationText> m_annotations;
    std::span<const SInnerClass> m_innerClasses;
};
