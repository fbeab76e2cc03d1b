/*
 * Walks a statement tree and verifies that pattern bindings, from instanceof or case labels, are
 * used only where a match is certain and are declared exactly once. Expressions report which
 * bindings hold when they are true and when they are false; statements turn those two sets into
 * scopes for their bodies and for the statements that follow. Whether a branch or loop can
 * complete normally decides what reaches those later statements. Declarations are counted during
 * the walk and compared at its end.
 */
#include "PatternScopes.h"

#include <string>

namespace {

void Join(std::set<int>& into, const std::set<int>& from)
{
    into.insert(from.begin(), from.end());
}

// A break in statements that leaves the loop they are the body of: an unlabeled one not inside
// a loop or switch of its own, or one with the loop's label.
bool BreaksOut(const std::vector<SStatement>& statements, const std::string& label, bool nested)
{
    for (const SStatement& s : statements) {
        if (s.kind == EStatement::breakLoop && ((!nested && s.label.empty()) || (!label.empty() && s.label == label)))
            return true;
        // Below a loop or switch an unlabeled break belongs to that inner statement, so from there
        // on only a break with the outer label can match.
        const bool inner = nested || s.kind == EStatement::loop || s.kind == EStatement::switchInt;
        if (BreaksOut(s.body, label, inner) || BreaksOut(s.elseBody, label, inner) ||
            BreaksOut(s.finallyBody, label, inner))
            return true;
        for (const SSwitchCase& c : s.cases)
            if (BreaksOut(c.body, label, true))
                return true;
        for (const SCatch& c : s.catches)
            if (BreaksOut(c.body, label, inner))
                return true;
    }
    return false;
}

// Requires type Z, the JVM descriptor for boolean, so Expression handles an operator of another
// type as a plain one that introduces nothing.
bool IsLogical(const SExpression& e, const char* op)
{
    return e.kind == EExpression::binary && e.text == op && e.type == "Z";
}

}  // namespace

// An empty list completes, which is why a missing else counts as going on; one statement that
// cannot complete makes the whole list unable to.
bool CanCompleteNormally(const std::vector<SStatement>& statements)
{
    for (const SStatement& s : statements)
        if (!CanCompleteNormally(s))
            return false;
    return true;
}

bool CanCompleteNormally(const SStatement& s)
{
    switch (s.kind) {
    case EStatement::returnValue:
    case EStatement::throwValue:
    case EStatement::breakLoop:
    case EStatement::continueLoop:
    case EStatement::yieldValue:
        return false;
    case EStatement::ifElse:
        return s.elseBody.empty() || CanCompleteNormally(s.body) || CanCompleteNormally(s.elseBody);
    case EStatement::loop:
        // while (true) and for (;;) go on only through a break.
        return s.expr || BreaksOut(s.body, s.label, false);
    case EStatement::tryCatch: {
        // A finally block runs on every way out, so if it cannot complete, neither can the try,
        // whatever its body and catches do.
        if (s.hasFinally && !CanCompleteNormally(s.finallyBody))
            return false;
        bool any = CanCompleteNormally(s.body);
        for (const SCatch& c : s.catches)
            any = any || CanCompleteNormally(c.body);
        return any;
    }
    case EStatement::synchronizedBlock:
        return CanCompleteNormally(s.body);
    default:
        return true;
    }
}

// The size comes from the member, not from the moved-from parameter, so m_bindings has to be
// declared before m_declared in the class.
CPatternScopes::CPatternScopes(std::vector<bool> bindings)
    : m_bindings(std::move(bindings)), m_declared(m_bindings.size(), 0)
{
}

// Negative and out-of-range numbers count as ordinary variables, so a true result also makes the
// number a valid index into m_declared.
bool CPatternScopes::IsBinding(int variable) const
{
    return variable >= 0 && static_cast<std::size_t>(variable) < m_bindings.size() &&
           m_bindings[static_cast<std::size_t>(variable)];
}

