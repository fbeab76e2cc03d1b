/*
 * Writes one parsed class as a single line of JSON, appended part by part to a string the caller
 * owns. A writer that lives for one call fills the object in a fixed order: header, declarations,
 * members, then the pool and class attributes when asked for, and problems at the end. That order
 * matters, because writing the members and attributes also collects the decoding problems that the
 * last part merges in. Between the elements of lists such as the members, a spill callback lets
 * the caller write out the text so far or stop. Members are matched by position across the class,
 * its attributes and its details.
 */
#include "ClassJson.h"

#include "ClassDetails.h"
#include "CodeExtras.h"
#include "CodeText.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "JsonArray.h"
#include "JsonObject.h"
#include "JsonText.h"
#include "Messages.h"
#include "ModifiedUtf8.h"
#include "PoolText.h"
#include "ValueText.h"
#include "VerboseJson.h"

#include <algorithm>
#include <functional>

#include <vector>

namespace {

// A member's "code": null without a Code attribute, else its limits and javap's
// texts; the lines' tables only with lines, else null. Where the code could not be
// decoded goes to problems.
void AppendCode(std::string& out, const CJavaClass& javaClass, const CAttributeIndex& index, const CPoolText& pool,
                std::size_t member, bool lines, bool verbose, std::vector<SProblem>& problems,
                std::vector<SProblem>* pDangling)
{
    SCodeParts parts;
    // The caller has already written the key, so each path through here must append exactly one
    // value; a member without code gets the bare null.
    if (!MemberCodeParts(parts, javaClass, index, pool, member, lines)) {
        out += "null";
        return;
    }
    // These lists take no spill callback, so the code of one member is appended whole and the
    // caller's next chance to spill comes after it.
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
        // Each row is a pair of numbers, so it is written by hand: a row of 0 and 12 becomes
        // [0,12].
        CJsonObject::Array(out, parts.lineNumbers, [&](const std::pair<std::uint16_t, std::uint16_t>& row) {
            out += '[' + std::to_string(row.first) + ',' + std::to_string(row.second) + ']';
        });
        code.Key("localVariables");
        texts(parts.localVariables);
    } else {
        // Both keys stay in the object as null, so a reader can tell tables that were not asked
        // for from empty ones.
        code.Null("lineNumbers");
        code.Null("localVariables");
    }
    // The reasons are moved out of parts, which is not read for its problems again; the dangling
    // entries below are copied.
    for (auto& [offset, reason] : parts.problems)
        problems.push_back({offset, std::move(reason)});
    if (pDangling)
        pDangling->insert(pDangling->end(), parts.dangling.begin(), parts.dangling.end());
    if (verbose) {
        SCodeExtras extras;
        // The text given here names the owner by the member's position in the class, not by its
        // name. Trouble found in these extras joins the same problem list, so the caller counts it
        // as damage to this member too.
        MemberCodeExtras(extras, javaClass, index, pool, member, "the Code attribute of method " + std::to_string(member),
                         problems);
        CVerboseJson::AppendCodeExtras(code, extras);
    }
}

} // namespace

// For "a.jar!/META-INF/versions/9/p/A.class" the digits start right after the prefix and stop at
// the slash, which gives 9. A path without "!/", with another prefix, or with no digits gives 0.
unsigned CClassJson::Release(const std::string& path)
{
    static constexpr std::string_view kVersions = "META-INF/versions/";
    // The last "!/" is the one that counts, so in an archive within an archive the path inside the
    // innermost one decides.
    const std::size_t bang = path.rfind("!/");
    // The start position is at most the path's length, because "!/" was found there, so compare()
    // cannot throw; a path that ends sooner just compares unequal.
    if (bang == std::string::npos || path.compare(bang + 2, kVersions.size(), kVersions) != 0)
        return 0;
    unsigned release = 0;
    std::size_t i = bang + 2 + kVersions.size();
    // The limit is tested before each digit, so the value can reach 999999 at most and never
    // overflows. A longer number leaves the loop with a digit still ahead, and the slash test
    // below then turns it into 0.
    for (; i < path.size() && path[i] >= '0' && path[i] <= '9' && release < 100000; ++i)
        release = release * 10 + static_cast<unsigned>(path[i] - '0');
    // The number must fill the whole directory name: "versions/9x/A.class" stops at the x and
    // gives 0, as does a path that ends after the digits.
    return i < path.size() && path[i] == '/' ? release : 0;
}

