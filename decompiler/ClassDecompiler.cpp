#include "ClassDecompiler.h"

#include "AccessFlags.h"
#include "AttributeIndex.h"
#include "ClassAttributes.h"
#include "ClassContext.h"
#include "CodeAttribute.h"
#include "ByteCursor.h"
#include "CodeText.h"
#include "ConstantPool.h"
#include "Descriptors.h"
#include "GenericSignature.h"
#include "InstructionReader.h"
#include "JavaClass.h"
#include "JavaLiterals.h"
#include "JavaPrinter.h"
#include "JavaText.h"
#include "ModifiedUtf8.h"
#include "PoolReader.h"
#include "PoolText.h"
#include "SourceNames.h"

#include <cstring>
#include <memory>
#include <set>

namespace {

// Nested classes deeper than this are written as their own names only.
constexpr int kMaxNesting = 16;

std::string Modifiers(std::uint16_t flags, std::uint16_t allowed)
{
    static const struct {
        std::uint16_t bit;
        const char* word;
    } kWords[] = {{accPublic, "public"},       {accPrivate, "private"},   {accProtected, "protected"},
                  {accAbstract, "abstract"},   {accStatic, "static"},     {accFinal, "final"},
                  {accTransient, "transient"}, {accVolatile, "volatile"}, {accSynchronized, "synchronized"},
                  {accNative, "native"}};
    std::string out;
    for (const auto& w : kWords)
        if ((flags & allowed & w.bit) != 0)
            out += std::string(w.word) + " ";
    return out;
}

// A comment javac reads as a comment: a backslash can start no \u escape, and */ cannot end it.
std::string CommentText(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            out += "\\\\";
        else if (text[i] == '*' && i + 1 < text.size() && text[i + 1] == '/')
            out += "*\\";
        else if (text[i] == '\r')
            out += "\\r";
        else
            out += text[i];
    }
    return out;
}

std::string DefaultArgument(const std::string& type, const CSourceNames& names)
{
    switch (type[0]) {
    case 'Z': return "false";
    case 'B': return "(byte) 0";
    case 'C': return "(char) 0";
    case 'S': return "(short) 0";
    case 'I': return "0";
    case 'J': return "0L";
    case 'F': return "0.0f";
    case 'D': return "0.0";
    default: return "(" + names.TypeName(type) + ") null";
    }
}

std::string DefaultArguments(const std::vector<std::string>& parameters, std::size_t first, const CSourceNames& names)
{
    std::string out = "(";
    for (std::size_t i = first; i < parameters.size(); ++i)
        out += (i > first ? ", " : "") + DefaultArgument(parameters[i], names);
    return out + ")";
}

std::string ConstantText(const SConstant& constant, std::string_view descriptor)
{
    switch (constant.kind) {
    case SConstant::kindInteger:
        return IntLiteralAs(static_cast<std::int32_t>(static_cast<std::uint32_t>(constant.bits)),
                            descriptor.empty() ? 'I' : descriptor[0]);
    case SConstant::kindLong:
        return std::to_string(static_cast<std::int64_t>(constant.bits)) + "L";
    case SConstant::kindFloat: {
        const auto bits = static_cast<std::uint32_t>(constant.bits);
        float f = 0;
        std::memcpy(&f, &bits, sizeof f);
        return FloatLiteral(f);
    }
    case SConstant::kindDouble: {
        double d = 0;
        std::memcpy(&d, &constant.bits, sizeof d);
        return DoubleLiteral(d);
    }
    case SConstant::kindString: {
        std::string quoted;
        AppendJavaQuoted(quoted, constant.text, '"');
        return quoted;
    }
    }
    return "0";
}

// The call of the super or another constructor that a constructor's code makes on this:
// the first constructor call that no new is waiting for.
bool FindConstructorCall(const CCodeAttribute& code, const CPoolReader& pool, std::string_view thisName,
                         std::string_view superName, SMemberRef& out)
{
    CInstructionReader reader(code.m_code);
    SInstruction insn;
    std::vector<std::string_view> pending;
    while (reader.Next(insn)) {
        if (insn.opcode == 187) {
            std::string_view name;
            pending.push_back(pool.ClassName(insn.operand, name) ? name : std::string_view());
        } else if (insn.opcode == 183) {
            SMemberRef ref;
            if (!pool.Member(insn.operand, ref) || ref.name != "<init>")
                continue;
            if (!pending.empty() && pending.back() == ref.owner) {
                pending.pop_back();
                continue;
            }
            if (ref.owner == thisName || ref.owner == superName) {
                out = ref;
                return true;
            }
        }
    }
    return false;
}

