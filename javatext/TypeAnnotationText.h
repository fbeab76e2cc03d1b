#pragma once

#include "ClassAttributes.h"
#include "RawAnnotation.h"
#include "TypeAnnotation.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CConstantPool;

// Type annotations put into words once for every way of showing them (JSON,
// --details): the annotation in Java source form, the target as javap names it,
// the path into the type.
struct STypeAnnotationText {
    bool visible = true;
    std::uint8_t targetType = 0;
    std::string_view target;  // "METHOD_FORMAL_PARAMETER"
    // The target's fields by javap's names: ("param_index", 0), ("offset", 4).
    std::vector<std::pair<std::string_view, std::uint32_t>> targetInfo;
    std::vector<STypeAnnotation::SLocalRange> locals;      // LOCAL_VARIABLE, RESOURCE_VARIABLE
    std::vector<STypeAnnotation::SPathStep> path;
    std::string annotation;  // "@org.example.NonNull", names as stored (modified UTF-8)
    STypeAnnotation raw;     // as read, for whoever places it in a declaration
};

// An annotation with its indexes looked up; false when an index names no entry of
// the kind it must (then out holds what was resolved before).
bool ResolveAnnotation(const SRawAnnotation& raw, const CConstantPool& pool, std::span<const std::uint8_t> image,
                       SAnnotation& out);

// The type annotations of an attribute table (its RuntimeVisibleTypeAnnotations, then
// its RuntimeInvisibleTypeAnnotations, each in its order). A malformed attribute gives
// what was read before the fault, and a problem naming owner.
std::vector<STypeAnnotationText> ReadTypeAnnotations(std::span<const std::uint8_t> image, const CConstantPool& pool,
                                                     std::span<const SAttribute> attributes, const std::string& owner,
                                                     std::vector<SProblem>& problems);

// javap's name of a type path step: ARRAY, INNER_TYPE, WILDCARD, TYPE_ARGUMENT.
std::string_view PathStepName(std::uint8_t kind);
