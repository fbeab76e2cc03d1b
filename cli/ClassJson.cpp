/*
 * Writes a class, its attributes and the texts prepared for it as one JSON object on one line. All
 * output goes to a single string in order: CObject writes braces, keys and commas, AppendArray
 * does the same for lists, and nested values are appended right after their key. An object is
 * closed by its destructor, so scopes decide where the closing braces fall. The class and the
 * details must belong together, because members, record components and inner classes are matched
 * by position.
 */
#include "ClassJson.h"

#include "ClassDetails.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "JsonText.h"

#include <algorithm>
#include <vector>

namespace {

// Writes "key": before a value, with the comma that separates it from the one before.
class CObject
{
public:
    // The braces follow the object's lifetime, so a nested CObject must be destroyed before
    // anything more is written to the one around it.
    explicit CObject(std::string& out) : m_out(out) { m_out += '{'; }
    ~CObject() { m_out += '}'; }
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;

    // Returns the string with the key written and the value still owed: the caller must append
    // exactly one value before the next key. The key is not escaped, so it must be plain text
    // without quotes or backslashes.
    std::string& Key(const char* key)
    {
        if (!m_first)
            m_out += ", ";
        m_first = false;
        m_out += '"';
        m_out += key;
        m_out += "\": ";
        return m_out;
    }
    void Text(const char* key, std::string_view text) { CJsonText::AppendClassText(Key(key), text); }
    void TextOrNull(const char* key, std::string_view text) { CJsonText::AppendClassTextOrNull(Key(key), text); }
    void Number(const char* key, std::uint64_t value) { Key(key) += std::to_string(value); }
    template <class List>
    void Texts(const char* key, const List& texts)
    {
        std::string& out = Key(key);
        out += '[';
        bool first = true;
        for (const auto& text : texts) {
            if (!first)
                out += ", ";
            first = false;
            CJsonText::AppendClassText(out, text);
        }
        out += ']';
    }

private:
    // Nested objects hold a reference to this same string, which must outlive them all.
    std::string& m_out;
    bool m_first = true;
};

// Calls item(out) for each element, between brackets and commas.
template <class List, class Item>
void AppendArray(std::string& out, const List& list, Item item)
{
    out += '[';
    bool first = true;
    for (const auto& element : list) {
        if (!first)
            out += ", ";
        first = false;
        // The callback gets only the element; it writes the value through its own reference to
        // out, which has to be the same string.
        item(element);
    }
    out += ']';
}

// Gives one result for each name, in the same order, so a one-name list always has a front().
// Slashes become dots: "java/lang/String" gives "java.lang.String".
std::vector<std::string> Dotted(const std::vector<std::string_view>& names)
{
    std::vector<std::string> out;
    for (const std::string_view name : names) {
        std::string& dotted = out.emplace_back(name);
        std::replace(dotted.begin(), dotted.end(), '/', '.');
    }
    return out;
}

} // namespace

// Looks behind the last "!/", so for an archive inside an archive the innermost entry counts.
// "a.jar!/META-INF/versions/11/p/B.class" gives 11. A path without digits there, or whose digits
// do not end at a slash, gives 0.
unsigned CClassJson::Release(const std::string& path)
{
    static constexpr std::string_view kVersions = "META-INF/versions/";
    const std::size_t bang = path.rfind("!/");
    // compare cannot throw here: "!/" was found at bang, so bang + 2 is at most the path's length.
    if (bang == std::string::npos || path.compare(bang + 2, kVersions.size(), kVersions) != 0)
        return 0;
    unsigned release = 0;
    std::size_t i = bang + 2 + kVersions.size();
    // The bound stops the number before it can overflow: the last step starts from at most 99999
    // and so reaches at most 999999. A seventh digit after 123456 is left unread, and the slash
    // test below then gives 0.
    for (; i < path.size() && path[i] >= '0' && path[i] <= '9' && release < 100000; ++i)
        release = release * 10 + static_cast<unsigned>(path[i] - '0');
    return i < path.size() && path[i] == '/' ? release : 0;
}