// The counts in m_declared are not reset here, so each object serves for one check: a second walk
// would raise a binding's count to 2 and fail.
bool CPatternScopes::Check(const std::vector<SStatement>& statements)
{
    if (!Statements(statements, {}))
        return false;
    // The walk rejects uses out of scope; this catches bindings whose declaration is absent from
    // the tree (0) or occurs more than once (2 or more).
    for (std::size_t v = 0; v < m_bindings.size(); ++v)
        if (m_bindings[v] && m_declared[v] != 1)
            return false;
    return true;
}

// A null condition, as in for (;;), passes and introduces nothing.
bool CPatternScopes::Condition(const ExpressionPtr& e, const Scope& scope, SIntroduced& out)
{
    out = SIntroduced();
    return !e || Expression(e, scope, out);
}

// Returns false on a scope violation; on success out holds the bindings certain after a true and
// after a false result.
bool CPatternScopes::Expression(const ExpressionPtr& e, const Scope& scope, SIntroduced& out)
{
    out = SIntroduced();
    if (!e)
        return true;
    if (e->kind == EExpression::local && IsBinding(e->variable))
        return scope.count(e->variable) > 0;
    if (e->kind == EExpression::instanceOf && (e->variable >= 0 || e->pattern)) {
        SIntroduced operand;
        std::vector<int> declared;
        if (e->variable >= 0)
            declared.push_back(e->variable);
        if (e->pattern)
            PatternBindings(*e->pattern, declared);
        // The operand is checked against the outer scope, before the pattern's variables are
        // added, so it cannot use the bindings its own test declares.
        if (!Expression(e->args[0], scope, operand))
            return false;
        for (int v : declared) {
            // Refuses a variable not marked as a binding, one already in scope, and one listed
            // twice by the same pattern.
            if (!IsBinding(v) || scope.count(v) || out.whenTrue.count(v))
                return false;
            ++m_declared[static_cast<std::size_t>(v)];
            out.whenTrue.insert(v);
        }
        return true;
    }
    if (e->kind == EExpression::unary && e->text == "!") {
        SIntroduced inner;
        if (!Expression(e->args[0], scope, inner))
            return false;
        // Negation swaps the sets: if t is introduced when the test is true, !(test) introduces it
        // when false.
        out.whenTrue = std::move(inner.whenFalse);
        out.whenFalse = std::move(inner.whenTrue);
        return true;
    }
    const bool conjunction = IsLogical(*e, "&&");
    if (conjunction || IsLogical(*e, "||")) {
        SIntroduced a;
        SIntroduced b;
        if (!Expression(e->args[0], scope, a))
            return false;
        Scope right = scope;
        // The right operand runs only after a true left one for &&, or a false left one for ||, so
        // it sees just that set.
        Join(right, conjunction ? a.whenTrue : a.whenFalse);
        if (!Expression(e->args[1], right, b))
            return false;
        // For && with left introducing {1} and right {2} when true, whenTrue becomes {1, 2}.
        // whenFalse stays empty, because a false result does not tell which operand failed.
        Scope& joined = conjunction ? out.whenTrue : out.whenFalse;
        joined = conjunction ? a.whenTrue : a.whenFalse;
        Join(joined, conjunction ? b.whenTrue : b.whenFalse);
        return true;
    }
    if (e->kind == EExpression::ternary) {
        SIntroduced c;
        SIntroduced arm;
        if (!Expression(e->args[0], scope, c))
            return false;
        Scope whenTrue = scope;
        Join(whenTrue, c.whenTrue);
        Scope whenFalse = scope;
        Join(whenFalse, c.whenFalse);
        // Each arm sees the bindings of its own outcome, and what an arm introduces is dropped, so
        // out stays empty.
        return Expression(e->args[1], whenTrue, arm) && Expression(e->args[2], whenFalse, arm);
    }
    // Any other expression introduces nothing; what its operands introduce stays inside them.
    for (const ExpressionPtr& arg : e->args) {
        SIntroduced inner;
        if (arg && !Expression(arg, scope, inner))
            return false;
    }
    // A switch expression's cases see what is matched where it stands.
    return !e->statements || Statements(*e->statements, scope);
}

