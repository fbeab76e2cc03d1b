#pragma once

#include "ClassAttributes.h"

#include <string>
#include <vector>

class CSourceNames;

// Annotations and element values as Java source writes them, with the names the unit uses:
// @pkg.Outer.Info(value = "a", tags = {"b"}), pkg.Level.HIGH, java.lang.String[].class.
std::string AnnotationSource(const SAnnotation& annotation, const CSourceNames& names);
std::string ElementValueSource(const SElementValue& value, const CSourceNames& names);
// The visible and invisible annotations of a declaration, each followed by separator. One that
// names an element or enum constant Java cannot spell is left out, its text added to leftOut.
std::string AnnotationsSource(const SAnnotations& annotations, const CSourceNames& names,
                              const std::string& separator, std::vector<std::string>& leftOut);
// Whether every element and enum constant the value names is a Java identifier.
bool Spelled(const SElementValue& value);
