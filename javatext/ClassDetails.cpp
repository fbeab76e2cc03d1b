#include "ClassDetails.h"

#include "DeclarationWriter.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "ModifierWords.h"
#include "SignatureParser.h"
#include "ValueText.h"

#include <algorithm>
#include <cstring>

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
        // The text is stored before it is charged, so a name past the budget stays in the list as
        // the cut mark, and the loop ends with that one mark.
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
    // Runtime-visible annotations come first, so they are the last to be lost when the budget runs
    // out.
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

// What all texts together may hold: each text is charged as it is made, and past the
// budget it is "…", with one problem saying so.
class CTextBudget
{
public:
    CTextBudget(std::size_t budget, std::vector<SProblem>& problems) : m_total(budget), m_left(budget), m_problems(problems) {}

    void operator()(std::string& text)
    {
        if (!Fits(text.size()))
            text = kCutMark;
    }
    // Charges a text of size bytes; false when it is past the budget, to be written "…".
    bool Fits(std::size_t size)
    {
        if (!m_bSpent && size <= m_left) {
            m_left -= size;
            return true;
        }
        if (!m_bSpent)
            m_problems.push_back({0, "the declarations are longer than the " + std::to_string(m_total) +
                                         " bytes kept for them; the rest is cut"});
        m_bSpent = true;
        return false;
    }
    bool Spent() const { return m_bSpent; }

private:
    std::size_t m_total;
    std::size_t m_left;
    std::vector<SProblem>& m_problems;
    bool m_bSpent = false;
};

// Keeps texts one after another in pieces, each written once and never moved, so that
// a view of a text stays valid: a piece as long as a few usual texts, the next ones
// longer up to a limit, and a text longer than that in a piece of its own size.
class CTextPieces
{
public:
    CTextPieces(std::vector<std::unique_ptr<char[]>>& pieces, std::size_t firstPiece)
        : m_pieces(pieces), m_nextPiece(std::min(firstPiece, kLongestPiece))
    {
    }

    std::string_view Keep(std::string_view text)
    {
        if (text.size() > m_left) {
            const std::size_t size = std::max(text.size(), m_nextPiece);
            m_pieces.push_back(std::make_unique_for_overwrite<char[]>(size));
            m_at = m_pieces.back().get();
            m_left = size;
            m_nextPiece = std::min(2 * m_nextPiece, kLongestPiece);
        }
        if (text.empty())
            return {};
        std::memcpy(m_at, text.data(), text.size());
        const std::string_view kept(m_at, text.size());
        m_at += text.size();
        m_left -= text.size();
        return kept;
    }

private:
    static constexpr std::size_t kLongestPiece = std::size_t{64} << 10;
    std::vector<std::unique_ptr<char[]>>& m_pieces;
    std::size_t m_nextPiece;
    char* m_at = nullptr;
    std::size_t m_left = 0;
};

// A member's annotations, constant or default value, and what made it (its declaration charged before).
void DescribeMember(CClassDetails::SMember& out, const CJavaMember& member, const SMemberAttributes& attributes,
                    CTextBudget& charge)
{
    if (!charge.Spent())
        out.annotations = AnnotationTexts(attributes.annotations, charge);
    for (const SAnnotations& parameter : attributes.parameterAnnotations) {
        if (charge.Spent())
            break;
        out.parameterAnnotations.push_back(AnnotationTexts(parameter, charge));
    }
    if (attributes.constantValue) {
        out.hasConstantValue = true;
        AppendConstantText(out.constantValue, *attributes.constantValue, member.m_descriptor);
        charge(out.constantValue);
    }
    if (attributes.annotationDefault) {
        out.hasDefault = true;
        AppendElementValueText(out.defaultValue, *attributes.annotationDefault);
        charge(out.defaultValue);
    }
    if (member.m_kind == kindMethod && (member.m_access & accBridge))
        out.generated = "bridge";
    else if ((member.m_access & accSynthetic) || attributes.synthetic)
        out.generated = "synthetic";
}

