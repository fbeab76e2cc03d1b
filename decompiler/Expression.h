#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct SExpression;
using ExpressionPtr = std::shared_ptr<SExpression>;
struct SStatement;

// What an instanceof matches beyond its type: a type pattern binds a variable, a record pattern
// matches each of the record's components with a pattern of its own.
struct SPattern {
    std::string type;  // a descriptor: the type a type pattern declares, a record pattern's record
    int variable = -1;  // a type pattern's binding
    bool record = false;
    std::vector<SPattern> components;
};

// One node of an expression as the operand stack builds it. Types are field
// descriptors ("I", "Ljava/lang/String;", "[I"); "N" is the type of null.
enum class EExpression : std::uint8_t {
    literal,        // an int-category value (value), or text holding a long, float, double or String literal
    local,          // variable
    thisRef,
    field,          // args[0] the object; owner, name
    staticField,    // owner, name
    arrayElement,   // args[0] the array, args[1] the index
    arrayLength,    // args[0]
    invoke,         // args[0] the object, then the arguments; owner, name, descriptor
    invokeStatic,   // the arguments
    invokeSpecial,  // a private or super method: args[0] the object (this), then the arguments
    newObject,      // owner, descriptor; the constructor's arguments
    uninitialized,  // what new pushes, before its constructor runs: owner
    newArray,       // type is the array's; args are the dimensions given, then an initializer's elements
    unary,          // text: "-" "~" "!"
    binary,         // text: the operator; args[0] op args[1]
    compareThree,   // lcmp fcmpl fcmpg dcmpl dcmpg (text); only a conditional jump may use it
    cast,           // to type; args[0]
    instanceOf,     // text: the descriptor tested; args[0]; variable a type pattern's binding (-1: none),
                    // or pattern a record pattern
    ternary,        // args[0] ? args[1] : args[2]
    assign,         // args[0] (a local, field, static field or array element) = args[1]
    postIncrement,  // args[0] a local; value is the step (1 or -1 print as ++ and --, else a compound assignment)
    concat,         // string concatenation; args are the pieces, in order
    classLiteral,   // text: the descriptor
    lambda,         // a lambda made by LambdaMetafactory: type its interface; text the interface method's
                    // erased descriptor; owner, name, descriptor the method it calls; value that call's
                    // MethodHandle kind; args what it captured; bounds the interfaces it adds
    outerThis,      // Outer.this, for the field an inner class keeps its outer instance in; owner: Outer
    captured,       // a local captured by an anonymous or local class, read through its field: owner the class,
                    // name the field
    switchValue,    // a switch expression: args[0] the value switched on; statements the switch, whose cases end in
                    // yield or throw; value 1 when every value it yields is an int of no type of its own
};

struct SExpression {
    EExpression kind = EExpression::literal;
    std::string type;
    std::string text;
    std::string owner;       // slashed class name
    std::string name;
    std::string descriptor;  // a method's
    std::vector<ExpressionPtr> args;
    std::vector<std::string> bounds;  // a lambda's further interfaces (slashed): (Iface & Serializable)
    std::shared_ptr<std::vector<SStatement>> statements;  // a switch expression's switch statement, alone
    std::shared_ptr<const SPattern> pattern;  // an instanceof's record pattern
    std::int64_t value = 0;
    int variable = -1;
    bool ownerIsInterface = false;
    bool isStatement = false;
    bool initializing = false;  // a new array whose elements are being stored, shared on the stack  // written as a statement: i++ or i += 2
    int depth = 1;             // of the tree below, bounded so that printing cannot recurse without end
};

// Adds the variables a pattern binds, in order.
inline void PatternBindings(const SPattern& pattern, std::vector<int>& out)
{
    if (pattern.variable >= 0)
        out.push_back(pattern.variable);
    for (const SPattern& component : pattern.components)
        PatternBindings(component, out);
}

inline ExpressionPtr MakeExpression(EExpression kind, std::string type, std::vector<ExpressionPtr> args = {})
{
    auto e = std::make_shared<SExpression>();
    e->kind = kind;
    e->type = std::move(type);
    for (const ExpressionPtr& arg : args)
        if (arg && arg->depth >= e->depth)
            e->depth = arg->depth + 1;
    e->args = std::move(args);
    return e;
}

// Descriptor kinds the conversion needs.
inline bool IsIntCategory(char t)
{
    return t == 'I' || t == 'Z' || t == 'B' || t == 'C' || t == 'S';
}
// The kind of value a type's locals and stack entries hold: I, J, F, D or A ('?' for none).
inline char KindOf(const std::string& type)
{
    if (type.empty())
        return '?';
    if (IsIntCategory(type[0]))
        return 'I';
    if (type[0] == 'J' || type[0] == 'F' || type[0] == 'D')
        return type[0];
    return 'A';
}
inline bool IsReferenceType(const std::string& type)
{
    return !type.empty() && (type[0] == 'L' || type[0] == '[' || type[0] == 'N');
}
// The name a body javac made for a lambda is written under: javac names the lambdas it
// makes itself lambda$NAME$N, which this can never be.
inline std::string LambdaBodyName(const std::string& name)
{
    return name + "$body";
}
inline bool IsLambdaBody(const std::string& name)
{
    return name.rfind("lambda$", 0) == 0;
}

