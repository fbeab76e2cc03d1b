#include "ClassJson.h"

#include "ClassDetails.h"
#include "CodeText.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "JsonObject.h"
#include "JsonText.h"
#include "ModifiedUtf8.h"
#include "PoolText.h"
#include "ValueText.h"

#include <algorithm>
#include <functional>

#include <vector>

namespace {

// A member's "code": null without a Code attribute, else its limits and javap's
// texts; the lines' tables only with lines, else null. Where the code could not be
// decoded goes to problems.
void AppendCode(std::string& out, const CJavaClass& javaClass, const CAttributeIndex& index, const CPoolText& pool,
                std::size_t member, bool lines, std::vector<SProblem>& problems)
{
    SCodeParts parts;
    if (!MemberCodeParts(parts, javaClass, index, pool, member, lines)) {
        out += "null";
        return;
    }
    const auto texts = [&](const std::vector<std::string>& list) {
        CJsonObject::Array(out, list, [&](const std::string& text) { CJsonText::AppendPath(out, text); });
    };
    CJsonObject code(out);
    code.Number("maxStack", parts.maxStack);
    code.Number("maxLocals", parts.maxLocals);
    code.Key("instructions");
    texts(parts.instructions);
    code.Key("exceptionTable");
    texts(parts.exceptionTable);
    if (lines) {
        code.Key("lineNumbers");
        CJsonObject::Array(out, parts.lineNumbers, [&](const std::pair<std::uint16_t, std::uint16_t>& row) {
            out += '[' + std::to_string(row.first) + ',' + std::to_string(row.second) + ']';
        });
        code.Key("localVariables");
        texts(parts.localVariables);
    } else {
        code.Null("lineNumbers");
        code.Null("localVariables");
    }
    for (auto& [offset, reason] : parts.problems)
        problems.push_back({offset, std::move(reason)});
}

} // namespace

unsigned CClassJson::Release(const std::string& path)
{
    static constexpr std::string_view kVersions = "META-INF/versions/";
    const std::size_t bang = path.rfind("!/");
    if (bang == std::string::npos || path.compare(bang + 2, kVersions.size(), kVersions) != 0)
        return 0;
    unsigned release = 0;
    std::size_t i = bang + 2 + kVersions.size();
    for (; i < path.size() && path[i] >= '0' && path[i] <= '9' && release < 100000; ++i)
        release = release * 10 + static_cast<unsigned>(path[i] - '0');
    return i < path.size() && path[i] == '/' ? release : 0;
}