// The scope is a copy shared by the statements of this list: a binding one of them adds reaches
// its later siblings and vanishes when the list ends.
bool CPatternScopes::Statements(const std::vector<SStatement>& statements, Scope scope)
{
    for (const SStatement& s : statements)
        if (!Statement(s, scope))
            return false;
    return true;
}

bool CPatternScopes::Statement(const SStatement& s, Scope& scope)
{
    SIntroduced c;
    switch (s.kind) {
    case EStatement::ifElse: {
        if (!Condition(s.expr, scope, c))
            return false;
        Scope then = scope;
        Join(then, c.whenTrue);
        Scope otherwise = scope;
        Join(otherwise, c.whenFalse);
        if (!Statements(s.body, then) || !Statements(s.elseBody, otherwise))
            return false;
        const bool thenGoesOn = CanCompleteNormally(s.body);
        const bool elseGoesOn = CanCompleteNormally(s.elseBody);
        // If only one branch goes on, its outcome must hold afterwards. With if (!(o instanceof T
        // t)) return; the condition introduces t when false, so t stays in scope below.
        if (!thenGoesOn && elseGoesOn)
            Join(scope, c.whenFalse);
        else if (thenGoesOn && !elseGoesOn && !s.elseBody.empty())
            Join(scope, c.whenTrue);
        return true;
    }
    case EStatement::loop: {
        if (s.doWhile) {
            // The body runs before the condition is first tested, so it gets none of the
            // condition's bindings.
            if (!Statements(s.body, scope) || !Condition(s.expr, scope, c))
                return false;
        } else {
            if (!Condition(s.expr, scope, c))
                return false;
            Scope inside = scope;
            Join(inside, c.whenTrue);
            if (!Statements(s.body, inside))
                return false;
            for (const ExpressionPtr& u : s.update) {
                SIntroduced none;
                if (!Expression(u, inside, none))
                    return false;
            }
        }
        // Leaving through the condition means it was false; a break could leave while it was true,
        // so then nothing is added.
        if (s.expr && !BreaksOut(s.body, s.label, false))
            Join(scope, c.whenFalse);
        return true;
    }
    case EStatement::switchInt:
        if (!Condition(s.expr, scope, c))
            return false;
        // Every case starts from a fresh copy, so bindings do not pass from one case to the next.
        for (const SSwitchCase& k : s.cases) {
            // A case's type patterns declare their bindings for its guard and body.
            Scope inner = scope;
            for (const SCaseLabel& label : k.labels) {
                if (label.binding < 0)
                    continue;
                if (!IsBinding(label.binding) || inner.count(label.binding))
                    return false;
                ++m_declared[static_cast<std::size_t>(label.binding)];
                inner.insert(label.binding);
            }
            if (!Statements(k.body, inner))
                return false;
        }
        return true;
    case EStatement::guard:
        if (!Condition(s.expr, scope, c))
            return false;
        // Statements after a guard are checked as if its condition held, without being nested in a
        // body.
        Join(scope, c.whenTrue);
        return true;
    case EStatement::tryCatch: {
        Scope inner = scope;
        if (!Statements(s.resources, inner) || !Statements(s.body, inner) || !Statements(s.finallyBody, scope))
            return false;
        for (const SCatch& k : s.catches)
            if (!Statements(k.body, scope))
                return false;
        return true;
    }
    case EStatement::synchronizedBlock:
        return Condition(s.expr, scope, c) && Statements(s.body, scope);
    case EStatement::assertion: {
        // The message is evaluated only where the assertion fails.
        if (!Condition(s.expr, scope, c))
            return false;
        Scope failed = scope;
        Join(failed, c.whenFalse);
        for (const ExpressionPtr& u : s.update) {
            SIntroduced none;
            if (!Expression(u, failed, none))
                return false;
        }
        // Nothing is added to the caller's scope: Java assertions can be disabled, and then the
        // condition is never evaluated.
        return true;
    }
    // Bindings introduced in other statements' expressions end with the expression, so c is
    // dropped.
    default:
        if (!Condition(s.expr, scope, c))
            return false;
        for (const ExpressionPtr& u : s.update) {
            SIntroduced none;
            if (!Expression(u, scope, none))
                return false;
        }
        return true;
    }
}
