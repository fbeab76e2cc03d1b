#pragma once

#include "Expression.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

struct SStatement;

// A label of a pattern switch's case: a type pattern (its type and binding), a constant, or null.
struct SCaseLabel {
    std::string type;      // a type pattern's descriptor
    int binding = -1;      // a type pattern's variable
    std::string constant;  // a constant as written ("text", 5, Outer.Kind.NAME)
    bool isNull = false;
};

struct SSwitchCase {
    std::vector<std::int64_t> keys;
    std::vector<std::string> constants;  // a switch on an enum or a String: the labels written instead of the keys
    bool isDefault = false;
    std::vector<SCaseLabel> labels;  // a pattern switch's: written instead of keys; a guard is the body's first statement
    std::vector<SStatement> body;
};

struct SCatch {
    std::vector<std::string> types;  // slashed class names; several for a multi-catch
    int variable = -1;
    std::vector<SStatement> body;
};

// One statement of a method body as the structuring builds it.
enum class EStatement : std::uint8_t {
    expression,   // expr
    declare,      // variable = expr (a temporary that keeps the order of evaluation)
    returnValue,  // expr may be null
    throwValue,
    ifElse,       // cond, body, elseBody
    loop,         // while (cond) body; cond null for while (true); doWhile: do body while (cond)
    breakLoop,    // label may be empty
    continueLoop,
    switchInt,    // expr; cases
    tryCatch,     // resources (declarations); body; catches; finallyBody when hasFinally
    synchronizedBlock,  // expr: the monitor; body
    constructorCall,  // expr an invokeSpecial of <init> on this: super(...) or this(...)
    assertion,        // assert expr : update[0] (the message, when there is one, passed as type label)
    yieldValue,       // yield expr, the value of the switch expression the statement is in
    guard,            // first in a pattern switch's case: when expr, written in the case's label
};

struct SStatement {
    EStatement kind = EStatement::expression;
    ExpressionPtr expr;
    int variable = -1;
    std::vector<SStatement> body;
    std::vector<SStatement> elseBody;
    std::vector<ExpressionPtr> update;  // a for loop's update expressions; an assert's message
    bool doWhile = false;
    std::string label;
    std::vector<SSwitchCase> cases;
    std::vector<SCatch> catches;
    std::vector<SStatement> resources;
    std::vector<SStatement> finallyBody;
    bool hasFinally = false;
    bool arrows = false;  // a switch expression's cases written case K -> ..., none falling into the next
};

template <typename Pred>
bool AnyExpression(const std::vector<SStatement>& statements, const Pred& pred);

// True when pred holds for an expression anywhere in the statements.
template <typename Pred>
bool AnyExpression(const ExpressionPtr& e, const Pred& pred)
{
    if (!e)
        return false;
    if (pred(*e))
        return true;
    if (e->statements && AnyExpression(*e->statements, pred))
        return true;
    return std::any_of(e->args.begin(), e->args.end(), [&](const ExpressionPtr& a) { return AnyExpression(a, pred); });
}

template <typename Pred>
bool AnyExpression(const std::vector<SStatement>& statements, const Pred& pred)
{
    for (const SStatement& s : statements) {
        if (AnyExpression(s.expr, pred) || AnyExpression(s.body, pred) || AnyExpression(s.elseBody, pred))
            return true;
        for (const ExpressionPtr& u : s.update)
            if (AnyExpression(u, pred))
                return true;
        for (const SSwitchCase& c : s.cases)
            if (AnyExpression(c.body, pred))
                return true;
        for (const SCatch& c : s.catches)
            if (AnyExpression(c.body, pred))
                return true;
        if (AnyExpression(s.resources, pred) || AnyExpression(s.finallyBody, pred))
            return true;
    }
    return false;
}


// Calls f on every expression in the statements, every part of each and the statements of the
// switch expressions among them.
template <typename F>
void EveryExpression(const std::vector<SStatement>& statements, const F& f);

template <typename F>
void EveryExpression(const ExpressionPtr& e, const F& f)
{
    if (!e)
        return;
    f(*e);
    if (e->statements)
        EveryExpression(*e->statements, f);
    for (const ExpressionPtr& a : e->args)
        EveryExpression(a, f);
}

template <typename F>
void EveryExpression(const std::vector<SStatement>& statements, const F& f)
{
    for (const SStatement& s : statements) {
        EveryExpression(s.expr, f);
        for (const ExpressionPtr& u : s.update)
            EveryExpression(u, f);
        for (const std::vector<SStatement>* list : {&s.body, &s.elseBody, &s.resources, &s.finallyBody})
            EveryExpression(*list, f);
        for (const SSwitchCase& c : s.cases)
            EveryExpression(c.body, f);
        for (const SCatch& c : s.catches)
            EveryExpression(c.body, f);
    }
}

// The statement lists of the switch expressions in e (not those inside their own statements).
template <typename F>
void EverySwitchExpression(const ExpressionPtr& e, const F& f)
{
    if (!e)
        return;
    if (e->statements)
        f(*e->statements);
    for (const ExpressionPtr& a : e->args)
        EverySwitchExpression(a, f);
}
