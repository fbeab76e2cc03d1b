// Switch expressions: a switch whose cases each leave one value where it ends, read as
// switch (k) { case 1 -> v; ... } with yield where a case has statements.
#include "MethodDecompiler.h"

#include "Conditions.h"
#include "Opcodes.h"

#include <algorithm>
#include <map>

namespace {

// Every local the statements assign or increment, expressions' switches included.
bool WritesAny(const std::vector<SStatement>& statements, const std::vector<int>& locals)
{
    bool writes = false;
    EveryExpression(statements, [&](const SExpression& e) {
        if ((e.kind == EExpression::assign || e.kind == EExpression::postIncrement) && !e.args.empty() &&
            e.args[0]->kind == EExpression::local &&
            std::find(locals.begin(), locals.end(), e.args[0]->variable) != locals.end())
            writes = true;
    });
    return writes;
}

// How deep the statements nest, their expressions included: a switch expression is as deep as what it holds.
int Depth(const std::vector<SStatement>& statements)
{
    int depth = 0;
    for (const SStatement& s : statements) {
        int inner = s.expr ? s.expr->depth : 0;
        for (const ExpressionPtr& u : s.update)
            inner = std::max(inner, u->depth);
        for (const std::vector<SStatement>* list : {&s.body, &s.elseBody, &s.resources, &s.finallyBody})
            inner = std::max(inner, Depth(*list));
        for (const SSwitchCase& c : s.cases)
            inner = std::max(inner, Depth(c.body));
        for (const SCatch& c : s.catches)
            inner = std::max(inner, Depth(c.body));
        depth = std::max(depth, inner + 1);
    }
    return depth;
}

// Calls f on every statement list in the statements, theirs included, and those of switch expressions.
template <typename F>
void EveryList(std::vector<SStatement>& statements, const F& f)
{
    f(statements);
    auto inExpressions = [&](std::vector<SStatement>& inner) { EveryList(inner, f); };
    for (SStatement& s : statements) {
        EverySwitchExpression(s.expr, inExpressions);
        for (const ExpressionPtr& u : s.update)
            EverySwitchExpression(u, inExpressions);
        for (std::vector<SStatement>* list : {&s.body, &s.elseBody, &s.resources, &s.finallyBody})
            EveryList(*list, f);
        for (SSwitchCase& c : s.cases)
            EveryList(c.body, f);
        for (SCatch& c : s.catches)
            EveryList(c.body, f);
    }
}

bool IsLocalLoad(std::uint8_t op)
{
    return op >= 21 && op <= 45;
}

}  // namespace

CMethodDecompiler::SReadState CMethodDecompiler::SaveState() const
{
    SReadState state{m_variables, m_variableKeys, m_storeTypes, m_captured, m_breakables, {}};
    for (const SHandler& h : m_handlers)
        state.consumed.push_back(h.consumed);
    return state;
}

void CMethodDecompiler::RestoreState(SReadState state)
{
    m_variables = std::move(state.variables);
    m_variableKeys = std::move(state.variableKeys);
    m_storeTypes = std::move(state.storeTypes);
    m_captured = std::move(state.captured);
    m_breakables = std::move(state.breakables);
    for (std::size_t h = 0; h < m_handlers.size() && h < state.consumed.size(); ++h)
        m_handlers[h].consumed = state.consumed[h];
}

int CMethodDecompiler::Resolved(int target) const
{
    for (int hops = 0; hops < 16 && target >= 0 && static_cast<std::size_t>(target) < m_insns.size() &&
                       IsGoto(m_insns[static_cast<std::size_t>(target)].in.opcode);
         ++hops)
        target = m_insns[static_cast<std::size_t>(target)].target;
    return target;
}

bool CMethodDecompiler::IsYieldTarget(int target) const
{
    if (m_yielding.empty())
        return false;
    const int to = Resolved(target);
    for (int exit : m_yielding.back().exits)
        if (Resolved(exit) == to)
            return true;
    return false;
}