std::string ParameterList(const std::vector<std::string>& types)
{
    std::string out;
    for (std::size_t i = 0; i < types.size(); ++i)
        out += (i ? ", " : "") + types[i];
    return out;
}

// Everything one class of the unit needs while it is written.
struct SClassParts {
    CAttributeIndex index;
    CClassAttributes attributes;
    CPoolReader pool;
    CPoolText poolText;
    explicit SClassParts(const CJavaClass& javaClass)
        : index(javaClass), attributes(javaClass), pool(javaClass.m_image, index),
          poolText(javaClass.m_image, index.Pool())
    {
    }
};

}  // namespace

CClassDecompiler::CClassDecompiler(const CJavaClass& topLevel, NestedLookup lookup, SDecompileLimits limits)
    : m_class(topLevel), m_lookup(std::move(lookup)), m_limits(limits)
{
}

std::string CClassDecompiler::StoredName(const CJavaClass& javaClass, bool super)
{
    const CAttributeIndex attributeIndex(javaClass);
    const CConstantPool& pool = attributeIndex.Pool();
    std::string fallback = super ? javaClass.m_superName : javaClass.m_thisName;
    std::replace(fallback.begin(), fallback.end(), '.', '/');
    if (pool.EndPos() < 10)
        return fallback;
    const std::size_t at = pool.EndPos() + (super ? 4 : 2);
    CByteCursor cursor(javaClass.m_image, at);
    const std::uint16_t index = cursor.ReadU2();
    const std::size_t pos = pool.ClassNamePos(index);
    std::string_view name;
    if (!cursor.Ok() || !pool.Utf8View(pos, name))
        return fallback;
    return std::string(name);
}

SSourceUnit CClassDecompiler::Decompile()
{
    SSourceUnit unit;
    std::string name = StoredName(m_class);
    const std::size_t slash = name.rfind('/');
    const std::string package = slash == std::string::npos ? std::string() : name.substr(0, slash);
    std::string out;
    if (!package.empty()) {
        std::string dotted = CSourceNames::Text(package);
        std::replace(dotted.begin(), dotted.end(), '/', '.');
        out += "package " + dotted + ";\n\n";
    }
    AppendClass(out, m_class, 0, 0, unit);
    unit.text = std::move(out);
    unit.path = name + ".java";
    return unit;
}

