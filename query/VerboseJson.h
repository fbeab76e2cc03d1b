#pragma once

#include "ClassAttributes.h"
#include "TypeAnnotationText.h"

#include <span>
#include <string>
#include <vector>

class CJsonObject;
struct SCodeExtras;

// The fields --verbose adds to a class's JSON (docs/json.md): every attribute's
// raw name and length, type annotations with their target and path, and in a
// method's code its stack map frames, type annotations and local variable types.
class CVerboseJson
{
public:
    // [{"name", "length"}], names as stored.
    static void AppendAttributes(std::string& out, std::span<const SAttribute> attributes);
    // [{"visible", "targetType", "target", "targetInfo", "locals", "path", "annotation"}].
    static void AppendTypeAnnotations(std::string& out, const std::vector<STypeAnnotationText>& annotations);
    // The code object's "attributes", "stackMapFrames", "typeAnnotations" and "localVariableTypes".
    static void AppendCodeExtras(CJsonObject& code, const SCodeExtras& extras);
};