// "pkg.Outer.run(int)", or the class alone; empty without an EnclosingMethod attribute.
std::string EnclosingMethodText(const SClassAttributes& attributes)
{
    const auto& enclosing = attributes.enclosingMethod;
    if (!enclosing)
        return {};
    std::string text = Dotted(enclosing->className);
    if (!enclosing->methodName.empty()) {
        text += '.';
        text += enclosing->methodName;
        text += '(';
        AppendParameterTypes(text, enclosing->methodDescriptor);
        text += ')';
    }
    return text;
}

// "public static pkg.Outer$Inner in pkg.Outer as Inner", each charged; none past the budget.
std::vector<std::string> InnerClassTexts(const std::vector<SInnerClass>& classes, CTextBudget& charge)
{
    std::vector<std::string> out;
    out.reserve(classes.size());
    for (const SInnerClass& inner : classes) {
        std::string& text = out.emplace_back();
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
        if (charge.Spent())
            break;
    }
    return out;
}

// The record's components and their annotations, each charged to the budget.
void DescribeRecord(CClassDetails& details, const SClassAttributes& attributes, CTextBudget& charge)
{
    for (const SRecordComponent& component : attributes.recordComponents) {
        std::string type;
        CSignatureParser parser(component.signature);
        if (component.signature.empty() || !parser.ParseField(type)) {
            std::size_t pos = 0;
            type = DescriptorToType(component.descriptor, pos, true);
        }
        details.m_recordComponents.push_back(type + " " + std::string(component.name));
        charge(details.m_recordComponents.back());
        details.m_recordComponentAnnotations.push_back(charge.Spent() ? std::vector<std::string>()
                                                               : AnnotationTexts(component.annotations, charge));
    }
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
    CTextBudget charge(kBaseBudget + kBudgetPerImageByte * javaClass.m_image.size(), m_problems);

    if (javaClass.StoppedEarly())
        m_problems.push_back({javaClass.m_stopOffset, javaClass.m_stopReason});
    m_declaration = writer.ClassDeclaration();
    charge(m_declaration);
    m_kind = CDeclarationWriter::Kind(javaClass, m_attributes);
    m_javaRelease = CDeclarationWriter::JavaRelease(javaClass.m_majorVersion, javaClass.m_minorVersion);
    m_annotations = AnnotationTexts(attributes.annotations, charge);

    m_members.resize(javaClass.m_members.size());
    {
        // Each declaration is written apart first (the writer cuts a long one by its own
        // length), then kept with the others.
        std::string declaration;
        CTextPieces kept(m_declarationPieces, 64 * m_members.size());
        for (std::size_t i = 0; i < m_members.size(); ++i) {
            if (charge.Spent())
                declaration.clear();
            else
                writer.WriteMemberDeclaration(i, declaration);
            m_members[i].declaration = charge.Fits(declaration.size()) ? kept.Keep(declaration) : kCutMark;
            DescribeMember(m_members[i], javaClass.m_members[i], m_attributes.Member(i), charge);
        }
    }
    DescribeRecord(*this, attributes, charge);
    m_permittedSubclasses = DottedAll(attributes.permittedSubclasses, charge);
    m_nestHost = Dotted(attributes.nestHost);
    m_nestMembers = DottedAll(attributes.nestMembers, charge);
    m_enclosingMethod = EnclosingMethodText(attributes);
    m_innerClasses = InnerClassTexts(attributes.innerClasses, charge);
    for (std::string directive : writer.ModuleDirectives()) {
        std::replace(directive.begin(), directive.end(), '\n', ' ');
        charge(directive);
        m_moduleDirectives.push_back(std::move(directive));
        if (charge.Spent())
            break;
    }

    m_problems.insert(m_problems.end(), m_attributes.Problems().begin(), m_attributes.Problems().end());
    m_declarationProblems = writer.Problems();
    m_problems.insert(m_problems.end(), m_declarationProblems.begin(), m_declarationProblems.end());
    std::stable_sort(m_problems.begin(), m_problems.end(),
                     [](const SProblem& a, const SProblem& b) { return a.offset < b.offset; });
}

std::vector<SProblem> CClassDetails::DamagedParts() const
{
    std::vector<SProblem> problems = m_attributes.Problems();
    problems.insert(problems.end(), m_declarationProblems.begin(), m_declarationProblems.end());
    return problems;
}
