/*
 * Puts the declarations of a class, its members and its module directives into Java source form as
 * javap words them. Types come from the Signature attribute when it parses, otherwise from the
 * descriptor or the class-file header, and a signature that had to be given up is recorded as a
 * problem. Type annotations are read into a placer first, which the signature parser consults
 * while it writes the types; so a plain descriptor is parsed as a signature too when there are
 * annotations to place. The declarations share one problem list, which therefore follows the order
 * in which they are written.
 */
#include "DeclarationWriter.h"

#include "JavaClass.h"
#include "JavaText.h"
#include "ModifierWords.h"
#include "SignatureParser.h"
#include "TypeAnnotationPlacer.h"
#include "ValueText.h"

#include <algorithm>

namespace {

// Where the erased return type of a method descriptor starts: past its parameters.
std::size_t ReturnTypePos(std::string_view d)
{
    std::size_t pos = d.empty() ? 0 : 1;  // the character after the opening "("
    while (pos < d.size() && d[pos] != ')')
        SkipDescriptorType(d, pos);
    return pos < d.size() ? pos + 1 : pos;
}

// The names of a class signature's type parameters: "<T:Ljava/lang/Object;U::Ljava/lang/Comparable<TU;>;>"
// gives T and U.
std::vector<std::string_view> TypeParameterNames(std::string_view signature)
{
    std::vector<std::string_view> names;
    if (!signature.starts_with('<'))
        return names;
    std::size_t pos = 1;
    while (pos < signature.size() && signature[pos] != '>') {
        const std::size_t start = pos;
        pos = signature.find(':', pos);
        // A name without a bound is no valid signature, so the names found so far are dropped as
        // well.
        if (pos == std::string_view::npos)
            return {};
        names.push_back(signature.substr(start, pos - start));
        // Each bound after a ':' (the class bound may be empty) ends in a ';' outside any '<>'.
        while (pos < signature.size() && signature[pos] == ':') {
            ++pos;
            // An empty class bound: in "U::Ljava/lang/Comparable<TU;>;" the first colon has
            // nothing after it, and the loop goes on with the second.
            if (pos < signature.size() && signature[pos] == ':')
                continue;
            // The ";" in "<TU;>" is met at depth 1 and passed over; the one after ">" is at depth
            // 0 and ends the bound. What follows is a colon for a further bound, the next name, or
            // the closing ">".
            for (int depth = 0; pos < signature.size();) {
                const char c = signature[pos++];
                if (c == '<')
                    ++depth;
                else if (c == '>')
                    --depth;
                else if (c == ';' && depth == 0)
                    break;
            }
        }
    }
    return names;
}

// Where the parameter list's second parameter starts (past its ", "), or its end.
std::size_t FirstParameterEnd(std::string_view parameters)
{
    // Commas inside type arguments or an annotation's parentheses do not count. In "Outer, int"
    // the comma is at 5 and the result 7; in "Map<K, V>, int" the first comma is passed over at
    // depth 1. With a single parameter the result is the whole length.
    int depth = 0;
    for (std::size_t i = 0; i + 1 < parameters.size(); ++i) {
        const char c = parameters[i];
        if (c == '<' || c == '(')
            ++depth;
        else if (c == '>' || c == ')')
            --depth;
        else if (c == ',' && depth == 0 && parameters[i + 1] == ' ')
            return i + 2;
    }
    return parameters.size();
}

} // namespace

CDeclarationWriter::CDeclarationWriter(const CJavaClass& javaClass, const CClassAttributes& attributes)
    : m_class(javaClass), m_attributes(attributes)
{
}

void CDeclarationWriter::SignatureProblem(const SAttribute* attribute, const SOwner& owner, std::size_t at,
                                          const std::string& reason)
{
    // Offset 0 stands in when the attribute is not found. The position in the message counts
    // characters within the signature, not bytes of the image.
    m_problems.push_back({attribute ? attribute->offset : 0,
                          "the signature of " + owner.Text() + " does not parse at character " + std::to_string(at) + " (" +
                              reason + "); the descriptor is used"});
}