void CClassDecompiler::AppendClass(std::string& out, const CJavaClass& javaClass, int indent, int depth,
                                   SSourceUnit& unit)
{
    SClassParts parts(javaClass);
    const SClassAttributes& attributes = parts.attributes.Class();
    m_placed.insert(StoredName(javaClass));
    CSourceNames names;
    names.Learn(attributes);

    const std::string thisName = StoredName(javaClass);
    const std::string superName = javaClass.m_superName.empty() ? std::string() : StoredName(javaClass, true);

    SClassContext context;
    context.thisName = thisName;
    context.superName = superName;
    context.pool = &parts.pool;
    context.names = &names;

    std::uint16_t flags = static_cast<std::uint16_t>(javaClass.m_accessFlags);
    bool nested = false;
    std::string simpleName;
    for (const SInnerClass& inner : attributes.innerClasses)
        if (inner.inner == std::string_view(thisName) && !inner.outer.empty() && !inner.name.empty()) {
            flags = inner.flags;
            nested = true;
            simpleName = CSourceNames::Text(inner.name);
        }
    if (simpleName.empty()) {
        const std::size_t cut = thisName.find_last_of('/');
        simpleName = CSourceNames::Text(cut == std::string::npos ? thisName : thisName.substr(cut + 1));
    }
    context.isInterface = (flags & accInterface) != 0;
    const bool isEnum = (flags & accEnum) != 0 && superName == "java/lang/Enum";
    const bool isRecord = attributes.isRecord && superName == "java/lang/Record";
    // A record's components: their fields and the canonical constructor's parameters are its header.
    std::vector<std::string> componentNames;
    std::string canonical = "(";
    std::string header;
    for (const SRecordComponent& component : attributes.recordComponents) {
        componentNames.push_back(CSourceNames::Text(component.name));
        canonical += std::string(component.descriptor);
        std::string type;
        if (component.signature.empty() || !CGenericSignature(component.signature, names).ReadField(type))
            type = names.TypeName(component.descriptor);
        header += (header.empty() ? "" : ", ") + type + " " + componentNames.back();
    }
    canonical += ")V";
    const bool isInner = nested && depth > 0 && !(flags & accStatic) && !(flags & accInterface) && !isEnum;
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const std::string pad4(static_cast<std::size_t>(indent) + 4, ' ');

    if (nested && depth == 0)
        out += "// An inner class of " + names.ClassName(names.OuterOf(thisName)) + ", written on its own.\n";

    // The names of members and of packages that no local may take.
    std::set<std::string> reserved;
    for (int i = 1; i < parts.index.Pool().Count(); ++i) {
        std::string_view name;
        if (parts.pool.ClassName(i, name)) {
            std::size_t start = name.find_first_not_of('[');
            if (start != std::string_view::npos && name[start] == 'L')
                ++start;
            const std::size_t cut = name.find('/', start);
            if (start != std::string_view::npos && cut != std::string_view::npos)
                reserved.insert(CSourceNames::Text(name.substr(start, cut - start)));
        }
    }
    // A static initializer assigns static finals by their simple names, which no local of it may take.
    std::set<std::string> fieldNames;
    const std::size_t memberCount = javaClass.m_members.size();
    for (std::size_t m = 0; m < memberCount; ++m) {
        const CJavaMember& member = javaClass.m_members[m];
        const SMemberAttributes& memberAttributes = parts.attributes.Member(m);
        if (member.m_kind == kindField) {
            fieldNames.insert(CSourceNames::Text(member.m_name));
            SClassContext::SField field;
            field.isStatic = (member.m_access & accStatic) != 0;
            field.isFinal = (member.m_access & accFinal) != 0;
            field.hasConstant = memberAttributes.constantValue.has_value();
            std::string generic;
            if (!memberAttributes.signature.empty() &&
                CGenericSignature(memberAttributes.signature, names).ReadField(generic) &&
                generic != names.TypeName(member.m_descriptor))
                field.genericType = generic;
            context.fields[std::string(member.m_name) + ":" + std::string(member.m_descriptor)] = field;
            if (isInner && (member.m_access & accSynthetic) && member.m_name.substr(0, 5) == "this$") {
                context.outerField = std::string(member.m_name);
                const std::string_view d = member.m_descriptor;
                if (d.size() > 2 && d[0] == 'L')
                    context.outerClass = std::string(d.substr(1, d.size() - 2));
            }
        } else {
            SClassContext::SMethod method;
            if (!memberAttributes.signature.empty()) {
                CGenericSignature signature(memberAttributes.signature, names);
                std::string typeParameters;
                std::vector<std::string> generics;
                std::string returnType;
                std::vector<std::string> throws;
                std::vector<std::string> erased;
                std::string erasedReturn;
                if (signature.ReadMethod(typeParameters, generics, returnType, throws) &&
                    ReadMethodDescriptor(member.m_descriptor, erased, erasedReturn) && generics.size() == erased.size()) {
                    method.usesMethodVariables = !typeParameters.empty();
                    for (std::size_t p = 0; p < generics.size(); ++p)
                        method.genericParameters.push_back(generics[p] == names.TypeName(erased[p]) ? std::string()
                                                                                                   : generics[p]);
                    if (returnType != names.TypeName(erasedReturn == "V" ? "V" : erasedReturn))
                        method.genericReturn = returnType;
                }
            }
            context.methods[std::string(member.m_name) + std::string(member.m_descriptor)] = method;
        }
    }
    if (isInner && context.outerField.empty()) {
        // Without the field the outer instance cannot be named; the constructors still take it.
        context.outerClass = names.OuterOf(thisName);
    }

    // The declaration.
    std::string keyword = "class";
    std::uint16_t allowed = accPublic | accPrivate | accProtected | accStatic | accFinal | accAbstract;
    if (flags & accAnnotation) {
        keyword = "@interface";
        allowed = accPublic | accPrivate | accProtected | accStatic;
    } else if (flags & accInterface) {
        keyword = "interface";
        allowed = accPublic | accPrivate | accProtected | accStatic;
    } else if (isEnum) {
        keyword = "enum";
        allowed = accPublic | accPrivate | accProtected;
    } else if (isRecord) {
        keyword = "record";
        allowed = accPublic | accPrivate | accProtected;
    }
    if (!nested || depth == 0)
        allowed &= static_cast<std::uint16_t>(~(accPrivate | accProtected | accStatic));
    out += pad + Modifiers(flags, allowed) + keyword + " " + simpleName;
    std::string typeParameters;
    std::string superclass;
    std::vector<std::string> interfaces;
    bool generic = false;
    if (!attributes.signature.empty()) {
        CGenericSignature signature(attributes.signature, names);
        generic = signature.ReadClass(typeParameters, superclass, interfaces);
        if (generic && interfaces.size() != javaClass.m_interfaces.size())
            generic = false;
    }
    if (!generic) {
        typeParameters.clear();
        superclass = superName.empty() ? std::string() : names.ClassName(superName);
        interfaces.clear();
        for (std::string_view i : javaClass.m_interfaces) {
            std::string slashed(i);
            std::replace(slashed.begin(), slashed.end(), '.', '/');
            interfaces.push_back(names.ClassName(slashed));
        }
    }
    out += typeParameters;
    if (isRecord)
        out += "(" + header + ")";
    if (!(flags & accInterface) && !isEnum && !isRecord && !superclass.empty() && superclass != "java.lang.Object")
        out += " extends " + superclass;
    if (flags & accAnnotation) {
        interfaces.erase(std::remove(interfaces.begin(), interfaces.end(), "java.lang.annotation.Annotation"),
                         interfaces.end());
    }
    if (!interfaces.empty())
        out += std::string((flags & accInterface) ? " extends " : " implements ") + ParameterList(interfaces);
    out += " {\n";

    // Each method, decompiled or fallen back, as text; the enum's constants from its initializer.
    std::vector<std::string> constants;
    std::size_t constantsFound = 0;
    std::string enumArguments = "()";  // default arguments of the first constructor, for constants not decompiled
    std::vector<std::string> fieldLines;
    // An interface's fields without a constant: javac assigns them in the initializer, which an
    // interface's source cannot hold, so each takes its value in its declaration.
    std::vector<std::pair<std::string, std::size_t>> blankInterfaceFields;
    std::string methodsText;
    std::string enumConstantsText;

    for (std::size_t m = 0; m < memberCount; ++m) {
        const CJavaMember& member = javaClass.m_members[m];
        if (member.m_kind != kindField)
            continue;
        const SMemberAttributes& memberAttributes = parts.attributes.Member(m);
        const std::string name = CSourceNames::Text(member.m_name);
        if (isEnum && (member.m_access & accEnum)) {
            constants.push_back(name);
            continue;
        }
        if (isEnum && name == "$VALUES" && (member.m_access & accSynthetic))
            continue;
        if (isRecord && !(member.m_access & accStatic) &&
            std::find(componentNames.begin(), componentNames.end(), name) != componentNames.end())
            continue;
        if (!context.outerField.empty() && member.m_name == context.outerField)
            continue;
        std::string type = names.TypeName(member.m_descriptor);
        const auto& field = context.fields[std::string(member.m_name) + ":" + std::string(member.m_descriptor)];
        if (!field.genericType.empty())
            type = field.genericType;
        std::string line = pad4 + Modifiers(member.m_access, accPublic | accPrivate | accProtected | accStatic | accFinal |
                                                                 accTransient | accVolatile) +
                           type + " " + name;
        if (memberAttributes.constantValue && (member.m_access & accFinal))
            line += " = " + ConstantText(*memberAttributes.constantValue, member.m_descriptor);
        else if (context.isInterface)
            blankInterfaceFields.push_back({name, fieldLines.size()});
        fieldLines.push_back(line);
    }

    for (std::size_t m = 0; m < memberCount; ++m) {
        const CJavaMember& member = javaClass.m_members[m];
        if (member.m_kind != kindMethod)
            continue;
        const SMemberAttributes& memberAttributes = parts.attributes.Member(m);
        const std::string name = CSourceNames::Text(member.m_name);
        if ((member.m_access & accBridge) || name == "$deserializeLambda$")
            continue;
        // A lambda's body stays a method of its own, which the lambda calls, under a name javac never makes.
        const std::string declaredName = IsLambdaBody(name) ? LambdaBodyName(name) : name;
        if (isEnum && ((name == "values" && member.m_descriptor == "()[L" + thisName + ";") ||
                       (name == "valueOf" && member.m_descriptor == "(Ljava/lang/String;)L" + thisName + ";") ||
                       (name == "$values" && (member.m_access & accSynthetic))))
            continue;
        std::vector<std::string> parameters;
        std::string returnType;
        if (!ReadMethodDescriptor(member.m_descriptor, parameters, returnType))
            continue;
        // A lambda's body or a synthetic constructor that takes a local or anonymous class cannot be
        // declared (the method that makes the class falls back; calls of the constructor go to the one it calls).
        if ((IsLambdaBody(name) || (name == "<init>" && (member.m_access & accSynthetic))) &&
            std::any_of(parameters.begin(), parameters.end(), [&](const std::string& t) {
                return t.size() > 2 && t.back() == ';' &&
                       names.IsUnnameable(std::string_view(t).substr(t.find('L') + 1, t.size() - t.find('L') - 2));
            }))
            continue;
        const bool isConstructor = name == "<init>";
        const bool isInitializer = name == "<clinit>";
        // Parameters the source does not declare: an enum's name and ordinal, an inner class's outer instance.
        std::size_t hidden = 0;
        if (isConstructor && isEnum && parameters.size() >= 2 && parameters[0] == "Ljava/lang/String;" &&
            parameters[1] == "I")
            hidden = 2;
        if (isConstructor && isInner && !parameters.empty() && parameters[0][0] == 'L')
            hidden = 1;
        if (isConstructor && isEnum && enumArguments == "()" && hidden == 2)
            enumArguments = DefaultArguments(parameters, 2, names);

        std::vector<std::string_view> parameterNames;
        for (const SParameter& p : memberAttributes.parameters)
            parameterNames.push_back(p.name);

        const SClassContext::SMethod& info = context.methods[std::string(member.m_name) + std::string(member.m_descriptor)];
        std::vector<std::string> declared;
        for (std::size_t p = hidden; p < parameters.size(); ++p)
            declared.push_back(names.TypeName(parameters[p]));
        std::string genericTypeParameters;
        std::string genericReturn;
        std::vector<std::string> throws;
        if (!memberAttributes.signature.empty()) {
            CGenericSignature signature(memberAttributes.signature, names);
            std::vector<std::string> generics;
            std::string typeParameters2;
            std::string returnText;
            std::vector<std::string> signatureThrows;
            if (signature.ReadMethod(typeParameters2, generics, returnText, signatureThrows) &&
                generics.size() == declared.size()) {
                declared = generics;
                genericTypeParameters = typeParameters2;
                genericReturn = returnText;
                throws = signatureThrows;
            }
        }
        if (throws.empty())
            for (std::string_view e : memberAttributes.exceptions)
                throws.push_back(names.ClassName(e));
        if ((member.m_access & accVarargs) && !declared.empty() && declared.back().size() > 2 &&
            declared.back().substr(declared.back().size() - 2) == "[]")
            declared.back() = declared.back().substr(0, declared.back().size() - 2) + "...";

        // The body.
        CCodeAttribute code;
        const SAttribute* codeAttribute = parts.index.FindMemberAttribute(m, "Code");
        std::string body;
        SMethodBody decompiled;
        bool ok = false;
        std::string reason;
        if (codeAttribute) {
            code.Decode(std::span(javaClass.m_image).subspan(codeAttribute->offset, codeAttribute->length),
                        codeAttribute->offset, parts.index.Pool());
            CMethodDecompiler decompiler(context, member.m_access, member.m_name, member.m_descriptor, code,
                                         parameterNames, m_limits);
            ok = decompiler.Run(decompiled);
            reason = decompiler.Reason();
            if (ok && isConstructor) {
                // javac assigns a final field with a constant in each constructor too; its declaration does that here.
                std::vector<SStatement>& statements = decompiled.statements;
                statements.erase(
                    std::remove_if(statements.begin(), statements.end(),
                                   [&](const SStatement& st) {
                                       if (st.kind != EStatement::expression || st.expr->kind != EExpression::assign)
                                           return false;
                                       const ExpressionPtr& target = st.expr->args[0];
                                       if (target->kind != EExpression::field || target->owner != thisName ||
                                           target->args[0]->kind != EExpression::thisRef ||
                                           st.expr->args[1]->kind != EExpression::literal)
                                           return false;
                                       const auto f = context.fields.find(target->name + ":" + target->type);
                                       return f != context.fields.end() && f->second.isFinal && f->second.hasConstant &&
                                              !f->second.isStatic;
                                   }),
                    statements.end());
            }
            if (ok && hidden > 0) {
                // The hidden parameters may be used only where javac puts them.
                std::vector<SStatement>& statements = decompiled.statements;
                if (!statements.empty() && statements.front().kind == EStatement::constructorCall &&
                    statements.front().expr->owner == "java/lang/Enum")
                    statements.erase(statements.begin());
            }
            if (ok) {
                // A generic return type is cast to: the body's values have erased types.
                std::string castReturn = info.genericReturn;
                if (!genericTypeParameters.empty())
                    castReturn = genericReturn != names.TypeName(returnType) ? genericReturn : std::string();
                if (isRecord && isConstructor && member.m_descriptor == canonical) {
                    // The canonical constructor's parameters are named as the components, and it calls no super.
                    std::set<std::string> own = reserved;
                    for (std::size_t p = 0; p < componentNames.size() && p < decompiled.variables.size(); ++p) {
                        decompiled.variables[p].name = componentNames[p];
                        own.erase(componentNames[p]);
                    }
                    CJavaPrinter::NameVariables(decompiled.variables, own);
                } else if (isInitializer) {
                    std::set<std::string> own = reserved;
                    own.insert(fieldNames.begin(), fieldNames.end());
                    CJavaPrinter::NameVariables(decompiled.variables, own);
                } else {
                    CJavaPrinter::NameVariables(decompiled.variables, reserved);
                }
                if (isRecord && isConstructor && !decompiled.statements.empty() &&
                    decompiled.statements.front().kind == EStatement::constructorCall &&
                    decompiled.statements.front().expr->owner == "java/lang/Record")
                    decompiled.statements.erase(decompiled.statements.begin());
                // Enum constants come out of the initializer's assignments.
                if (isInitializer && isEnum) {
                    std::vector<SStatement>& statements = decompiled.statements;
                    CJavaPrinter printer(context, decompiled, "V", "", true);
                    for (std::size_t i = 0; i < statements.size();) {
                        const SStatement& s = statements[i];
                        const ExpressionPtr& e = s.expr;
                        if (s.kind == EStatement::expression && e && e->kind == EExpression::assign &&
                            e->args[0]->kind == EExpression::staticField && e->args[0]->owner == thisName) {
                            const std::string field = CSourceNames::Text(e->args[0]->name);
                            const ExpressionPtr& value = e->args[1];
                            if (std::find(constants.begin(), constants.end(), field) != constants.end() &&
                                value->kind == EExpression::newObject && value->owner == thisName &&
                                value->args.size() >= 2) {
                                std::vector<std::string> ctorParameters;
                                std::string ctorReturn;
                                ReadMethodDescriptor(value->descriptor, ctorParameters, ctorReturn);
                                std::string rest = "(";
                                for (std::size_t p = 2; p < ctorParameters.size(); ++p)
                                    rest += ctorParameters[p];
                                rest += ")V";
                                std::vector<ExpressionPtr> args(value->args.begin() + 2, value->args.end());
                                enumConstantsText += (enumConstantsText.empty() ? "" : ",\n") + pad4 + field +
                                                     (args.empty() ? std::string() : printer.Arguments(args, 0, rest));
                                ++constantsFound;
                                statements.erase(statements.begin() + static_cast<std::ptrdiff_t>(i));
                                continue;
                            }
                            if (field == "$VALUES") {
                                statements.erase(statements.begin() + static_cast<std::ptrdiff_t>(i));
                                continue;
                            }
                        }
                        ++i;
                    }
                    if (constantsFound != constants.size()) {
                        ok = false;
                        enumConstantsText.clear();
                        reason = "the enum's constants are not created the way javac creates them";
                    }
                }
                if (ok) {
                    CJavaPrinter printer(context, decompiled, returnType, castReturn, isInitializer);
                    printer.AppendBody(body, indent + 8);
                }
            }
        } else if (!(member.m_access & (accAbstract | accNative))) {
            reason = "the method has no code";
        }
        // A record's toString, hashCode and equals that javac made through ObjectMethods are implied.
        if (isRecord && !ok && reason.find("ObjectMethods") != std::string::npos &&
            ((name == "toString" && member.m_descriptor == "()Ljava/lang/String;") ||
             (name == "hashCode" && member.m_descriptor == "()I") ||
             (name == "equals" && member.m_descriptor == "(Ljava/lang/Object;)Z")))
            continue;
        if (codeAttribute && !ok) {
            std::string method = names.ClassName(thisName) + "." + (isConstructor ? simpleName : name) + "(";
            for (std::size_t p = 0; p < parameters.size(); ++p)
                method += (p ? ", " : "") + names.TypeName(parameters[p]);
            method += ")";
            unit.notDecompiled.push_back({method, reason});
            std::string bytecode;
            AppendMemberCode(bytecode, javaClass, parts.index, parts.poolText, m, false);
            body = pad + "        /* not decompiled: " + CommentText(ModifiedUtf8ToUtf8(reason)) + "\n";
            std::size_t start = 0;
            while (start < bytecode.size()) {
                std::size_t end = bytecode.find('\n', start);
                if (end == std::string::npos)
                    end = bytecode.size();
                body += pad + "        " + CommentText(std::string_view(bytecode).substr(start, end - start)) + "\n";
                start = end + 1;
            }
            body += pad + "        */\n";
            SMemberRef call;
            if (isConstructor && !isEnum && !(isRecord && member.m_descriptor == canonical) &&
                FindConstructorCall(code, parts.pool, thisName, superName, call)) {
                std::vector<std::string> callParameters;
                std::string callReturn;
                ReadMethodDescriptor(call.descriptor, callParameters, callReturn);
                std::size_t skip = 0;
                if (call.owner == thisName && hidden > 0)
                    skip = hidden;
                body += pad + "        " + (call.owner == thisName ? "this" : "super") +
                        DefaultArguments(callParameters, skip, names) + ";\n";
            }
            body += pad + "        " + std::string(isInitializer ? "if (true) " : "") +
                    "throw new java.lang.UnsupportedOperationException(\"not decompiled\");\n";
        }
        if (isInitializer && context.isInterface) {
            std::vector<std::string> values(blankInterfaceFields.size());
            bool moved = ok;
            if (ok) {
                CJavaPrinter printer(context, decompiled, "V", "", false);
                for (const SStatement& st : decompiled.statements) {
                    const bool assigns = st.kind == EStatement::expression && st.expr->kind == EExpression::assign &&
                                         st.expr->args[0]->kind == EExpression::staticField &&
                                         st.expr->args[0]->owner == thisName;
                    const std::string field = assigns ? CSourceNames::Text(st.expr->args[0]->name) : std::string();
                    const auto it = std::find_if(blankInterfaceFields.begin(), blankInterfaceFields.end(),
                                                 [&](const auto& f) { return f.first == field; });
                    if (st.kind == EStatement::returnValue && !st.expr)
                        continue;
                    if (it == blankInterfaceFields.end() || !values[it - blankInterfaceFields.begin()].empty()) {
                        moved = false;
                        break;
                    }
                    values[it - blankInterfaceFields.begin()] = printer.Value(st.expr->args[1], st.expr->args[0]->type);
                }
            }
            if (!moved && ok) {
                ok = false;
                reason = "an interface's initializer does more than give its fields their values";
            }
            if (moved) {
                for (std::size_t f = 0; f < values.size(); ++f)
                    if (!values[f].empty())
                        fieldLines[blankInterfaceFields[f].second] += " = " + values[f];
                continue;
            }
            // Not decompiled: the fields take their value from a method that throws, which holds the bytecode.
            for (const auto& f : blankInterfaceFields)
                fieldLines[f.second] += " = " + names.ClassName(thisName) + ".notDecompiled$()";
            if (body.empty() || body.find("not decompiled") == std::string::npos) {
                std::string bytecode;
                AppendMemberCode(bytecode, javaClass, parts.index, parts.poolText, m, false);
                std::string method = names.ClassName(thisName) + ".<clinit>()";
                unit.notDecompiled.push_back({method, reason});
                body = pad + "        /* not decompiled: " + CommentText(ModifiedUtf8ToUtf8(reason)) + "\n";
                std::size_t start = 0;
                while (start < bytecode.size()) {
                    std::size_t end = bytecode.find('\n', start);
                    if (end == std::string::npos)
                        end = bytecode.size();
                    body += pad + "        " + CommentText(std::string_view(bytecode).substr(start, end - start)) + "\n";
                    start = end + 1;
                }
                body += pad + "        */\n";
            } else {
                body.resize(body.rfind(pad + "        if (true)"));
            }
            methodsText += "\n" + pad4 + "private static <T> T notDecompiled$() {\n" + body + pad + "        " +
                           "throw new java.lang.UnsupportedOperationException(\"not decompiled\");\n" + pad4 + "}\n";
            continue;
        }
        if (isInitializer && body.empty())
            continue;
        if (isInitializer) {
            methodsText += "\n" + pad4 + "static {\n" + body + pad4 + "}\n";
            continue;
        }
        // The declaration.
        std::vector<std::string> parameterTexts;
        for (std::size_t p = 0; p < declared.size(); ++p) {
            std::string pname;
            const std::size_t v = p + hidden;
            if (isRecord && isConstructor && member.m_descriptor == canonical && p < componentNames.size())
                pname = componentNames[p];
            else if (ok && v < decompiled.variables.size())
                pname = decompiled.variables[v].name;
            else if (v < parameterNames.size() && CSourceNames::IsIdentifier(parameterNames[v]))
                pname = std::string(parameterNames[v]);
            else
                pname = "arg" + std::to_string(p);
            parameterTexts.push_back(declared[p] + " " + pname);
        }
        std::uint16_t methodAllowed = accPublic | accPrivate | accProtected | accStatic | accFinal | accSynchronized | accNative |
                                      accAbstract;
        std::string modifiers;
        if (context.isInterface) {
            methodAllowed &= static_cast<std::uint16_t>(~accAbstract);
            modifiers = Modifiers(member.m_access, methodAllowed);
            if (!(member.m_access & (accAbstract | accStatic | accPrivate)))
                modifiers += "default ";
        } else {
            if (isEnum && isConstructor)
                methodAllowed &= static_cast<std::uint16_t>(~(accPublic | accProtected | accPrivate));
            modifiers = Modifiers(member.m_access, methodAllowed);
        }
        std::string head = pad4 + modifiers;
        if (!genericTypeParameters.empty())
            head += genericTypeParameters + " ";
        if (isConstructor)
            head += simpleName;
        else
            head += (genericReturn.empty() ? names.TypeName(returnType) : genericReturn) + " " + declaredName;
        head += "(" + ParameterList(parameterTexts) + ")";
        if (!throws.empty())
            head += " throws " + ParameterList(throws);
        // An enum's abstract method is implemented by its constants' bodies, which are anonymous
        // classes not written here: it throws, as the initializer that would make them does.
        if (!codeAttribute && isEnum && (member.m_access & accAbstract)) {
            std::string concrete = head;
            const std::size_t at = concrete.find("abstract ");
            if (at != std::string::npos)
                concrete.erase(at, 9);
            methodsText += "\n" + concrete + " {\n" + pad + "        " +
                           "throw new java.lang.UnsupportedOperationException(\"not decompiled\");\n" + pad4 + "}\n";
            continue;
        }
        if (!codeAttribute) {
            methodsText += "\n" + head + ";\n";
            continue;
        }
        methodsText += "\n" + head + " {\n" + body + pad4 + "}\n";
    }

    if (isEnum) {
        if (constantsFound != constants.size() || enumConstantsText.empty()) {
            // The initializer fell back: each constant is made with default arguments.
            enumConstantsText.clear();
            for (const std::string& c : constants)
                enumConstantsText += (enumConstantsText.empty() ? "" : ",\n") + pad4 + c + enumArguments;
        }
        out += enumConstantsText + ";\n";
    }
    for (const std::string& line : fieldLines)
        out += line + ";\n";
    out += methodsText;

    // Member classes, inside the class that declares them.
    if (depth < kMaxNesting) {
        for (const SInnerClass& inner : attributes.innerClasses) {
            if (inner.outer != std::string_view(thisName) || inner.inner.empty() || inner.name.empty() ||
                m_placed.count(inner.inner))
                continue;
            const CJavaClass* nestedClass = m_lookup ? m_lookup(inner.inner) : nullptr;
            if (!nestedClass || m_placed.count(StoredName(*nestedClass)))
                continue;
            m_placed.emplace(inner.inner);
            out += "\n";
            AppendClass(out, *nestedClass, indent + 4, depth + 1, unit);
        }
    }
    out += pad + "}\n";
}
