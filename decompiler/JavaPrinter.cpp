/*
 * Writes one method body as Java source text from its trees of statements and expressions.
 * AppendBody drives the work: Statement handles a statement and comes back to itself through Block
 * for nested bodies, while Expression turns a value into text and reports how tightly that text
 * binds, so that Operand can decide on parentheses. Coerced stands between them and fits a value
 * to the type its context expects. Variable names are read from m_body.variables, so they must be
 * settled, as NameVariables does, before printing starts. Two members carry state between calls:
 * m_indent, the indentation of the statement being written, and m_yields, a stack of the switch
 * expressions now open.
 */
#include "JavaPrinter.h"

#include "ClassContext.h"
#include "Conditions.h"
#include "Descriptors.h"
#include "JavaLiterals.h"
#include "SourceNames.h"

#include <algorithm>
#include <map>

namespace {

// Binding strength, higher meaning tighter. The binary operators take 4 to 13, between the ternary
// and the unary level, so a minimum such as kTernary + 1 accepts a binary expression bare but puts
// a ternary or an assignment in parentheses.
constexpr int kPrimary = 16;
constexpr int kPostfix = 15;
constexpr int kUnary = 14;
constexpr int kTernary = 3;
constexpr int kAssign = 2;

int BinaryPrecedence(const std::string& op)
{
    // An operator missing from the table gets kPrimary, the tightest level.
    static const std::map<std::string, int> kTable = {
        {"*", 13}, {"/", 13}, {"%", 13}, {"+", 12}, {"-", 12}, {"<<", 11}, {">>", 11}, {">>>", 11},
        {"<", 10}, {">", 10}, {"<=", 10}, {">=", 10}, {"==", 9}, {"!=", 9}, {"&", 8}, {"^", 7}, {"|", 6},
        {"&&", 5}, {"||", 4}};
    const auto it = kTable.find(op);
    return it == kTable.end() ? kPrimary : it->second;
}

bool IsRelational(const std::string& op)
{
    return op == "<" || op == ">" || op == "<=" || op == ">=" || op == "==" || op == "!=";
}

// Descriptors are compared by length first, so an array such as [I, the void V and the null type N
// are not primitive.
bool IsPrimitive(const std::string& type)
{
    return type.size() == 1 && std::string_view("ZBCSIJFD").find(type[0]) != std::string_view::npos;
}

// Gives a local declared ahead of its first assignment a starting value, because Java refuses to
// read a local it cannot prove assigned. Arrays, classes and an empty type all fall to null.
std::string DefaultValue(const std::string& type)
{
    switch (type.empty() ? 'L' : type[0]) {
    case 'Z': return "false";
    case 'J': return "0L";
    case 'F': return "0.0f";
    case 'D': return "0.0";
    case 'B': return "(byte) 0";
    case 'S': return "(short) 0";
    case 'C': return "(char) 0";
    case 'I': return "0";
    default: return "null";
    }
}

bool IsBoolOp(const std::string& op)
{
    return op == "&&" || op == "||";
}

// Lets Call skip its erasing cast where the parameters are primitives or there are none: type
// arguments cannot affect such a call.
bool HasReferenceParameter(const std::string& descriptor)
{
    std::vector<std::string> parameters;
    std::string returnType;
    ReadMethodDescriptor(descriptor, parameters, returnType);
    return std::any_of(parameters.begin(), parameters.end(), [](const std::string& p) { return IsReferenceType(p); });
}

}  // namespace

CJavaPrinter::CJavaPrinter(const SClassContext& context, SMethodBody& body, std::string returnType,
                           std::string genericReturn, bool isStaticInitializer)
    : m_context(context), m_body(body), m_returnType(std::move(returnType)), m_genericReturn(std::move(genericReturn)),
      m_staticInitializer(isStaticInitializer)
{
}

// Gives each variable a name that clashes neither with the reserved ones nor with those before it.
// Order matters: of two variables with the base name list, the first stays list and the second
// becomes list2.
void CJavaPrinter::NameVariables(std::vector<SVariable>& variables, const std::set<std::string>& reserved)
{
    std::set<std::string> taken = reserved;
    auto base = [](const SVariable& v) { return v.name.empty() ? CSourceNames::LocalName(v.type) : v.name; };
    for (SVariable& v : variables) {
        std::string name = base(v);
        // A base name that is no Java identifier is replaced whole, not repaired, and then takes a
        // number like the rest if value is already taken.
        if (!CSourceNames::IsIdentifier(name))
            name = "value";
        std::string candidate = name;
        // The number is added to the base name, not to the last candidate, so the series runs
        // list, list2, list3. The identifier test is repeated on each candidate.
        for (int n = 2; taken.count(candidate) || !CSourceNames::IsIdentifier(candidate); ++n)
            candidate = name + std::to_string(n);
        v.name = candidate;
        taken.insert(candidate);
    }
}

// Text already stored on the literal wins over its number. A number is written by the first letter
// of the type the caller wants, which need not be the literal's own type, and an empty type counts
// as int.
std::string CJavaPrinter::Literal(const ExpressionPtr& e, const std::string& type)
{
    if (!e->text.empty())
        return e->text;
    return IntLiteralAs(e->value, type.empty() ? 'I' : type[0]);
}

// Prints an expression for a place that needs at least the binding strength minimum. A sum (12)
// used as the left side of a product (13) comes back as (a + b), while a product inside a sum
// stays bare.
std::string CJavaPrinter::Operand(const ExpressionPtr& e, int minimum)
{
    int precedence = kPrimary;
    std::string text = Expression(e, precedence);
    if (precedence < minimum)
        return "(" + text + ")";
    return text;
}

// Writes c ? a : b; type is the reference type that boxed arms are cast to.
std::string CJavaPrinter::Choice(const ExpressionPtr& e, const std::string& type)
{
    // When the arms are different boxes, say an Integer and a Double, Java would unbox and promote
    // both to a common number. Casting such an arm to a reference type keeps the object itself.
    auto arm = [&](const ExpressionPtr& a) {
        if (e->type == "Ljava/lang/Object;" && IsBoxType(a->type))
            return "(" + m_context.names->TypeName(type) + ") " + Operand(a, kUnary);
        return Coerced(a, e->type, false, kTernary);
    };
    // The condition needs more than ternary strength, so a ternary used as a condition gets
    // parentheses. The arms may be ternaries themselves and are parenthesised only if they are
    // assignments.
    return Coerced(e->args[0], "Z", false, kTernary + 1) + " ? " + arm(e->args[1]) + " : " + arm(e->args[2]);
}

