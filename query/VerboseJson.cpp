/*
 * Writes the extra fields of verbose class output as JSON, appending straight to the caller's
 * string. CJsonObject and CJsonObject::Array build the objects and lists, while the lambdas fill
 * one element each from the parsed structures. AppendCodeExtras works on a code object the caller
 * has already begun and ends by handing its string to the other two methods, so those serve inside
 * a method's code as well as on their own.
 */
#include "VerboseJson.h"

#include "CodeExtras.h"
#include "JsonObject.h"
#include "JsonText.h"

void CVerboseJson::AppendAttributes(std::string& out, std::span<const SAttribute> attributes)
{
    CJsonObject::Array(out, attributes, [&](const SAttribute& attribute) {
        CJsonObject item(out);
        item.Text("name", attribute.name);
        item.Number("length", attribute.length);
    });
}

void CVerboseJson::AppendTypeAnnotations(std::string& out, const std::vector<STypeAnnotationText>& annotations)
{
    CJsonObject::Array(out, annotations, [&](const STypeAnnotationText& annotation) {
        CJsonObject item(out);
        item.Bool("visible", annotation.visible);
        item.Number("targetType", annotation.targetType);
        item.Path("target", annotation.target);
        {
            // The braces end info's lifetime before item gets its next key, so the nested object
            // and its parent are not written to at once. A name outside the five below adds
            // nothing.
            CJsonObject info(item.Key("targetInfo"));
            for (const auto& [name, value] : annotation.targetInfo) {
                // The names are javap's, which the object's keys cannot take as literals.
                if (name == "offset")
                    info.Number("offset", value);
                else if (name == "type_index")
                    info.Number("type_index", value);
                else if (name == "param_index")
                    info.Number("param_index", value);
                else if (name == "bound_index")
                    info.Number("bound_index", value);
                else if (name == "exception_index")
                    info.Number("exception_index", value);
            }
        }
        std::string& locals = item.Key("locals");
        CJsonObject::Array(locals, annotation.locals, [&](const STypeAnnotation::SLocalRange& range) {
            CJsonObject entry(locals);
            entry.Number("startPc", range.startPc);
            entry.Number("length", range.length);
            entry.Number("index", range.index);
        });
        std::string& path = item.Key("path");
        CJsonObject::Array(path, annotation.path, [&](const STypeAnnotation::SPathStep& step) {
            CJsonObject entry(path);
            entry.Path("kind", PathStepName(step.kind));
            entry.Number("argument", step.argument);
        });
        item.Text("annotation", annotation.annotation);
    });
}

void CVerboseJson::AppendCodeExtras(CJsonObject& code, const SCodeExtras& extras)
{
    // One reference serves the whole method: code.Key("stackMapFrames") drops its result and the
    // array still goes to out, so this relies on Key returning the same string each time.
    std::string& out = code.Key("localVariableTypes");
    CJsonObject::Array(out, extras.localVariableTypes, [&](const std::string& row) { CJsonText::AppendPath(out, row); });
    code.Key("stackMapFrames");
    CJsonObject::Array(out, extras.frames, [&](const SCodeExtras::SFrame& frame) {
        CJsonObject item(out);
        item.Number("frameType", frame.frameType);
        item.Path("kind", frame.kind);
        item.Number("offset", frame.offset);
        item.Number("offsetDelta", frame.offsetDelta);
        // Key 0 stands for locals and 1 for stack; the number picks the literal that Key gets, and
        // the pointers spare copying the lists into the initializer list.
        for (const auto& [key, list] : {std::pair{0, &frame.locals}, {1, &frame.stack}}) {
            std::string& types = key == 0 ? item.Key("locals") : item.Key("stack");
            CJsonObject::Array(types, *list, [&](const std::string& type) { CJsonText::AppendPath(types, type); });
        }
    });
    AppendTypeAnnotations(code.Key("typeAnnotations"), extras.typeAnnotations);
    AppendAttributes(code.Key("attributes"), extras.attributes);
}
