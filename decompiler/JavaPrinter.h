#pragma once

#include "MethodDecompiler.h"

#include <set>
#include <string>
#include <vector>

struct SClassContext;

// Writes a decompiled method body as Java. Every value is written so that javac
// reads it with the type the bytecode gave it: a literal in the form its use needs
// ('a', (byte) 3, 5L), an int used as a boolean compared with 0, a boolean used
// as an int chosen between 1 and 0, and an argument cast where its type differs
// from the parameter's, so that overloads resolve to the method the code calls.
class CJavaPrinter
{
public:
    // method: what the body belongs to; returnType its descriptor's ("V" for void).
    CJavaPrinter(const SClassContext& context, SMethodBody& body, std::string returnType, std::string genericReturn,
                 bool isStaticInitializer);

    // The statements between the braces, each line indented by indent blanks.
    void AppendBody(std::string& out, int indent);
    // Text written first in the body (after a constructor's call of another): its local classes.
    void SetPrelude(std::string text) { m_prelude = std::move(text); }

    // The arguments of a call from first on, each as its parameter's type reads it: "(a, (byte) 1)".
    // castReferences: reference arguments are cast to their parameters' types too (an overload is near).
    // raw: the arguments (by index in args) passed as their parameters' erased types.
    std::string Arguments(const std::vector<ExpressionPtr>& args, std::size_t first, const std::string& descriptor,
                          const std::vector<std::string>* genericParameters = nullptr, bool castReferences = false,
                          const std::vector<bool>* raw = nullptr);

    // A value as a variable of type (a descriptor) reads it.
    std::string Value(const ExpressionPtr& e, const std::string& type) { return Coerced(e, type, false, 2); }

    // Gives every variable a name no other takes, none a member's, a keyword or a package's first part.
    static void NameVariables(std::vector<SVariable>& variables, const std::set<std::string>& reserved);

private:
    // An expression's text and its precedence, by kind.
    std::string Expression(const ExpressionPtr& e, int& precedence);
    std::string Receiver(const ExpressionPtr& r);
    std::string Qualifier(const ExpressionPtr& r, const std::string& owner);
    std::string Pattern(const SPattern& pattern) const;
    std::string Call(const ExpressionPtr& e);
    // This class has another method of e's name with count parameters: its reference arguments
    // are cast to their parameters' types, so that the overload the code calls is the one chosen.
    bool Overloaded(const SExpression& e, std::size_t count) const;
    std::string NewObject(const ExpressionPtr& e);
    std::string NewLocalClass(const ExpressionPtr& e, const struct SLocalClass& local);
    std::string CapturedName(const SExpression& e) const;
    std::string NewArray(const ExpressionPtr& e);
    std::string Unary(const ExpressionPtr& e, int& precedence);
    std::string Binary(const ExpressionPtr& e, int& precedence);
    std::string Cast(const ExpressionPtr& e, int& precedence);
    std::string Increment(const ExpressionPtr& e, int& precedence);
    std::string Concatenation(const ExpressionPtr& e);
    std::string Lambda(const ExpressionPtr& e);
    std::string Operand(const ExpressionPtr& e, int minimum);
    // The value as the type expected reads it; argument: it is passed to a method.
    std::string Coerced(const ExpressionPtr& e, const std::string& expected, bool argument = false,
                        int minimum = 0);
    // c ? a : b read as type; two different boxes are cast to it, so that Java does not unbox them.
    std::string Choice(const ExpressionPtr& e, const std::string& type);
    // switch (k) { case 1 -> v; ... } with each value read as type.
    std::string SwitchExpression(const ExpressionPtr& e, const std::string& type);
    std::string Yielded(const ExpressionPtr& value);
    std::string Target(const ExpressionPtr& target);
    // The generic type source gives the value where it is more than its erasure: a parameter's, a
    // field's or a method's of this class read through this; empty elsewhere.
    std::string SourceType(const ExpressionPtr& e) const;
    // Which arguments of a call (from first on) go erased; ownGeneric: they take this class's generic parameters.
    std::vector<bool> RawArguments(const SExpression& e, std::size_t first, bool ownGeneric) const;
    // Whether the value's source type may be generic: its SourceType, or a generic member of this class.
    bool MaybeGeneric(const ExpressionPtr& e) const;
    // Whether a cast of the value to the parameterized type generic must go through its erasure.
    bool ThroughErasure(const ExpressionPtr& e, const std::string& generic) const;
    // The value cast to generic (source text), whose erasure is the descriptor erased.
    std::string GenericCast(const std::string& generic, const std::string& erased, const ExpressionPtr& e);
    std::string Literal(const ExpressionPtr& e, const std::string& type);
    void Statements(std::string& out, const std::vector<SStatement>& statements, int indent);
    void Statement(std::string& out, const SStatement& s, int indent);
    // " { body }", the closing brace at indent.
    void Block(std::string& out, const std::vector<SStatement>& body, int indent);
    void IfElse(std::string& out, const SStatement& s, int indent);
    void Loop(std::string& out, const SStatement& s, int indent);
    void Switch(std::string& out, const SStatement& s, int indent);
    // What each of a case's labels names: its enum constants, or its keys.
    static std::vector<std::string> Labels(const SStatement& s, const SSwitchCase& c);
    // The heads a case is written with ("case 1", "case Integer i when i > 0", "default"); with
    // arrows, one.
    std::vector<std::string> CaseHeads(const SStatement& s, const SSwitchCase& c, bool arrows);
    void TryCatch(std::string& out, const SStatement& s, int indent);
    void ConstructorCall(std::string& out, const SStatement& s, int indent);

    const SClassContext& m_context;
    SMethodBody& m_body;
    std::string m_returnType;
    std::string m_genericReturn;
    bool m_staticInitializer;
    int m_indent = 0;
    std::string m_prelude;  // of the statement being written, for the bodies of anonymous classes inside it
    // The switch expressions being written, innermost last: each one's own type and the type its values are read as.
    std::vector<std::pair<std::string, std::string>> m_yields;
};