// Prints e so that it reads as a value of the expected descriptor; an empty descriptor or V asks
// for no conversion. Values that can take the type themselves, such as int literals and choices
// between them, are tried before the general casts. That order matters: the literal 1 wanted as a
// boolean must become a boolean literal, not 1 != 0.
std::string CJavaPrinter::Coerced(const ExpressionPtr& e, const std::string& expected, bool argument, int minimum)
{
    auto wrap = [&](std::string text, int precedence) {
        return precedence < minimum ? "(" + text + ")" : text;
    };
    if (expected.empty() || expected == "V")
        return Operand(e, minimum);
    const char want = expected[0];
    // The wanted type is handed into the switch if its values can adapt or no conversion between
    // two primitives is needed. Otherwise the switch is printed in its own type further down, and
    // the conversion is put around it.
    if (e->kind == EExpression::switchValue &&
        (IsFlexibleIntValue(e) || !IsPrimitive(expected) || !IsPrimitive(e->type) || e->type == expected))
        return wrap(SwitchExpression(e, expected), kUnary);
    if (IsFlexibleIntValue(e) && e->kind == EExpression::literal && IsPrimitive(expected)) {
        const std::string text = Literal(e, expected);
        // Text that begins with a minus sign or a cast binds only as a unary expression, so it
        // still gets parentheses where a primary one is needed.
        return wrap(text, text[0] == '(' || text[0] == '-' ? kUnary : kPrimary);
    }
    if (e->kind == EExpression::ternary && IsPrimitive(expected) && IsIntCategory(want) && IsFlexibleIntValue(e)) {
        // c ? 1 : 0 read as a boolean is c.
        if (want == 'Z' && e->args[1]->kind == EExpression::literal && e->args[2]->kind == EExpression::literal) {
            if (e->args[1]->value == 1 && e->args[2]->value == 0)
                return Coerced(e->args[0], "Z", false, minimum);
            // The reverse choice, c ? 0 : 1, is the negation of c. The operand is asked for at
            // unary strength, so a == b ? 0 : 1 becomes !(a == b) and not !a == b.
            if (e->args[1]->value == 0 && e->args[2]->value == 1)
                return wrap("!" + Coerced(e->args[0], "Z", false, kUnary), kUnary);
        }
        // The expected type goes down into both arms, so each literal is written in its form and
        // the whole needs no outer cast.
        const std::string text = Coerced(e->args[0], "Z", false, kTernary + 1) + " ? " +
                                 Coerced(e->args[1], expected, false, kTernary) + " : " +
                                 Coerced(e->args[2], expected, false, kTernary);
        return wrap(text, kTernary);
    }
    // From here on two different primitive types meet. Java has no cast to or from boolean, so
    // those two directions are written out as a comparison and as a choice.
    if (IsPrimitive(expected) && IsPrimitive(e->type) && e->type != expected) {
        // The result binds like != (9), and the operand must bind tighter than that: the int
        // expression a & 1 (8) becomes (a & 1) != 0.
        if (want == 'Z')
            return wrap(Operand(e, 10) + " != 0", 9);
        if (e->type == "Z") {
            // A boolean read as a number is 1 or 0. An int gets (flag ? 1 : 0) with its
            // parentheses included; another type gets its cast in front, as in (byte) (flag ? 1 :
            // 0).
            const std::string asInt = "(" + Operand(e, kTernary + 1) + " ? 1 : 0)";
            return want == 'I' ? asInt : wrap("(" + CSourceNames().TypeName(expected) + ") " + asInt, kUnary);
        }
        // Widening and narrowing are both written as an explicit cast. The expected type is
        // primitive here, so a CSourceNames without the context's names is enough to spell it.
        return wrap("(" + CSourceNames().TypeName(expected) + ") " + Operand(e, kUnary), kUnary);
    }
    // An Object choice used where a narrower reference type is expected has its boxed arms cast to
    // that type rather than to Object, which would not be assignable to it.
    if (e->kind == EExpression::ternary && e->type == "Ljava/lang/Object;" && IsReferenceType(expected) &&
        expected != "N" && !IsBoxType(expected))
        return wrap(Choice(e, expected), kTernary);
    // A bare null argument can match several overloads, so as an argument it is cast to the
    // parameter's type. Elsewhere, as in an assignment, null is left plain.
    if (argument && e->type == "N" && IsReferenceType(expected) && expected != "N")
        return wrap("(" + m_context.names->TypeName(expected) + ") null", kUnary);
    return Operand(e, minimum);
}

// Writes the parenthesised argument list, starting at args[first] so that a receiver in args[0]
// can be skipped. Parameters and genericParameters are counted from that start, but raw is indexed
// like args itself; mixing up the two shifts the casts by one.
std::string CJavaPrinter::Arguments(const std::vector<ExpressionPtr>& args, std::size_t first,
                                    const std::string& descriptor, const std::vector<std::string>* genericParameters,
                                    bool castReferences, const std::vector<bool>* raw)
{
    std::vector<std::string> parameters;
    std::string returnType;
    ReadMethodDescriptor(descriptor, parameters, returnType);
    std::string out = "(";
    for (std::size_t i = first; i < args.size(); ++i) {
        if (i > first)
            out += ", ";
        const std::size_t p = i - first;
        // An argument beyond the end of the descriptor gets an empty type, which makes Coerced
        // print it as it is.
        const std::string expected = p < parameters.size() ? parameters[p] : std::string();
        // The first rule that fits decides: a known source type of the parameter, then a cast to
        // the erased type requested through raw, then the cast that keeps an overloaded call on
        // the method it names, and last the plain conversion. Null skips the overload cast because
        // Coerced adds its own.
        if (genericParameters && p < genericParameters->size() && !(*genericParameters)[p].empty() &&
            IsReferenceType(expected))
            out += GenericCast((*genericParameters)[p], expected, args[i]);
        else if (raw && i < raw->size() && (*raw)[i])
            out += "(" + m_context.names->TypeName(expected) + ") " + Operand(args[i], kUnary);
        else if (castReferences && expected.size() > 2 && expected[0] == 'L' && args[i]->type != expected &&
                 args[i]->type != "N")
            out += "(" + m_context.names->TypeName(expected) + ") " + Operand(args[i], kUnary);
        else
            out += Coerced(args[i], expected, true);
    }
    return out + ")";
}

// Writes the left side of an assignment. Java lets a static initializer assign a static final
// field by its simple name only, so Owner.X = 1 must be written X = 1 there; other targets print
// as ordinary expressions.
std::string CJavaPrinter::Target(const ExpressionPtr& target)
{
    if (target->kind == EExpression::staticField && m_staticInitializer && target->owner == m_context.thisName) {
        // The field table is keyed by name and descriptor joined with a colon, as in count:I.
        const auto it = m_context.fields.find(target->name + ":" + target->type);
        if (it != m_context.fields.end() && it->second.isFinal && it->second.isStatic)
            return CSourceNames::Text(target->name);
    }
    return Operand(target, kPrimary);
}

std::string CJavaPrinter::Receiver(const ExpressionPtr& r)
{
    if (r->type == "N")
        return std::string("((java.lang.Object) null)");
    // What stands before a dot or a bracket must be primary, so casts, sums and negative numbers
    // are parenthesised here.
    return Operand(r, kPrimary);
}

// Prints the receiver of a member that belongs to owner. Array members, and members reached
// through this or an outer this, need no cast; another receiver is left plain only if its static
// type is exactly owner.
std::string CJavaPrinter::Qualifier(const ExpressionPtr& r, const std::string& owner)
{
    // The member is looked up in the class the code names: a receiver of another static type is cast to it.
    if (owner.empty() || owner[0] == '[' || r->kind == EExpression::thisRef || r->kind == EExpression::outerThis ||
        r->type == ClassDescriptor(owner))
        return Receiver(r);
    // The outer parentheses are needed because a cast binds looser than the dot: (A) x.f would
    // cast the field and not x.
    return "((" + m_context.names->ClassName(owner) + ") " + Operand(r, kUnary) + ")";
}

