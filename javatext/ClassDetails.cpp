#include "ClassDetails.h"

#include "DeclarationWriter.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "ModifierWords.h"
#include "SignatureParser.h"
#include "ValueText.h"

#include <algorithm>

namespace {

std::string Dotted(std::string_view name)
{
    std::string out;
    AppendDottedName(out, name);
    return out;
}

// Each name dotted and charged to the budget; charge may turn a name into "…".
template <class Charge>
std::vector<std::string> DottedAll(const std::vector<std::string_view>& names, Charge& charge)
{
    std::vector<std::string> out;
    out.reserve(names.size());
    for (const std::string_view name : names) {
        charge(out.emplace_back(Dotted(name)));
        if (out.back() == kCutMark)
            break;
    }
    return out;
}

// Each annotation in Java source form, charged to the budget as it is made; none past it.
template <class Charge>
std::vector<std::string> AnnotationTexts(const SAnnotations& annotations, Charge& charge)
{
    std::vector<std::string> out;
    for (const auto* list : {&annotations.visible, &annotations.invisible}) {
        for (const SAnnotation& annotation : *list) {
            AppendAnnotationText(out.emplace_back(), annotation);
            charge(out.back());
            if (out.back() == kCutMark)
                return out;
        }
    }
    return out;
}

// The inner-class flags that read as modifiers, in the order Java writes them.
void AppendInnerModifiers(std::string& out, std::uint16_t flags)
{
    AppendFlagWords(out, flags, kInnerClassWords);
    if (flags & accAnnotation)
        out += "@interface ";
    else if (flags & accInterface)
        out += "interface ";
    else if (flags & accEnum)
        out += "enum ";
    else
        out += "class ";
}

} // namespace

CClassDetails::CClassDetails(const CJavaClass& javaClass) : m_attributes(javaClass)
{
    CDeclarationWriter writer(javaClass, m_attributes);
    // The declarations say what the members declare, their types' annotations included.
    writer.SetTypeAnnotations(true);
    const SClassAttributes& attributes = m_attributes.Class();

    // A class can name one long text from thousands of places: all texts together
    // stay within a budget that follows the file's size, and what is past it is "…".
    std::size_t budget = kBaseBudget + kBudgetPerImageByte * javaClass.m_image.size();
    bool spent = false;
    auto charge = [&](std::string& text) {
        if (!spent && text.size() <= budget) {
            budget -= text.size();
            return;
        }
        if (!spent)
            m_problems.push_back({0, "the declarations are longer than the " +
                                         std::to_string(kBaseBudget + kBudgetPerImageByte * javaClass.m_image.size()) +
                                         " bytes kept for them; the rest is cut"});
        spent = true;
        text = kCutMark;
    };

    if (javaClass.StoppedEarly())
        m_problems.push_back({javaClass.m_stopOffset, javaClass.m_stopReason});
    m_declaration = writer.ClassDeclaration();
    charge(m_declaration);
    m_kind = CDeclarationWriter::Kind(javaClass, m_attributes);
    m_javaRelease = CDeclarationWriter::JavaRelease(javaClass.m_majorVersion, javaClass.m_minorVersion);
    m_annotations = AnnotationTexts(attributes.annotations, charge);

    m_members.resize(javaClass.m_members.size());
    for (std::size_t i = 0; i < m_members.size(); ++i) {
        const CJavaMember& member = javaClass.m_members[i];
        const SMemberAttributes& memberAttributes = m_attributes.Member(i);
        SMember& out = m_members[i];
        out.declaration = spent ? std::string() : writer.MemberDeclaration(i);
        charge(out.declaration);
        if (!spent)
            out.annotations = AnnotationTexts(memberAttributes.annotations, charge);
        for (const SAnnotations& parameter : memberAttributes.parameterAnnotations) {
            if (spent)
                break;
            out.parameterAnnotations.push_back(AnnotationTexts(parameter, charge));
        }
        if (memberAttributes.constantValue) {
            out.hasConstantValue = true;
            AppendConstantText(out.constantValue, *memberAttributes.constantValue, member.m_descriptor);
            charge(out.constantValue);
        }
        if (memberAttributes.annotationDefault) {
            out.hasDefault = true;
            AppendElementValueText(out.defaultValue, *memberAttributes.annotationDefault);
            charge(out.defaultValue);
        }
        if (member.m_kind == kindMethod && (member.m_access & accBridge))
            out.generated = "bridge";
        else if ((member.m_access & accSynthetic) || memberAttributes.synthetic)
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
        charge(m_recordComponents.back());
        m_recordComponentAnnotations.push_back(spent ? std::vector<std::string>()
                                                      : AnnotationTexts(component.annotations, charge));
    }
    m_permittedSubclasses = DottedAll(attributes.permittedSubclasses, charge);
    m_nestHost = Dotted(attributes.nestHost);
    m_nestMembers = DottedAll(attributes.nestMembers, charge);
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
        charge(text);
        if (spent)
            break;
    }
    for (std::string directive : writer.ModuleDirectives()) {
        std::replace(directive.begin(), directive.end(), '\n', ' ');
        charge(directive);
        m_moduleDirectives.push_back(std::move(directive));
        if (spent)
            break;
    }

    m_problems.insert(m_problems.end(), m_attributes.Problems().begin(), m_attributes.Problems().end());
    m_declarationProblems = writer.Problems();
    m_problems.insert(m_problems.end(), m_declarationProblems.begin(), m_declarationProblems.end());
    std::stable_sort(m_problems.begin(), m_problems.end(),
                     [](const SProblem& a, const SProblem& b) { return a.offset < b.offset; });
}
