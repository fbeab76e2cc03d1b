#include "ClassDecompiler.h"

#include "AccessFlags.h"
#include "AnnotationSource.h"
#include "AttributeIndex.h"
#include "ClassAttributes.h"
#include "ClassContext.h"
#include "CodeAttribute.h"
#include "ByteCursor.h"
#include "CodeText.h"
#include "Conditions.h"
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

// The mask matters because the class-file format gives one bit several meanings: 0x0020 is
// synchronized on a method but super on a class, 0x0040 is volatile or bridge, 0x0080 transient or
// varargs. A caller that let the wrong bit through would print a wrong word. The words come in the
// table's order, each with its own space, so the result can stand straight before what follows,
// even when it is empty.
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

// The casts pick the constructor with just these parameter types: a bare 0 does not pass as a
// byte, char or short argument, and a bare null could fit several overloads. The descriptor must
// not be empty, as its first character is read unchecked.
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

// Parameters before first are those the source does not pass. For an enum constructor taking
// (String, int, int, String) with first 2, this gives (0, (java.lang.String) null). With first at
// or past the end it gives ().
std::string DefaultArguments(const std::vector<std::string>& parameters, std::size_t first, const CSourceNames& names)
{
    std::string out = "(";
    for (std::size_t i = first; i < parameters.size(); ++i)
        out += (i > first ? ", " : "") + DefaultArgument(parameters[i], names);
    return out + ")";
}