// Returns the text of e and sets precedence to how tightly it binds. The value starts as kPrimary,
// so a case that writes something looser must lower it, or Operand will leave out parentheses that
// are needed.
std::string CJavaPrinter::Expression(const ExpressionPtr& e, int& precedence)
{
    precedence = kPrimary;
    const CSourceNames& names = *m_context.names;
    switch (e->kind) {
    case EExpression::literal: {
        std::string text = Literal(e, e->type);
        if (!text.empty() && (text[0] == '-' || text[0] == '('))
            precedence = kUnary;
        return text;
    }
    case EExpression::local:
        return m_body.variables[static_cast<std::size_t>(e->variable)].name;
    case EExpression::thisRef:
        return "this";
    case EExpression::field:
        // A field of this that the code looks up in another class is one this class's own may hide:
        // it is looked up where the code looks, from super or this cast to that class.
        if (e->args[0]->kind == EExpression::thisRef && e->owner != m_context.thisName) {
            if (e->owner == m_context.superName)
                return "super." + CSourceNames::Text(e->name);
            // An owner that cannot be named falls through to Qualifier, which does not cast this,
            // giving this.name.
            if (!names.IsUnnameable(e->owner))
                return "((" + names.ClassName(e->owner) + ") this)." + CSourceNames::Text(e->name);
        }
        return Qualifier(e->args[0], e->owner) + "." + CSourceNames::Text(e->name);
    case EExpression::staticField:
        // An anonymous class's own static members (or those it inherits) are read by their simple names.
        if (names.IsUnnameable(e->owner) && !names.IsLocal(e->owner))
            return CSourceNames::Text(e->name);
        return names.ClassName(e->owner) + "." + CSourceNames::Text(e->name);
    case EExpression::arrayElement:
        return Receiver(e->args[0]) + "[" + Coerced(e->args[1], "I") + "]";
    case EExpression::arrayLength:
        return Receiver(e->args[0]) + ".length";
    case EExpression::invoke:
        return Call(e);
    case EExpression::invokeSpecial: {
        // Interface.super.m() names a direct superinterface; a class's method, however far up, is super.m().
        std::string qualifier = "super";
        if (e->owner != m_context.superName && e->ownerIsInterface)
            qualifier = names.ClassName(e->owner) + ".super";
        // The first argument is the receiver, already expressed by super, so the list starts at 1
        // and the overload check counts one argument fewer.
        return qualifier + "." + CSourceNames::Text(e->name) +
               Arguments(e->args, 1, e->descriptor, nullptr, Overloaded(*e, e->args.size() - 1));
    }
    case EExpression::invokeStatic:
        return (names.IsUnnameable(e->owner) && !names.IsLocal(e->owner) ? std::string()
                                                                          : names.ClassName(e->owner) + ".") +
               CSourceNames::Text(e->name) + [&] {
                   // Arguments takes this vector by pointer, so it needs a named variable that
                   // lives until the call returns; the lambda exists to hold it.
                   const std::vector<bool> raw = RawArguments(*e, 0, false);
                   return Arguments(e->args, 0, e->descriptor, nullptr, Overloaded(*e, e->args.size()), &raw);
               }();
    case EExpression::newObject:
        return NewObject(e);
    case EExpression::newArray:
        return NewArray(e);
    case EExpression::unary:
        return Unary(e, precedence);
    case EExpression::binary:
        return Binary(e, precedence);
    case EExpression::cast:
        return Cast(e, precedence);
    case EExpression::instanceOf:
        precedence = 10;
        if (e->pattern)
            return Operand(e->args[0], 10) + " instanceof " + Pattern(*e->pattern);
        // A variable index of 0 or more adds the binding name after the type; a negative one means
        // a plain type test.
        return Operand(e->args[0], 10) + " instanceof " + names.TypeName(e->text) +
               (e->variable >= 0 ? " " + m_body.variables[static_cast<std::size_t>(e->variable)].name : std::string());
    case EExpression::ternary:
        precedence = kTernary;
        return Choice(e, e->type);
    case EExpression::assign: {
        // Nearly anything around an assignment binds tighter, so an assignment used as a value is
        // parenthesised, as in (a = b) + 1.
        precedence = kAssign;
        const ExpressionPtr& target = e->args[0];
        const std::string& value = e->args[1]->type;
        // An array local typed from the array stored in it (String[]) may be given another
        // class's element (the source's Object[] takes it, and the store checks it): the
        // array is stored into as an Object[], as the code does.
        if (target->kind == EExpression::arrayElement && target->args[0]->kind == EExpression::local &&
            IsReferenceType(value) && value != "N" && value != target->type && target->type != "Ljava/lang/Object;" &&
            IsReferenceType(target->type))
            return "((java.lang.Object[]) " + Operand(target->args[0], kUnary) + ")[" + Coerced(target->args[1], "I") +
                   "] = " + Coerced(e->args[1], "Ljava/lang/Object;", false, kAssign);
        // The target's type as the source writes it, empty when it is not known to be generic.
        const std::string generic = SourceType(target);
        // Null and a value of the same source type need no cast. A target such as T gets the cast
        // whenever the types differ, while a parameterized one such as List<T> gets it only where
        // ThroughErasure finds that the value may bring other type arguments.
        if (!generic.empty() && IsReferenceType(target->type) && e->args[1]->type != "N" &&
            SourceType(e->args[1]) != generic &&
            (generic.find('<') == std::string::npos || ThroughErasure(e->args[1], generic)))
            return Target(target) + " = " + GenericCast(generic, target->type, e->args[1]);
        return Target(target) + " = " + Coerced(e->args[1], target->type, false, kAssign);
    }
    case EExpression::postIncrement:
        return Increment(e, precedence);
    case EExpression::concat:
        // Joins bind like +, so a concatenation used as a receiver is parenthesised.
        precedence = 12;
        return Concatenation(e);
    case EExpression::classLiteral:
        return names.TypeName(e->text) + ".class";
    case EExpression::lambda:
        // The text starts with a cast to the interface, which makes it a unary expression.
        precedence = kUnary;
        return Lambda(e);
    case EExpression::outerThis:
        return names.ClassName(e->owner) + ".this";
    case EExpression::captured:
        return CapturedName(*e);
    case EExpression::switchValue:
        precedence = kUnary;
        return SwitchExpression(e, e->type);
    case EExpression::compareThree:
    case EExpression::uninitialized:
        break;
    }
    return "/* not decompiled */";
}

// Record(Type a, Nested(int b)): each binding declared with its variable's type.
std::string CJavaPrinter::Pattern(const SPattern& pattern) const
{
    // A pattern that is not a record is a plain binding, so its variable must be a valid index
    // into m_body.variables. This is also where the recursion over nested records ends.
    if (!pattern.record) {
        const SVariable& v = m_body.variables[static_cast<std::size_t>(pattern.variable)];
        return m_context.names->TypeName(v.type) + " " + v.name;
    }
    std::string text = m_context.names->TypeName(pattern.type) + "(";
    for (std::size_t i = 0; i < pattern.components.size(); ++i)
        text += (i ? ", " : "") + Pattern(pattern.components[i]);
    return text + ")";
}

// Prints an instance call whose receiver is args[0]. It takes one of two shapes: through the
// receiver as it stands, or through the receiver cast to its erased class when generic typing
// could make Java reject the erased arguments.
std::string CJavaPrinter::Call(const ExpressionPtr& e)
{
    const std::vector<std::string>* generic = nullptr;
    if (e->args[0]->kind == EExpression::thisRef && e->owner == m_context.thisName) {
        // A method this class declares can have its arguments cast to the source types of its
        // parameters. Methods flagged usesMethodVariables are left out: a type variable belonging
        // to the called method cannot be named at the call.
        const auto it = m_context.methods.find(e->name + e->descriptor);
        if (it != m_context.methods.end() && !it->second.usesMethodVariables)
            generic = &it->second.genericParameters;
    }
    // A receiver whose source type is generic (a parameter's List<T>, a field's AtomicReference<T>, a T) would
    // take the code's erased arguments as its type arguments: the call goes through the erased class, as the code's does.
    const ExpressionPtr& receiver = e->args[0];
    // Called on this and named with this class, yet absent from its method table: the method comes
    // from a supertype, so its source signature is not at hand.
    const bool inherited = receiver->kind == EExpression::thisRef && m_context.typeParameters &&
                           e->owner == m_context.thisName && !m_context.methods.count(e->name + e->descriptor);
    const std::vector<bool> raw = RawArguments(*e, 1, generic != nullptr);
    // The cast is considered only when no source parameter types were found. It also needs a
    // reference parameter to matter, and an owner that is a nameable class and not an array.
    if (!generic && (inherited || MaybeGeneric(receiver)) && HasReferenceParameter(e->descriptor) &&
        !e->owner.empty() && e->owner[0] != '[' && !m_context.names->IsUnnameable(e->owner))
        return "((" + m_context.names->ClassName(e->owner) + ") " + Operand(receiver, kUnary) + ")." +
               CSourceNames::Text(e->name) +
               Arguments(e->args, 1, e->descriptor, nullptr, Overloaded(*e, e->args.size() - 1), &raw);
    return Qualifier(e->args[0], e->owner) + "." + CSourceNames::Text(e->name) +
           Arguments(e->args, 1, e->descriptor, generic, Overloaded(*e, e->args.size() - 1), &raw);
}