namespace {

// One class's object, a part at a time.
class CClassWriter
{
public:
    // Copies neither the class nor its details: the writer keeps references, so all of them, the
    // extras included, must outlive it.
    CClassWriter(const CJavaClass& javaClass, const CClassDetails& details, bool fullNames,
                 const std::function<bool()>& spill, const SJsonExtras& extras, std::string* pDamagedCode,
                 std::vector<SProblem>* pDangling)
        : m_class(javaClass), m_details(details), m_attributes(details.Attributes()),
          m_declared(m_attributes.Class()), m_pool(javaClass.m_image, m_attributes.Index().Pool()), m_spill(spill),
          m_bFullNames(fullNames), m_extras(extras), m_pDamagedCode(pDamagedCode),
          m_pDangling(pDangling)
    {
    }

    // Appends the object; false when spill() said stop.
    bool Append(std::string& out, const std::string& path)
    {
        {
            // The inner block ends the object's life before the line end is appended, so its
            // closing brace comes first.
            CJsonObject object(out);
            AppendHeader(object, path);
            AppendDeclarations(object);
            AppendMembers(object);
            if (m_extras.pool)
                AppendPool(object);
            if (m_extras.verbose)
                AppendClassExtras(object);
            // Has to follow the members and the class extras, since both add to m_codeProblems.
            AppendProblems(object);
        }
        out += '\n';
        // One more call after the line end, so the caller can write out the finished line; its
        // answer is the result.
        return m_spill();
    }

private:
    // What the text block's header and --details' first lines say.
    void AppendHeader(CJsonObject& object, const std::string& path)
    {
        object.Number("schema", 1);
        object.Text("type", "class");
        object.Path("path", path);
        // Release() uses 0 for "not under a versions directory", which is written as null and not
        // as a number.
        if (const unsigned release = CClassJson::Release(path))
            object.Number("release", release);
        else
            object.Null("release");
        object.Text("name", m_class.m_thisName);
        object.Text("superName", m_class.m_superName);
        object.Number("size", static_cast<std::uint64_t>(m_class.m_fileSize));
        object.Text("access", AccessFlagsText(m_class.m_accessFlags));
        object.Text("version", VersionText(m_class.m_majorVersion, m_class.m_minorVersion));
        object.Texts("interfaces", m_class.m_interfaces, m_spill);
        object.Text("declaration", m_details.m_declaration);
        object.Text("kind", m_details.m_kind);
        object.TextOrNull("javaRelease", m_details.m_javaRelease);
        object.TextOrNull("sourceFile", m_declared.sourceFile);
        object.TextOrNull("signature", m_declared.signature);
        object.Texts("annotations", m_details.m_annotations, m_spill);
    }

    // The record, sealed, nest, inner-class and module sections.
    void AppendDeclarations(CJsonObject& object)
    {
        AppendRecordComponents(object);
        object.Texts("permittedSubclasses", m_details.m_permittedSubclasses, m_spill);
        object.TextOrNull("nestHost", m_details.m_nestHost);
        object.Texts("nestMembers", m_details.m_nestMembers, m_spill);
        // The class name is written whenever the attribute is there, while method and descriptor
        // can be null: a class may be declared in an initializer, outside any method.
        if (const auto& enclosing = m_declared.enclosingMethod) {
            CJsonObject item(object.Key("enclosingMethod"));
            CJsonText::AppendClassName(item.Key("class"), enclosing->className);
            item.TextOrNull("method", enclosing->methodName);
            item.TextOrNull("descriptor", enclosing->methodDescriptor);
            item.Text("text", m_details.m_enclosingMethod);
        } else {
            object.Null("enclosingMethod");
        }
        AppendInnerClasses(object);
        AppendModule(object);
    }

