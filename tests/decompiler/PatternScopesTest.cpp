// Where a pattern's binding may be used: the scopes Java gives it by flow, checked on
// statements built by hand (x is local 0, the binding t local 1).
#include "Conditions.h"
#include "PatternScopes.h"

#include <gtest/gtest.h>

namespace {

// Both locals are typed as Object; only the variable number tells x from t.
ExpressionPtr Local(int variable)
{
    auto e = MakeExpression(EExpression::local, "Ljava/lang/Object;");
    e->variable = variable;
    return e;
}

// x instanceof String t
ExpressionPtr Match()
{
    // The operand is x, while the node's own variable is the local that the match binds, here t.
    auto e = MakeExpression(EExpression::instanceOf, "Z", {Local(0)});
    e->text = "Ljava/lang/String;";
    e->variable = 1;
    return e;
}

// a test that reads t
ExpressionPtr UsesT()
{
    auto e = MakeExpression(EExpression::invoke, "Z", {Local(1)});
    e->owner = "java/lang/Object";
    e->name = "equals";
    return e;
}

// Leaves kind at the default of SStatement; the statements of other kinds start from Of.
SStatement Expr(ExpressionPtr e)
{
    SStatement s;
    s.expr = std::move(e);
    return s;
}

SStatement Of(EStatement kind)
{
    SStatement s;
    s.kind = kind;
    return s;
}

SStatement If(ExpressionPtr cond, std::vector<SStatement> body, std::vector<SStatement> elseBody = {})
{
    SStatement s = Of(EStatement::ifElse);
    s.expr = std::move(cond);
    s.body = std::move(body);
    s.elseBody = std::move(elseBody);
    return s;
}

// With doWhile the body runs before the first test, so a binding of the test cannot be relied on
// in the body, yet it can hold after the loop.
SStatement While(ExpressionPtr cond, std::vector<SStatement> body, bool doWhile = false)
{
    SStatement s = Of(EStatement::loop);
    s.expr = std::move(cond);
    s.body = std::move(body);
    s.doWhile = doWhile;
    return s;
}

// One method body and whether every read of t in it lies where the match is known to have
// succeeded.
struct SCase {
    const char* name;
    std::vector<SStatement> statements;
    bool inScope;
};

std::vector<SCase> Cases()
{
    const SStatement use = Expr(UsesT());
    const SStatement ret = Of(EStatement::returnValue);
    const SStatement stop = Of(EStatement::breakLoop);
    // Stands for a statement that completes normally, in contrast to ret, stop and throwing, after
    // which control does not reach the next statement.
    const SStatement goesOn = Expr(MakeExpression(EExpression::literal, "I"));
    SStatement throwing = Of(EStatement::throwValue);
    throwing.expr = MakeExpression(EExpression::literal, "N");
    // The cases turn on which paths reach the read of t. After if (!(x instanceof String t))
    // return; the read is reached only by a match, so it is in scope; if the body goes on instead,
    // a failed match reaches it too. In the same way !match || use reads t only once the left side
    // is false, that is, after a match. A while loop on the negated match ends normally only when
    // the match holds.
    return {
        {"IfBody", {If(Match(), {use})}, true},
        {"AfterAnIfThatGoesOn", {If(Match(), {}), use}, false},
        {"AfterANegatedIfThatReturns", {If(Negate(Match()), {ret}), use}, true},
        {"AfterANegatedIfThatGoesOn", {If(Negate(Match()), {goesOn}), use}, false},
        {"AfterAnElseThatThrows", {If(Match(), {}, {throwing}), use}, true},
        {"AfterAThenThatReturnsAndAnEmptyElse", {If(Match(), {ret}, {goesOn}), use}, false},
        {"ElseOfAMatch", {If(Match(), {goesOn}, {use}), use}, false},
        {"RestOfAnAnd", {Expr(Logical("&&", Match(), UsesT()))}, true},
        {"RestOfAnOr", {Expr(Logical("||", Match(), UsesT()))}, false},
        {"RestOfAnOrOfTheNegation", {Expr(Logical("||", Negate(Match()), UsesT()))}, true},
        {"TrueArmOfAChoice", {Expr(Ternary(Match(), UsesT(), UsesT()))}, false},
        {"OnlyTheTrueArmOfAChoice",
         {Expr(Ternary(Match(), UsesT(), MakeExpression(EExpression::literal, "Z")))}, true},
        {"AfterANegatedWhile", {While(Negate(Match()), {goesOn}), use}, true},
        {"AfterANegatedWhileLeftByBreak", {While(Negate(Match()), {If(UsesT(), {stop})}), use}, false},
        {"AfterANegatedDoWhile", {While(Negate(Match()), {goesOn}, true), use}, true},
        {"WhileBody", {While(Match(), {use})}, true},
        {"BeforeTheMatch", {use, If(Match(), {use})}, false},
        {"InsideItsOwnTest", {If(Logical("&&", UsesT(), Match()), {})}, false},
    };
}

}  // namespace

TEST(DecompilerPatternScopesTest, BindingsAreUsedOnlyWhereTheyAreMatched)
{
    // Each case gets a checker of its own, so nothing carries over from one to the next, and
    // EXPECT lets the remaining cases run after a failure.
    for (const SCase& c : Cases())
        EXPECT_EQ(CPatternScopes({false, true}).Check(c.statements), c.inScope) << c.name;
}

TEST(DecompilerPatternScopesTest, ABindingIsDeclaredOnce)
{
    const ExpressionPtr match = Match();
    // A match whose binding is never read is accepted: the declaration alone is enough.
    EXPECT_TRUE(CPatternScopes({false, true}).Check({If(match, {})}));
    // Two matches that bind the same local are refused even though neither binding is read.
    EXPECT_FALSE(CPatternScopes({false, true}).Check({If(match, {}), If(match, {})}));
    // No match at all is refused as well, so the rule is exactly one declaration, not at most one.
    EXPECT_FALSE(CPatternScopes({false, true}).Check({}));
}