// Tells which arguments must be cast to their erased parameter type. For a List<T> field passed
// beside an Object local to a static method taking (List, Object), the result is true, false: the
// first is cast to the raw List and the second left alone. The result has one entry for each
// element of e.args, the receiver included.
std::vector<bool> CJavaPrinter::RawArguments(const SExpression& e, std::size_t first, bool ownGeneric) const
{
    // A generic method infers its type arguments from all its arguments: one of a generic source type
    // (List<T>, a T) beside the code's erased values (Object) would bind them apart. The generic ones
    // are passed erased, as the code passes them.
    std::vector<bool> raw(e.args.size(), false);
    // Casts to the known source parameter types take precedence in Arguments, so nothing is marked
    // here.
    if (ownGeneric)
        return raw;
    std::vector<std::string> parameters;
    std::string returnType;
    if (!ReadMethodDescriptor(e.descriptor, parameters, returnType))
        return raw;
    // For an instance call, a receiver that is itself the result of another class's static call
    // counts as an erased value from the start.
    bool erased = first == 1 && e.args[0]->kind == EExpression::invokeStatic && e.args[0]->owner != m_context.thisName;
    bool anyGeneric = false;
    for (std::size_t i = first; i < e.args.size() && i - first < parameters.size(); ++i) {
        const ExpressionPtr& arg = e.args[i];
        const std::string& parameter = parameters[i - first];
        // Primitives, null, literals and class literals are neither generic nor erased and do not
        // influence the decision.
        if (!IsReferenceType(parameter) || arg->type == "N" || arg->kind == EExpression::literal ||
            arg->kind == EExpression::classLiteral)
            continue;
        if (MaybeGeneric(arg)) {
            // A parameter of type Object accepts the generic value as it is, so it needs no
            // erasing and does not count as a conflict.
            raw[i] = parameter != "Ljava/lang/Object;";
            anyGeneric = anyGeneric || raw[i];
        } else if (arg->type.find_first_not_of('[') != std::string::npos &&
                   arg->type.substr(arg->type.find_first_not_of('[')) == "Ljava/lang/Object;") {
            // Leading brackets are stripped before the test, so Object[] and Object[][] count as
            // erased just like Object.
            erased = true;
        }
    }
    // The casts are needed only where both kinds meet. With generic arguments alone, or erased
    // ones alone, every mark is cleared again.
    if (!anyGeneric || !erased)
        raw.assign(raw.size(), false);
    return raw;
}

// Returns the generic type of e as Java source text, or an empty string when it is unknown or not
// generic. Callers compare these strings directly, so two spellings of one type count as
// different.
std::string CJavaPrinter::SourceType(const ExpressionPtr& e) const
{
    switch (e->kind) {
    case EExpression::local:
        return m_body.variables[static_cast<std::size_t>(e->variable)].genericType;
    case EExpression::arrayElement: {
        // An element of a T[] is a T.
        const std::string array = SourceType(e->args[0]);
        // Takes one dimension off: T[][] gives T[] and T[] gives T. A type without brackets at the
        // end, such as List<T>, gives the empty string.
        return array.ends_with("[]") ? array.substr(0, array.size() - 2) : std::string();
    }
    case EExpression::field:
    case EExpression::staticField: {
        // Only this class's own members are looked up, and an instance field only through this:
        // read through another instance, the class's T may stand for something else.
        if (e->owner != m_context.thisName || (e->kind == EExpression::field && e->args[0]->kind != EExpression::thisRef))
            return std::string();
        const auto it = m_context.fields.find(e->name + ":" + e->type);
        return it == m_context.fields.end() ? std::string() : it->second.genericType;
    }
    case EExpression::invoke:
    case EExpression::invokeStatic: {
        if (e->owner != m_context.thisName ||
            (e->kind == EExpression::invoke && e->args[0]->kind != EExpression::thisRef))
            return std::string();
        const auto it = m_context.methods.find(e->name + e->descriptor);
        return it == m_context.methods.end() ? std::string() : it->second.genericReturn;
    }
    default:
        return std::string();
    }
}

// Asks less than SourceType: whether the type could be generic, even where its text cannot be
// given. Call and RawArguments answer a true with a cast to the erased type.
bool CJavaPrinter::MaybeGeneric(const ExpressionPtr& e) const
{
    if (!SourceType(e).empty())
        return true;
    if (e->kind == EExpression::outerThis)
        return m_context.genericOuters.count(e->owner) != 0;
    // A member read through a generic outer instance, or one this generic class inherits.
    if ((e->kind == EExpression::field || e->kind == EExpression::invoke) && !e->args.empty()) {
        const ExpressionPtr& object = e->args[0];
        if (object->kind == EExpression::outerThis && m_context.genericOuters.count(object->owner))
            return true;
        // A member used through this but missing from this class's own tables is taken as
        // inherited, and its type may then depend on the type arguments given to the superclass.
        if (object->kind == EExpression::thisRef && m_context.genericClass &&
            (e->kind == EExpression::field ? !m_context.fields.count(e->name + ":" + e->type)
                                           : !m_context.methods.count(e->name + e->descriptor)))
            return true;
    }
    // A generic member of this class read through another of its instances (or one of its parameterizations).
    if ((e->kind == EExpression::field || e->kind == EExpression::invoke) && e->owner == m_context.thisName) {
        if (e->kind == EExpression::field) {
            const auto it = m_context.fields.find(e->name + ":" + e->type);
            return it != m_context.fields.end() && !it->second.genericType.empty();
        }
        const auto it = m_context.methods.find(e->name + e->descriptor);
        return it != m_context.methods.end() && !it->second.genericReturn.empty();
    }
    return false;
}

// Decides whether a cast to the parameterized type must first pass through the raw type.
bool CJavaPrinter::ThroughErasure(const ExpressionPtr& e, const std::string& generic) const
{
    if (e->kind == EExpression::invoke || e->kind == EExpression::invokeStatic || e->kind == EExpression::invokeSpecial)
        return true;  // a generic method's type arguments are inferred without the cast's
    if ((e->kind == EExpression::field || e->kind == EExpression::staticField) && e->owner != m_context.thisName)
        return true;  // its generic type is not known here
    // A value whose source type is not known to be generic can be cast directly; one known to have
    // a different generic type cannot.
    const std::string own = SourceType(e);
    return !own.empty() && own != generic;
}

// Casts e to a source type such as T or List<T>. For a field declared List<String> and a target
// List<T> it writes two casts, (List<T>) (List) x, since Java rejects a direct cast between
// parameterizations it can prove distinct.
std::string CJavaPrinter::GenericCast(const std::string& generic, const std::string& erased, const ExpressionPtr& e)
{
    // A parameterized type takes no other parameterization by a cast: that goes through the erasure.
    if (generic.find('<') != std::string::npos && e->type != "N" && ThroughErasure(e, generic))
        return "(" + generic + ") (" + m_context.names->TypeName(erased) + ") " + Operand(e, kUnary);
    return "(" + generic + ") " + Operand(e, kUnary);
}

// Tells whether this class declares another method of the same name that takes count parameters,
// in which case the arguments' static types decide which one Java picks. Methods of other classes
// are not in the table, so for them the answer is false.
bool CJavaPrinter::Overloaded(const SExpression& e, std::size_t count) const
{
    if (e.owner != m_context.thisName)
        return false;
    for (const auto& [key, method] : m_context.methods) {
        std::vector<std::string> parameters;
        std::string returnType;
        const std::size_t open = key.find('(');
        // A key is the name followed by the descriptor, split at the first parenthesis. Comparing
        // the whole part before it keeps add from matching addAll. The descriptor includes the
        // return type, so a method that differs in that alone counts as another one.
        if (open != std::string::npos && key.compare(0, open, e.name) == 0 &&
            key.compare(open, std::string::npos, e.descriptor) != 0 &&
            ReadMethodDescriptor(key.substr(open), parameters, returnType) && parameters.size() == count)
            return true;
    }
    return false;
}

// Finds the source name behind a field that holds a captured variable: first by owner and field
// name in the context's map, then by the name itself.
std::string CJavaPrinter::CapturedName(const SExpression& e) const
{
    const auto owner = m_context.captured.find(e.owner);
    if (owner != m_context.captured.end()) {
        const auto field = owner->second.find(e.name);
        if (field != owner->second.end())
            return field->second;
    }
    // Without an entry the prefix is dropped, so val$count becomes count; a name without the
    // prefix is returned unchanged.
    return e.name.rfind("val$", 0) == 0 ? e.name.substr(4) : e.name;
}