    void AppendRecordComponents(CJsonObject& object)
    {
        // null means the class is no record; a record without components gets an empty array
        // instead.
        if (!m_declared.isRecord) {
            object.Null("recordComponents");
            return;
        }
        std::string& list = object.Key("recordComponents");
        // Pairs each component with its declaration and annotations in m_details, which are kept
        // in the same order. The count must go up once per element, at the end of the callback.
        std::size_t i = 0;
        CJsonObject::Array(list, m_declared.recordComponents, m_spill, [&](const SRecordComponent& component) {
            CJsonObject item(list);
            item.Text("name", component.name);
            item.Text("descriptor", component.descriptor);
            item.TextOrNull("signature", component.signature);
            item.Text("declaration", m_details.m_recordComponents[i]);
            item.Texts("annotations", m_details.m_recordComponentAnnotations[i], m_spill);
            ++i;
        });
    }

    void AppendInnerClasses(CJsonObject& object)
    {
        std::string& list = object.Key("innerClasses");
        std::size_t i = 0;
        // The entries come from the attribute and the texts from m_details, whose list may be
        // shorter. With 5 entries and 3 texts, the last two still get their names and flags, and
        // kCutMark as text.
        CJsonObject::Array(list, m_declared.innerClasses, m_spill, [&](const SInnerClass& inner) {
            CJsonObject item(list);
            CJsonText::AppendClassNameOrNull(item.Key("inner"), inner.inner);
            CJsonText::AppendClassNameOrNull(item.Key("outer"), inner.outer);
            item.TextOrNull("name", inner.name);
            item.Number("flags", inner.flags);
            // Past the budget the texts end early; the raw entries are still written.
            item.Text("text",
                      i < m_details.m_innerClasses.size() ? std::string_view(m_details.m_innerClasses[i]) : kCutMark);
            ++i;
        });
    }

    void AppendModule(CJsonObject& object)
    {
        // A class that declares no module gets null for the whole key, and the packages and main
        // class are then not written at all.
        const auto& module = m_declared.module;
        if (!module) {
            object.Null("module");
            return;
        }
        CJsonObject item(object.Key("module"));
        item.Text("name", module->name);
        item.Number("flags", module->flags);
        item.TextOrNull("version", module->version);
        item.Texts("directives", m_details.m_moduleDirectives, m_spill);
        item.Texts("packages", m_declared.modulePackages, m_spill, true);
        CJsonText::AppendClassNameOrNull(item.Key("mainClass"), m_declared.moduleMainClass);
    }

    void AppendMembers(CJsonObject& object)
    {
        std::string& members = object.Key("members");
        // Counts in step with the array, as the callback receives the member but not its position,
        // which AppendMember needs to find the matching attributes, texts and code.
        std::size_t i = 0;
        CJsonObject::Array(members, m_class.m_members, m_spill,
                           [&](const CJavaMember& member) { AppendMember(members, member, i++); });
    }

