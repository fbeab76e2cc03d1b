#pragma once

#include "ClassAttributes.h"

#include <string>

class CSourceNames;

// Annotations and element values as Java source writes them, with the names the unit uses:
// @pkg.Outer.Info(value = "a", tags = {"b"}), pkg.Level.HIGH, java.lang.String[].class.
std::string AnnotationSource(const SAnnotation& annotation, const CSourceNames& names);
std::string ElementValueSource(const SElementValue& value, const CSourceNames& names);
// The visible and invisible annotations of a declaration, each followed by separator.
std::string AnnotationsSource(const SAnnotations& annotations, const CSourceNames& names,
                              const std::string& separator);