bool CMethodDecompiler::IsYieldTail(int index) const
{
    if (m_yielding.empty())
        return false;
    int k = index;
    while (static_cast<std::size_t>(k) < m_insns.size() && IsLocalLoad(m_insns[static_cast<std::size_t>(k)].in.opcode))
        ++k;
    return k > index && static_cast<std::size_t>(k) < m_insns.size() &&
           IsGoto(m_insns[static_cast<std::size_t>(k)].in.opcode) &&
           IsYieldTarget(m_insns[static_cast<std::size_t>(k)].target);
}

// Around a try statement javac keeps the value in a local of its own: r = v; ... yield r, which is yield v.
void CMethodDecompiler::FoldYieldTemporaries(std::vector<SStatement>& statements)
{
    std::map<int, int> pairs;  // by local, the yields of it right after its assignment
    auto isPair = [&](const std::vector<SStatement>& list, std::size_t i) {
        const SStatement& y = list[i];
        if (i == 0 || y.kind != EStatement::yieldValue || y.expr->kind != EExpression::local)
            return false;
        const SStatement& a = list[i - 1];
        const SVariable& v = m_variables[static_cast<std::size_t>(y.expr->variable)];
        return a.kind == EStatement::expression && a.expr->kind == EExpression::assign &&
               a.expr->args[0]->kind == EExpression::local && a.expr->args[0]->variable == y.expr->variable &&
               !v.typeFromTable && !v.parameter && v.name.empty();
    };
    EveryList(statements, [&](std::vector<SStatement>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (isPair(list, i))
                ++pairs[list[i].expr->variable];
    });
    if (pairs.empty())
        return;
    std::map<int, int> uses;
    EveryExpression(statements, [&](const SExpression& e) {
        if (e.kind == EExpression::local)
            ++uses[e.variable];
    });
    EveryList(statements, [&](std::vector<SStatement>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (!isPair(list, i) || uses[list[i].expr->variable] != 2 * pairs[list[i].expr->variable])
                continue;
            m_variables[static_cast<std::size_t>(list[i].expr->variable)].unused = true;
            list[i].expr = list[i - 1].expr->args[1];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) - 1);
            --i;
        }
    });
}

bool CMethodDecompiler::Yield(Stack& stack, std::vector<SStatement>& out)
{
    SYielding& yielding = m_yielding.back();
    const ExpressionPtr value = stack.back();
    if (value->kind == EExpression::uninitialized || value->kind == EExpression::compareThree)
        return Fail("a switch expression yields a value that cannot be");
    // Below the value: the locals javac keeps the stack in around a try statement, loaded again.
    std::vector<int> kept;
    for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
        if (stack[i]->kind != EExpression::local)
            return Fail("a switch expression leaves other values than its own at its end");
        kept.push_back(stack[i]->variable);
    }
    if (yielding.keptKnown && kept != yielding.kept)
        return Fail("the cases of a switch expression leave different values below their own");
    yielding.kept = std::move(kept);
    yielding.keptKnown = true;
    stack.clear();
    SStatement statement;
    statement.kind = EStatement::yieldValue;
    statement.expr = value;
    out.push_back(std::move(statement));
    yielding.values.push_back(value);
    return true;
}

bool CMethodDecompiler::SwitchAt(int index, int end, const std::vector<int>& follows, Stack& stack,
                                 std::vector<SStatement>& out, bool expressionOnly, int& next)
{
    // Below the key, values wait for the switch's value: it can only be an expression.
    if (expressionOnly || stack.size() > 1)
        return SwitchExpression(index, end, follows, stack, next);
    SReadState saved = SaveState();
    const Stack before = stack;
    const std::size_t written = out.size();
    auto again = [&] {
        RestoreState(std::move(saved));
        stack = before;
        out.resize(written);
        m_reason.clear();
    };
    // Inside a switch expression a switch is most often one too (its cases then yield the inner one's values).
    if (!m_yielding.empty()) {
        m_noValue = false;
        if (SwitchExpression(index, end, follows, stack, next))
            return true;
        if (!m_noValue)
            return false;
        again();
        return Switch(index, end, follows, stack, out, next);
    }
    if (Switch(index, end, follows, stack, out, next))
        return true;
    if (m_steps > m_limits.steps)
        return false;
    // Read again as an expression; where a case gives no value it is none, and the first reason stands.
    const std::string reason = m_reason;
    again();
    m_noValue = false;
    if (SwitchExpression(index, end, follows, stack, next))
        return true;
    if (m_noValue)
        m_reason = reason;
    return false;
}