    // The index i must be the member's position in m_class.m_members: it also selects its
    // attributes, its texts and its Code attribute. A wrong one would mix the parts of two members
    // without any error.
    void AppendMember(std::string& out, const CJavaMember& member, std::size_t i)
    {
        const SMemberAttributes& attributes = m_attributes.Member(i);
        const CClassDetails::SMember& text = m_details.m_members[i];
        CJsonObject item(out);
        // A literal needs no look.
        item.Key("kind") += member.m_kind == kindField ? std::string_view("\"field\"") : std::string_view("\"method\"");
        item.Text("name", member.m_name);
        item.Text("descriptor", member.m_descriptor);
        item.Number("flags", member.m_access);
        std::string& line = item.Key("line");
        // The signature goes straight into the output, with no string of its own, and
        // CloseClassText finishes it from the opening quote on. The place is kept as an offset
        // because appending may move the buffer. Nothing may spill between here and that call,
        // since written-out text would make the offset wrong.
        const std::size_t quote = line.size();
        line += '"';
        AppendMemberSignature(line, member, m_bFullNames);
        CJsonText::CloseClassText(line, quote);
        item.Text("declaration", text.declaration);
        item.TextOrNull("signature", attributes.signature);
        item.Texts("exceptions", attributes.exceptions, m_spill, true);
        item.Texts("annotations", text.annotations, m_spill);
        if (text.hasConstantValue)
            item.Text("constantValue", text.constantValue);
        else
            item.Null("constantValue");
        // Fields do not get null for these keys; their objects lack them altogether.
        if (member.m_kind == kindMethod)
            AppendMethodParts(item, text, attributes);
        item.TextOrNull("generated", text.generated);
        if (m_extras.verbose) {
            const auto table = m_attributes.Index().MemberAttributes(i);
            CVerboseJson::AppendAttributes(item.Key("attributes"), table);
            // Damage is noticed by the list growing, so the count is taken just before the read.
            // If it goes from 2 to 3, this member is the damaged one.
            const std::size_t before = m_codeProblems.size();
            const std::string owner = (member.m_kind == kindField ? "field " : "method ") + ModifiedUtf8ToUtf8(member.m_name);
            CVerboseJson::AppendTypeAnnotations(
                item.Key("typeAnnotations"),
                ReadTypeAnnotations(m_class.m_image, m_attributes.Index().Pool(), table, owner, m_codeProblems));
            // Only the first damaged owner is kept: once the string holds a name, later members,
            // their code and the class itself leave it alone.
            if (m_codeProblems.size() > before && m_pDamagedCode && m_pDamagedCode->empty())
                *m_pDamagedCode = owner;
        }
        if (m_extras.code) {
            // Counted anew, so problems with the type annotations above are not taken for problems
            // with the code.
            const std::size_t before = m_codeProblems.size();
            AppendCode(item.Key("code"), m_class, m_attributes.Index(), m_pool, i, m_extras.lines, m_extras.verbose,
                       m_codeProblems, m_pDangling);
            // With --verbose the type annotations may already have named this member, and that
            // name then stays.
            if (m_codeProblems.size() > before && m_pDamagedCode && m_pDamagedCode->empty()) {
                *m_pDamagedCode =
                    member.m_name.empty() ? std::string(CMessages::kNoMethodName) : ModifiedUtf8ToUtf8(member.m_name);
                // With --verbose the complaint names what is damaged, which may be more than code.
                if (m_extras.verbose)
                    *m_pDamagedCode = "method " + *m_pDamagedCode;
            }
        }
    }

    // What --verbose adds to the class: its attribute table and type annotations.
    void AppendClassExtras(CJsonObject& object)
    {
        const CAttributeIndex& index = m_attributes.Index();
        CVerboseJson::AppendAttributes(object.Key("attributes"), index.ClassAttributes());
        const std::size_t before = m_codeProblems.size();
        CVerboseJson::AppendTypeAnnotations(
            object.Key("typeAnnotations"),
            ReadTypeAnnotations(m_class.m_image, index.Pool(), index.ClassAttributes(), "the class", m_codeProblems));
        // The class is named only if no member was, as the members are written first.
        if (m_codeProblems.size() > before && m_pDamagedCode && m_pDamagedCode->empty())
            *m_pDamagedCode = "the class";
    }

