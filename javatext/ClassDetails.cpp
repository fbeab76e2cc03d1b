#include "ClassDetails.h"

#include "DeclarationWriter.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "SignatureParser.h"
#include "ValueText.h"

#include <algorithm>

namespace {

constexpr std::uint16_t kAccSynthetic = 0x1000;
constexpr std::uint16_t kAccBridge = 0x0040;

std::string Dotted(std::string_view name)
{
    std::string out;
    AppendDottedName(out, name);
    return out;
}

std::vector<std::string> DottedAll(const std::vector<std::string_view>& names)
{
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const std::string_view name : names)
        out.push_back(Dotted(name));
    return out;
}

std::vector<std::string> AnnotationTexts(const SAnnotations& annotations)
{
    std::vector<std::string> out;
    for (const auto* list : {&annotations.visible, &annotations.invisible})
        for (const SAnnotation& annotation : *list)
            AppendAnnotationText(out.emplace_back(), annotation);
    return out;
}

// The inner-class flags that read as modifiers, in the order Java writes them.
void AppendInnerModifiers(std::string& out, std::uint16_t flags)
{
    static constexpr struct {
        std::uint16_t bit;
        const char* word;
    } kWords[] = {{0x0001, "public "}, {0x0002, "private "}, {0x0004, "protected "}, {0x0008, "static "},
                  {0x0010, "final "},  {0x0400, "abstract "}, {0x1000, "synthetic "}};
    for (const auto& word : kWords)
        if (flags & word.bit)
            out += word.word;
    if (flags & 0x2000)
        out += "@interface ";
    else if (flags & 0x0200)
        out += "interface ";
    else if (flags & 0x4000)
        out += "enum ";
    else
        out += "class ";
}

} // namespace

CClassDetails::CClassDetails(const CJavaClass& javaClass) : m_attributes(javaClass)
{
    CDeclarationWriter writer(javaClass, m_attributes);
    const SClassAttributes& attributes = m_attributes.Class();

    if (javaClass.StoppedEarly())
        m_problems.push_back({javaClass.m_stopOffset, javaClass.m_stopReason});
    m_declaration = writer.ClassDeclaration();
    m_kind = CDeclarationWriter::Kind(javaClass, m_attributes);
    m_javaRelease = CDeclarationWriter::JavaRelease(javaClass.m_majorVersion, javaClass.m_minorVersion);
    m_annotations = AnnotationTexts(attributes.annotations);

    m_members.resize(javaClass.m_members.size());
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        const CJavaMember& member = javaClass.m_members[i];
        const SMemberAttributes& memberAttributes = m_attributes.Member(i);
        SMember& out = m_members[i];
        out.declaration = writer.MemberDeclaration(i);
        out.annotations = AnnotationTexts(memberAttributes.annotations);
        for (const SAnnotations& parameter : memberAttributes.parameterAnnotations)
            out.parameterAnnotations.push_back(AnnotationTexts(parameter));
        if (memberAttributes.constantValue) {
            out.hasConstantValue = true;
            AppendConstantText(out.constantValue, *memberAttributes.constantValue, member.m_descriptor);
        }
        if (memberAttributes.annotationDefault) {
            out.hasDefault = true;
            AppendElementValueText(out.defaultValue, *memberAttributes.annotationDefault);
        }
        if (member.m_kind == kindMethod && (member.m_access & kAccBridge))
            out.generated = "bridge";
        else if ((member.m_access & kAccSynthetic) || memberAttributes.synthetic)
            out.generated = "synthetic";
    }

    for (const SRecordComponent& component : attributes.recordComponents) {
        std::string type;
        CSignatureParser parser(component.signature);
        if (component.signature.empty() || !parser.ParseField(type)) {
            std::size_t pos = 0;
            type = DescriptorToType(component.descriptor, pos, true);
        }
        m_recordComponents.push_back(type + " " + std::string(component.name));
        m_recordComponentAnnotations.push_back(AnnotationTexts(component.annotations));
    }
    m_permittedSubclasses = DottedAll(attributes.permittedSubclasses);
    m_nestHost = Dotted(attributes.nestHost);
    m_nestMembers = DottedAll(attributes.nestMembers);
    if (const auto& enclosing = attributes.enclosingMethod) {
        m_enclosingMethod = Dotted(enclosing->className);
        if (!enclosing->methodName.empty()) {
            m_enclosingMethod += '.';
            m_enclosingMethod += enclosing->methodName;
            m_enclosingMethod += '(';
            AppendParameterTypes(m_enclosingMethod, enclosing->methodDescriptor);
            m_enclosingMethod += ')';
        }
    }
    m_innerClasses.reserve(attributes.innerClasses.size());
    for (const SInnerClass& inner : attributes.innerClasses) {
        std::string& text = m_innerClasses.emplace_back();
        AppendInnerModifiers(text, inner.flags);
        AppendDottedName(text, inner.inner);
        if (!inner.outer.empty()) {
            text += " in ";
            AppendDottedName(text, inner.outer);
        }
        if (inner.name.empty()) {
            text += " (anonymous)";
        } else {
            text += " as ";
            text += inner.name;
        }
    }
    for (std::string directive : writer.ModuleDirectives()) {
        std::replace(directive.begin(), directive.end(), '\n', ' ');
        m_moduleDirectives.push_back(std::move(directive));
    }

    m_problems.insert(m_problems.end(), m_attributes.Problems().begin(), m_attributes.Problems().end());
    m_problems.insert(m_problems.end(), writer.Problems().begin(), writer.Problems().end());
    std::stable_sort(m_problems.begin(), m_problems.end(),
                     [](const SProblem& a, const SProblem& b) { return a.offset < b.offset; });
}