std::string CDeclarationWriter::ClassDeclaration()
{
    const std::uint32_t flags = m_class.m_accessFlags;
    const bool isInterface = flags & accInterface;
    std::string out;
    // The class-file format sets the abstract flag on every interface, where the word would tell
    // nothing, so it is masked out.
    AppendFlagWords(out, isInterface ? flags & ~accAbstract : flags, kClassModifierWords);

    const SClassAttributes& attributes = m_attributes.Class();
    if (flags & accModule) {
        if (const auto& module = attributes.module) {
            if (module->flags & accOpen)
                out += "open ";
            out += "module ";
            AppendDottedName(out, module->name);
            if (!module->version.empty()) {
                out += '@';
                out += module->version;
            }
            return out;
        }
        // Without a Module attribute it is written as a class, as javap does.
        out += "class ";
        out += m_class.m_thisName;
        return out;
    }

    out += isInterface ? "interface " : "class ";
    out += m_class.m_thisName;
    if (!attributes.signature.empty()) {
        SClassSignature signature;
        CSignatureParser parser(attributes.signature, m_bVerbose);
        // The parser is given the placer's address, so the placer has to live until parsing is
        // done. The default SOwner stands for the class itself, as opposed to a member.
        const CTypeAnnotationPlacer placer = Placer(m_attributes.Index().ClassAttributes(), SOwner{});
        if (!placer.Empty())
            parser.SetAnnotator(&placer);
        // The parts are collected in signature and reach out only when the whole signature has
        // parsed. After a failure out still ends with the class name, and the header's names can
        // be added below.
        if (parser.ParseClass(signature)) {
            out += signature.typeParameters;
            if (isInterface) {
                if (!signature.interfaces.empty())
                    out += " extends " + signature.interfaces;
            } else {
                // A superclass of Object is left out as in source code, unless verbose output asks
                // for it.
                if (!signature.superIsObject || m_bVerbose)
                    out += " extends " + signature.superclass;
                if (!signature.interfaces.empty())
                    out += " implements " + signature.interfaces;
            }
            return out;
        }
        SignatureProblem(m_attributes.Index().FindClassAttribute("Signature"), SOwner{}, parser.ErrorPos(),
                         parser.Error());
    }
    // From the class-file header: java.lang.Object is not written, and interfaces are joined without a blank.
    if (!isInterface && !m_class.m_superName.empty() && m_class.m_superName != "java.lang.Object")
        out += " extends " + m_class.m_superName;
    // Gives "class A implements B,C", or "interface A extends B,C", since an interface extends its
    // superinterfaces.
    for (std::size_t i = 0; i < m_class.m_interfaces.size(); ++i) {
        // The check comes before each name, so a long list stops growing once the text has reached
        // its limit.
        if (CutAtMaxText(out))
            break;
        out += i == 0 ? (isInterface ? " extends " : " implements ") : ",";
        out += m_class.m_interfaces[i];
    }
    return out;
}

std::string CDeclarationWriter::MemberDeclaration(std::size_t index)
{
    std::string out;
    WriteMemberDeclaration(index, out);
    return out;
}

void CDeclarationWriter::WriteMemberDeclaration(std::size_t index, std::string& out)
{
    // The caller's string is reused and keeps no earlier text. An index past the last member
    // leaves it empty.
    out.clear();
    if (index >= m_class.m_members.size())
        return;
    const CJavaMember& member = m_class.m_members[index];
    const SMemberAttributes& attributes = m_attributes.Member(index);
    // Room for the usual declaration at once: modifiers, the name, and types a little longer than their descriptors.
    out.reserve(48 + member.m_name.size() + 2 * std::max(member.m_descriptor.size(), attributes.signature.size()));
    if (member.m_kind == kindField)
        AppendField(index, out);
    else
        AppendMethod(index, out);
}

SOwner CDeclarationWriter::MemberOwner(std::size_t index) const
{
    // The index counts through fields and methods together, as m_members does, so it is not the
    // number of the method among the methods.
    return {m_class.m_members[index].m_kind == kindField ? "field" : "method", static_cast<long>(index)};
}

void CDeclarationWriter::MemberSignatureProblem(std::size_t index, const CSignatureParser& parser)
{
    SignatureProblem(m_attributes.Index().FindMemberAttribute(index, "Signature"), MemberOwner(index),
                     parser.ErrorPos(), parser.Error());
}

