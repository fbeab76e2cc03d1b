#pragma once

#include "SignatureParser.h"
#include "TypeAnnotationText.h"

#include <string>
#include <vector>

// Places the type annotations of one declaration (a class's, a field's or a
// method's) where Java source writes them: each annotation that names the site
// and path of a type is written before that type.
class CTypeAnnotationPlacer : public CTypeAnnotator
{
public:
    explicit CTypeAnnotationPlacer(std::vector<STypeAnnotationText> annotations) : m_annotations(std::move(annotations)) {}

    bool Empty() const { return m_annotations.empty(); }
    void Append(std::string& out, const STypeSite& site, std::span<const STypeAnnotation::SPathStep> path) const override;
    // The site a target stands for; STypeSite::none for targets no declaration shows.
    static STypeSite SiteOf(const STypeAnnotation& annotation);

private:
    std::vector<STypeAnnotationText> m_annotations;
};