bool CMethodDecompiler::SwitchExpression(int index, int end, const std::vector<int>& follows, Stack& stack, int& next)
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    ExpressionPtr key;
    if (!Pop(stack, key))
        return false;
    if (KindOf(key->type) != 'I' || key->type == "Z" || key->kind == EExpression::compareThree)
        return Fail("a switch on a value that is no int");
    const SEnumSwitchMap* table = nullptr;
    if (!EnumSwitchKey(key, insn.keys, table))
        return false;
    const int exit = SwitchEnd(index, end, follows);
    if (exit < 0)
        return Fail("a switch whose cases lie outside it");
    // Every key leads to a case: the end takes no key, since a case must give the value.
    std::vector<int> starts = insn.targets;
    starts.push_back(insn.defaultTarget);
    if (std::any_of(starts.begin(), starts.end(), [&](int t) { return t >= exit; })) {
        m_noValue = true;
        return Fail("a switch expression with a key that gives no value");
    }
    if (!IsInside(index, exit))
        return Fail("a jump into the middle of a switch");
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    SYielding yielding;
    yielding.exits = {exit};
    if (exit == end)
        yielding.exits.insert(yielding.exits.end(), follows.begin(), follows.end());
    // No break or continue leaves a switch expression: the loops around it are out of reach.
    std::vector<SBreakable> outer;
    outer.swap(m_breakables);
    m_yielding.push_back(yielding);
    auto statements = std::make_shared<std::vector<SStatement>>(1);
    SStatement& statement = statements->front();
    statement.kind = EStatement::switchInt;
    statement.expr = key;
    statement.arrows = true;
    bool ok = true;
    for (std::size_t s = 0; s < starts.size() && ok; ++s) {
        SSwitchCase c;
        for (std::size_t k = 0; k < insn.targets.size(); ++k)
            if (insn.targets[k] == starts[s])
                c.keys.push_back(insn.keys[k]);
        c.isDefault = insn.defaultTarget == starts[s];
        const int caseEnd = s + 1 < starts.size() ? starts[s + 1] : exit;
        std::vector<int> caseFollows = {caseEnd};
        caseFollows.insert(caseFollows.end(), m_yielding.back().exits.begin(), m_yielding.back().exits.end());
        Stack inner;
        ok = Region(starts[s], caseEnd, caseFollows, inner, c.body, false);
        if (ok && !inner.empty())
            ok = Fail("a value left on the stack in a switch expression");
        // A case that goes on into the next is written with colons (the last one yields, or Region fails).
        if (caseEnd != exit && MayComplete(c.body))
            statement.arrows = false;
        statement.cases.push_back(std::move(c));
    }
    yielding = std::move(m_yielding.back());
    m_yielding.pop_back();
    m_breakables.swap(outer);
    if (!ok)
        return false;
    if (table)
        CaseConstants(*table, statement.cases);
    if (yielding.values.empty()) {
        m_noValue = true;
        return Fail("a switch expression that yields no value");
    }
    if (WritesAny(*statements, yielding.kept))
        return Fail("a switch expression writes the locals javac keeps the stack in");
    std::string type = yielding.values.front()->type;
    bool flexible = IsFlexibleIntValue(yielding.values.front());
    for (std::size_t v = 1; v < yielding.values.size(); ++v) {
        const ExpressionPtr& value = yielding.values[v];
        type = ChoiceType(type, flexible, value->type, IsFlexibleIntValue(value));
        flexible = flexible && IsFlexibleIntValue(value);
    }
    auto e = MakeExpression(EExpression::switchValue, type, {key});
    e->statements = statements;
    e->value = flexible ? 1 : 0;
    e->depth = std::max(e->depth, Depth(*statements) + 1);
    for (int variable : yielding.kept) {
        auto local = MakeExpression(EExpression::local, m_variables[static_cast<std::size_t>(variable)].type);
        local->variable = variable;
        stack.push_back(local);
    }
    next = exit;
    return Push(stack, e);
}