void CDeclarationWriter::AppendField(std::size_t index, std::string& out)
{
    const CJavaMember& member = m_class.m_members[index];
    const SMemberAttributes& attributes = m_attributes.Member(index);
    AppendFlagWords(out, member.m_access, kFieldModifierWords);
    // Stays empty unless a parse succeeds, and empty is the sign further down to write the plain
    // descriptor type instead.
    std::string type;
    const CTypeAnnotationPlacer placer = Placer(m_attributes.Index().MemberAttributes(index), MemberOwner(index));
    if (!attributes.signature.empty()) {
        CSignatureParser parser(attributes.signature, m_bVerbose);
        if (!placer.Empty())
            parser.SetAnnotator(&placer);
        if (!parser.ParseField(type)) {
            MemberSignatureProblem(index, parser);
            // Drops whatever the failed parse may have left, which would otherwise pass for the
            // field's type.
            type.clear();
        }
    } else if (!placer.Empty()) {
        // The descriptor read as a signature, so that its types carry their annotations.
        CSignatureParser parser(member.m_descriptor);
        parser.SetAnnotator(&placer);
        if (!parser.ParseType(type))
            type.clear();
    }
    if (type.empty()) {
        std::size_t pos = 0;
        AppendDescriptorType(out, member.m_descriptor, pos, true);
    } else {
        out += type;
    }
    out += ' ';
    out += member.m_name;
}

// Fills signature from the Signature attribute or, failing that, from the descriptor if there are
// annotations to place. False means that signature is empty and the caller has to write the types
// from the descriptor itself.
bool CDeclarationWriter::ReadMethodSignature(std::size_t index, const CTypeAnnotationPlacer& placer,
                                             SMethodSignature& signature)
{
    const CJavaMember& member = m_class.m_members[index];
    const SMemberAttributes& attributes = m_attributes.Member(index);
    bool generic = false;
    if (!attributes.signature.empty()) {
        CSignatureParser parser(attributes.signature, m_bVerbose);
        if (!placer.Empty())
            parser.SetAnnotator(&placer);
        generic = parser.ParseMethod(signature);
        if (!generic) {
            MemberSignatureProblem(index, parser);
            // The descriptor may be parsed into the same object next, so nothing of the first
            // attempt may remain.
            signature = {};
        }
    }
    // No problem is recorded when this second attempt fails; the plain descriptor then serves
    // without a word.
    if (!generic && !placer.Empty()) {
        // The descriptor read as a signature, so that its types carry their annotations.
        CSignatureParser parser(member.m_descriptor);
        parser.SetAnnotator(&placer);
        generic = parser.ParseMethod(signature);
        if (!generic)
            signature = {};
    }
    return generic;
}

void CDeclarationWriter::AppendMethod(std::size_t index, std::string& out)
{
    const CJavaMember& member = m_class.m_members[index];
    SMethodSignature signature;
    const CTypeAnnotationPlacer placer = Placer(m_attributes.Index().MemberAttributes(index), MemberOwner(index));
    const bool generic = ReadMethodSignature(index, placer, signature);
    // Without a signature the types are written straight from the descriptor.
    const std::string_view d = member.m_descriptor;

    // The order of the steps is that of the source text: modifiers, "default", type parameters,
    // return type, name, parameters, throws. The signature was read beforehand, because its parts
    // are needed at several of these places.
    AppendFlagWords(out, member.m_access, kMethodModifierWords);
    // An interface's method with a body that is neither static nor private is a default method.
    const bool isInitializer = member.m_name == "<clinit>";
    if ((m_class.m_accessFlags & accInterface) && !(member.m_access & (accAbstract | accStatic | accPrivate)) &&
        !isInitializer && member.m_name != "<init>")
        out += "default ";
    if (!signature.typeParameters.empty()) {
        out += signature.typeParameters;
        out += ' ';
    }

    // Together with the static flag's word this gives "static {}". The initializer has no name,
    // parameters or throws clause to write, hence the early return.
    if (isInitializer) {
        out += "{}";
        return;
    }
    if (member.m_name == "<init>") {
        // A constructor is written with the class's full dotted name and no return type, although
        // its descriptor says V.
        out += m_class.m_thisName;
    } else {
        if (generic) {
            out += signature.returnType;
        } else {
            std::size_t pos = ReturnTypePos(d);
            AppendDescriptorType(out, d, pos, true);
        }
        out += ' ';
        out += member.m_name;
    }
    // Remembered so that the varargs step below does not take the "[]" of a return type for that
    // of a parameter.
    const std::size_t open = out.size();
    out += '(';
    if (AppendReceiver(index, placer, out)) {
        // Built apart from out, because the first parameter may have to be cut and the comma after
        // the receiver depends on whether anything is left.
        std::string parameters;
        if (generic)
            parameters = signature.parameters;
        else
            AppendParameterTypes(parameters, d);
        // An inner class's constructor receives the instance it is in as its descriptor's first
        // parameter, which the receiver stands for (a Signature leaves it out).
        if (member.m_name == "<init>" && m_attributes.Member(index).signature.empty())
            parameters.erase(0, FirstParameterEnd(parameters));
        if (!parameters.empty())
            out += ", ";
        out += parameters;
    } else if (generic) {
        out += signature.parameters;
    } else {
        AppendParameterTypes(out, d);
    }
    out += ')';
    // "main(java.lang.String[])" becomes "main(java.lang.String...)", and "int[][]" becomes
    // "int[]...", as the last pair is the one replaced. This has to come before the throws clause,
    // so that the search from the end starts in the parameter list.
    if (member.m_access & accVarargs) {
        const std::size_t last = out.rfind("[]");
        if (last != std::string::npos && last > open)
            out.replace(last, 2, "...");
    }
    AppendThrows(m_attributes.Member(index), signature, placer, out);
}