    // A method's default value, parameter annotations and parameters.
    void AppendMethodParts(CJsonObject& item, const CClassDetails::SMember& text, const SMemberAttributes& attributes)
    {
        if (text.hasDefault)
            item.Text("default", text.defaultValue);
        else
            item.Null("default");
        std::string& annotations = item.Key("parameterAnnotations");
        // One inner array for each parameter, so an empty one keeps the annotations of later
        // parameters at their own positions.
        CJsonObject::Array(annotations, text.parameterAnnotations, m_spill,
                           [&](const std::vector<std::string>& parameter) {
                               CJsonObject::Array(annotations, parameter, m_spill, [&](const std::string& annotation) {
                                   CJsonText::AppendClassText(annotations, annotation);
                               });
                           });
        std::string& parameters = item.Key("parameters");
        CJsonObject::Array(parameters, attributes.parameters, m_spill, [&](const SParameter& parameter) {
            CJsonObject entry(parameters);
            entry.TextOrNull("name", parameter.name);
            entry.Number("flags", parameter.flags);
        });
    }

    // No spill is called between entries, so the whole pool is appended to the output before the
    // caller can write any of it.
    void AppendPool(CJsonObject& object)
    {
        CJsonArray entries(object.Key("pool"));
        std::string reason;
        m_pool.ForEachEntry([&](int entry) {
            m_line.clear();
            // A reason is asked for only when there is a list to take it. Without one, reason
            // stays empty, and that is what keeps the null m_pDangling from being used below.
            m_pool.AppendEntryLine(m_line, entry, m_pDangling ? &reason : nullptr);
            CJsonText::AppendPath(entries.Next(), m_line);
            if (!reason.empty()) {
                m_pDangling->push_back({m_attributes.Index().Pool().GetEntry(entry),
                                        "constant pool entry #" + std::to_string(entry) + ": " + reason});
                // The string is shared by the whole walk, so without this the next sound entry
                // would be reported with the old reason.
                reason.clear();
            }
        });
    }

    // Every problem the class has, its code's among the others, by offset.
    void AppendProblems(CJsonObject& object)
    {
        // A copy, because the details are const and may not be reordered.
        std::vector<SProblem> all = m_details.m_problems;
        all.insert(all.end(), m_codeProblems.begin(), m_codeProblems.end());
        // Stable, so at equal offsets the class's own problems stay ahead of the code's. Offsets
        // 40 and 90 from the details with 40 and 60 from the code give 40 (details), 40 (code),
        // 60, 90.
        std::stable_sort(all.begin(), all.end(),
                         [](const SProblem& a, const SProblem& b) { return a.offset < b.offset; });
        std::string& problems = object.Key("problems");
        CJsonObject::Array(problems, all, m_spill, [&](const SProblem& problem) {
            CJsonObject entry(problems);
            entry.Number("offset", problem.offset);
            entry.Path("reason", problem.reason);
        });
    }

    const CJavaClass& m_class;
    const CClassDetails& m_details;
    // Must stay declared before m_declared and m_pool: members are initialized in the order of
    // declaration, and both are set up from this one.
    const CClassAttributes& m_attributes;
    const SClassAttributes& m_declared;
    const CPoolText m_pool;
    CJsonSpill m_spill;
    bool m_bFullNames;
    const SJsonExtras& m_extras;
    std::string* m_pDamagedCode;
    std::vector<SProblem>* m_pDangling;
    std::string m_line;  // one text for every pool entry
    // Grows while members and class extras are written; its size before and after a step tells
    // whether that step met damage.
    std::vector<SProblem> m_codeProblems;
};

} // namespace

bool CClassJson::Append(std::string& out, const std::string& path, const CJavaClass& javaClass,
                        const CClassDetails& details, bool fullNames, const std::function<bool()>& spill,
                        const SJsonExtras& extras, std::string* pDamagedCode, std::vector<SProblem>* pDangling)
{
    // The writer is a temporary that ends with this statement, so the references it holds, even to
    // a defaulted extras argument, stay valid for its whole life.
    return CClassWriter(javaClass, details, fullNames, spill, extras, pDamagedCode, pDangling).Append(out, path);
}