// new Super(arguments) { body }, outer.new Inner(arguments) { body } where the super class is an inner class.
std::string CJavaPrinter::NewLocalClass(const ExpressionPtr& e, const SLocalClass& local)
{
    std::vector<std::string> superParameters;
    std::string returnType;
    ReadMethodDescriptor(local.superCall, superParameters, returnType);
    // Position in the super constructor's parameters. An outer instance occupies position 0 there
    // but is written as a qualifier, so the visible arguments then begin at 1.
    std::size_t next = local.superOuter >= 0 ? 1 : 0;
    std::string qualifier;
    std::string arguments = "(";
    std::vector<std::string> captured;
    // The roles run parallel to the constructor's arguments and say what becomes of each: a
    // qualifier, a captured variable or an argument of the super constructor.
    for (std::size_t i = 0; i < e->args.size() && i < local.roles.size(); ++i) {
        const ExpressionPtr& arg = e->args[i];
        if (static_cast<int>(i) == local.superOuter) {
            // Java supplies this as the outer instance by itself; another one has to be written
            // before new.
            if (arg->kind != EExpression::thisRef)
                qualifier = Receiver(arg) + ".";
            continue;
        }
        // Captured values do not appear in the argument list. Their names are collected in
        // argument order and handed to the writer of the class body. A value that is not a local
        // is taken to be a captured field of the enclosing class and named by CapturedName.
        if (local.roles[i] == SLocalClass::ERole::captured) {
            captured.push_back(arg->kind == EExpression::local ? m_body.variables[static_cast<std::size_t>(arg->variable)].name
                                                                : CapturedName(*arg));
        } else if (local.roles[i] == SLocalClass::ERole::superArgument) {
            arguments += (arguments.size() > 1 ? ", " : "") +
                         Coerced(arg, next < superParameters.size() ? superParameters[next] : std::string(), true);
            ++next;
        }
    }
    // A local class is declared at the top of its method; here it is only created.
    if (local.local)
        return qualifier + "new " + m_context.names->ClassName(e->owner) + arguments + ")";
    std::string type = local.superText;
    std::string simple;
    // After outer.new Java accepts only the simple name of the inner class. If none is found, the
    // qualifier is given up and the full super text is written instead.
    if (!qualifier.empty() && !m_context.names->SimpleName(local.superName, simple))
        qualifier.clear();
    if (!qualifier.empty())
        type = simple;
    // The class body is written at m_indent, which must therefore still be the indentation of the
    // current statement.
    return qualifier + "new " + type + arguments + ")" + m_context.writeLocalClass(*e, captured, m_indent);
}

// Chooses among three forms: a local or anonymous class, outer.new Inner(...) for an inner class,
// and plain new.
std::string CJavaPrinter::NewObject(const ExpressionPtr& e)
{
    const CSourceNames& names = *m_context.names;
    // Both callbacks may be unset, and the lookup may find no class; in either case the plain
    // forms below are used.
    if (names.IsUnnameable(e->owner) && m_context.localClass && m_context.writeLocalClass) {
        if (const SLocalClass* local = m_context.localClass(e->owner, e->descriptor, e->name))
            return NewLocalClass(e, *local);
    }
    std::string simple;
    if (names.IsInnerInstanceClass(e->owner) && !e->args.empty() && names.SimpleName(e->owner, simple)) {
        // The outer instance is the first argument: outer.new Inner(...).
        std::vector<std::string> parameters;
        std::string returnType;
        ReadMethodDescriptor(e->descriptor, parameters, returnType);
        // The outer instance's parameter is removed, so args[i] now pairs with parameters[i - 1].
        if (!parameters.empty())
            parameters.erase(parameters.begin());
        std::string inner = "(";
        for (std::size_t i = 1; i < e->args.size(); ++i)
            inner += (i > 1 ? ", " : "") +
                     Coerced(e->args[i], i - 1 < parameters.size() ? parameters[i - 1] : std::string(), true);
        return Receiver(e->args[0]) + ".new " + simple + inner + ")";
    }
    return "new " + names.ClassName(e->owner) + Arguments(e->args, 0, e->descriptor);
}

// Writes an array creation, either with its elements or with its lengths.
std::string CJavaPrinter::NewArray(const ExpressionPtr& e)
{
    const CSourceNames& names = *m_context.names;
    const std::size_t dims = e->type.find_first_not_of('[');
    if (e->initializing) {
        // new T[] {a, b}: the elements not stored keep their default value.
        const std::string element = e->type.substr(1);
        std::string text = "new " + names.TypeName(e->type) + " {";
        // The first argument holds the length and has to be a literal, since its value is read as
        // a count; element i is argument i + 1. A length of 3 with two stored ints gives new int[]
        // {a, b, 0}.
        for (std::int64_t i = 0; i < e->args[0]->value; ++i) {
            text += i ? ", " : "";
            const std::size_t k = static_cast<std::size_t>(i) + 1;
            if (k < e->args.size())
                text += Coerced(e->args[k], element, false, kAssign + 1);
            else
                text += IsPrimitive(element) ? IntLiteralAs(0, element[0]) : std::string("null");
        }
        return text + "}";
    }
    std::string text = "new " + names.TypeName(e->type.substr(dims));
    for (const ExpressionPtr& length : e->args)
        text += "[" + Coerced(length, "I") + "]";
    for (std::size_t i = e->args.size(); i < dims; ++i)
        text += "[]";
    return text;
}

// Writes a prefix operator and its operand, keeping the operand at unary strength.
std::string CJavaPrinter::Unary(const ExpressionPtr& e, int& precedence)
{
    precedence = kUnary;
    // The operand of ! must be boolean, so an int x under it becomes !(x != 0).
    std::string operand = e->text == "!" ? Coerced(e->args[0], "Z", false, kUnary) : Operand(e->args[0], kUnary);
    // Java cannot negate a boolean arithmetically, so it is first turned into 1 or 0.
    if (e->text == "-" && e->args[0]->type == "Z")
        operand = "(" + Operand(e->args[0], kTernary + 1) + " ? 1 : 0)";
    // Without these parentheses two signs would run together: the negation of -1 must read -(-1),
    // since --1 would be taken as a decrement.
    if (!operand.empty() && (operand[0] == '-' || operand[0] == '+'))
        operand = "(" + operand + ")";
    return e->text + operand;
}

// Settles what type the operands must be read as before printing them, because an int and a
// boolean that are interchangeable in bytecode cannot be mixed in Java source.
std::string CJavaPrinter::Binary(const ExpressionPtr& e, int& precedence)
{
    const int p = BinaryPrecedence(e->text);
    precedence = p;
    const ExpressionPtr& a = e->args[0];
    const ExpressionPtr& b = e->args[1];
    std::string type;
    if (IsBoolOp(e->text) || (e->type == "Z" && !IsRelational(e->text)))
        type = "Z";
    else if (IsRelational(e->text) && (e->text == "==" || e->text == "!=") && a->type == "Z" && b->type == "Z")
        type = "Z";
    else if (IsRelational(e->text) && IsReferenceType(a->type))
        type = "";
    else if (a->type == "Z" || b->type == "Z")
        type = "I";
    // In the mixed case only the boolean side changes and the other keeps its own type: an int n
    // compared with a boolean b gives n == (b ? 1 : 0).
    const std::string left = type.empty() ? Operand(a, p) : Coerced(a, type == "I" && a->type != "Z" ? a->type : type, false, p);
    // The right side must bind tighter than the operator, since these operators group from the
    // left: a - (b - c) keeps its parentheses, while (a - b) - c is written without them.
    const std::string right =
        type.empty() ? Operand(b, p + 1) : Coerced(b, type == "I" && b->type != "Z" ? b->type : type, false, p + 1);
    return left + " " + e->text + " " + right;
}