void CClassJson::Append(std::string& out, const std::string& path, const CJavaClass& javaClass,
                        const CClassDetails& details, bool fullNames)
{
    const CClassAttributes& attributes = details.Attributes();
    const SClassAttributes& declared = attributes.Class();
    {
        CObject object(out);
        object.Number("schema", 1);
        object.Text("type", "class");
        CJsonText::AppendPath(object.Key("path"), path);
        // 0 stands for no release and is written as null, so the key is present for every class.
        const unsigned release = Release(path);
        if (release)
            object.Number("release", release);
        else
            object.Key("release") += "null";
        object.Text("name", javaClass.m_thisName);
        object.Text("superName", javaClass.m_superName);
        object.Number("size", static_cast<std::uint64_t>(javaClass.m_fileSize));
        object.Text("access", AccessFlagsText(javaClass.m_accessFlags));
        // Written as text, so 61 and 0 give "61.0", and minor versions 1 and 10 stay distinct,
        // which they would not as a JSON number.
        object.Text("version",
                    std::to_string(javaClass.m_majorVersion) + "." + std::to_string(javaClass.m_minorVersion));
        object.Texts("interfaces", javaClass.m_interfaces);
        object.Text("declaration", details.m_declaration);
        object.Text("kind", details.m_kind);
        object.TextOrNull("javaRelease", details.m_javaRelease);
        object.TextOrNull("sourceFile", declared.sourceFile);
        object.TextOrNull("signature", declared.signature);
        object.Texts("annotations", details.m_annotations);

        if (declared.isRecord) {
            // list is the same string as out, taken just after the key was written. The lambda
            // needs it to open an object for each component.
            std::string& list = object.Key("recordComponents");
            std::size_t i = 0;
            AppendArray(list, declared.recordComponents, [&](const SRecordComponent& component) {
                CObject item(list);
                item.Text("name", component.name);
                item.Text("descriptor", component.descriptor);
                item.TextOrNull("signature", component.signature);
                // i moves on here, so the next line uses i - 1 to stay on the same component: the
                // first one reads index 0 from both lists. Swapping the two lines would break the
                // pairing.
                item.Text("declaration", details.m_recordComponents[i++]);
                item.Texts("annotations", details.m_recordComponentAnnotations[i - 1]);
            });
        } else {
            // null marks a class that is not a record, while a record without components gets an
            // empty array.
            object.Key("recordComponents") += "null";
        }
        object.Texts("permittedSubclasses", details.m_permittedSubclasses);
        object.TextOrNull("nestHost", details.m_nestHost);
        object.Texts("nestMembers", details.m_nestMembers);
        if (const auto& enclosing = declared.enclosingMethod) {
            CObject item(object.Key("enclosingMethod"));
            // The temporary vector lives until the call ends, so the view of its first string is
            // valid while it is being written.
            item.Text("class", Dotted({enclosing->className}).front());
            item.TextOrNull("method", enclosing->methodName);
            item.TextOrNull("descriptor", enclosing->methodDescriptor);
            item.Text("text", details.m_enclosingMethod);
        } else {
            object.Key("enclosingMethod") += "null";
        }
        {
            std::string& list = object.Key("innerClasses");
            std::size_t i = 0;
            AppendArray(list, declared.innerClasses, [&](const SInnerClass& inner) {
                CObject item(list);
                item.TextOrNull("inner", Dotted({inner.inner}).front());
                item.TextOrNull("outer", Dotted({inner.outer}).front());
                item.TextOrNull("name", inner.name);
                item.Number("flags", inner.flags);
                // The texts run parallel to declared.innerClasses, and i must advance once for
                // each entry, including those with no name.
                item.Text("text", details.m_innerClasses[i++]);
            });
        }
        if (const auto& module = declared.module) {
            CObject item(object.Key("module"));
            item.Text("name", module->name);
            item.Number("flags", module->flags);
            item.TextOrNull("version", module->version);
            item.Texts("directives", details.m_moduleDirectives);
            item.Texts("packages", Dotted(declared.modulePackages));
            item.TextOrNull("mainClass", Dotted({declared.moduleMainClass}).front());
        } else {
            object.Key("module") += "null";
        }

        std::string& members = object.Key("members");
        // One buffer serves every member's line and is cleared before each use.
        std::string line;
        std::size_t i = 0;
        AppendArray(members, javaClass.m_members, [&](const CJavaMember& member) {
            // Attributes and texts are found by the member's position in javaClass.m_members. Both
            // are fetched before i moves on, so the code below can use them freely.
            const SMemberAttributes& memberAttributes = attributes.Member(i);
            const CClassDetails::SMember& text = details.m_members[i];
            ++i;
            CObject item(members);
            item.Text("kind", member.m_kind == kindField ? "field" : "method");
            item.Text("name", member.m_name);
            item.Text("descriptor", member.m_descriptor);
            item.Number("flags", member.m_access);
            line.clear();
            AppendMemberSignature(line, member, fullNames);
            item.Text("line", line);
            item.Text("declaration", text.declaration);
            item.TextOrNull("signature", memberAttributes.signature);
            item.Texts("exceptions", Dotted(memberAttributes.exceptions));
            item.Texts("annotations", text.annotations);
            // The flag decides, not the text, so a constant that is an empty string is told apart
            // from no constant at all.
            if (text.hasConstantValue)
                item.Text("constantValue", text.constantValue);
            else
                item.Key("constantValue") += "null";
            // "default" and "parameters" are written for methods only; a field's object lacks both
            // keys, whereas "constantValue" is in every member's object.
            if (member.m_kind == kindMethod) {
                if (text.hasDefault)
                    item.Text("default", text.defaultValue);
                else
                    item.Key("default") += "null";
                std::string& parameters = item.Key("parameters");
                AppendArray(parameters, memberAttributes.parameters, [&](const SParameter& parameter) {
                    // Opened and closed within one call, so each parameter's brace is written
                    // before AppendArray adds the next comma.
                    CObject entry(parameters);
                    entry.TextOrNull("name", parameter.name);
                    entry.Number("flags", parameter.flags);
                });
            }
            item.TextOrNull("generated", text.generated);
        });

        // With no problems this is an empty array, not null, so readers can loop over it without a
        // test.
        std::string& problems = object.Key("problems");
        AppendArray(problems, details.m_problems, [&](const SProblem& problem) {
            CObject entry(problems);
            entry.Number("offset", problem.offset);
            CJsonText::AppendPath(entry.Key("reason"), problem.reason);
        });
    }
    // Comes after the block so that the outer object's destructor has already written its brace;
    // inside it, the line end would fall before the brace.
    out += '\n';
}