bool CClassJson::Append(std::string& out, const std::string& path, const CJavaClass& javaClass,
                        const CClassDetails& details, bool fullNames, const std::function<bool()>& spillOut,
                        const SJsonExtras& extras, std::string* pDamagedCode)
{
    const CClassAttributes& attributes = details.Attributes();
    const SClassAttributes& declared = attributes.Class();
    CJsonSpill spill(spillOut);
    {
        CJsonObject object(out);
        object.Number("schema", 1);
        object.Text("type", "class");
        object.Path("path", path);
        const unsigned release = Release(path);
        if (release)
            object.Number("release", release);
        else
            object.Null("release");
        object.Text("name", javaClass.m_thisName);
        object.Text("superName", javaClass.m_superName);
        object.Number("size", static_cast<std::uint64_t>(javaClass.m_fileSize));
        object.Text("access", AccessFlagsText(javaClass.m_accessFlags));
        object.Text("version",
                    std::to_string(javaClass.m_majorVersion) + "." + std::to_string(javaClass.m_minorVersion));
        object.Texts("interfaces", javaClass.m_interfaces, spill);
        object.Text("declaration", details.m_declaration);
        object.Text("kind", details.m_kind);
        object.TextOrNull("javaRelease", details.m_javaRelease);
        object.TextOrNull("sourceFile", declared.sourceFile);
        object.TextOrNull("signature", declared.signature);
        object.Texts("annotations", details.m_annotations, spill);

        if (declared.isRecord) {
            std::string& list = object.Key("recordComponents");
            std::size_t i = 0;
            CJsonObject::Array(list, declared.recordComponents, spill, [&](const SRecordComponent& component) {
                CJsonObject item(list);
                item.Text("name", component.name);
                item.Text("descriptor", component.descriptor);
                item.TextOrNull("signature", component.signature);
                item.Text("declaration", details.m_recordComponents[i++]);
                item.Texts("annotations", details.m_recordComponentAnnotations[i - 1], spill);
            });
        } else {
            object.Null("recordComponents");
        }
        object.Texts("permittedSubclasses", details.m_permittedSubclasses, spill);
        object.TextOrNull("nestHost", details.m_nestHost);
        object.Texts("nestMembers", details.m_nestMembers, spill);
        if (const auto& enclosing = declared.enclosingMethod) {
            CJsonObject item(object.Key("enclosingMethod"));
            CJsonText::AppendClassName(item.Key("class"), enclosing->className);
            item.TextOrNull("method", enclosing->methodName);
            item.TextOrNull("descriptor", enclosing->methodDescriptor);
            item.Text("text", details.m_enclosingMethod);
        } else {
            object.Null("enclosingMethod");
        }
        {
            std::string& list = object.Key("innerClasses");
            std::size_t i = 0;
            CJsonObject::Array(list, declared.innerClasses, spill, [&](const SInnerClass& inner) {
                CJsonObject item(list);
                CJsonText::AppendClassNameOrNull(item.Key("inner"), inner.inner);
                CJsonText::AppendClassNameOrNull(item.Key("outer"), inner.outer);
                item.TextOrNull("name", inner.name);
                item.Number("flags", inner.flags);
                // Past the budget the texts end early; the raw entries are still written.
                item.Text("text", i < details.m_innerClasses.size() ? std::string_view(details.m_innerClasses[i])
                                                                    : kCutMark);
                ++i;
            });
        }
        if (const auto& module = declared.module) {
            CJsonObject item(object.Key("module"));
            item.Text("name", module->name);
            item.Number("flags", module->flags);
            item.TextOrNull("version", module->version);
            item.Texts("directives", details.m_moduleDirectives, spill);
            item.Texts("packages", declared.modulePackages, spill, true);
            CJsonText::AppendClassNameOrNull(item.Key("mainClass"), declared.moduleMainClass);
        } else {
            object.Null("module");
        }

        const CAttributeIndex& index = attributes.Index();
        const CPoolText pool(javaClass.m_image, index.Pool());
        std::vector<SProblem> codeProblems;
        std::string& members = object.Key("members");
        std::string line;
        std::size_t i = 0;
        CJsonObject::Array(members, javaClass.m_members, spill, [&](const CJavaMember& member) {
            const SMemberAttributes& memberAttributes = attributes.Member(i);
            const CClassDetails::SMember& text = details.m_members[i];
            ++i;
            CJsonObject item(members);
            if (member.m_kind == kindField)
                item.Text("kind", "field");
            else
                item.Text("kind", "method");
            item.Text("name", member.m_name);
            item.Text("descriptor", member.m_descriptor);
            item.Number("flags", member.m_access);
            line.clear();
            AppendMemberSignature(line, member, fullNames);
            item.Text("line", line);
            item.Text("declaration", text.declaration);
            item.TextOrNull("signature", memberAttributes.signature);
            item.Texts("exceptions", memberAttributes.exceptions, spill, true);
            item.Texts("annotations", text.annotations, spill);
            if (text.hasConstantValue)
                item.Text("constantValue", text.constantValue);
            else
                item.Null("constantValue");
            if (member.m_kind == kindMethod) {
                if (text.hasDefault)
                    item.Text("default", text.defaultValue);
                else
                    item.Null("default");
                std::string& annotations = item.Key("parameterAnnotations");
                CJsonObject::Array(annotations, text.parameterAnnotations, spill, [&](const std::vector<std::string>& parameter) {
                    CJsonObject::Array(annotations, parameter, spill,
                                [&](const std::string& annotation) { CJsonText::AppendClassText(annotations, annotation); });
                });
                std::string& parameters = item.Key("parameters");
                CJsonObject::Array(parameters, memberAttributes.parameters, spill, [&](const SParameter& parameter) {
                    CJsonObject entry(parameters);
                    entry.TextOrNull("name", parameter.name);
                    entry.Number("flags", parameter.flags);
                });
            }
            item.TextOrNull("generated", text.generated);
            if (extras.code) {
                const std::size_t before = codeProblems.size();
                AppendCode(item.Key("code"), javaClass, index, pool, i - 1, extras.lines, codeProblems);
                if (codeProblems.size() > before && pDamagedCode && pDamagedCode->empty())
                    *pDamagedCode = member.m_name.empty() ? std::string("without a name") : ModifiedUtf8ToUtf8(member.m_name);
            }
        });

        if (extras.pool) {
            std::string& entries = object.Key("pool");
            entries += '[';
            bool first = true;
            pool.ForEachEntry([&](int entry) {
                if (!first)
                    entries += ',';
                first = false;
                line.clear();
                pool.AppendEntryLine(line, entry);
                CJsonText::AppendPath(entries, line);
            });
            entries += ']';
        }

        // The code's problems among the others, by offset.
        std::vector<SProblem> allProblems = details.m_problems;
        allProblems.insert(allProblems.end(), codeProblems.begin(), codeProblems.end());
        std::stable_sort(allProblems.begin(), allProblems.end(),
                         [](const SProblem& a, const SProblem& b) { return a.offset < b.offset; });
        std::string& problems = object.Key("problems");
        CJsonObject::Array(problems, allProblems, spill, [&](const SProblem& problem) {
            CJsonObject entry(problems);
            entry.Number("offset", problem.offset);
            entry.Path("reason", problem.reason);
        });
    }
    out += '\n';
    return spill();
}