std::string CJavaPrinter::Cast(const ExpressionPtr& e, int& precedence)
{
    // Java has no cast to boolean, so a number becomes (x != 0). The precedence is still the
    // kPrimary that Expression set, which the parentheses justify.
    if (e->type == "Z")
        return "(" + Coerced(e->args[0], "Z") + ")";
    precedence = kUnary;
    // A switch of literals cast to char, byte or short is one of that type's literals.
    if (e->args[0]->kind == EExpression::switchValue && IsFlexibleIntValue(e->args[0]) && IsPrimitive(e->type) &&
        IsIntCategory(e->type[0]))
        return SwitchExpression(e->args[0], e->type);
    // A boolean operand gets its final form just below; any other one is only parenthesised where
    // a cast requires it.
    std::string operand = Coerced(e->args[0], IsPrimitive(e->type) && e->args[0]->type == "Z" ? "I" : "", false, kUnary);
    if (IsPrimitive(e->type) && e->args[0]->type == "Z")
        operand = "(" + Operand(e->args[0], kTernary + 1) + " ? 1 : 0)";
    // A local typed from the value stored in it may be of a class the cast can never reach in
    // source ((Integer) aString does not compile), though the code casts what the slot held:
    // through Object the cast is the code's own check.
    const std::string& from = e->args[0]->type;
    if (IsReferenceType(e->type) && IsReferenceType(from) && from != "N" && from != e->type &&
        from != "Ljava/lang/Object;" && e->args[0]->kind == EExpression::local)
        operand = "(java.lang.Object) " + operand;
    return "(" + m_context.names->TypeName(e->type) + ") " + operand;
}

// Writes a step added to a variable, in a form that depends on whether its result is used.
std::string CJavaPrinter::Increment(const ExpressionPtr& e, int& precedence)
{
    const std::string name = Operand(e->args[0], kPrimary);
    // As a statement any step can be written: 1 gives i++, 5 gives i += 5 and -5 gives i -= 5.
    if (e->isStatement) {
        precedence = kAssign;
        if (e->value == 1 || e->value == -1)
            return name + (e->value == 1 ? "++" : "--");
        return name + (e->value < 0 ? " -= " + std::to_string(-e->value) : " += " + std::to_string(e->value));
    }
    // Where the value is used, the step has to be 1 or -1, the two that have a postfix form.
    precedence = kPostfix;
    return name + (e->value == 1 ? "++" : "--");
}

std::string CJavaPrinter::Concatenation(const ExpressionPtr& e)
{
    std::string text;
    for (std::size_t i = 0; i < e->args.size(); ++i) {
        if (i > 0)
            text += " + ";
        // The first operand may be a sum, since + groups from the left anyway. A later sum needs
        // parentheses: "n" + (a + b) adds the numbers first, while "n" + a + b would append them
        // one by one.
        text += Operand(e->args[i], i == 0 ? 12 : 13);
    }
    return text;
}

std::string CJavaPrinter::Lambda(const ExpressionPtr& e)
{
    // (Interface) (p$0, p$1) -> call(captured..., p$0, p$1): the cast gives the lambda its
    // type, and each parameter is cast to what the called method takes.
    const CSourceNames& names = *m_context.names;
    std::vector<std::string> samParameters;
    std::string samReturn;
    std::vector<std::string> implParameters;
    std::string implReturn;
    // Two descriptors meet here: e->text is that of the interface's method and gives the lambda
    // its parameters, e->descriptor is that of the method being called.
    ReadMethodDescriptor(e->text, samParameters, samReturn);
    ReadMethodDescriptor(e->descriptor, implParameters, implReturn);
    // values and types run parallel, with the captured values first and the lambda's own
    // parameters after them, which is the order the called method takes them in.
    std::vector<std::string> values;
    std::vector<std::string> types;
    for (const ExpressionPtr& c : e->args) {
        values.push_back(Operand(c, kPrimary));
        types.push_back(c->type);
    }
    std::string parameters;
    for (std::size_t i = 0; i < samParameters.size(); ++i) {
        const std::string p = "p$" + std::to_string(i);
        parameters += (i ? ", " : "") + p;
        values.push_back(p);
        types.push_back(samParameters[i]);
    }
    // A value of 6 is printed as a static call and 8 as a constructor call, neither of which has a
    // receiver. For the others values[0] is the object called on, and the arguments start at 1.
    const std::size_t receiver = e->value == 6 || e->value == 8 ? 0 : 1;
    // Adds a cast only where the two descriptors disagree: a parameter the interface passes as
    // Object and the method takes as String is cast to String.
    auto castTo = [&](std::size_t i, const std::string& type) {
        if (types[i] == type)
            return values[i];
        return "((" + names.TypeName(type) + ") " + values[i] + ")";
    };
    std::string call;
    std::string name = CSourceNames::Text(e->name);
    if (e->owner == m_context.thisName && IsLambdaBody(name))
        name = LambdaBodyName(name);
    std::string args = "(";
    // Needs a parameter in the called method for each value after the receiver, because
    // implParameters is indexed without a check.
    for (std::size_t i = receiver; i < values.size(); ++i)
        args += (i > receiver ? ", " : "") + castTo(i, implParameters[i - receiver]);
    args += ")";
    if (e->value == 6 && names.IsUnnameable(e->owner) && !names.IsLocal(e->owner))
        call = name + args;  // an anonymous class's own method
    else if (e->value == 6)
        call = names.ClassName(e->owner) + "." + name + args;
    else if (e->value == 8)
        call = "new " + names.ClassName(e->owner) + args;
    else
        call = castTo(0, ClassDescriptor(e->owner)) + "." + name + args;
    // Further bounds make the cast an intersection such as (A & B), so that the lambda implements
    // all the listed interfaces.
    std::string type = names.TypeName(e->type);
    for (const std::string& bound : e->bounds)
        type += " & " + names.ClassName(bound);
    return "(" + type + ") (" + parameters + ") -> " + call;
}

void CJavaPrinter::Statements(std::string& out, const std::vector<SStatement>& statements, int indent)
{
    for (const SStatement& s : statements)
        Statement(out, s, indent);
}

// Leaves out the newline after the closing brace, so the caller can continue the line with else,
// catch, finally or a loop's while.
void CJavaPrinter::Block(std::string& out, const std::vector<SStatement>& body, int indent)
{
    out += " {\n";
    Statements(out, body, indent + 4);
    // The nested statements moved m_indent deeper; it is set back for expressions that the caller
    // writes after the block, such as the condition of a do loop.
    m_indent = indent;
    out += std::string(static_cast<std::size_t>(indent), ' ') + "}";
}

// Appends one statement, with its newline, at the given indentation.
void CJavaPrinter::Statement(std::string& out, const SStatement& s, int indent)
{
    // Must be set before an expression is printed: switch expressions and class bodies inside it
    // take their indentation from here.
    m_indent = indent;
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    switch (s.kind) {
    case EStatement::expression: {
        int precedence = 0;
        out += pad + Expression(s.expr, precedence) + ";\n";
        return;
    }
    case EStatement::declare: {
        const SVariable& v = m_body.variables[static_cast<std::size_t>(s.variable)];
        out += pad + m_context.names->TypeName(v.type) + " " + v.name + " = " + Coerced(s.expr, v.type, false, kAssign) +
               ";\n";
        return;
    }
    case EStatement::returnValue:
        if (!s.expr) {
            out += pad + "return;\n";
        } else if (!m_genericReturn.empty() && IsReferenceType(m_returnType)) {
            // The method's source return type is generic, such as T or List<T>, while the value
            // has its erased type, so the cast is written out.
            out += pad + "return " + GenericCast(m_genericReturn, m_returnType, s.expr) + ";\n";
        } else {
            out += pad + "return " + Coerced(s.expr, m_returnType) + ";\n";
        }
        return;
    case EStatement::throwValue:
        out += pad + "throw " + Operand(s.expr, kAssign) + ";\n";
        return;
    case EStatement::ifElse:
        IfElse(out, s, indent);
        return;
    case EStatement::loop:
        Loop(out, s, indent);
        return;
    case EStatement::breakLoop:
        out += pad + "break" + (s.label.empty() ? "" : " " + s.label) + ";\n";
        return;
    case EStatement::continueLoop:
        out += pad + "continue" + (s.label.empty() ? "" : " " + s.label) + ";\n";
        return;
    case EStatement::switchInt:
        Switch(out, s, indent);
        return;
    case EStatement::tryCatch:
        TryCatch(out, s, indent);
        return;
    case EStatement::synchronizedBlock:
        out += pad + "synchronized (" + Operand(s.expr, kAssign) + ")";
        Block(out, s.body, indent);
        out += "\n";
        return;
    case EStatement::constructorCall:
        ConstructorCall(out, s, indent);
        return;
    case EStatement::yieldValue:
        out += pad + "yield " + Yielded(s.expr) + ";\n";
        return;
    case EStatement::guard:
        return;  // written in its case's label
    case EStatement::assertion:
        out += pad + "assert " + Coerced(s.expr, "Z");
        // The assertion's message is in update[0], and label holds the descriptor of its type here
        // rather than a loop label.
        if (!s.update.empty())
            out += " : " + Coerced(s.update[0], s.label, true, kTernary + 1);
        out += ";\n";
        return;
    }
}