// The constant pool holds boolean, byte, char, short and int constants all as one integer kind, so
// the descriptor decides how the number is written; an empty one means int. Floats and doubles are
// rebuilt from their stored bits, which keeps values such as NaN and negative zero.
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
    // A scan in code order that does not follow jumps. 187 is new and 183 is invokespecial;
    // pending works as a stack of objects still waiting for their constructor. For super(new
    // Foo()) the call of Foo's constructor takes Foo off the stack, and the next one, on the super
    // class, is the call looked for. Without the stack, super(new Base()) in a subclass of Base
    // would stop at the argument's constructor.
    CInstructionReader reader(code.m_code);
    SInstruction insn;
    std::vector<std::string_view> pending;
    while (reader.Next(insn)) {
        if (insn.opcode == 187) {
            std::string_view name;
            // A class whose name cannot be read is still pushed, as an empty name, so that the
            // stack keeps its depth.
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

// The parts of a method's Signature, when it matches the descriptor's parameters.
struct SMethodSignature {
    // False both for a missing Signature and for one that cannot be read. The number of parameters
    // is not compared here: callers do that themselves, as the right number to compare with
    // differs between them.
    bool ok = false;
    std::string typeParameters;
    std::vector<std::string> parameters;
    std::string returnType;
    std::vector<std::string> throws;
};

SMethodSignature ReadMethodSignature(std::string_view signature, const CSourceNames& names)
{
    SMethodSignature out;
    if (!signature.empty())
        out.ok = CGenericSignature(signature, names).ReadMethod(out.typeParameters, out.parameters, out.returnType,
                                                               out.throws);
    return out;
}

// The bytecode of a method in a comment, headed by why it was not decompiled.
std::string BytecodeComment(const std::string& pad, const std::string& reason, const std::string& bytecode)
{
    // The reason is turned into plain UTF-8 before it is escaped. The bytecode is then taken line
    // by line, so that each line gets the indent; a last line without a newline runs to the end of
    // the text, and empty bytecode leaves just the heading and the closing mark.
    std::string out = pad + "/* not decompiled: " + CommentText(ModifiedUtf8ToUtf8(reason)) + "\n";
    std::size_t start = 0;
    while (start < bytecode.size()) {
        std::size_t end = bytecode.find('\n', start);
        if (end == std::string::npos)
            end = bytecode.size();
        out += pad + CommentText(std::string_view(bytecode).substr(start, end - start)) + "\n";
        start = end + 1;
    }
    return out + pad + "*/\n";
}

constexpr std::string_view kAssertionsDisabled = "$assertionsDisabled";

bool IsAssertionsDisabled(const ExpressionPtr& e, const std::string& thisName)
{
    // The owner is compared as well, so that a read of another class's flag of the same name does
    // not count.
    return e->kind == EExpression::staticField && e->owner == thisName && e->name == kAssertionsDisabled;
}

// The terms of a && b && c, however they nest.
void Conjunction(const ExpressionPtr& e, std::vector<ExpressionPtr>& terms)
{
    // Left before right, so the terms keep the order in which they are evaluated: (a && b) && c
    // and a && (b && c) both give a, b, c. At least one term is added for any expression, which
    // lets the caller read the first one unchecked.
    if (e->kind == EExpression::binary && e->text == "&&") {
        Conjunction(e->args[0], terms);
        Conjunction(e->args[1], terms);
    } else {
        terms.push_back(e);
    }
}

// javac's assert: if (!$assertionsDisabled && !cond) throw new AssertionError(message);
bool AsAssertion(SStatement& s, const std::string& thisName)
{
    // Cheap tests of the shape come first: no else branch, and a body that is a single throw of a
    // new AssertionError with at most one argument. A condition around anything else stays an
    // ordinary if.
    if (s.kind != EStatement::ifElse || !s.elseBody.empty() || s.body.size() != 1 ||
        s.body[0].kind != EStatement::throwValue)
        return false;
    const ExpressionPtr& error = s.body[0].expr;
    if (error->kind != EExpression::newObject || error->owner != "java/lang/AssertionError" || error->args.size() > 1)
        return false;
    std::vector<ExpressionPtr> terms;
    Conjunction(s.expr, terms);
    const ExpressionPtr& first = terms[0];
    // The flag's test must be the first term. It may read as !flag or as flag == 0, since a
    // boolean is an int in bytecode and the comparison may not have been turned into a negation.
    const bool enabled =
        (first->kind == EExpression::unary && first->text == "!" && IsAssertionsDisabled(first->args[0], thisName)) ||
        (first->kind == EExpression::binary && first->text == "==" && IsAssertionsDisabled(first->args[0], thisName) &&
         first->args[1]->kind == EExpression::literal && first->args[1]->value == 0);
    if (!enabled)
        return false;
    // Without a condition it is assert false, which fails whenever it is enabled.
    ExpressionPtr holds = MakeExpression(EExpression::literal, "Z");
    // The terms after the flag say when the assertion fails, so their conjunction is negated to
    // get what it asserts. For !flag && a && b the terms a and b are joined again and the
    // statement becomes assert !(a && b), in whatever form Negate gives it.
    if (terms.size() > 1) {
        ExpressionPtr failing = terms[1];
        for (std::size_t i = 2; i < terms.size(); ++i)
            failing = Logical("&&", failing, terms[i]);
        holds = Negate(failing);
    }
    std::vector<std::string> parameters;
    std::string returnType;
    ReadMethodDescriptor(error->descriptor, parameters, returnType);
    // The new statement carries its message in update and the descriptor of the constructor's
    // parameter in label. It is built apart and moved into s at the end, because error refers into
    // the body of s, which the move replaces.
    SStatement assertion;
    assertion.kind = EStatement::assertion;
    assertion.expr = holds;
    if (!error->args.empty()) {
        assertion.update.push_back(error->args[0]);
        assertion.label = parameters.empty() ? std::string() : parameters[0];
    }
    s = std::move(assertion);
    return true;
}

void Assertions(std::vector<SStatement>& statements, const std::string& thisName)
{
    // A statement that became an assertion is not searched further. All others are followed into
    // their switch expressions, branches, cases, handlers and finally blocks, so an assert is
    // found at any depth.
    for (SStatement& s : statements) {
        if (AsAssertion(s, thisName))
            continue;
        EverySwitchExpression(s.expr, [&](std::vector<SStatement>& inner) { Assertions(inner, thisName); });
        Assertions(s.body, thisName);
        Assertions(s.elseBody, thisName);
        for (SSwitchCase& c : s.cases)
            Assertions(c.body, thisName);
        for (SCatch& c : s.catches)
            Assertions(c.body, thisName);
        Assertions(s.finallyBody, thisName);
    }
}

// Every read of a local in the expression replaced by with.
void ReplaceLocal(std::vector<SStatement>& statements, int variable, const ExpressionPtr& with);

void ReplaceLocal(ExpressionPtr& e, int variable, const ExpressionPtr& with)
{
    // The pointer is replaced, not the node's contents, so all the places end up sharing the one
    // node with. A later change made through one of them would show in the rest. The search does
    // not go into what it has just put in.
    if (e->kind == EExpression::local && e->variable == variable) {
        e = with;
        return;
    }
    for (ExpressionPtr& arg : e->args)
        ReplaceLocal(arg, variable, with);
    if (e->statements)
        ReplaceLocal(*e->statements, variable, with);
}

void ReplaceLocal(std::vector<SStatement>& statements, int variable, const ExpressionPtr& with)
{
    for (SStatement& s : statements) {
        if (s.expr)
            ReplaceLocal(s.expr, variable, with);
        for (ExpressionPtr& u : s.update)
            ReplaceLocal(u, variable, with);
        ReplaceLocal(s.body, variable, with);
        ReplaceLocal(s.elseBody, variable, with);
        for (SSwitchCase& c : s.cases)
            ReplaceLocal(c.body, variable, with);
        for (SCatch& c : s.catches)
            ReplaceLocal(c.body, variable, with);
    }
}

// A throw can end a method of any return type, so this one line serves them all. The class is
// written with its package and needs no import. The text brings its own newline, and callers
// append the closing brace right after it.
const char* const kThrowNotDecompiled = "throw new java.lang.UnsupportedOperationException(\"not decompiled\");\n";
const char* const kNoIdentifier = "its name is no Java identifier";

// Everything one class of the unit needs while it is written.
struct SClassParts {
    // The order of these members counts: members are made in the order they are declared, and the
    // pool reader and the pool text are both built from index.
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

// One class of the unit while it is written: what it is, what its members need, and its text so far.
struct CClassDecompiler::SWriting {
    // Only a reference is kept, so the class file must outlive the writing. The attributes below
    // refer into parts, which therefore has to be declared before them.
    const CJavaClass& javaClass;
    SClassParts parts;
    const SClassAttributes& attributes;
    CSourceNames names;
    SClassContext context;
    std::string thisName;
    std::string superName;
    std::string simpleName;
    std::uint16_t flags = 0;
    // Set when the InnerClasses attribute gives this class both an outer class and a name. Local
    // and anonymous classes have no outer class there and stay not nested.
    bool nested = false;
    bool isEnum = false;
    bool isRecord = false;
    bool isInner = false;
    bool anonymous = false;  // written inline where its creation is
    bool local = false;      // a local class, declared at the top of its method
    std::map<std::string, std::size_t> capturedTail;  // a local class's constructors: how many captured parameters end them
    // The local classes each method declares (by method), once looked up.
    std::map<std::string, std::vector<std::pair<std::string, const CJavaClass*>>> localsByMethod;
    bool localsFound = false;
    bool assertions = false;  // javac's $assertionsDisabled is there: its asserts are written as such
    int indent = 0;
    int depth = 0;
    std::string pad;
    std::string pad4;
    // A record's components: their fields and the canonical constructor's parameters are its header.
    std::vector<std::string> componentNames;
    // The descriptor the header's constructor has: components int and String give
    // (ILjava/lang/String;)V. It is built for a class that is no record too, as ()V, so users test
    // isRecord first.
    std::string canonical;
    std::string header;
    // The names of members and of packages that no local may take.
    std::set<std::string> reserved;
    // A static initializer assigns static finals by their simple names, which no local of it may take.
    std::set<std::string> fieldNames;

    // The enum's constants from its initializer.
    std::vector<std::string> constants;
    std::size_t constantsFound = 0;
    bool constantBodies = false;  // a constant has a body, which implements the enum's abstract methods
    std::vector<std::pair<std::size_t, std::string>> abstractMethods;  // where in methodsText, and their heads
    std::string enumArguments = "()";  // default arguments of the first constructor, for constants not decompiled
    std::string enumConstantsText;
    std::vector<std::string> fieldLines;
    // An interface's fields without a constant: javac assigns them in the initializer, which an
    // interface's source cannot hold, so each takes its value in its declaration.
    std::vector<std::pair<std::string, std::size_t>> blankInterfaceFields;
    // Each method, decompiled or fallen back, as text.
    std::string methodsText;

    SWriting(const CJavaClass& c, int indentIn, int depthIn) : javaClass(c), parts(c), attributes(parts.attributes.Class()), depth(depthIn)
    {
        Indent(indentIn);
    }
    // The object must stay where it was made. attributes refers into parts, the context points to
    // the pool and the names held here, and Prepare hands out callbacks that keep a reference to
    // the whole object. A copy would leave all of these pointing at the original.
    SWriting(const SWriting&) = delete;
    SWriting& operator=(const SWriting&) = delete;

    void Indent(int by)
    {
        // Sets the number and both paddings together, so that they cannot drift apart. It is
        // called again for anonymous and local classes, which are read before it is known how deep
        // their text will stand. The number must not be negative.
        indent = by;
        pad.assign(static_cast<std::size_t>(by), ' ');
        pad4.assign(static_cast<std::size_t>(by) + 4, ' ');
    }
};

// An anonymous class, read once when the code that makes it is decompiled and written when that code is.
struct CClassDecompiler::SLocalWriting {
    std::unique_ptr<SWriting> writing;
    // Filled for an anonymous class, which has a single constructor. A local class keeps one shape
    // for each of its constructors in the map below.
    SLocalClass shape;
    std::size_t constructor = 0;  // the member
    SMethodBody initializer;      // what the constructor does after its super call
    std::string site;             // the one place that makes it; a local class's method
    std::map<std::string, SLocalClass, std::less<>> constructors;  // a local class's, by descriptor
};

// One method as it is declared: its name, its types and the parameters the source does not declare.
struct CClassDecompiler::SMethodShape {
    std::size_t member = 0;
    std::string name;
    std::string declaredName;
    std::vector<std::string> parameters;  // descriptors, hidden ones included
    std::string returnType;
    bool isConstructor = false;
    bool isInitializer = false;
    // Parameters the source does not declare: an enum's name and ordinal, an inner class's outer instance.
    std::size_t hidden = 0;
    std::size_t hiddenTail = 0;  // a local class's captured locals
    std::vector<std::string_view> parameterNames;
    std::vector<std::string> declared;  // source types of the declared parameters
    std::string genericTypeParameters;
    std::string genericReturn;
    std::vector<std::string> throws;
};

CClassDecompiler::CClassDecompiler(const CJavaClass& topLevel, NestedLookup lookup, SDecompileLimits limits)
    : m_class(topLevel), m_lookup(std::move(lookup)), m_limits(limits)
{
}

// A class whose accessors are read: what its code needs to be decompiled.
struct CClassDecompiler::SAccessorClass {
    const CJavaClass& javaClass;
    SClassParts parts;
    CSourceNames names;
    SClassContext context;
    explicit SAccessorClass(const CJavaClass& c) : javaClass(c), parts(c) {}
};

// Defined here because the header only declares the nested structs, while deleting them through
// their owning pointers needs the full types.
CClassDecompiler::~CClassDecompiler() = default;

std::string CClassDecompiler::StoredName(const CJavaClass& javaClass, bool super)
{
    // Reads the name straight from the class file instead of taking the parsed one, whose packages
    // are parted by dots. The constant pool is followed by the access flags, this class and the
    // super class, two bytes each, so the index looked for lies 2 or 4 bytes past the pool's end.
    // The parsed name, with its dots turned to slashes, is the answer whenever the index or the
    // text behind it cannot be read.
    const CAttributeIndex attributeIndex(javaClass);
    const CConstantPool& pool = attributeIndex.Pool();
    std::string fallback = super ? javaClass.m_superName : javaClass.m_thisName;
    std::replace(fallback.begin(), fallback.end(), '.', '/');
    // Ten bytes is the least that comes before the first pool entry: magic, two version numbers
    // and the entry count. An end below that means there is no pool to read behind.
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
        // A part that is no identifier is written under its safe name, as the unit's path is.
        std::string dotted;
        // The last part has no slash after it, so min caps npos at the length. For a/b the parts
        // are cut at 1 and at 3; start then becomes 4, past the length of 3, and the loop ends.
        for (std::size_t start = 0; start <= package.size();) {
            const std::size_t cut = std::min(package.find('/', start), package.size());
            dotted += (start ? "." : "") + CSourceNames::SafeName(std::string_view(package).substr(start, cut - start));
            start = cut + 1;
        }
        out += "package " + dotted + ";\n\n";
    }
    // Code deep below reaches the unit through this pointer: Tell adds to it, and the writers of
    // anonymous and local classes pass it on. It points at a local variable, so it is set before
    // the first class is written and cleared when the writing is done.
    m_unit = &unit;
    AppendClass(out, m_class, 0, 0, unit);
    // Anonymous and local classes do not pass through AppendClass, which keeps the names of the
    // others, so theirs are gathered here. That has to happen before m_locals is cleared, as it
    // owns them.
    for (const auto& [local, writing] : m_locals)
        if (writing)
            KeepRenamed(writing->writing->names);
    m_unit = nullptr;
    m_locals.clear();
    // The other classes the text names under a safe name; the unit's own name is told with its path.
    std::string own = CSourceNames::Text(name);
    std::replace(own.begin(), own.end(), '/', '.');
    // Names are noted as renamed while code is tried, and a try may be thrown away. One is told
    // only if its written form occurs in the finished text; this is a plain search for the
    // characters, not for a whole name.
    for (const auto& [stored, written] : m_renamed)
        if (stored != own && out.find(written) != std::string::npos)
            unit.renamed.push_back({stored, written});
    m_renamed.clear();
    m_anonymousWritten.clear();
    unit.text = std::move(out);
    unit.path = name + ".java";
    return unit;
}

void CClassDecompiler::AppendClass(std::string& out, const CJavaClass& javaClass, int indent, int depth,
                                   SSourceUnit& unit)
{
    // The steps build on each other. The class is marked as placed first, so that nothing below it
    // can write it again. Prepare finds its name and kind, which LearnMembers needs to tell an
    // outer instance's field from others, and writing needs the fields and methods learned. The
    // renamed names are kept last, since more are added while the text is made.
    SWriting w(javaClass, indent, depth);
    m_placed.insert(StoredName(javaClass));
    Prepare(w);
    if (w.nested && depth == 0)
        out += "// An inner class of " + w.names.ClassName(w.names.OuterOf(w.thisName)) + ", written on its own.\n";
    LearnMembers(w);
    WriteClass(out, w, unit);
    KeepRenamed(w.names);
}

// A method as messages name it: p.Outer.Inner.name(int, java.lang.String), its hidden parameters too.
std::string CClassDecompiler::MethodText(const SWriting& w, const SMethodShape& shape)
{
    // The member's stored name is used, not the one it is declared under, so that a lambda's body
    // is told by the name the class file has. A constructor goes by the class's simple name.
    std::string method = w.names.ClassName(w.thisName) + "." +
                         (shape.isConstructor ? w.simpleName : CSourceNames::Shown(w.javaClass.m_members[shape.member].m_name)) +
                         "(";
    for (std::size_t p = 0; p < shape.parameters.size(); ++p)
        method += (p ? ", " : "") + w.names.TypeName(shape.parameters[p]);
    return method + ")";
}

// The annotations of a declaration (where, as messages name it); one that names what Java cannot spell is told.
std::string CClassDecompiler::Annotations(const SWriting& w, const SAnnotations& annotations,
                                          const std::string& separator, const std::string& where) const
{
    std::vector<std::string> leftOut;
    std::string out = AnnotationsSource(annotations, w.names, separator, leftOut);
    for (const std::string& annotation : leftOut)
        Tell(where, "its annotation " + annotation + " names what is no Java identifier");
    return out;
}

// Tells a part of the unit not decompiled, once.
void CClassDecompiler::Tell(const std::string& where, const std::string& reason) const
{
    std::vector<SNotDecompiled>& told = m_unit->notDecompiled;
    if (std::none_of(told.begin(), told.end(), [&](const SNotDecompiled& n) { return n.method == where && n.reason == reason; }))
        told.push_back({where, reason});
}

// The lowest number n of the anonymous classes Outer$n of owner written since the first `from`; 0 for none.
long CClassDecompiler::LowestAnonymous(std::string_view owner, std::size_t from) const
{
    long lowest = 0;
    // For owner p/A the names p/A$3, p/A$2 and p/A$2$1 give 2: the last one belongs to p/A$2 and
    // is passed over because its tail is not all digits. from is the size the list had before a
    // method was written, so that only the classes made by that method count.
    for (std::size_t i = from; i < m_anonymousWritten.size(); ++i) {
        const std::string& name = m_anonymousWritten[i];
        if (name.size() <= owner.size() + 1 || name.compare(0, owner.size(), owner) != 0 || name[owner.size()] != '$')
            continue;
        const std::string_view digits = std::string_view(name).substr(owner.size() + 1);
        // Nine digits fit a 32-bit long, so stol cannot throw for a longer number that some class
        // file may hold.
        if (digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        const long n = std::stol(std::string(digits));
        if (n > 0 && (lowest == 0 || n < lowest))
            lowest = n;
    }
    return lowest;
}

void CClassDecompiler::KeepRenamed(const CSourceNames& names)
{
    m_renamed.insert(names.Renamed().begin(), names.Renamed().end());
}

// A member whose name Java cannot spell (Kotlin's contains-WZ4Q5Ns, a keyword) is left out: a
// comment stands in its place, and it is told as not decompiled.
void CClassDecompiler::LeaveOut(SWriting& w, const std::string& member) const
{
    Tell(member, kNoIdentifier);
    w.methodsText += "\n" + w.pad4 + "// " + CommentText(member) + " not decompiled: " + kNoIdentifier + "\n";
}

// The declaration, the members and the member classes of a class prepared.
void CClassDecompiler::WriteClass(std::string& out, SWriting& w, SSourceUnit& unit)
{
    // Fields are collected before the methods are written, but their lines are put out after them.
    // The methods need the list of enum constants and of interface fields without a value, and the
    // initializer of an interface still adds values to lines already collected.
    AppendDeclaration(out, w);
    CollectFields(w);
    // Where each method's text starts, and the lowest number of the anonymous classes it wrote.
    std::vector<std::pair<std::size_t, long>> starts;
    std::string initializer;
    long initializerLowest = 0;
    for (std::size_t m = 0; m < w.javaClass.m_members.size(); ++m) {
        const CJavaMember& member = w.javaClass.m_members[m];
        if (member.m_kind != kindMethod)
            continue;
        // The sizes before the call mark what this method adds: its text starts at at, and the
        // anonymous classes it writes start at made. A method that is left out adds nothing and
        // simply shares its start with the next one.
        const std::size_t at = w.methodsText.size();
        const std::size_t made = m_anonymousWritten.size();
        AppendMethod(w, m, unit);
        const long lowest = LowestAnonymous(w.thisName, made);
        // Only a class's own initializer that holds anonymous classes is moved. Enums and
        // interfaces are passed over, and for enums that also keeps the offsets stored with their
        // abstract methods true, which a move would shift.
        if (member.m_name == "<clinit>" && lowest > 0 && !w.isEnum && !w.context.isInterface && initializer.empty()) {
            initializer = w.methodsText.substr(at);
            initializerLowest = lowest;
            // Cutting the text out at once keeps the offsets noted for later methods right: they
            // are counted without the initializer, just as the text is when it is put back.
            w.methodsText.resize(at);
        } else {
            starts.push_back({at, lowest});
        }
    }
    if (!initializer.empty()) {
        // javac numbers anonymous classes in the order its source holds them and puts the static
        // initializer last: it goes before the first method whose anonymous classes come after its own.
        std::size_t at = w.methodsText.size();
        // If the initializer made $2 and the methods made $1 and $3, it goes before the method
        // with $3. A method without anonymous classes has 0 and never stops the search; when none
        // comes later, the initializer stays at the end.
        for (const auto& [start, lowest] : starts)
            if (lowest > initializerLowest) {
                at = start;
                break;
            }
        w.methodsText.insert(at, initializer);
    }

    if (w.isEnum) {
        // Constants come from the initializer all together or not at all, so that text from it is
        // not mixed with defaults. With constants RED and GREEN and a constructor taking one int,
        // the fallback writes RED(0) and GREEN(0). An enum without constants ends up here too and
        // gets just the semicolon.
        if (w.constantsFound != w.constants.size() || w.enumConstantsText.empty()) {
            // The initializer fell back: each constant is made with default arguments.
            w.enumConstantsText.clear();
            for (const std::string& c : w.constants)
                w.enumConstantsText += (w.enumConstantsText.empty() ? "" : ",\n") + w.pad4 + c + w.enumArguments;
        }
        out += w.enumConstantsText + ";\n";
        // Without the constants' bodies an abstract method throws, as the initializer that would make them does.
        for (auto it = w.abstractMethods.rbegin(); it != w.abstractMethods.rend(); ++it) {
            // The loop runs from the last method to the first, because an insertion moves the text
            // behind it: the offsets of the methods still to come lie before it and stay true.
            std::string head = it->second;
            if (w.constantBodies) {
                head += ";\n";
            } else {
                // The modifiers stand on the head's last line, after its annotations.
                const std::size_t line = head.rfind('\n');
                // The search starts at the last line because an annotation above could hold the
                // same word in a string. The nine characters erased are the word and the space
                // after it.
                const std::size_t at = head.find("abstract ", line == std::string::npos ? 0 : line);
                if (at != std::string::npos)
                    head.erase(at, 9);
                head += " {\n" + w.pad + "        " + kThrowNotDecompiled + w.pad4 + "}\n";
            }
            w.methodsText.insert(it->first, "\n" + head);
        }
    }
    for (const std::string& line : w.fieldLines)
        out += line + ";\n";
    out += w.methodsText;
    AppendMemberClasses(out, w, unit);
    out += w.pad + "}\n";
}

// What a class is: its names, kind and flags, and the callbacks its code reaches its anonymous classes through.
void CClassDecompiler::Prepare(SWriting& w)
{
    const CJavaClass& javaClass = w.javaClass;
    const int depth = w.depth;
    // The names are learned before anything is turned into text, since the InnerClasses attribute
    // is what tells Outer.Inner from a class that has a $ in its name.
    w.names.Learn(w.attributes);
    w.thisName = StoredName(javaClass);
    w.superName = javaClass.m_superName.empty() ? std::string() : StoredName(javaClass, true);
    w.context.thisName = w.thisName;
    w.context.superName = w.superName;
    w.context.pool = &w.parts.pool;
    w.context.names = &w.names;
    w.context.lookup = m_lookup;
    // The callbacks keep this and, further down, w by reference. They may be called for as long as
    // the context is used, so both must live that long and w must not be moved.
    w.context.accessor = [this](std::string_view owner, std::string_view name, std::string_view descriptor) {
        return Accessor(owner, name, descriptor);
    };
    w.context.enumSwitchMap = [this](std::string_view owner, std::string_view field) {
        return EnumSwitchMap(owner, field);
    };

    w.flags = static_cast<std::uint16_t>(javaClass.m_accessFlags);
    for (const SInnerClass& inner : w.attributes.innerClasses)
        if (inner.inner == std::string_view(w.thisName) && !inner.outer.empty() && !inner.name.empty()) {
            // The class file's own flags cannot say private, protected or static for a class, so
            // the ones in its InnerClasses entry take their place whenever there is one with an
            // outer class and a name.
            w.flags = inner.flags;
            w.nested = true;
            w.simpleName = CSourceNames::SafeName(inner.name);
        }
    for (const SInnerClass& inner : w.attributes.innerClasses)
        if (inner.inner == std::string_view(w.thisName) && inner.outer.empty() && !inner.name.empty() && w.local) {
            // A local class has a name but no outer class in its entry. This is read only when the
            // class is being written as a local one, so w.local must be set before Prepare is
            // called.
            w.flags = inner.flags;
            w.simpleName = CSourceNames::SafeName(inner.name);
        }
    if (w.simpleName.empty()) {
        // Without an entry the name after the last slash serves: p/A$1 becomes the safe form of
        // A$1.
        const std::size_t cut = w.thisName.find_last_of('/');
        w.simpleName = CSourceNames::SafeName(cut == std::string::npos ? w.thisName : w.thisName.substr(cut + 1));
    }
    w.context.isInterface = (w.flags & accInterface) != 0;
    w.context.genericClass = !w.attributes.signature.empty();
    // A class Signature starts with < exactly when the class declares type parameters:
    // <T:Ljava/lang/Object;>Ljava/lang/Object; does, while that of a class which merely extends
    // List<String> starts with L.
    w.context.typeParameters = w.attributes.signature.starts_with("<");
    // The flag alone is not enough: the class of a constant with a body may carry it too, but its
    // super class is the enum, not java/lang/Enum.
    w.isEnum = (w.flags & accEnum) != 0 && w.superName == "java/lang/Enum";
    w.isRecord = w.attributes.isRecord && w.superName == "java/lang/Record";
    w.canonical = "(";
    bool unspelled = false;
    for (const SRecordComponent& component : w.attributes.recordComponents) {
        // The descriptor is added before the name is checked, so that the parameters stay
        // complete. For (int a, String b) this builds (ILjava/lang/String;)V beside the header int
        // a, java.lang.String b. The header uses a component's generic type where its Signature
        // can be read, and the erased one where not.
        w.canonical += std::string(component.descriptor);
        // A component Java cannot spell is left out of the header; its field tells it is not decompiled.
        if (!CSourceNames::IsIdentifier(component.name)) {
            unspelled = true;
            continue;
        }
        w.componentNames.push_back(CSourceNames::Text(component.name));
        std::string type;
        if (component.signature.empty() || !CGenericSignature(component.signature, w.names).ReadField(type))
            type = w.names.TypeName(component.descriptor);
        w.header += (w.header.empty() ? "" : ", ") + type + " " + w.componentNames.back();
    }
    w.canonical += ")V";
    if (unspelled)
        w.canonical.clear();  // no constructor is the header's
    // At depth 0 the class is written on its own, with no outer class around it in the text. It
    // does not count as inner then, and the outer instance stays an ordinary declared parameter of
    // its constructors and an ordinary field.
    w.isInner = w.nested && depth > 0 && !(w.flags & accStatic) && !(w.flags & accInterface) && !w.isEnum;
    w.context.localClass = [this, &w](std::string_view name, std::string_view constructor, const std::string& site) {
        return LocalClass(w, name, constructor, site);
    };
    w.context.writeLocalClass = [this, &w](const SExpression& creation, const std::vector<std::string>& captured,
                                           int indent) { return WriteLocalClass(w, creation, captured, indent); };
}

void CClassDecompiler::LearnMembers(SWriting& w) const
{
    const CSourceNames& names = w.names;
    // Pool entries count from 1. Types are written with their packages, so a local called java
    // would hide the package in java.lang.String; the first part of each class's package is
    // therefore kept from locals. For an array such as [Ljava/lang/String; the brackets and the L
    // are skipped first, which leaves java.
    for (int i = 1; i < w.parts.index.Pool().Count(); ++i) {
        std::string_view name;
        if (w.parts.pool.ClassName(i, name)) {
            std::size_t start = name.find_first_not_of('[');
            if (start != std::string_view::npos && name[start] == 'L')
                ++start;
            const std::size_t cut = name.find('/', start);
            if (start != std::string_view::npos && cut != std::string_view::npos)
                w.reserved.insert(CSourceNames::SafeName(name.substr(start, cut - start)));
        }
        // An anonymous class reads its static fields by their simple names, which no local may hide.
        SMemberRef ref;
        if (w.anonymous && w.parts.pool.Member(i, ref) && ref.owner == w.thisName)
            w.reserved.insert(CSourceNames::Text(ref.name));
    }
    for (std::size_t m = 0; m < w.javaClass.m_members.size(); ++m) {
        const CJavaMember& member = w.javaClass.m_members[m];
        const SMemberAttributes& memberAttributes = w.parts.attributes.Member(m);
        if (member.m_kind == kindField) {
            w.fieldNames.insert(CSourceNames::Text(member.m_name));
            // Type and all three flags are checked, so a field that merely has this name in the
            // source does not turn the class's ifs into asserts.
            if (member.m_name == kAssertionsDisabled && member.m_descriptor == "Z" &&
                (member.m_access & (accStatic | accFinal | accSynthetic)) == (accStatic | accFinal | accSynthetic))
                w.assertions = true;
            SClassContext::SField field;
            field.isStatic = (member.m_access & accStatic) != 0;
            field.isFinal = (member.m_access & accFinal) != 0;
            field.hasConstant = memberAttributes.constantValue.has_value();
            std::string generic;
            // A generic type is kept only where it differs from the erased text, so an empty
            // genericType tells users that the descriptor's type is right as it stands.
            if (!memberAttributes.signature.empty() &&
                CGenericSignature(memberAttributes.signature, names).ReadField(generic) &&
                generic != names.TypeName(member.m_descriptor))
                field.genericType = generic;
            // The key holds the descriptor too, as in list:Ljava/util/List;, because a class file
            // may have two fields of one name with different types.
            w.context.fields[std::string(member.m_name) + ":" + std::string(member.m_descriptor)] = field;
            if ((w.isInner || w.anonymous || w.local) && (member.m_access & accSynthetic) &&
                member.m_name.substr(0, 5) == "this$") {
                w.context.outerField = std::string(member.m_name);
                const std::string_view d = member.m_descriptor;
                // Cuts the L and the semicolon off: Lp/Outer; becomes p/Outer.
                if (d.size() > 2 && d[0] == 'L')
                    w.context.outerClass = std::string(d.substr(1, d.size() - 2));
            }
            continue;
        }
        SClassContext::SMethod method;
        const SMethodSignature signature = ReadMethodSignature(memberAttributes.signature, names);
        std::vector<std::string> erased;
        std::string erasedReturn;
        // The Signature of an inner class's or an enum's constructor usually leaves out the
        // parameters the compiler added, so the numbers differ and the erased types are kept for
        // calls. ReadShape compares the same Signature with the declared parameters instead, where
        // such a constructor does match.
        if (signature.ok && ReadMethodDescriptor(member.m_descriptor, erased, erasedReturn) &&
            signature.parameters.size() == erased.size()) {
            method.usesMethodVariables = !signature.typeParameters.empty();
            for (std::size_t p = 0; p < erased.size(); ++p)
                method.genericParameters.push_back(
                    signature.parameters[p] == names.TypeName(erased[p]) ? std::string() : signature.parameters[p]);
            if (signature.returnType != names.TypeName(erasedReturn == "V" ? "V" : erasedReturn))
                method.genericReturn = signature.returnType;
        }
        // An entry is made for each method that is not a field, generic or not; its parts stay
        // empty where the erased types are right.
        w.context.methods[std::string(member.m_name) + std::string(member.m_descriptor)] = method;
    }
    if (w.isInner && w.context.outerField.empty()) {
        // Without the field the outer instance cannot be named; the constructors still take it.
        w.context.outerClass = names.OuterOf(w.thisName);
    }
    // The classes around it that declare type parameters, by their Signatures.
    std::string outer = w.names.OuterOf(w.thisName);
    if (outer.empty())
        outer = w.context.outerClass;
    // Goes outward one class at a time, reading the next outer name from the class just looked up.
    // A local or anonymous class has no outer name and starts from the type of its outer
    // instance's field. The limit ends the walk even if the entries of damaged files name each
    // other in a circle, and a class that is not at hand ends it too.
    for (int up = 0; up < kMaxNesting && !outer.empty() && m_lookup; ++up) {
        const CJavaClass* outerClass = m_lookup(outer);
        if (!outerClass)
            break;
        const CClassAttributes outerAttributes(*outerClass);
        if (outerAttributes.Class().signature.starts_with("<"))
            w.context.genericOuters.insert(outer);
        CSourceNames outerNames;
        outerNames.Learn(outerAttributes.Class());
        outer = outerNames.OuterOf(outer);
    }
}

void CClassDecompiler::AppendDeclaration(std::string& out, const SWriting& w) const
{
    const CSourceNames& names = w.names;
    // Annotation types carry the interface flag as well, so they are tested first. Each kind also
    // narrows the modifiers to those its keyword does not already imply: an interface is abstract
    // anyway, and an enum or a record nested in a class is static.
    std::string keyword = "class";
    std::uint16_t allowed = accPublic | accPrivate | accProtected | accStatic | accFinal | accAbstract;
    if (w.flags & accAnnotation) {
        keyword = "@interface";
        allowed = accPublic | accPrivate | accProtected | accStatic;
    } else if (w.flags & accInterface) {
        keyword = "interface";
        allowed = accPublic | accPrivate | accProtected | accStatic;
    } else if (w.isEnum) {
        keyword = "enum";
        allowed = accPublic | accPrivate | accProtected;
    } else if (w.isRecord) {
        keyword = "record";
        allowed = accPublic | accPrivate | accProtected;
    }
    // Java allows private, protected and static only on member classes. This drops them for the
    // unit's top class and for local classes, which are not nested in the sense of the
    // InnerClasses entry.
    if (!w.nested || w.depth == 0)
        allowed &= static_cast<std::uint16_t>(~(accPrivate | accProtected | accStatic));
    // sealed ... permits, as the class lists its subclasses; a subclass that is neither final nor sealed is non-sealed.
    std::vector<std::string> permits;
    for (std::string_view sub : w.attributes.permittedSubclasses)
        if (!names.IsUnnameable(sub))
            permits.push_back(names.ClassName(sub));
    // If even one permitted subclass cannot be named in source, the class is written without
    // sealed at all: a permits list that lacks one of them would say something else than the class
    // file does.
    const bool sealed = !w.isEnum && !w.isRecord && !(w.flags & accAnnotation) && !permits.empty() &&
                        permits.size() == w.attributes.permittedSubclasses.size();
    out += w.pad + Annotations(w, w.attributes.annotations, "\n" + w.pad, names.ClassName(w.thisName)) +
           Modifiers(w.flags, allowed) + (sealed ? "sealed " : NonSealed(w) ? "non-sealed " : "") +
           keyword + " " + w.simpleName;
    std::string typeParameters;
    std::string superclass;
    std::vector<std::string> interfaces;
    bool generic = false;
    // The Signature is used whole or not at all. If it lists another number of interfaces than the
    // class file, the erased names are taken for the super class and the interfaces alike, and
    // type parameters that were already read are thrown away.
    if (!w.attributes.signature.empty()) {
        CGenericSignature signature(w.attributes.signature, names);
        generic = signature.ReadClass(typeParameters, superclass, interfaces);
        if (generic && interfaces.size() != w.javaClass.m_interfaces.size())
            generic = false;
    }
    if (!generic) {
        typeParameters.clear();
        superclass = w.superName.empty() ? std::string() : names.ClassName(w.superName);
        interfaces.clear();
        for (std::string_view i : w.javaClass.m_interfaces) {
            // The parsed interface names have dots, while ClassName and the names learned from the
            // attributes go by slashes.
            std::string slashed(i);
            std::replace(slashed.begin(), slashed.end(), '.', '/');
            interfaces.push_back(names.ClassName(slashed));
        }
    }
    out += typeParameters;
    if (w.isRecord)
        out += "(" + w.header + ")";
    if (!(w.flags & accInterface) && !w.isEnum && !w.isRecord && !superclass.empty() &&
        superclass != "java.lang.Object")
        out += " extends " + superclass;
    if (w.flags & accAnnotation) {
        // The keyword @interface implies this super interface, and Java allows no extends clause
        // there.
        interfaces.erase(std::remove(interfaces.begin(), interfaces.end(), "java.lang.annotation.Annotation"),
                         interfaces.end());
    }
    if (!interfaces.empty())
        out += std::string((w.flags & accInterface) ? " extends " : " implements ") + ParameterList(interfaces);
    if (sealed)
        out += " permits " + ParameterList(permits);
    out += " {\n";
}

bool CClassDecompiler::NonSealed(const SWriting& w) const
{
    // A class that is final, or has permitted subclasses of its own, already says how it continues
    // the sealed line. Annotation types, enums and records cannot be written non-sealed.
    if ((w.flags & (accFinal | accAnnotation)) || w.isEnum || w.isRecord || !w.attributes.permittedSubclasses.empty())
        return false;
    // Its direct super types that this unit holds: one of them sealed and permitting it.
    std::vector<std::string> supers = {w.superName};
    for (std::string_view i : w.javaClass.m_interfaces) {
        supers.emplace_back(i);
        std::replace(supers.back().begin(), supers.back().end(), '.', '/');
    }
    for (const std::string& super : supers) {
        // The top class is taken directly, any other through the lookup. Its stored name is
        // compared again, so a lookup that answers with some other class does not count. A sealed
        // super type that is not at hand leaves the answer false.
        const CJavaClass* javaClass = StoredName(m_class) == super ? &m_class : m_lookup ? m_lookup(super) : nullptr;
        if (super.empty() || !javaClass || StoredName(*javaClass) != super)
            continue;
        const SClassParts parts(*javaClass);
        for (std::string_view sub : parts.attributes.Class().permittedSubclasses)
            if (sub == w.thisName)
                return true;
    }
    return false;
}

void CClassDecompiler::CollectFields(SWriting& w) const
{
    for (std::size_t m = 0; m < w.javaClass.m_members.size(); ++m) {
        const CJavaMember& member = w.javaClass.m_members[m];
        if (member.m_kind != kindField)
            continue;
        const SMemberAttributes& memberAttributes = w.parts.attributes.Member(m);
        const std::string name = CSourceNames::Text(member.m_name);
        const bool spelled = CSourceNames::IsIdentifier(member.m_name);
        // Constants are kept in the order of the fields, which is the order the fallback in
        // WriteClass writes them in; TakeEnumConstants counts its finds against this list.
        if (w.isEnum && (member.m_access & accEnum)) {
            if (spelled)
                w.constants.push_back(name);
            else
                LeaveOut(w, w.names.ClassName(w.thisName) + "." + CSourceNames::Shown(member.m_name));
            continue;
        }
        // From here on, fields are passed over that the source does not declare because something
        // else stands for them: the enum itself, the asserts, the record's header, Outer.this, and
        // the captured local's own name.
        if (w.isEnum && name == "$VALUES" && (member.m_access & accSynthetic))
            continue;
        if (w.assertions && member.m_name == kAssertionsDisabled)
            continue;
        if (w.isRecord && !(member.m_access & accStatic) &&
            std::find(w.componentNames.begin(), w.componentNames.end(), name) != w.componentNames.end())
            continue;
        if (!w.context.outerField.empty() && member.m_name == w.context.outerField)
            continue;
        const auto captured = w.context.captured.find(w.thisName);
        if (captured != w.context.captured.end() && captured->second.count(std::string(member.m_name)))
            continue;
        if (!spelled) {
            LeaveOut(w, w.names.ClassName(w.thisName) + "." + CSourceNames::Shown(member.m_name));
            continue;
        }
        std::string type = w.names.TypeName(member.m_descriptor);
        // Relies on LearnMembers having filled the map: the index operator would otherwise add an
        // empty entry, and the field would lose its generic type.
        const auto& field = w.context.fields[std::string(member.m_name) + ":" + std::string(member.m_descriptor)];
        if (!field.genericType.empty())
            type = field.genericType;
        // The line is left without its semicolon, since AppendInterfaceInitializer may still add a
        // value to it; the writers of the class put it on at the end. For an interface field
        // without a constant, the place its line is about to take in fieldLines is noted before
        // the line is added.
        std::string line = w.pad4 +
                           Annotations(w, memberAttributes.annotations, "\n" + w.pad4,
                                       w.names.ClassName(w.thisName) + "." + name) +
                           Modifiers(member.m_access, accPublic | accPrivate | accProtected | accStatic | accFinal |
                                                          accTransient | accVolatile) +
                           type + " " + name;
        if (memberAttributes.constantValue && (member.m_access & accFinal))
            line += " = " + ConstantText(*memberAttributes.constantValue, member.m_descriptor);
        else if (w.context.isInterface)
            w.blankInterfaceFields.push_back({name, w.fieldLines.size()});
        w.fieldLines.push_back(line);
    }
}

bool CClassDecompiler::ReadShape(const SWriting& w, std::size_t m, SMethodShape& shape)
{
    // False means that the source has no such method: AppendMethod then writes nothing and tells
    // nothing. These are bridges, accessors, what an enum implies, an anonymous class's
    // constructor, and methods whose parameters cannot be read or named. Parts of the shape may be
    // filled by then and must not be used.
    const CJavaMember& member = w.javaClass.m_members[m];
    const SMemberAttributes& memberAttributes = w.parts.attributes.Member(m);
    const CSourceNames& names = w.names;
    shape.member = m;
    shape.name = CSourceNames::Text(member.m_name);
    const std::string& name = shape.name;
    if ((member.m_access & accBridge) || name == "$deserializeLambda$")
        return false;
    // A lambda's body stays a method of its own, which the lambda calls, under a name javac never makes.
    shape.declaredName = IsLambdaBody(name) ? LambdaBodyName(name) : name;
    // An accessor javac made for the nest is written where it is called.
    if ((member.m_access & (accStatic | accSynthetic)) == (accStatic | accSynthetic) && name.rfind("access$", 0) == 0 &&
        Accessor(w.thisName, member.m_name, member.m_descriptor))
        return false;
    // The descriptors are compared too, so an overload of the source's own, such as values(int),
    // is still written.
    if (w.isEnum && ((name == "values" && member.m_descriptor == "()[L" + w.thisName + ";") ||
                     (name == "valueOf" && member.m_descriptor == "(Ljava/lang/String;)L" + w.thisName + ";") ||
                     (name == "$values" && (member.m_access & accSynthetic))))
        return false;
    std::vector<std::string>& parameters = shape.parameters;
    if (!ReadMethodDescriptor(member.m_descriptor, parameters, shape.returnType))
        return false;
    // A lambda's body or a synthetic constructor that takes a local or anonymous class cannot be
    // declared (the method that makes the class falls back; calls of the constructor go to the one it calls).
    if ((IsLambdaBody(name) || (name == "<init>" && (member.m_access & accSynthetic))) &&
        std::any_of(parameters.begin(), parameters.end(), [&](const std::string& t) {
            // Takes the class name out of a descriptor, array or not: in [Lp/A$1; the L stands at
            // 1 and the length is 8, so five characters from 2 on give p/A$1.
            return t.size() > 2 && t.back() == ';' &&
                   names.IsUnnameable(std::string_view(t).substr(t.find('L') + 1, t.size() - t.find('L') - 2));
        }))
        return false;
    shape.isConstructor = name == "<init>";
    shape.isInitializer = name == "<clinit>";
    // An anonymous class's constructor is its creation's arguments and its initializer.
    if (w.anonymous && shape.isConstructor)
        return false;
    // These two are the constant's name and ordinal, which javac puts before the source's own
    // parameters. Descriptors are compared so that a constructor of another form keeps all of its
    // parameters.
    if (shape.isConstructor && w.isEnum && parameters.size() >= 2 && parameters[0] == "Ljava/lang/String;" &&
        parameters[1] == "I")
        shape.hidden = 2;
    if (shape.isConstructor && (w.isInner || (w.local && !w.context.outerField.empty())) && !parameters.empty() &&
        parameters[0][0] == 'L')
        shape.hidden = 1;
    // A local class's constructors take the locals it captures last.
    const auto tail = w.capturedTail.find(std::string(member.m_descriptor));
    // The sum is compared with the number of parameters so that the hidden stretches at both ends
    // cannot overlap.
    if (shape.isConstructor && tail != w.capturedTail.end() && tail->second + shape.hidden <= parameters.size())
        shape.hiddenTail = tail->second;

    for (const SParameter& p : memberAttributes.parameters)
        shape.parameterNames.push_back(p.name);
    for (std::size_t p = shape.hidden; p + shape.hiddenTail < parameters.size(); ++p)
        shape.declared.push_back(names.TypeName(parameters[p]));
    const SMethodSignature signature = ReadMethodSignature(memberAttributes.signature, names);
    // The Signature lists what the source declares, so it is compared after the hidden parameters
    // are off. For an inner class's (Outer, List) with one generic parameter both numbers are 1,
    // and List<T> is taken. When they differ, the erased types stay.
    if (signature.ok && signature.parameters.size() == shape.declared.size()) {
        shape.declared = signature.parameters;
        shape.genericTypeParameters = signature.typeParameters;
        shape.genericReturn = signature.returnType;
        shape.throws = signature.throws;
    }
    // A Signature need not list exceptions, and does so mostly when one is a type variable, so the
    // Exceptions attribute fills in for it.
    if (shape.throws.empty())
        for (std::string_view e : memberAttributes.exceptions)
            shape.throws.push_back(names.ClassName(e));
    std::vector<std::string>& declared = shape.declared;
    // Only the last pair of brackets is replaced: java.lang.String[][] becomes
    // java.lang.String[]... and int[] becomes int....
    if ((member.m_access & accVarargs) && !declared.empty() && declared.back().size() > 2 &&
        declared.back().substr(declared.back().size() - 2) == "[]")
        declared.back() = declared.back().substr(0, declared.back().size() - 2) + "...";
    return true;
}

void CClassDecompiler::AppendMethod(SWriting& w, std::size_t m, SSourceUnit& unit)
{
    SMethodShape shape;
    if (!ReadShape(w, m, shape))
        return;
    const CJavaMember& member = w.javaClass.m_members[m];
    if (!shape.isConstructor && !shape.isInitializer && !CSourceNames::IsIdentifier(member.m_name)) {
        LeaveOut(w, MethodText(w, shape));
        return;
    }
    if (shape.isConstructor && w.isEnum && w.enumArguments == "()" && shape.hidden == 2)
        w.enumArguments = DefaultArguments(shape.parameters, 2, w.names);

    CCodeAttribute code;
    const SAttribute* codeAttribute = w.parts.index.FindMemberAttribute(m, "Code");
    std::string body;
    SMethodBody decompiled;
    bool ok = false;
    std::string reason;
    if (codeAttribute) {
        code.Decode(std::span(w.javaClass.m_image).subspan(codeAttribute->offset, codeAttribute->length),
                    codeAttribute->offset, w.parts.index.Pool());
        ok = DecompileBody(w, shape, code, decompiled, body, reason);
    } else if (!(member.m_access & (accAbstract | accNative))) {
        reason = "the method has no code";
    }
    // A record's toString, hashCode and equals that javac made through ObjectMethods are implied.
    const std::string& name = shape.name;
    if (w.isRecord && !ok && reason.find("ObjectMethods") != std::string::npos &&
        ((name == "toString" && member.m_descriptor == "()Ljava/lang/String;") ||
         (name == "hashCode" && member.m_descriptor == "()I") ||
         (name == "equals" && member.m_descriptor == "(Ljava/lang/Object;)Z")))
        return;
    // Abstract and native methods have no code, so they cannot fall back and keep an empty body.
    const bool fellBack = codeAttribute && !ok;
    if (fellBack)
        body = FallbackBody(w, shape, code, reason, unit);
    if (shape.isInitializer && w.context.isInterface) {
        AppendInterfaceInitializer(w, shape, ok, decompiled, fellBack, body, reason, unit);
        return;
    }
    if (shape.isInitializer) {
        // An initializer may be left with nothing, as when an enum's held only its constants; no
        // empty block is written then.
        if (!body.empty())
            w.methodsText += "\n" + w.pad4 + "static {\n" + body + w.pad4 + "}\n";
        return;
    }
    AppendMethodDeclaration(w, shape, codeAttribute != nullptr, ok, decompiled, body);
}

bool CClassDecompiler::DecompileBody(SWriting& w, const SMethodShape& shape, const CCodeAttribute& code,
                                     SMethodBody& decompiled, std::string& body, std::string& reason)
{
    const CJavaMember& member = w.javaClass.m_members[shape.member];
    const SClassContext& context = w.context;
    // The order of the steps below matters. What javac added is taken out of the statements first,
    // then the locals are named, and only then is text made from them. A false result anywhere
    // leaves reason set for the fallback.
    CMethodDecompiler decompiler(context, member.m_access, member.m_name, member.m_descriptor, code,
                                 shape.parameterNames, m_limits);
    bool ok = decompiler.Run(decompiled);
    reason = decompiler.Reason();
    if (!ok)
        return false;
    // The parameters the source declares with a generic type read as that type in the body.
    for (std::size_t p = 0; p < shape.declared.size() && p + shape.hidden < decompiled.variables.size(); ++p) {
        // Inside the body a varargs parameter is an array, so T... reads as T[]. The hidden
        // parameters come first among the variables, hence the shift. The generic type is set only
        // where it differs from the erased one.
        std::string declared = shape.declared[p];
        if (declared.ends_with("..."))
            declared.replace(declared.size() - 3, 3, "[]");
        SVariable& variable = decompiled.variables[p + shape.hidden];
        if (variable.parameter && declared != w.names.TypeName(variable.type))
            variable.genericType = declared;
    }
    std::vector<SStatement>& statements = decompiled.statements;
    if (shape.isConstructor)
        RemoveConstantAssignments(w, statements);
    // The assignment of the flag has to go before the search below, or the initializer would count
    // as using the flag and fall back. After the asserts are rewritten, any use still left is one
    // that source cannot express, because the field is not declared.
    if (w.assertions) {
        // The initializer's $assertionsDisabled = !Top.class.desiredAssertionStatus() is implied.
        if (shape.isInitializer && !statements.empty() && statements.front().kind == EStatement::expression &&
            statements.front().expr->kind == EExpression::assign &&
            IsAssertionsDisabled(statements.front().expr->args[0], w.thisName))
            statements.erase(statements.begin());
        Assertions(statements, w.thisName);
        if (AnyExpression(statements, [&](const SExpression& e) {
                return e.kind == EExpression::staticField && e.owner == w.thisName && e.name == kAssertionsDisabled;
            })) {
            reason = "$assertionsDisabled is read where javac writes no assert";
            return false;
        }
    }
    // The hidden parameters may be used only where javac puts them.
    if (shape.hidden > 0 && !statements.empty() && statements.front().kind == EStatement::constructorCall &&
        statements.front().expr->owner == "java/lang/Enum")
        statements.erase(statements.begin());
    // An enum's constructor that calls another hands it the name and ordinal, which this(...) implies.
    if (w.isEnum && shape.hidden == 2 && !statements.empty() && statements.front().kind == EStatement::constructorCall &&
        statements.front().expr->owner == w.thisName) {
        SExpression& call = *statements.front().expr;
        // Variables count from 0 at the first parameter, so the name is variable 0 and the ordinal
        // variable 1. Each must be handed on in its own place; source has no way to pass anything
        // else.
        const auto hands = [&](std::size_t a) {
            return a < call.args.size() && call.args[a]->kind == EExpression::local &&
                   call.args[a]->variable == static_cast<int>(a);
        };
        const std::string hidden = "(Ljava/lang/String;I";
        if (!hands(0) || !hands(1) || call.descriptor.rfind(hidden, 0) != 0) {
            reason = "an enum constructor hands another name or ordinal on";
            return false;
        }
        // Arguments and descriptor are cut together so that they still match: a call with
        // (Ljava/lang/String;II)V and three arguments becomes (I)V with one.
        call.args.erase(call.args.begin(), call.args.begin() + 2);
        call.descriptor = "(" + call.descriptor.substr(hidden.size());
    }
    // After the super call, an inner class's constructor may read its outer instance from the
    // parameter rather than the field: both are Outer.this.
    if (shape.hidden == 1 && (w.isInner || w.local) && !w.context.outerClass.empty() && !statements.empty() &&
        statements.front().kind == EStatement::constructorCall) {
        // One node for Outer.this is shared by all the places it is put in. The statements after
        // the constructor call are moved out, rewritten apart from it and put back, because the
        // call's own arguments need a different treatment.
        auto outer = MakeExpression(EExpression::outerThis, ClassDescriptor(w.context.outerClass));
        outer->owner = w.context.outerClass;
        std::vector<SStatement> rest(std::make_move_iterator(statements.begin() + 1),
                                     std::make_move_iterator(statements.end()));
        ReplaceLocal(rest, 0, outer);
        // So may the super call's arguments, unless the super class is inner and it is its outer instance.
        SStatement& call = statements.front();
        // When the super class is itself an inner class, the first argument is its outer instance
        // and is left as the parameter; the search then starts at the second.
        for (std::size_t a = w.names.IsInnerInstanceClass(call.expr->owner) ? 1 : 0; a < call.expr->args.size(); ++a)
            ReplaceLocal(call.expr->args[a], 0, outer);
        statements.resize(1);
        statements.insert(statements.end(), std::make_move_iterator(rest.begin()), std::make_move_iterator(rest.end()));
    }
    // A generic return type is cast to: the body's values have erased types.
    const auto info = context.methods.find(std::string(member.m_name) + std::string(member.m_descriptor));
    std::string castReturn = info == context.methods.end() ? std::string() : info->second.genericReturn;
    // A method with type parameters of its own takes its return type from the shape, other methods
    // from what was learned for the class. An empty text means that no cast is needed.
    if (!shape.genericTypeParameters.empty())
        castReturn = shape.genericReturn != w.names.TypeName(shape.returnType) ? shape.genericReturn : std::string();
    const bool canonical = w.isRecord && shape.isConstructor && member.m_descriptor == w.canonical;
    if (canonical) {
        // The canonical constructor's parameters are named as the components, and it calls no super.
        std::set<std::string> own = w.reserved;
        // The header has already fixed these names, so they are set by hand and taken out of the
        // reserved ones. Left in, a component named like a package would count as taken, and the
        // parameter would no longer match the header.
        for (std::size_t p = 0; p < w.componentNames.size() && p < decompiled.variables.size(); ++p) {
            decompiled.variables[p].name = w.componentNames[p];
            own.erase(w.componentNames[p]);
        }
        CJavaPrinter::NameVariables(decompiled.variables, own);
    } else if (shape.isInitializer) {
        std::set<std::string> own = w.reserved;
        own.insert(w.fieldNames.begin(), w.fieldNames.end());
        CJavaPrinter::NameVariables(decompiled.variables, own);
    } else {
        CJavaPrinter::NameVariables(decompiled.variables, w.reserved);
    }
    if (w.isRecord && shape.isConstructor && !statements.empty() &&
        statements.front().kind == EStatement::constructorCall &&
        statements.front().expr->owner == "java/lang/Record")
        statements.erase(statements.begin());
    // This has to follow the naming, because it prints the constants' arguments, and precede the
    // printing of the body, because it takes the constants' statements out of it.
    if (shape.isInitializer && w.isEnum && !TakeEnumConstants(w, decompiled)) {
        reason = "the enum's constants are not created the way javac creates them";
        return false;
    }
    std::string locals;
    // The local classes read the final names of the locals they capture from the body's variables,
    // so this too comes after the naming. It is the last step that can fail; the body is printed
    // only once everything before it has held.
    if (!LocalDeclarations(w, shape, decompiled, locals, reason))
        return false;
    CJavaPrinter printer(context, decompiled, shape.returnType, castReturn, shape.isInitializer);
    printer.SetPrelude(std::move(locals));
    printer.AppendBody(body, w.indent + 8);
    return true;
}

// javac assigns a final field with a constant in each constructor too; its declaration does that here.
void CClassDecompiler::RemoveConstantAssignments(const SWriting& w, std::vector<SStatement>& statements) const
{
    const SClassContext& context = w.context;
    statements.erase(std::remove_if(statements.begin(), statements.end(),
                                    [&](const SStatement& st) {
                                        // Left in place, the assignment would not compile, since a
                                        // final field with a value in its declaration may not be
                                        // assigned again. Only a literal given to a field of this
                                        // counts; a computed value, or the same field of another
                                        // object, stays.
                                        if (st.kind != EStatement::expression || st.expr->kind != EExpression::assign)
                                            return false;
                                        const ExpressionPtr& target = st.expr->args[0];
                                        if (target->kind != EExpression::field || target->owner != w.thisName ||
                                            target->args[0]->kind != EExpression::thisRef ||
                                            st.expr->args[1]->kind != EExpression::literal)
                                            return false;
                                        const auto f = context.fields.find(target->name + ":" + target->type);
                                        return f != context.fields.end() && f->second.isFinal &&
                                               f->second.hasConstant && !f->second.isStatic;
                                    }),
                     statements.end());
}

// Enum constants come out of the initializer's assignments.
bool CClassDecompiler::TakeEnumConstants(SWriting& w, SMethodBody& decompiled) const
{
    // Goes through all statements, not just the leading ones. A statement that is taken out leaves
    // its place to the next, so i moves on only when nothing was erased. Whatever is left is the
    // source's own static initializer.
    std::vector<SStatement>& statements = decompiled.statements;
    CJavaPrinter printer(w.context, decompiled, "V", "", true);
    for (std::size_t i = 0; i < statements.size();) {
        const SStatement& s = statements[i];
        const ExpressionPtr& e = s.expr;
        if (s.kind == EStatement::expression && e && e->kind == EExpression::assign &&
            e->args[0]->kind == EExpression::staticField && e->args[0]->owner == w.thisName) {
            const std::string field = CSourceNames::Text(e->args[0]->name);
            const ExpressionPtr& value = e->args[1];
            // A constant with a body is an anonymous subclass of the enum.
            const SLocalClass* body = value->kind == EExpression::newObject && w.names.IsUnnameable(value->owner) &&
                                              !w.names.IsLocal(value->owner)
                                          ? w.context.localClass(value->owner, value->descriptor, value->name)
                                          : nullptr;
            // The class of the value must be the enum itself, or an anonymous class that extends
            // it and captures nothing. The first two arguments are the name and the ordinal, which
            // are dropped unread, so at least two must be there.
            if (std::find(w.constants.begin(), w.constants.end(), field) != w.constants.end() &&
                value->kind == EExpression::newObject &&
                (value->owner == w.thisName || (body && body->superName == w.thisName && body->fields.empty())) &&
                value->args.size() >= 2) {
                std::vector<std::string> ctorParameters;
                std::string ctorReturn;
                // For a constant with a body the arguments are meant for the enum's constructor,
                // so its super call gives the parameter types. Leaving out the first two turns
                // (Ljava/lang/String;II)V into (I)V, which fits the arguments from the third on.
                ReadMethodDescriptor(body ? body->superCall : value->descriptor, ctorParameters, ctorReturn);
                std::string rest = "(";
                for (std::size_t p = 2; p < ctorParameters.size(); ++p)
                    rest += ctorParameters[p];
                rest += ")V";
                std::vector<ExpressionPtr> args(value->args.begin() + 2, value->args.end());
                // Without arguments the parentheses are left out: the text is RED, RED(5), or
                // either one followed by its body.
                w.enumConstantsText += (w.enumConstantsText.empty() ? "" : ",\n") + w.pad4 + field +
                                       (args.empty() ? std::string() : printer.Arguments(args, 0, rest)) +
                                       (body ? w.context.writeLocalClass(*value, {}, w.indent + 4) : std::string());
                w.constantBodies = w.constantBodies || body;
                ++w.constantsFound;
                // s, e and value all refer into the statement that is erased, so nothing may read
                // them after this.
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
    if (w.constantsFound == w.constants.size())
        return true;
    // One constant missing spoils them all: the text is dropped, and the method falls back. The
    // count stays short of the list, which is how WriteClass knows that it must write default
    // arguments.
    w.enumConstantsText.clear();
    w.constantBodies = false;
    return false;
}

std::string CClassDecompiler::FallbackBody(const SWriting& w, const SMethodShape& shape, const CCodeAttribute& code,
                                           const std::string& reason, SSourceUnit& unit) const
{
    const CJavaMember& member = w.javaClass.m_members[shape.member];
    const CSourceNames& names = w.names;
    // The text is a comment with the reason and the bytecode, then, for a constructor, the call it
    // has to start with, then the throw.
    unit.notDecompiled.push_back({MethodText(w, shape), reason});
    std::string bytecode;
    AppendMemberCode(bytecode, w.javaClass, w.parts.index, w.parts.poolText, shape.member, false);
    const std::string pad8 = w.pad + "        ";
    std::string body = BytecodeComment(pad8, reason, bytecode);
    SMemberRef call;
    // Without an explicit call, Java would look for a super constructor that takes nothing, and
    // there may be none. Enum constructors may not call super, and a record's canonical
    // constructor may call no other constructor, so those get no call.
    if (shape.isConstructor && !w.isEnum && !(w.isRecord && member.m_descriptor == w.canonical) &&
        FindConstructorCall(code, w.parts.pool, w.thisName, w.superName, call)) {
        std::vector<std::string> callParameters;
        std::string callReturn;
        ReadMethodDescriptor(call.descriptor, callParameters, callReturn);
        // Calling this(...) leaves out the hidden parameters, which Java passes by itself. For
        // super(...) nothing is left out, and each parameter gets its default.
        const std::size_t skip = call.owner == w.thisName ? shape.hidden : 0;
        body += pad8 + (call.owner == w.thisName ? "this" : "super") +
                DefaultArguments(callParameters, skip, names) + ";\n";
    }
    // Java refuses a static initializer that cannot complete normally, and if (true) keeps the
    // compiler from seeing that this one cannot. AppendInterfaceInitializer looks for exactly this
    // text, so the two must be changed together.
    return body + pad8 + std::string(shape.isInitializer ? "if (true) " : "") + kThrowNotDecompiled;
}

void CClassDecompiler::AppendInterfaceInitializer(SWriting& w, const SMethodShape& shape, bool ok,
                                                  SMethodBody& decompiled, bool fellBack, std::string body,
                                                  std::string reason, SSourceUnit& unit) const
{
    // values runs beside blankInterfaceFields, and an empty text means no value yet. The fields
    // are changed only after all statements have been looked at, so a failure halfway leaves none
    // of them with half a result.
    std::vector<std::string> values(w.blankInterfaceFields.size());
    bool moved = ok;
    if (ok) {
        CJavaPrinter printer(w.context, decompiled, "V", "", false);
        for (const SStatement& st : decompiled.statements) {
            const bool assigns = st.kind == EStatement::expression && st.expr->kind == EExpression::assign &&
                                 st.expr->args[0]->kind == EExpression::staticField &&
                                 st.expr->args[0]->owner == w.thisName;
            const std::string field = assigns ? CSourceNames::Text(st.expr->args[0]->name) : std::string();
            const auto it = std::find_if(w.blankInterfaceFields.begin(), w.blankInterfaceFields.end(),
                                         [&](const auto& f) { return f.first == field; });
            if (st.kind == EStatement::returnValue && !st.expr)
                continue;
            // Each statement must give a value to one of the waiting fields, and to each field
            // only once, as a declaration can hold just one value. Anything else, such as a loop
            // or a call on its own, has no place in an interface.
            if (it == w.blankInterfaceFields.end() || !values[it - w.blankInterfaceFields.begin()].empty()) {
                moved = false;
                break;
            }
            // The field's own type goes along, so that the value is written as fits the
            // declaration.
            values[it - w.blankInterfaceFields.begin()] = printer.Value(st.expr->args[1], st.expr->args[0]->type);
        }
    }
    if (moved) {
        for (std::size_t f = 0; f < values.size(); ++f)
            if (!values[f].empty())
                w.fieldLines[w.blankInterfaceFields[f].second] += " = " + values[f];
        return;
    }
    if (ok)
        reason = "an interface's initializer does more than give its fields their values";
    // Not decompiled: the fields take their value from a method that throws, which holds the bytecode.
    for (const auto& f : w.blankInterfaceFields)
        w.fieldLines[f.second] += " = " + w.names.ClassName(w.thisName) + ".notDecompiled$()";
    const std::string pad8 = w.pad + "        ";
    if (fellBack) {
        // Cuts off the throw that FallbackBody put behind if (true). The text becomes the body of
        // a method that returns a value, where the compiler must see that the end is not reached;
        // the plain throw is added below instead.
        body.resize(body.rfind(pad8 + "if (true)"));
    } else {
        std::string bytecode;
        AppendMemberCode(bytecode, w.javaClass, w.parts.index, w.parts.poolText, shape.member, false);
        unit.notDecompiled.push_back({w.names.ClassName(w.thisName) + ".<clinit>()", reason});
        body = BytecodeComment(pad8, reason, bytecode);
    }
    // The method returns any T, so Java infers the type from each field that calls it, and one
    // method serves fields of different types.
    w.methodsText += "\n" + w.pad4 + "private static <T> T notDecompiled$() {\n" + body + pad8 + kThrowNotDecompiled +
                     w.pad4 + "}\n";
}

void CClassDecompiler::AppendMethodDeclaration(SWriting& w, const SMethodShape& shape, bool hasCode, bool ok,
                                               const SMethodBody& decompiled, const std::string& body) const
{
    const CJavaMember& member = w.javaClass.m_members[shape.member];
    const SMemberAttributes& memberAttributes = w.parts.attributes.Member(shape.member);
    const bool canonical = w.isRecord && shape.isConstructor && member.m_descriptor == w.canonical;
    // The parameters' annotations list either every parameter or only those the source declares.
    const std::vector<SAnnotations>& parameterAnnotations = memberAttributes.parameterAnnotations;
    std::size_t annotationsFrom = 0;
    // For an inner class's (Outer, int) a list of two starts with the hidden parameter and is read
    // from 1, while a list of one holds only the declared int and is read from 0. Any other number
    // puts the start at the end, so that no annotation lands on the wrong parameter.
    if (parameterAnnotations.size() == shape.parameters.size())
        annotationsFrom = shape.hidden;
    else if (parameterAnnotations.size() != shape.declared.size())
        annotationsFrom = parameterAnnotations.size();  // none is written where it is unclear whose they are
    std::vector<std::string> parameterTexts;
    for (std::size_t p = 0; p < shape.declared.size(); ++p) {
        std::string pname;
        const std::size_t v = p + shape.hidden;
        if (canonical && p < w.componentNames.size())
            pname = w.componentNames[p];
        else if (ok && v < decompiled.variables.size())
            pname = decompiled.variables[v].name;
        else if (v < shape.parameterNames.size() && CSourceNames::IsIdentifier(shape.parameterNames[v]))
            pname = std::string(shape.parameterNames[v]);
        else
            pname = "arg" + std::to_string(p);
        std::string annotations;
        if (annotationsFrom + p < parameterAnnotations.size())
            annotations = Annotations(w, parameterAnnotations[annotationsFrom + p], " ", MethodText(w, shape));
        parameterTexts.push_back(annotations + shape.declared[p] + " " + pname);
    }
    std::uint16_t allowed =
        accPublic | accPrivate | accProtected | accStatic | accFinal | accSynchronized | accNative | accAbstract;
    std::string modifiers;
    if (w.context.isInterface) {
        // In an interface, abstract goes without saying, and a method with a body that is neither
        // static nor private has to be marked default.
        allowed &= static_cast<std::uint16_t>(~accAbstract);
        modifiers = Modifiers(member.m_access, allowed);
        if (!(member.m_access & (accAbstract | accStatic | accPrivate)))
            modifiers += "default ";
    } else {
        // An enum's constructor is private whatever is written, and Java refuses public or
        // protected on it.
        if (w.isEnum && shape.isConstructor)
            allowed &= static_cast<std::uint16_t>(~(accPublic | accProtected | accPrivate));
        modifiers = Modifiers(member.m_access, allowed);
    }
    std::string head = w.pad4 + Annotations(w, memberAttributes.annotations, "\n" + w.pad4, MethodText(w, shape)) +
                       modifiers;
    if (!shape.genericTypeParameters.empty())
        head += shape.genericTypeParameters + " ";
    if (shape.isConstructor)
        head += w.simpleName;
    else
        head += (shape.genericReturn.empty() ? w.names.TypeName(shape.returnType) : shape.genericReturn) + " " +
                shape.declaredName;
    head += "(" + ParameterList(parameterTexts) + ")";
    if (!shape.throws.empty())
        head += " throws " + ParameterList(shape.throws);
    if (memberAttributes.annotationDefault && Spelled(*memberAttributes.annotationDefault))
        head += " default " + ElementValueSource(*memberAttributes.annotationDefault, w.names);
    else if (memberAttributes.annotationDefault)
        Tell(MethodText(w, shape), "its default names what is no Java identifier");
    // An enum's abstract method is implemented by its constants' bodies: written once it is known
    // whether they are.
    if (!hasCode && w.isEnum && (member.m_access & accAbstract)) {
        // The size of methodsText is the place where the text will be put in later. WriteClass
        // relies on these places being in rising order.
        w.abstractMethods.push_back({w.methodsText.size(), head});
        return;
    }
    if (!hasCode) {
        w.methodsText += "\n" + head + ";\n";
        return;
    }
    w.methodsText += "\n" + head + " {\n" + body + w.pad4 + "}\n";
}

// Member classes, inside the class that declares them.
void CClassDecompiler::AppendMemberClasses(std::string& out, const SWriting& w, SSourceUnit& unit)
{
    // The limit ends the recursion for class files that nest without end. Deeper classes are then
    // simply not written here.
    if (w.depth >= kMaxNesting)
        return;
    for (const SInnerClass& inner : w.attributes.innerClasses) {
        // Only direct members are taken; their own members follow when they are written. The set
        // of placed classes also leaves out those that another class has already written.
        if (inner.outer != std::string_view(w.thisName) || inner.inner.empty() || inner.name.empty() ||
            m_placed.count(inner.inner))
            continue;
        const CJavaClass* nestedClass = m_lookup ? m_lookup(inner.inner) : nullptr;
        if (!nestedClass || m_placed.count(StoredName(*nestedClass)))
            continue;
        // The name that was asked for is marked here, and AppendClass marks the name the class
        // file itself has. If the two differ, neither can bring the class in again.
        m_placed.emplace(inner.inner);
        out += "\n";
        AppendClass(out, *nestedClass, w.indent + 4, w.depth + 1, unit);
    }
}

namespace {

// The local slot a load instruction reads, for iload..aload and their short forms.
bool LoadedSlot(const SInstruction& insn, int& slot)
{
    // 21 to 25 are iload, lload, fload, dload and aload with the slot as operand. 26 to 45 are
    // their short forms, four for each type, slots 0 to 3: aload_1 is 43, and (43 - 26) % 4 gives
    // 1.
    if (insn.opcode >= 21 && insn.opcode <= 25) {
        slot = static_cast<int>(insn.operand);
        return true;
    }
    if (insn.opcode >= 26 && insn.opcode <= 45) {
        slot = (insn.opcode - 26) % 4;
        return true;
    }
    return false;
}

}  // namespace

// The writing of a class nested in a method, prepared; null where the file does not hold it, it is
// nested too deep, or it is written elsewhere already.
std::unique_ptr<CClassDecompiler::SLocalWriting> CClassDecompiler::PrepareNested(const SWriting& parent,
                                                                                  std::string_view name,
                                                                                  bool anonymous)
{
    // The depth is checked before the lookup, so classes nested in methods have the same limit as
    // member classes. The parent's indent is only a first value and is set anew when the class is
    // written.
    const CJavaClass* javaClass = m_lookup && parent.depth < kMaxNesting ? m_lookup(name) : nullptr;
    if (!javaClass || m_placed.count(StoredName(*javaClass)))
        return nullptr;
    auto local = std::make_unique<SLocalWriting>();
    local->writing = std::make_unique<SWriting>(*javaClass, parent.indent, parent.depth + 1);
    (anonymous ? local->writing->anonymous : local->writing->local) = true;
    // The kind was set just before because Prepare reads it. The callbacks Prepare makes refer to
    // the writing on the heap, so handing its owner on does not disturb them.
    Prepare(*local->writing);
    return local;
}

const SLocalClass* CClassDecompiler::LocalClass(const SWriting& parent, std::string_view name,
                                                std::string_view constructor, const std::string& at)
{
    if (parent.names.IsLocal(name)) {
        // Made in the method that declares it, in its own code, or in an anonymous class written
        // inside that method (or inside one written there).
        const SLocalWriting* local = LocalDeclaration(parent, name);
        // Without a declaration the iterator is a bare default that may not be compared, so the
        // test below looks at local first.
        const auto it = local ? local->constructors.find(constructor) : decltype(local->constructors)::const_iterator();
        if (!local || it == local->constructors.end())
            return nullptr;
        // A local class may create itself from any of its own methods.
        if (parent.thisName == name)
            return &it->second;
        std::string where = parent.thisName + "." + at;
        for (int hops = 0; hops <= kMaxNesting; ++hops) {
            // A site is class, dot, method and descriptor, then @ and the offset, as in
            // p/A.run()V@12. Without the offset it can be compared with the declaring method. If
            // it differs, the class in which the code stands is looked up, and the search goes on
            // from that class's own site, a bounded number of times.
            const std::string method = where.substr(0, where.find('@'));
            if (method == local->site)
                return &it->second;
            const std::size_t dot = method.rfind('.', method.find('('));
            const auto around = dot == std::string::npos ? m_locals.end() : m_locals.find(method.substr(0, dot));
            if (around == m_locals.end() || !around->second || around->second->shape.local)
                return nullptr;
            where = around->second->site;
        }
        return nullptr;
    }
    const std::string site = parent.thisName + "." + at;
    const auto found = m_locals.find(name);
    if (found != m_locals.end()) {
        const SLocalWriting* local = found->second.get();
        // An anonymous class has one place in the source. Code at another site, or with another
        // constructor, gets null even though the class was read, since its body cannot be written
        // in two places.
        return local && local->site == site && local->shape.constructor == constructor ? &local->shape : nullptr;
    }
    // Tried once: a class whose code makes itself is not followed again.
    std::unique_ptr<SLocalWriting>& slot = m_locals[std::string(name)];
    // slot is already in the map, still null, while the class is read. Reading it may come back
    // here for other classes and add entries, so the map must keep references to its entries
    // valid.
    std::unique_ptr<SLocalWriting> local = PrepareNested(parent, name, true);
    if (!local)
        return nullptr;
    SWriting& w = *local->writing;
    const bool anonymous = std::any_of(w.attributes.innerClasses.begin(), w.attributes.innerClasses.end(),
                                       [&](const SInnerClass& inner) {
                                           return inner.inner == std::string_view(w.thisName) && inner.name.empty();
                                       });
    // The class file must agree that the class is anonymous, by an InnerClasses entry without a
    // name. Interfaces, enums and records have no anonymous form.
    if (w.thisName != name || !anonymous || (w.flags & accInterface) || w.isEnum || w.isRecord)
        return nullptr;
    // The captured names of the classes around it come first, since its code may read their locals
    // as well. Learning the members finds the field of the outer instance, which reading the
    // constructor needs, and that in turn names the captured locals for the initializer.
    w.context.captured = parent.context.captured;
    LearnMembers(w);
    if (!ReadAnonymousConstructor(w, constructor, *local))
        return nullptr;
    if (!DecompileInitializer(w, *local))
        return nullptr;
    local->site = site;
    // Only a class that passed every step is kept. After a failure the slot stays null, and later
    // requests get the same answer without new work.
    slot = std::move(local);
    return &slot->shape;
}

// The anonymous class's call of its super constructor at insns[i]. javac before nestmates reached a
// private super constructor through one taking a null of a class of its own besides: the private one
// is what the source calls.
bool CClassDecompiler::ReadSuperCall(const SWriting& w, const std::vector<SInstruction>& insns, std::size_t i,
                                     SLocalClass& shape) const
{
    SMemberRef ref;
    std::string returnType;
    // Opcode 1 is aconst_null and 183 invokespecial. The null counts only if the last parameter's
    // type is a class that source cannot name; it is then dropped. A call with (ILp/A$1;)V is kept
    // as (I)V.
    const bool tagged = i < insns.size() && insns[i].opcode == 1;
    if (tagged)
        ++i;
    std::vector<std::string> superParameters;
    if (i >= insns.size() || insns[i].opcode != 183 || !w.parts.pool.Member(insns[i].operand, ref) ||
        ref.name != "<init>" || ref.owner != w.superName || !ReadMethodDescriptor(ref.descriptor, superParameters, returnType))
        return false;
    if (tagged) {
        const std::string& tag = superParameters.empty() ? std::string() : superParameters.back();
        if (tag.size() < 3 || tag[0] != 'L' || !w.names.IsUnnameable(std::string_view(tag).substr(1, tag.size() - 2)))
            return false;
        superParameters.pop_back();
        shape.superCall = "(";
        for (const std::string& p : superParameters)
            shape.superCall += p;
        shape.superCall += ")V";
    } else {
        shape.superCall = std::string(ref.descriptor);
    }
    return true;
}

// javac's constructor of an anonymous class stores its outer instance and captured locals in its
// fields, then passes the rest of its parameters, in order, to the super constructor.
bool CClassDecompiler::ReadAnonymousConstructor(SWriting& w, std::string_view constructor, SLocalWriting& local) const
{
    // There must be exactly one constructor, with the descriptor of the creation. Then come three
    // stages: the stores into fields, the super call, and a check that each parameter is accounted
    // for. Code that departs from this pattern gives false, and the class is not written inline.
    const std::vector<CJavaMember>& members = w.javaClass.m_members;
    std::size_t found = members.size();
    for (std::size_t m = 0; m < members.size(); ++m)
        if (members[m].m_kind == kindMethod && members[m].m_name == "<init>") {
            if (found != members.size() || members[m].m_descriptor != constructor)
                return false;
            found = m;
        }
    const SAttribute* codeAttribute = found < members.size() ? w.parts.index.FindMemberAttribute(found, "Code") : nullptr;
    std::vector<std::string> parameters;
    std::string returnType;
    if (!codeAttribute || !ReadMethodDescriptor(constructor, parameters, returnType))
        return false;
    CCodeAttribute code;
    code.Decode(std::span(w.javaClass.m_image).subspan(codeAttribute->offset, codeAttribute->length),
                codeAttribute->offset, w.parts.index.Pool());
    std::vector<SInstruction> insns;
    CInstructionReader reader(code.m_code);
    // Only the front of the code is needed. A store takes three instructions, so the limit grows
    // with the number of parameters; the rest leaves room for the super call.
    for (SInstruction insn; insns.size() < 3 * parameters.size() + 8 && reader.Next(insn);)
        insns.push_back(insn);
    std::vector<int> slots;
    // Slot 0 holds this, so parameters start at 1, and a long or a double takes two slots: for
    // (JI) they are 1 and 3.
    for (int slot = 1; const std::string& p : parameters) {
        slots.push_back(slot);
        slot += Words(p);
    }
    auto parameterAt = [&](int slot) {
        const auto it = std::find(slots.begin(), slots.end(), slot);
        return it == slots.end() ? -1 : static_cast<int>(it - slots.begin());
    };
    SLocalClass& shape = local.shape;
    shape.constructor = std::string(constructor);
    shape.roles.assign(parameters.size(), SLocalClass::ERole::superArgument);
    std::vector<std::string> fieldOf(parameters.size());
    std::vector<bool> used(parameters.size());
    std::size_t i = 0;
    int slot = 0;
    SMemberRef ref;
    // Each round takes one store: aload_0 (42), a load of the parameter, putfield (181). The first
    // instruction that does not fit ends the loop and should belong to the super call.
    while (i + 2 < insns.size() && insns[i].opcode == 42 && LoadedSlot(insns[i + 1], slot) && insns[i + 2].opcode == 181) {
        const int p = parameterAt(slot);
        // A parameter may be stored once, and only into a field of this class. Any field other
        // than the outer instance's or a val$ one means code of an unknown shape.
        if (p < 0 || used[static_cast<std::size_t>(p)] || !w.parts.pool.Member(insns[i + 2].operand, ref) ||
            ref.owner != w.thisName)
            return false;
        used[static_cast<std::size_t>(p)] = true;
        if (ref.name == w.context.outerField && p == 0) {
            shape.roles[0] = SLocalClass::ERole::outer;
        } else if (ref.name.rfind("val$", 0) == 0) {
            shape.roles[static_cast<std::size_t>(p)] = SLocalClass::ERole::captured;
            fieldOf[static_cast<std::size_t>(p)] = std::string(ref.name);
        } else {
            return false;
        }
        i += 3;
    }
    if (i >= insns.size() || insns[i].opcode != 42)
        return false;
    std::vector<int> superArguments;
    // Collects the loads that follow the second aload_0. A slot where no parameter starts is kept
    // as -1 and refused below. i ends at the super call, or at the null before it.
    for (++i; i < insns.size() && LoadedSlot(insns[i], slot); ++i)
        superArguments.push_back(parameterAt(slot));
    if (!ReadSuperCall(w, insns, i, shape))
        return false;
    std::size_t first = 0;
    // An inner super class takes its outer instance as first argument. That may be this class's
    // own outer instance, already marked used by its store, or another parameter, which has to be
    // marked here.
    if (!superArguments.empty() && w.names.IsInnerInstanceClass(w.superName)) {
        shape.superOuter = superArguments[0];
        first = 1;
        if (shape.superOuter < 0)
            return false;
        if (shape.roles[static_cast<std::size_t>(shape.superOuter)] != SLocalClass::ERole::outer)
            used[static_cast<std::size_t>(shape.superOuter)] = true;
    }
    for (std::size_t a = first, last = 0; a < superArguments.size(); ++a) {
        const int p = superArguments[a];
        // The remaining arguments must be parameters not used so far, in rising order. Only then
        // do the creation's arguments, written in their order, mean the same as the super call.
        if (p < 0 || used[static_cast<std::size_t>(p)] || (a > first && static_cast<std::size_t>(p) <= last))
            return false;
        used[static_cast<std::size_t>(p)] = true;
        last = static_cast<std::size_t>(p);
    }
    if (std::find(used.begin(), used.end(), false) != used.end())
        return false;
    // A captured local is first named by its field without the four characters val$, so val$count
    // reads as count. WriteLocalClass replaces this with the name the local really has where the
    // object is made. fields follows the order of the parameters.
    std::map<std::string, std::string>& captured = w.context.captured[w.thisName];
    for (std::size_t p = 0; p < parameters.size(); ++p)
        if (shape.roles[p] == SLocalClass::ERole::captured) {
            shape.fields.push_back(fieldOf[p]);
            captured[fieldOf[p]] = fieldOf[p].substr(4);
        }
    local.constructor = found;
    return AnonymousSuper(w, shape);
}

// What the source's new names: the super class, or the one interface of a class that extends Object.
bool CClassDecompiler::AnonymousSuper(const SWriting& w, SLocalClass& shape) const
{
    shape.superName = w.superName;
    std::string typeParameters;
    std::string superclass;
    std::vector<std::string> interfaces;
    const bool generic = !w.attributes.signature.empty() &&
                         CGenericSignature(w.attributes.signature, w.names).ReadClass(typeParameters, superclass, interfaces) &&
                         interfaces.size() == w.javaClass.m_interfaces.size();
    shape.superText = generic ? superclass : w.names.ClassName(w.superName);
    // Source can name just one type after new. A class that extends Object and implements one
    // interface is named by that interface; one with a real super class and an interface besides
    // cannot be written. For Comparator<String> superName is java/util/Comparator, while superText
    // has the type argument too.
    if (w.superName == "java/lang/Object" && w.javaClass.m_interfaces.size() == 1) {
        std::string slashed(w.javaClass.m_interfaces[0]);
        std::replace(slashed.begin(), slashed.end(), '.', '/');
        shape.superName = slashed;
        shape.superText = generic ? interfaces[0] : w.names.ClassName(slashed);
    } else if (!w.javaClass.m_interfaces.empty()) {
        return false;
    }
    shape.type = ClassDescriptor(shape.superName);
    return !shape.superName.empty();
}

// The constructor after its super call is the class's initializer; it may not read the parameters.
bool CClassDecompiler::DecompileInitializer(SWriting& w, SLocalWriting& local) const
{
    // Called only after ReadAnonymousConstructor has found the constructor and its code, which is
    // why the attribute is used here without a check.
    const CJavaMember& member = w.javaClass.m_members[local.constructor];
    const SAttribute* codeAttribute = w.parts.index.FindMemberAttribute(local.constructor, "Code");
    CCodeAttribute code;
    code.Decode(std::span(w.javaClass.m_image).subspan(codeAttribute->offset, codeAttribute->length),
                codeAttribute->offset, w.parts.index.Pool());
    CMethodDecompiler decompiler(w.context, member.m_access, member.m_name, member.m_descriptor, code, {}, m_limits);
    SMethodBody& body = local.initializer;
    if (!decompiler.Run(body))
        return false;
    std::vector<SStatement>& statements = body.statements;
    if (statements.empty() || statements.front().kind != EStatement::constructorCall ||
        statements.front().expr->owner != w.superName)
        return false;
    // The super call goes, since the creation's arguments stand for it, and so does the closing
    // return, which Java does not allow in an initializer block. Assignments of constants are left
    // to the field declarations.
    statements.erase(statements.begin());
    RemoveConstantAssignments(w, statements);
    if (!statements.empty() && statements.back().kind == EStatement::returnValue && !statements.back().expr)
        statements.pop_back();
    return !AnyExpression(statements, [&](const SExpression& e) {
        return e.kind == EExpression::local && body.variables[static_cast<std::size_t>(e.variable)].parameter;
    });
}

std::string CClassDecompiler::WriteLocalClass(const SWriting& parent, const SExpression& creation,
                                              const std::vector<std::string>& captured, int indent)
{
    // A class that is not ready to be written, or is a local one, gets an empty body, so the text
    // around it stays well formed.
    const auto found = m_locals.find(creation.owner);
    if (found == m_locals.end() || !found->second || found->second->writing->local)
        return " {\n" + std::string(static_cast<std::size_t>(indent), ' ') + "}";
    SLocalWriting& local = *found->second;
    SWriting& w = *local.writing;
    // Noted so that WriteClass can tell which method made which anonymous classes and where the
    // static initializer belongs.
    m_anonymousWritten.push_back(creation.owner);
    w.Indent(indent);
    w.context.captured = parent.context.captured;
    std::map<std::string, std::string>& own = w.context.captured[w.thisName];
    // The names given for this creation replace those guessed from the fields. They are also
    // reserved, because a local of the same name inside the class would hide the captured one.
    own.clear();
    for (std::size_t i = 0; i < local.shape.fields.size() && i < captured.size(); ++i) {
        own[local.shape.fields[i]] = captured[i];
        w.reserved.insert(captured[i]);
    }
    // What an earlier writing left is cleared, so the class can be written again from the start.
    // What was learned of its members stays.
    w.fieldLines.clear();
    w.blankInterfaceFields.clear();
    w.methodsText.clear();
    m_placed.insert(w.thisName);
    CollectFields(w);
    std::string out;
    for (const std::string& line : w.fieldLines)
        out += line + ";\n";
    // A copy is named and printed, so the names given to its variables do not touch the
    // initializer that is kept.
    SMethodBody initializer = local.initializer;
    if (!initializer.statements.empty()) {
        CJavaPrinter::NameVariables(initializer.variables, w.reserved);
        CJavaPrinter printer(w.context, initializer, "V", "", false);
        std::string text;
        printer.AppendBody(text, indent + 8);
        out += "\n" + w.pad4 + "{\n" + text + w.pad4 + "}\n";
    }
    for (std::size_t m = 0; m < w.javaClass.m_members.size(); ++m)
        if (w.javaClass.m_members[m].m_kind == kindMethod)
            AppendMethod(w, m, *m_unit);
    out += w.methodsText;
    AppendMemberClasses(out, w, *m_unit);
    // The first member follows the brace without a blank line.
    if (out.starts_with("\n"))
        out.erase(0, 1);
    // No newline follows the brace: the creation is part of an expression, and the statement
    // around it goes on.
    return " {\n" + out + w.pad + "}";
}

const CClassDecompiler::SLocalWriting* CClassDecompiler::LocalDeclaration(const SWriting& parent, std::string_view name)
{
    const auto found = m_locals.find(name);
    if (found != m_locals.end())
        return found->second.get();
    std::unique_ptr<SLocalWriting>& slot = m_locals[std::string(name)];
    std::unique_ptr<SLocalWriting> local = PrepareNested(parent, name, false);
    if (!local)
        return nullptr;
    SWriting& w = *local->writing;
    const auto& enclosing = w.attributes.enclosingMethod;
    // The class must name the method it stands in. One declared in an initializer has no method
    // name there, so there would be no place to declare it, and it is refused.
    if (w.thisName != name || !w.names.IsLocal(name) || !enclosing || enclosing->methodName.empty())
        return nullptr;
    // Written without an offset, in the form of the keys in LocalDeclarations and of the sites
    // LocalClass compares.
    local->site = std::string(enclosing->className) + "." + std::string(enclosing->methodName) +
                  std::string(enclosing->methodDescriptor);
    w.context.captured = parent.context.captured;
    LearnMembers(w);
    if (!ReadLocalConstructors(w, *local))
        return nullptr;
    slot = std::move(local);
    return slot.get();
}

// Each constructor of a local class stores its outer instance and every captured local (its last
// parameters) in their fields before anything else; its other parameters are the source's.
bool CClassDecompiler::ReadLocalConstructors(SWriting& w, SLocalWriting& local) const
{
    // The number of captured locals is taken from the fields, and each constructor is then
    // measured against it. If one constructor does not fit, the whole class is refused, since all
    // of its constructors are written.
    std::size_t capturedFields = 0;
    for (const CJavaMember& member : w.javaClass.m_members)
        if (member.m_kind == kindField && member.m_name.rfind("val$", 0) == 0 && (member.m_access & accSynthetic))
            ++capturedFields;
    std::map<std::string, std::string>& captured = w.context.captured[w.thisName];
    for (std::size_t m = 0; m < w.javaClass.m_members.size(); ++m) {
        const CJavaMember& member = w.javaClass.m_members[m];
        const SAttribute* codeAttribute = w.parts.index.FindMemberAttribute(m, "Code");
        SLocalClass shape;
        std::vector<std::string> parameters;
        std::string returnType;
        if (member.m_kind != kindMethod || member.m_name != "<init>" ||
            !ReadMethodDescriptor(member.m_descriptor, parameters, returnType))
            continue;
        if (!codeAttribute)
            return false;
        CCodeAttribute code;
        code.Decode(std::span(w.javaClass.m_image).subspan(codeAttribute->offset, codeAttribute->length),
                    codeAttribute->offset, w.parts.index.Pool());
        std::vector<int> slots;
        for (int slot = 1; const std::string& p : parameters) {
            slots.push_back(slot);
            slot += Words(p);
        }
        shape.roles.assign(parameters.size(), SLocalClass::ERole::superArgument);
        std::vector<std::string> fieldOf(parameters.size());
        CInstructionReader reader(code.m_code);
        SInstruction a;
        SInstruction load;
        SInstruction put;
        std::size_t puts = 0;
        bool outer = false;
        int slot = 0;
        SMemberRef ref;
        // The same three instructions as in an anonymous class: aload_0, a load, putfield. The
        // reader has moved past whatever ends the loop, which does not matter, as nothing more is
        // read from this constructor.
        while (reader.Next(a) && a.opcode == 42 && reader.Next(load) && LoadedSlot(load, slot) && reader.Next(put) &&
               put.opcode == 181 && w.parts.pool.Member(put.operand, ref) && ref.owner == w.thisName) {
            const auto at = std::find(slots.begin(), slots.end(), slot);
            const std::size_t p = static_cast<std::size_t>(at - slots.begin());
            if (at == slots.end())
                return false;
            if (ref.name == w.context.outerField && p == 0) {
                shape.roles[0] = SLocalClass::ERole::outer;
                // Captured locals must be among the last parameters: with four parameters and one
                // captured field only number 3 will do. ReadShape depends on this when it cuts
                // them off the end.
                outer = true;
            } else if (ref.name.rfind("val$", 0) == 0 && p + capturedFields >= parameters.size()) {
                shape.roles[p] = SLocalClass::ERole::captured;
                fieldOf[p] = std::string(ref.name);
                ++puts;
            } else {
                return false;
            }
        }
        // Every captured field must have been stored, and the outer instance exactly when there is
        // a field for it.
        if (puts != capturedFields || outer != !w.context.outerField.empty())
            return false;
        // Builds the descriptor the source sees. From (Lp/A;ILjava/lang/String;)V with the outer
        // instance first and the String captured, only (I)V is left.
        shape.superCall = "(";
        for (std::size_t p = 0; p < parameters.size(); ++p) {
            if (shape.roles[p] == SLocalClass::ERole::captured) {
                shape.fields.push_back(fieldOf[p]);
                captured[fieldOf[p]] = fieldOf[p].substr(4);
            } else if (shape.roles[p] == SLocalClass::ERole::superArgument) {
                shape.superCall += parameters[p];
            }
        }
        shape.superCall += ")V";
        shape.constructor = std::string(member.m_descriptor);
        shape.local = true;
        shape.superName = w.thisName;
        shape.type = ClassDescriptor(w.thisName);
        w.capturedTail[shape.constructor] = puts;
        // The key is read before the move takes effect, because std::move by itself only casts;
        // the contents go when the assignment runs.
        local.constructors[shape.constructor] = std::move(shape);
    }
    return true;
}

// The local classes the method declares, written before its statements, their captured locals
// named as the creations name them.
bool CClassDecompiler::LocalDeclarations(SWriting& w, const SMethodShape& shape, const SMethodBody& body,
                                         std::string& out, std::string& reason)
{
    const CJavaMember& member = w.javaClass.m_members[shape.member];
    const std::string method = w.thisName + "." + shape.name + std::string(member.m_descriptor);
    if (!w.localsFound) {
        // Which method declares each local class, read once per class file.
        w.localsFound = true;
        for (const SInnerClass& inner : w.attributes.innerClasses) {
            const CJavaClass* javaClass = inner.outer.empty() && !inner.name.empty() && w.names.IsLocal(inner.inner) &&
                                                  m_lookup
                                              ? m_lookup(inner.inner)
                                              : nullptr;
            if (!javaClass)
                continue;
            // The answers are kept by class file across all classes of the unit, since several
            // classes may list the same local class. A class without an enclosing method is kept
            // under an empty text, which matches no method.
            auto known = m_enclosing.find(javaClass);
            if (known == m_enclosing.end()) {
                const auto enclosing = CClassAttributes(*javaClass).Class().enclosingMethod;
                known = m_enclosing
                            .emplace(javaClass, enclosing ? std::string(enclosing->className) + "." +
                                                                std::string(enclosing->methodName) +
                                                                std::string(enclosing->methodDescriptor)
                                                          : std::string())
                            .first;
            }
            w.localsByMethod[known->second].emplace_back(std::string(inner.inner), javaClass);
        }
    }
    const auto mine = w.localsByMethod.find(method);
    if (mine == w.localsByMethod.end())
        return true;
    std::vector<std::pair<std::string, const CJavaClass*>> declared = mine->second;
    // A local class is in scope from its declaration on: each comes after those its class file names
    // (a search over each pair of class files, so only for as many as a method could sensibly declare).
    auto names = [](const CJavaClass& javaClass, const std::string& other) {
        // Looks for the other class's name among the raw bytes of the file. It may also hit a
        // longer name that contains it; that only adds a demand on the order.
        return std::search(javaClass.m_image.begin(), javaClass.m_image.end(), other.begin(), other.end()) !=
               javaClass.m_image.end();
    };
    // Fills one position after another with the first remaining class that names none of the
    // others remaining. If A uses B, the list A, B becomes B, A. When the remaining ones all name
    // each other no such class is found, and the order stays as it is.
    for (std::size_t placed = 0; declared.size() <= 256 && placed < declared.size(); ++placed) {
        std::size_t next = placed;
        while (next < declared.size() &&
               std::any_of(declared.begin() + static_cast<std::ptrdiff_t>(placed), declared.end(), [&](const auto& d) {
                   return d.first != declared[next].first && names(*declared[next].second, d.first);
               }))
            ++next;
        if (next < declared.size())
            std::swap(declared[placed], declared[next]);
    }
    for (const auto& [name, javaClass] : declared) {
        const SLocalWriting* local = LocalDeclaration(w, name);
        // A class that is already written elsewhere cannot be declared a second time, so the
        // method falls back.
        if (!local || m_placed.count(name)) {
            reason = "a local class that cannot be written";
            return false;
        }
        SWriting& lw = *local->writing;
        std::map<std::string, std::string> names;
        bool clash = false;
        // The search serves as a walk over all expressions: its callback returns false throughout,
        // so that it does not stop early. It notes, for captured locals, which name each field
        // stands for at the creations.
        AnyExpression(body.statements, [&](const SExpression& e) {
            const auto it = e.kind == EExpression::newObject && e.owner == lw.thisName ? local->constructors.find(e.descriptor)
                                                                                      : local->constructors.end();
            if (it == local->constructors.end())
                return false;
            for (std::size_t i = 0, f = 0; i < e.args.size() && i < it->second.roles.size(); ++i) {
                if (it->second.roles[i] != SLocalClass::ERole::captured || e.args[i]->kind != EExpression::local)
                    continue;
                const std::string& name = body.variables[static_cast<std::size_t>(e.args[i]->variable)].name;
                const std::string& field = it->second.fields[f++];
                // The class is written once and reads each captured local under one name, so two
                // creations that hand over differently named locals cannot both be served.
                clash = clash || (names.count(field) && names[field] != name);
                names[field] = name;
            }
            return false;
        });
        if (clash) {
            reason = "a local class captures different locals";
            return false;
        }
        // The class's own entries are saved, the enclosing class's current names are taken over,
        // and its own are put back on top. A field for which no creation gave a name keeps the one
        // taken from the field. All of them are reserved against locals inside.
        std::map<std::string, std::string> fields = lw.context.captured[lw.thisName];
        lw.context.captured = w.context.captured;
        std::map<std::string, std::string>& own = lw.context.captured[lw.thisName];
        own = std::move(fields);
        for (auto& [field, name] : own) {
            if (names.count(field))
                name = names[field];
            lw.reserved.insert(name);
        }
        lw.Indent(w.indent + 8);
        lw.fieldLines.clear();
        lw.methodsText.clear();
        m_placed.insert(lw.thisName);
        WriteClass(out, lw, *m_unit);
    }
    return true;
}

const SEnumSwitchMap* CClassDecompiler::EnumSwitchMap(std::string_view owner, std::string_view field)
{
    // An empty field is a key of its own and asks for the enum's constants by ordinal instead of a
    // synthetic table. A failure is kept as null, so a class that does not fit is read once only.
    const std::string key = std::string(owner) + "." + std::string(field);
    const auto found = m_switchMaps.find(key);
    if (found != m_switchMaps.end())
        return found->second.get();
    std::unique_ptr<SEnumSwitchMap>& slot = m_switchMaps[key];
    const CJavaClass* javaClass = m_lookup ? m_lookup(owner) : nullptr;
    auto map = std::make_unique<SEnumSwitchMap>();
    if (javaClass && StoredName(*javaClass) == owner &&
        (field.empty() ? SEnumSwitchMap::ReadOrdinals(*javaClass, owner, m_lookup, *map)
                       : SEnumSwitchMap::Read(*javaClass, owner, field, *map)))
        slot = std::move(map);
    return slot.get();
}

const SAccessor* CClassDecompiler::Accessor(std::string_view owner, std::string_view name, std::string_view descriptor)
{
    // The result is null until everything has held, and stays so after a failure. ReadShape asks
    // the same question to decide whether the accessor may be left out, so calls and declaration
    // agree on the answer.
    const std::string key = std::string(owner) + "." + std::string(name) + std::string(descriptor);
    const auto found = m_accessors.find(key);
    if (found != m_accessors.end())
        return found->second.get();
    std::unique_ptr<SAccessor>& slot = m_accessors[key];
    auto known = m_accessorClasses.find(owner);
    if (known == m_accessorClasses.end()) {
        // The parts of a class are set up once and serve all of its accessors. The name is
        // compared again, as a lookup may answer with another class.
        const CJavaClass* javaClass = StoredName(m_class) == owner ? &m_class : m_lookup ? m_lookup(owner) : nullptr;
        if (!javaClass || StoredName(*javaClass) != owner)
            return nullptr;
        auto c = std::make_unique<SAccessorClass>(*javaClass);
        c->names.Learn(c->parts.attributes.Class());
        c->context.thisName = std::string(owner);
        c->context.superName = javaClass->m_superName.empty() ? std::string() : StoredName(*javaClass, true);
        c->context.isInterface = (javaClass->m_accessFlags & accInterface) != 0;
        c->context.pool = &c->parts.pool;
        c->context.names = &c->names;
        known = m_accessorClasses.emplace(std::string(owner), std::move(c)).first;
    }
    SAccessorClass& c = *known->second;
    const std::vector<CJavaMember>& members = c.javaClass.m_members;
    std::size_t m = 0;
    while (m < members.size() && !(members[m].m_kind == kindMethod && members[m].m_name == name &&
                                   members[m].m_descriptor == descriptor))
        ++m;
    // m equals the number of members when there is no such method. The code is then null, and the
    // test below stops before it would read that member.
    const SAttribute* codeAttribute = m < members.size() ? c.parts.index.FindMemberAttribute(m, "Code") : nullptr;
    std::vector<std::string> parameters;
    std::string returnType;
    if (!codeAttribute || (members[m].m_access & (accStatic | accSynthetic)) != (accStatic | accSynthetic) ||
        !ReadMethodDescriptor(descriptor, parameters, returnType))
        return nullptr;
    CCodeAttribute code;
    code.Decode(std::span(c.javaClass.m_image).subspan(codeAttribute->offset, codeAttribute->length),
                codeAttribute->offset, c.parts.index.Pool());
    CMethodDecompiler decompiler(c.context, members[m].m_access, members[m].m_name, descriptor, code, {}, m_limits);
    SMethodBody body;
    if (!decompiler.Run(body))
        return nullptr;
    std::vector<SStatement>& statements = body.statements;
    if (!statements.empty() && statements.back().kind == EStatement::returnValue && !statements.back().expr &&
        returnType == "V")
        statements.pop_back();
    auto accessor = std::make_unique<SAccessor>();
    // After the closing return is gone, the method must be a single expression statement if it is
    // void, or a single return of a value if not. An accessor with return p0.count; gives the
    // expression p0.count, used with parameter 0 read once.
    if (statements.size() != 1 || !statements[0].expr ||
        statements[0].kind != (returnType == "V" ? EStatement::expression : EStatement::returnValue))
        return nullptr;
    accessor->value = statements[0].expr;
    accessor->isVoid = returnType == "V";
    // Only what reads the same in the caller: no other local, no super call, nothing of an anonymous class.
    const int count = static_cast<int>(parameters.size());
    accessor->uses.assign(parameters.size(), 0);
    std::vector<int> order;
    // The walk counts the parameters' reads while it looks for anything that would mean something
    // else in the caller. If it stops early the counts are incomplete, but then the accessor is
    // refused anyway.
    const bool foreign = AnyExpression(statements, [&](const SExpression& e) {
        if (e.kind == EExpression::local && e.variable >= 0 && e.variable < count) {
            ++accessor->uses[static_cast<std::size_t>(e.variable)];
            order.push_back(e.variable);
        }
        return (e.kind == EExpression::local && (e.variable < 0 || e.variable >= count)) ||
               e.kind == EExpression::invokeSpecial || e.kind == EExpression::thisRef ||
               e.kind == EExpression::outerThis || e.kind == EExpression::captured || e.kind == EExpression::lambda ||
               c.names.IsUnnameable(e.owner);
    });
    if (foreign)
        return nullptr;
    // For two parameters the reads 0, 1 are in order, while 1, 0 and 0, 0, 1 are not. An accessor
    // without parameters is in order too.
    accessor->inOrder = static_cast<int>(order.size()) == count;
    for (int i = 0; accessor->inOrder && i < count; ++i)
        accessor->inOrder = order[static_cast<std::size_t>(i)] == i;
    slot = std::move(accessor);
    return slot.get();
}