void CDeclarationWriter::AppendThrows(const SMemberAttributes& attributes, const SMethodSignature& signature,
                                      const CTypeAnnotationPlacer& placer, std::string& out)
{
    // javap writes a throws clause when the Exceptions attribute is there, from the signature when it has one.
    if (!attributes.hasExceptions)
        return;
    out += " throws ";
    // A signature may leave out its throws part although the Exceptions attribute lists names;
    // these are then written from the attribute.
    if (!signature.throws.empty()) {
        out += signature.throws;
        return;
    }
    for (std::size_t i = 0; i < attributes.exceptions.size(); ++i) {
        if (CutAtMaxText(out))
            break;
        if (i)
            out += ", ";
        // The annotation goes in front of its exception's name, and i, the position in the
        // Exceptions attribute, is what ties the two together.
        if (!placer.Empty())
            placer.Append(out, {STypeSite::throwsClause, static_cast<int>(i), 0}, {});
        AppendDottedName(out, attributes.exceptions[i]);
    }
}

CTypeAnnotationPlacer CDeclarationWriter::Placer(std::span<const SAttribute> attributes, const SOwner& owner)
{
    // Most declarations have no type annotation: their owner is not put into words for nothing.
    const auto annotated = [](const SAttribute& attribute) {
        return attribute.name == "RuntimeVisibleTypeAnnotations" || attribute.name == "RuntimeInvisibleTypeAnnotations";
    };
    // An empty placer tells the callers that there is nothing to place; they then keep to the
    // plain descriptor where there is no signature.
    if (!m_bTypeAnnotations || std::none_of(attributes.begin(), attributes.end(), annotated))
        return CTypeAnnotationPlacer({});
    // Malformed annotations are added to m_problems here, so a second call for the same owner
    // would list them twice. That is why a method's placer is made once and handed on to the steps
    // that need it.
    return CTypeAnnotationPlacer(ReadTypeAnnotations(m_class.m_image, m_attributes.Index().Pool(), attributes,
                                                     owner.Text(), m_problems),
                                 m_attributes.Class().innerClasses);
}