// Writes an if with its else branches, following the chain in a loop instead of nesting.
void CJavaPrinter::IfElse(std::string& out, const SStatement& s, int indent)
{
    out += std::string(static_cast<std::size_t>(indent), ' ') + "if (" + Coerced(s.expr, "Z") + ")";
    Block(out, s.body, indent);
    const SStatement* rest = &s;
    while (!rest->elseBody.empty()) {
        // An else that holds exactly one if becomes else if at the same indentation, so a long
        // chain does not drift to the right. An else with anything more is written as a block and
        // ends the chain.
        if (rest->elseBody.size() == 1 && rest->elseBody.front().kind == EStatement::ifElse) {
            rest = &rest->elseBody.front();
            out += " else if (" + Coerced(rest->expr, "Z") + ")";
            Block(out, rest->body, indent);
            continue;
        }
        out += " else";
        Block(out, rest->elseBody, indent);
        break;
    }
    out += "\n";
}

// Picks the loop form: do while if the test comes last, for if there are updates, otherwise while.
// A missing condition means an endless loop.
void CJavaPrinter::Loop(std::string& out, const SStatement& s, int indent)
{
    out += std::string(static_cast<std::size_t>(indent), ' ');
    if (!s.label.empty())
        out += s.label + ": ";
    if (s.doWhile) {
        out += "do";
        Block(out, s.body, indent);
        out += " while (" + Coerced(s.expr, "Z") + ");\n";
        return;
    }
    // The updates belong in the header because continue in a for loop still runs them; at the end
    // of a while body it would jump past them.
    if (!s.update.empty()) {
        out += "for (; " + (s.expr ? Coerced(s.expr, "Z") : std::string()) + "; ";
        for (std::size_t i = 0; i < s.update.size(); ++i) {
            int precedence = 0;
            out += (i ? ", " : "") + Expression(s.update[i], precedence);
        }
        out += ")";
    } else {
        out += "while (" + (s.expr ? Coerced(s.expr, "Z") : std::string("true")) + ")";
    }
    Block(out, s.body, indent);
    out += "\n";
}

void CJavaPrinter::Switch(std::string& out, const SStatement& s, int indent)
{
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    out += pad;
    if (!s.label.empty())
        out += s.label + ": ";
    // Java cannot switch on a boolean, so such a key is read as the int 1 or 0.
    out += "switch (" + Coerced(s.expr, s.expr->type == "Z" ? "I" : s.expr->type) + ") {\n";
    for (const SSwitchCase& c : s.cases) {
        // One case may have several heads, written one below the other. The colon form keeps the
        // fall through from one case into the next, so the cases stay in their given order.
        for (const std::string& head : CaseHeads(s, c, false))
            out += pad + head + ":\n";
        Statements(out, c.body, indent + 4);
    }
    out += pad + "}\n";
}

// Builds the heads of a case without the colon or arrow. With arrows the result is exactly one
// head, which SwitchExpression relies on: keys 1 and 2 give case 1, 2. With colons they give case
// 1 and case 2 as separate heads.
std::vector<std::string> CJavaPrinter::CaseHeads(const SStatement& s, const SSwitchCase& c, bool arrows)
{
    std::vector<std::string> heads;
    if (!c.labels.empty()) {
        // A pattern switch's case: its labels in one head, then its guard.
        std::string head;
        bool onlyNull = true;
        for (const SCaseLabel& label : c.labels) {
            head += head.empty() ? "case " : ", ";
            if (label.isNull)
                head += "null";
            else if (!label.type.empty())
                head += m_context.names->TypeName(label.type) +
                        (label.binding >= 0 ? " " + m_body.variables[static_cast<std::size_t>(label.binding)].name
                                            : std::string());
            else
                head += label.constant;
            // Stays true only while each label seen is null, the one kind that Java lets share a
            // head with default.
            onlyNull = onlyNull && label.isNull;
        }
        // The guard is stored as the first statement of the body. It is written here, and
        // Statement prints nothing for it later.
        if (!c.body.empty() && c.body.front().kind == EStatement::guard)
            head += " when " + Coerced(c.body.front().expr, "Z");
        if (c.isDefault && onlyNull)
            return {head + ", default"};
        // Default already covers the other labels of the case, so a single head is enough.
        if (c.isDefault && arrows)
            return {"default"};
        heads.push_back(head);
    } else if (arrows && !c.isDefault) {
        std::string head;
        for (const std::string& label : Labels(s, c))
            head += (head.empty() ? "case " : ", ") + label;
        heads.push_back(head);
    } else if (!arrows) {
        for (const std::string& label : Labels(s, c))
            heads.push_back("case " + label);
    }
    if (c.isDefault)
        heads.push_back("default");
    return heads;
}

// Labels stored as text are used as they are and take precedence over numeric keys.
std::vector<std::string> CJavaPrinter::Labels(const SStatement& s, const SSwitchCase& c)
{
    if (!c.constants.empty())
        return c.constants;
    std::vector<std::string> labels;
    // For a char switch, a key within 0 to 0xFFFF is written as a char literal; a key outside that
    // range, or of another type, stays a number.
    for (std::int64_t key : c.keys)
        labels.push_back(s.expr->type == "C" && key >= 0 && key <= 0xFFFF ? CharLiteral(key) : std::to_string(key));
    return labels;
}

// Prints the value a switch expression yields, fitted to the innermost open switch, which is the
// last entry of m_yields.
std::string CJavaPrinter::Yielded(const ExpressionPtr& value)
{
    // With no switch expression open there is no type to fit the value to, so it is printed as it
    // is.
    if (m_yields.empty())
        return Operand(value, kAssign);
    const auto& [own, type] = m_yields.back();
    // Two different boxes meet in Object: cast, or Java would unbox them.
    if (own == "Ljava/lang/Object;" && IsBoxType(value->type))
        return "(" + m_context.names->TypeName(type) + ") " + Operand(value, kUnary);
    return Coerced(value, type, false, kAssign);
}

// Writes a switch as a value of the given type. The text starts in the middle of a line, so only
// the cases and the closing brace are indented here.
std::string CJavaPrinter::SwitchExpression(const ExpressionPtr& e, const std::string& type)
{
    const SStatement& s = e->statements->front();
    // The indentation is kept in a local, because printing the cases changes m_indent; it is
    // restored at the end for the rest of the enclosing statement.
    const int indent = m_indent;
    const std::string pad(static_cast<std::size_t>(indent) + 4, ' ');
    const std::string& keyType = s.expr->type == "Z" ? std::string("I") : s.expr->type;
    // Pairs the switch's own type with the one wanted from it, falling back to its own when none
    // is asked for. Yielded reads this entry while the cases are printed, so it must stay until
    // the last one is done; nested switches add and remove their own on top.
    m_yields.emplace_back(e->type, type.empty() || type == "V" ? e->type : type);
    std::string out = "switch (" + Coerced(s.expr, keyType) + ") {\n";
    // With arrows no case goes on into another: the default is written last.
    std::vector<const SSwitchCase*> cases;
    // Without arrows the cases keep their order, default included, since one may fall through into
    // the next.
    for (const SSwitchCase& c : s.cases)
        if (!s.arrows || !c.isDefault)
            cases.push_back(&c);
    for (const SSwitchCase& c : s.cases)
        if (s.arrows && c.isDefault)
            cases.push_back(&c);
    for (const SSwitchCase* pc : cases) {
        const SSwitchCase& c = *pc;
        const std::vector<std::string> heads = CaseHeads(s, c, s.arrows);
        if (!s.arrows) {
            for (const std::string& head : heads)
                out += pad + head + ":\n";
            Statements(out, c.body, indent + 8);
            continue;
        }
        out += pad + heads.front() + " -> ";
        // After a guard (written in the head), one yield or throw is written alone.
        const std::size_t first = !c.body.empty() && c.body.front().kind == EStatement::guard ? 1 : 0;
        // Set when the body is a single statement apart from a guard; a lone yield is then written
        // as just its value, and anything else but a throw gets a block.
        const SStatement* only = c.body.size() == first + 1 ? &c.body[first] : nullptr;
        if (only && only->kind == EStatement::yieldValue) {
            m_indent = indent + 4;  // a switch expression as the value is written at the case's indent
            out += Yielded(only->expr) + ";\n";
            m_indent = indent;
        } else if (only && only->kind == EStatement::throwValue) {
            out += "throw " + Operand(only->expr, kAssign) + ";\n";
        } else {
            out += "{\n";
            Statements(out, c.body, indent + 8);
            out += pad + "}\n";
        }
    }
    m_yields.pop_back();
    m_indent = indent;
    return out + std::string(static_cast<std::size_t>(indent), ' ') + "}";
}

// Writes a try with its resources, catches and finally, all at the same indentation.
void CJavaPrinter::TryCatch(std::string& out, const SStatement& s, int indent)
{
    out += std::string(static_cast<std::size_t>(indent), ' ') + "try";
    // The first resource opens the parenthesis and later ones follow a semicolon, so without
    // resources no parentheses appear.
    for (std::size_t i = 0; i < s.resources.size(); ++i) {
        const SStatement& r = s.resources[i];
        const SVariable& v = m_body.variables[static_cast<std::size_t>(r.variable)];
        out += (i ? "; " : " (") + m_context.names->TypeName(v.type) + " " + v.name + " = " +
               Coerced(r.expr, v.type, false, kAssign);
    }
    if (!s.resources.empty())
        out += ")";
    Block(out, s.body, indent);
    for (const SCatch& c : s.catches) {
        out += " catch (";
        for (std::size_t i = 0; i < c.types.size(); ++i)
            out += (i ? " | " : "") + m_context.names->ClassName(c.types[i]);
        out += " " + m_body.variables[static_cast<std::size_t>(c.variable)].name + ")";
        Block(out, c.body, indent);
    }
    // Decided by the flag and not by the body, so an empty finally block is written too.
    if (s.hasFinally) {
        out += " finally";
        Block(out, s.finallyBody, indent);
    }
    out += "\n";
}

// Writes this(...) when the constructor called belongs to this class and super(...) otherwise.
void CJavaPrinter::ConstructorCall(std::string& out, const SStatement& s, int indent)
{
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    const bool self = s.expr->owner == m_context.thisName;
    // An inner superclass takes its outer instance first: outer.super(...), or plain super(...)
    // where it is the outer instance this class was given.
    if (!self && m_context.names->IsInnerInstanceClass(s.expr->owner) && !s.expr->args.empty()) {
        const ExpressionPtr& outer = s.expr->args[0];
        std::vector<std::string> parameters;
        std::string returnType;
        ReadMethodDescriptor(s.expr->descriptor, parameters, returnType);
        std::string rest = "(";
        // Argument 0 is the outer instance and is not written in the list. The parameters still
        // include it, so args[i] pairs with parameters[i] here, unlike in NewObject.
        for (std::size_t i = 1; i < s.expr->args.size(); ++i)
            rest += (i > 1 ? ", " : "") +
                    Coerced(s.expr->args[i], i < parameters.size() ? parameters[i] : std::string(), true);
        rest += ")";
        // True when the outer instance is variable 0, a parameter, and this class has an outer
        // field: Java then passes it along by itself. Otherwise it is written as outer.super(...).
        const bool given = outer->kind == EExpression::local &&
                           m_body.variables[static_cast<std::size_t>(outer->variable)].parameter &&
                           outer->variable == 0 && !m_context.outerField.empty();
        out += pad + (given ? std::string() : Operand(outer, kPrimary) + ".") + "super" + rest + ";\n";
        return;
    }
    out += pad + (self ? "this" : "super") + Arguments(s.expr->args, 0, s.expr->descriptor) + ";\n";
}

// Writes the whole body in this order: the constructor call, the declarations of locals not
// declared in place, then the statements, with the local classes inserted where their captured
// variables already exist. It changes m_body, since a trailing empty return is removed for good.
void CJavaPrinter::AppendBody(std::string& out, int indent)
{
    std::vector<SStatement>& statements = m_body.statements;
    // A void method's last return is implied.
    if (!statements.empty() && statements.back().kind == EStatement::returnValue && !statements.back().expr)
        statements.pop_back();
    // A call to this(...) or super(...) has to be the first statement of a constructor, so it goes
    // out before the declarations.
    std::size_t first = 0;
    if (!statements.empty() && statements.front().kind == EStatement::constructorCall) {
        Statement(out, statements.front(), indent);
        first = 1;
    }
    // The local classes come after the statements that declare the locals they capture; the locals
    // of types that name them, after them.
    const std::size_t classesAt = std::max(first, std::min(m_body.localClassesAfter, statements.size()));
    if (classesAt == first)
        out += m_prelude;
    // Collects the variables that a declare statement introduces somewhere in the tree, so they
    // are not declared a second time at the top.
    std::set<int> inPlace;
    // A stack of lists still to visit replaces recursion. It holds pointers into the tree, so the
    // tree must not change during the walk. Nested bodies, resources and the statements inside
    // switch expressions are visited as well.
    std::vector<const std::vector<SStatement>*> pending = {&statements};
    while (!pending.empty()) {
        const std::vector<SStatement>* list = pending.back();
        pending.pop_back();
        for (const SStatement& s : *list) {
            if (s.kind == EStatement::declare)
                inPlace.insert(s.variable);
            auto inExpressions = [&](const std::vector<SStatement>& inner) { pending.push_back(&inner); };
            EverySwitchExpression(s.expr, inExpressions);
            for (const ExpressionPtr& u : s.update)
                EverySwitchExpression(u, inExpressions);
            pending.push_back(&s.body);
            pending.push_back(&s.elseBody);
            for (const SSwitchCase& c : s.cases)
                pending.push_back(&c.body);
            for (const SCatch& c : s.catches)
                pending.push_back(&c.body);
            pending.push_back(&s.resources);
            pending.push_back(&s.finallyBody);
        }
    }
    const std::string pad(static_cast<std::size_t>(indent), ' ');
    std::string local;
    // The remaining variables are declared at the top with a default value, since their
    // assignments may lie in inner blocks while their uses lie outside. Parameters, catch
    // parameters and pattern bindings are introduced elsewhere, and unused ones need no
    // declaration.
    for (std::size_t v = 0; v < m_body.variables.size(); ++v) {
        const SVariable& variable = m_body.variables[v];
        if (variable.parameter || variable.catchParameter || variable.binding || variable.unused ||
            inPlace.count(static_cast<int>(v)))
            continue;
        // Skips the array brackets to reach the element class. For [LFoo; start is 1, and the
        // substring from 2 with length 3 is Foo.
        const std::size_t start = variable.type.find_first_not_of('[');
        // Such a variable's type names a class that is declared only with the prelude, so its
        // declaration is held back in local and written right after that.
        const bool ofLocal = classesAt > first && start != std::string::npos && variable.type[start] == 'L' &&
                             m_context.names->IsUnnameable(
                                 std::string_view(variable.type).substr(start + 1, variable.type.size() - start - 2));
        (ofLocal ? local : out) += pad + m_context.names->TypeName(variable.type) + " " + variable.name + " = " +
                                   DefaultValue(variable.type) + ";\n";
    }
    for (std::size_t i = first; i < statements.size(); ++i) {
        if (i == classesAt && classesAt > first)
            out += m_prelude + local;
        Statement(out, statements[i], indent);
    }
    // A position after the last statement is not reached by the loop above, so the classes are
    // written here. If the position equals first they are already out, and the second test
    // prevents writing them twice.
    if (classesAt == statements.size() && classesAt > first)
        out += m_prelude + local;
}