bool CDeclarationWriter::AppendReceiver(std::size_t index, const CTypeAnnotationPlacer& placer, std::string& out) const
{
    // A receiver parameter is optional in Java source and is written just for the sake of its
    // annotations.
    if (!placer.Has(STypeSite::receiver))
        return false;
    const CJavaMember& member = m_class.m_members[index];
    std::string internal(m_class.m_thisName);
    // The class name is stored dotted, but signatures and the InnerClasses entries use slashes:
    // "pkg.Outer$Inner" becomes "pkg/Outer$Inner".
    std::replace(internal.begin(), internal.end(), '.', '/');
    std::string type = "L";
    std::string name = "this";
    if (member.m_name == "<init>") {
        // An inner class's constructor receives the instance the new one is in.
        const auto& inner = m_attributes.Class().innerClasses;
        const auto self = std::find_if(inner.begin(), inner.end(), [&](const SInnerClass& c) { return c.inner == internal; });
        // Without an enclosing instance there is no receiver to name: the class is not listed, has
        // no outer class recorded, or is static.
        if (self == inner.end() || self->outer.empty() || (self->flags & accStatic))
            return false;
        type += self->outer;
        // The name is cut after the last "/" or "$": for the outer class "pkg/Outer$Mid" the
        // receiver is called "Mid.this".
        const std::size_t simple = self->outer.find_last_of("/$");
        name = std::string(simple == std::string_view::npos ? self->outer : self->outer.substr(simple + 1)) + ".this";
    } else {
        // A static method has no this.
        if (member.m_access & accStatic)
            return false;
        type += internal;
        // The receiver of a generic class carries the class's own parameters as arguments. For a
        // class Box with T and U the type becomes "LBox<TT;TU;>;", each name written as a type
        // variable.
        const std::vector<std::string_view> parameters = TypeParameterNames(m_attributes.Class().signature);
        if (!parameters.empty()) {
            type += '<';
            for (const std::string_view parameter : parameters)
                type += 'T' + std::string(parameter) + ';';
            type += '>';
        }
    }
    type += ';';
    // The type was put together as a signature so that the parser can place the annotations in it.
    // The text goes to out after the parse succeeds, so a result of false leaves out unchanged and
    // the caller writes the ordinary parameter list.
    std::string text;
    CSignatureParser parser(type);
    parser.SetAnnotator(&placer);
    if (!parser.ParseReceiver(text))
        return false;
    out += text;
    out += ' ';
    out += name;
    return true;
}

std::vector<std::string> CDeclarationWriter::ModuleDirectives() const
{
    std::vector<std::string> directives;
    const auto& module = m_attributes.Class().module;
    if (!module)
        return directives;
    // A list after the first line: "to" or "with", then one name per line.
    auto appendList = [](std::string& out, const char* word, const std::vector<std::string_view>& names) {
        // For the names a and b with the word "to" this adds " to", a newline, "a,", a newline and
        // "b;". An empty list adds just the semicolon, as for an export to everyone. When the text
        // has reached its limit, the list ends without one.
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (CutAtMaxText(out))
                return;
            out += i == 0 ? std::string(" ") + word + "\n" : std::string(",\n");
            AppendDottedName(out, names[i]);
        }
        out += ';';
    };
    for (const SModuleRequires& required : module->required) {
        std::string text = "requires";
        if (required.flags & accStaticPhase)
            text += " static";
        if (required.flags & accTransitive)
            text += " transitive";
        text += ' ';
        AppendDottedName(text, required.name);
        text += ';';
        directives.push_back(std::move(text));
    }
    // Both lists have the same element type, so one loop serves them, and comparing the address
    // tells which word to write. All exports come before the first opens.
    for (const auto* packages : {&module->exports, &module->opens}) {
        for (const SModulePackage& package : *packages) {
            std::string text = packages == &module->exports ? "exports " : "opens ";
            AppendDottedName(text, package.package);
            appendList(text, "to", package.to);
            directives.push_back(std::move(text));
        }
    }
    for (const std::string_view service : module->uses) {
        std::string text = "uses ";
        AppendDottedName(text, service);
        text += ';';
        directives.push_back(std::move(text));
    }
    for (const SModuleProvides& provided : module->provides) {
        std::string text = "provides  ";
        AppendDottedName(text, provided.service);
        appendList(text, "with", provided.with);
        directives.push_back(std::move(text));
    }
    return directives;
}

std::string_view CDeclarationWriter::Kind(const CJavaClass& javaClass, const CClassAttributes& attributes)
{
    const std::uint32_t flags = javaClass.m_accessFlags;
    if (flags & accModule)
        return "module";
    // An annotation type has the interface flag too, so this test has to come before the next one.
    if (flags & accAnnotation)
        return "annotation";
    if (flags & accInterface)
        return "interface";
    if (flags & accEnum)
        return "enum";
    // Records have no access flag of their own; the class's attributes tell them from ordinary
    // classes.
    if (attributes.Class().isRecord)
        return "record";
    return "class";
}

std::string CDeclarationWriter::JavaRelease(std::uint16_t major, std::uint16_t minor)
{
    if (major < 45)
        return {};
    // Major versions up to 48 use the old numbering: 45 gives "1.1" and 48 gives "1.4". From 49 on
    // the number stands alone: 49 gives "5" and 61 gives "17".
    std::string release = major <= 48 ? "1." + std::to_string(major - 44) : std::to_string(major - 44);
    // A minor version of 0xFFFF marks a class compiled with preview features; other minor versions
    // are not shown.
    if (minor == 0xFFFF)
        release += " (preview)";
    return release;
}
