// Switch expressions: a switch whose cases each leave one value where it ends, read as
// switch (k) { case 1 -> v; ... } with yield where a case has statements; and pattern switches,
// javac's loop around invokedynamic typeSwitch (or enumSwitch), as statements or expressions.
#include "MethodDecompiler.h"

#include "AccessFlags.h"
#include "ClassContext.h"
#include "Conditions.h"
#include "Descriptors.h"
#include "JavaLiterals.h"
#include "ModifiedUtf8.h"
#include "Opcodes.h"
#include "PatternScopes.h"
#include "PoolReader.h"
#include "SourceNames.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// True when the statements assign or increment one of the locals, switch expressions' included.
bool WritesAny(const std::vector<SStatement>& statements, const std::vector<int>& locals)
{
    // The callback sees one expression at a time and cannot stop the walk, so the answer is
    // gathered in a flag. A write counts only when its target, args[0], is itself a local. A store
    // through a field or an array element leaves the local as it was.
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
    // An empty list has depth 0, and a statement is one deeper than the deepest thing it holds. A
    // yield of an expression of depth 1 is 2, and a switch around it is 3 if its key is no deeper
    // than 2.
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
    // f runs on the list before the loop below takes its iterators, so f may erase or replace
    // elements of the list it is given. The walk then goes down only into the statements that are
    // left.
    f(statements);
    auto inExpressions = [&](std::vector<SStatement>& inner) { EveryList(inner, f); };
    for (SStatement& s : statements) {
        // Statements also hide in expressions: a switch expression carries its own list, which the
        // walk over bodies and cases below would miss.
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
    // Opcodes 21 to 45 run from iload to aload_3, so the range takes the forms with an operand and
    // the short ones. Array loads start at 46 and stay out.
    return op >= 21 && op <= 45;
}

}  // namespace

// Takes a copy of what reading a region changes, so that EitherForm can read the same instructions
// a second time. The stack, the written statements and the reason of a failure are not in it;
// EitherForm puts those back itself. m_yielding is not in it either, which is why BeginYielding
// and EndYielding must stay paired on failing paths too.
CMethodDecompiler::SReadState CMethodDecompiler::SaveState() const
{
    SReadState state{m_variables, m_variableKeys, m_storeTypes, m_captured, m_breakables, {}};
    // Of a handler only the consumed flag is kept, in the order of m_handlers, since RestoreState
    // matches them by position.
    for (const SHandler& h : m_handlers)
        state.consumed.push_back(h.consumed);
    return state;
}

// Takes the state by value and moves out of it, so one saved state serves for one restore. The
// step count is left alone: a second reading goes on using up the same limit.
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

// Follows a chain of gotos to the instruction where it really arrives. The bound of 16 hops ends
// the walk on gotos that jump in a circle; the index reached by then is returned. A negative
// target, or one past the end, comes back unchanged.
int CMethodDecompiler::Resolved(int target) const
{
    for (int hops = 0; hops < 16 && target >= 0 && static_cast<std::size_t>(target) < m_insns.size() &&
                       IsGoto(m_insns[static_cast<std::size_t>(target)].in.opcode);
         ++hops)
        target = m_insns[static_cast<std::size_t>(target)].target;
    return target;
}

// Asks whether a jump ends a case of the innermost switch expression. Both sides go through
// Resolved, since a jump may go straight to where the exit's own goto leads: with exit 40 holding
// a goto to 60, a jump to 60 counts as well as one to 40.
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

// Recognises the end of a case whose value waits in a local: one or more loads, then a goto to a
// yield target, as in aload 4; iload 5; goto exit. The earlier loads bring back the values kept
// below, the last one the value itself. A goto with no load before it is not such a tail.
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
    // True when list[i] yields a local that list[i - 1] has just assigned. The local must have no
    // name, no type from the variable table and not be a parameter; a variable the source declared
    // is therefore left as it is.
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
    // Counting comes first and changes nothing, because whether a local may go depends on its uses
    // in the whole of the statements, not in one list.
    EveryList(statements, [&](std::vector<SStatement>& list) {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (isPair(list, i))
                ++pairs[list[i].expr->variable];
    });
    if (pairs.empty())
        return;
    // The target of an assignment is an expression of kind local too, so a pair accounts for two
    // uses: the one assigned and the one yielded.
    std::map<int, int> uses;
    EveryExpression(statements, [&](const SExpression& e) {
        if (e.kind == EExpression::local)
            ++uses[e.variable];
    });
    EveryList(statements, [&](std::vector<SStatement>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Folds only when the pairs explain every use. A local assigned and yielded in three
            // cases has 3 pairs and must have 6 uses; a seventh, say a read in a finally block,
            // would lose its value, so then none of the three is folded.
            if (!isPair(list, i) || uses[list[i].expr->variable] != 2 * pairs[list[i].expr->variable])
                continue;
            // Once its pairs are folded nothing refers to the local, so it is marked as unused.
            m_variables[static_cast<std::size_t>(list[i].expr->variable)].unused = true;
            list[i].expr = list[i - 1].expr->args[1];
            // The yield has taken over the assigned value, so the assignment before it goes. That
            // moves the yield to i - 1; stepping i back, with the loop's own increment, goes on at
            // the statement after it. i is at least 1 here, as isPair refuses index 0.
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) - 1);
            --i;
        }
    });
}

// Turns the stack at the end of a case into a yield statement. The top is the value, so the stack
// must not be empty. What lies below must be plain locals, and the same ones in each case that
// yields. SwitchValue later puts those locals back under the finished expression.
bool CMethodDecompiler::Yield(Stack& stack, std::vector<SStatement>& out)
{
    SYielding& yielding = m_yielding.back();
    const ExpressionPtr value = stack.back();
    // An object not yet constructed and the raw result of a three-way comparison have no Java
    // expression of their own, so neither can stand after yield.
    if (value->kind == EExpression::uninitialized || value->kind == EExpression::compareThree)
        return Fail("a switch expression yields a value that cannot be");
    // Below the value: the locals javac keeps the stack in around a try statement, loaded again.
    std::vector<int> kept;
    // The bound i + 1 < size leaves out the top, which is the value. The order from the bottom up
    // is kept, since SwitchValue pushes the locals again in that order.
    for (std::size_t i = 0; i + 1 < stack.size(); ++i) {
        if (stack[i]->kind != EExpression::local)
            return Fail("a switch expression leaves other values than its own at its end");
        kept.push_back(stack[i]->variable);
    }
    // The first yield sets what is kept and later ones must match it exactly, order included:
    // after {4, 5}, a case that leaves {5, 4} or only {4} fails. The flag keeps "nothing seen yet"
    // apart from "seen, and empty".
    if (yielding.keptKnown && kept != yielding.kept)
        return Fail("the cases of a switch expression leave different values below their own");
    yielding.kept = std::move(kept);
    yielding.keptKnown = true;
    // The yield takes over everything on the stack. SwitchExpression and PatternSwitchAs fail on a
    // case that ends with something still there.
    stack.clear();
    SStatement statement;
    statement.kind = EStatement::yieldValue;
    statement.expr = value;
    out.push_back(std::move(statement));
    // Gathered apart from the statements so that SwitchValue can work out one type from the values
    // of the different cases.
    yielding.values.push_back(value);
    return true;
}

// Opens the context in which jumps to the exit are read as yields. The caller passes an empty
// outer, which receives the enclosing breakables and must be handed to EndYielding.
void CMethodDecompiler::BeginYielding(int exit, int end, const std::vector<int>& follows,
                                      std::vector<SBreakable>& outer)
{
    SYielding yielding;
    // When the switch ends where the enclosing region ends, leaving for one of the region's
    // follows also leaves the switch. Those targets are then taken as exits too; otherwise only
    // the switch's own end is one.
    yielding.exits = {exit};
    if (exit == end)
        yielding.exits.insert(yielding.exits.end(), follows.begin(), follows.end());
    // No break or continue leaves a switch expression: the loops around it are out of reach.
    outer.swap(m_breakables);
    m_yielding.push_back(std::move(yielding));
}

// Undoes BeginYielding and returns what the yields recorded. Callers run it before they look at
// whether a case failed, or the enclosing loops would stay out of reach and a stale entry would
// stay on m_yielding.
CMethodDecompiler::SYielding CMethodDecompiler::EndYielding(std::vector<SBreakable>& outer)
{
    SYielding yielding = std::move(m_yielding.back());
    m_yielding.pop_back();
    m_breakables.swap(outer);
    return yielding;
}

// Hands EitherForm a reader for both forms. The reader may run twice over the same instructions,
// so what it changes must be covered by SaveState or by EitherForm's own rollback.
bool CMethodDecompiler::SwitchAt(int index, int end, const std::vector<int>& follows, Stack& stack,
                                 std::vector<SStatement>& out, bool expressionOnly, int& next)
{
    return EitherForm(stack, out, expressionOnly, [&](bool expression) {
        return expression ? SwitchExpression(index, end, follows, stack, next)
                          : Switch(index, end, follows, stack, out, next);
    });
}

// Decides whether a switch is read as a statement or an expression by trying. Values waiting below
// the key, or an enclosing switch expression, make the expression the first try; otherwise the
// statement is. m_noValue tells a switch that gives no value, which may still be a statement, from
// a failure that the other form would not cure.
bool CMethodDecompiler::EitherForm(Stack& stack, std::vector<SStatement>& out, bool expressionOnly,
                                   const std::function<bool(bool)>& read)
{
    if (expressionOnly)
        return read(true);
    // Taken before the first reading, together with the stack and the length of out, which are the
    // parts that again() puts back.
    SReadState saved = SaveState();
    const Stack before = stack;
    const std::size_t written = out.size();
    // Can run only once, since it moves the saved state away; each path below calls it at most
    // once. Cutting out back to its old length drops the statements the failed reading had
    // written.
    auto again = [&] {
        RestoreState(std::move(saved));
        stack = before;
        out.resize(written);
        m_reason.clear();
    };
    // Below the switch's own value, values wait: most often for its value. Else it is a statement
    // inside an expression (javac's switch on a String's hash before the switch on its case): what
    // waits is evaluated first, in temporaries where it could change.
    if (stack.size() > 1) {
        // Cleared first, so that afterwards it speaks of this reading alone.
        m_noValue = false;
        if (read(true))
            return true;
        if (!m_noValue)
            return false;
        // Kept because again() clears it, and a waiting value that cannot go into a temporary
        // should report why the expression failed.
        const std::string reason = m_reason;
        again();
        // The key is on top; the rest, from the bottom up, is what waits. With a stack of [a, f(),
        // key], below is [a, f()].
        const ExpressionPtr key = stack.back();
        Stack below(stack.begin(), stack.end() - 1);
        for (std::size_t i = 0; i < below.size(); ++i) {
            const ExpressionPtr e = below[i];
            // These cannot be stored in a local, so the statement form has nowhere to put them and
            // the failure of the expression stands.
            if (e->kind == EExpression::uninitialized || e->kind == EExpression::compareThree || e->initializing)
                return Fail(reason);
            // Literals, this and class literals give the same value after the switch as before it.
            // A local may not, but that is known only once the statement has been read, so it is
            // checked further down.
            if (e->kind == EExpression::literal || e->kind == EExpression::thisRef ||
                e->kind == EExpression::classLiteral || e->kind == EExpression::local)
                continue;
            // A temporary for a null, type N, is declared as Object, as null has no type that
            // could be written.
            const ExpressionPtr local = DeclareTemporary(e, e->type == "N" ? "Ljava/lang/Object;" : e->type, out);
            // A duplicated value is the same pointer in several places. Replacing every one of
            // them makes it evaluated once: [f(), f()] from a dup becomes [t, t].
            std::replace(below.begin(), below.end(), e, local);
        }
        stack = {key};
        // Marks where the switch begins in out, after the temporaries just declared, so that it
        // can be lifted out again below.
        const std::size_t start = out.size();
        if (!read(false))
            return false;
        // A local waiting below that the statement changes is read before it.
        std::vector<SStatement> statement(std::make_move_iterator(out.begin() + static_cast<std::ptrdiff_t>(start)),
                                          std::make_move_iterator(out.end()));
        // The statement is taken out so that further temporaries land before it. If x waits below
        // and the switch assigns x, the order becomes t = x; switch ...; and t waits in place of
        // x. The statement then goes back at the end.
        out.resize(start);
        for (ExpressionPtr& e : below)
            if (e->kind == EExpression::local && WritesAny(statement, {e->variable}))
                e = DeclareTemporary(e, e->type, out);
        out.insert(out.end(), std::make_move_iterator(statement.begin()), std::make_move_iterator(statement.end()));
        // The waiting values go back beneath whatever the reading left, in their old order.
        stack.insert(stack.begin(), below.begin(), below.end());
        return true;
    }
    // Inside a switch expression a switch is most often one too (its cases then yield the inner one's values).
    if (!m_yielding.empty()) {
        m_noValue = false;
        if (read(true))
            return true;
        // Only a switch without a value gets the second try as a statement; another failure is
        // final and keeps its reason.
        if (!m_noValue)
            return false;
        again();
        return read(false);
    }
    if (read(false))
        return true;
    // Steps already used are not given back, so past the limit a second reading would be
    // pointless.
    if (m_steps > m_limits.steps)
        return false;
    // Read again as an expression; where a case gives no value it is none, and the first reason stands.
    const std::string reason = m_reason;
    again();
    m_noValue = false;
    if (read(true))
        return true;
    // With no value the switch was never an expression, and the statement's failure is the one
    // worth reporting. Otherwise the reason from the expression stays.
    if (m_noValue)
        m_reason = reason;
    return false;
}

// Reads the switch at index with one region per distinct target, collecting the yields in
// m_yielding. On success it pushes a single switchValue and sets next to the exit, where reading
// goes on.
bool CMethodDecompiler::SwitchExpression(int index, int end, const std::vector<int>& follows, Stack& stack, int& next)
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    ExpressionPtr key;
    const SEnumSwitchMap* table = nullptr;
    if (!SwitchKey(insn, stack, key, table))
        return false;
    // A negative exit means no common end was found. Otherwise it is the first instruction after
    // the cases, and so the bound of the last one.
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
    // Keys that share a target become one case, and code order gives the bounds. Targets 20, 12,
    // 20 and default 30 become 12, 20, 30, which with exit 41 are the regions 12 to 20, 20 to 30
    // and 30 to 41.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    std::vector<SBreakable> outer;
    BeginYielding(exit, end, follows, outer);
    // The expression shares ownership of this list, which holds exactly one statement, the switch.
    // Nothing is added to the list while the cases are read, so the reference below stays valid.
    auto statements = std::make_shared<std::vector<SStatement>>(1);
    SStatement& statement = statements->front();
    statement.kind = EStatement::switchInt;
    statement.expr = key;
    statement.arrows = true;
    bool ok = true;
    for (std::size_t s = 0; s < starts.size() && ok; ++s) {
        SSwitchCase c = CaseAt(insn, starts[s]);
        const int caseEnd = s + 1 < starts.size() ? starts[s + 1] : exit;
        // The start of the next case is listed as a follow so that falling into it is a normal end
        // of the region. The exits are listed so that jumps there can end the case.
        std::vector<int> caseFollows = {caseEnd};
        caseFollows.insert(caseFollows.end(), m_yielding.back().exits.begin(), m_yielding.back().exits.end());
        // The key is already popped, so a case starts on an empty stack of its own; values waiting
        // below the switch stay out of its sight.
        Stack inner;
        ok = Region(starts[s], caseEnd, caseFollows, inner, c.body, false);
        if (ok && !inner.empty())
            ok = Fail("a value left on the stack in a switch expression");
        // A case that goes on into the next is written with colons (the last one yields, or Region fails).
        if (caseEnd != exit && CanCompleteNormally(c.body))
            statement.arrows = false;
        statement.cases.push_back(std::move(c));
    }
    // Runs even when a case failed, so that the two readings of EitherForm start with the same
    // m_breakables and m_yielding.
    const SYielding yielding = EndYielding(outer);
    if (!ok)
        return false;
    // A table comes back from SwitchKey when the key went through an enum's switch map; the cases
    // then hold that map's numbers and need its constants instead.
    if (table)
        CaseConstants(*table, statement.cases);
    next = exit;
    return SwitchValue(statements, yielding, key, stack);
}

// Builds the expression from the finished cases for both SwitchExpression and PatternSwitchAs:
// checks the yields, merges their types and pushes the result above the locals that were kept.
bool CMethodDecompiler::SwitchValue(const std::shared_ptr<std::vector<SStatement>>& statements,
                                    const SYielding& yielding, const ExpressionPtr& key, Stack& stack)
{
    // If no case yields, say because they all throw, there is nothing to push. m_noValue lets
    // EitherForm read the switch as a statement.
    if (yielding.values.empty()) {
        m_noValue = true;
        return Fail("a switch expression that yields no value");
    }
    // The kept locals are pushed again as plain reads after the switch. If a case wrote one, that
    // read would give the new value instead of the one that was waiting.
    if (WritesAny(*statements, yielding.kept))
        return Fail("a switch expression writes the locals javac keeps the stack in");
    // The type is merged from left to right, and flexible holds only as long as every value so far
    // is flexible: one that is not settles it for the rest. The result goes into e->value as 1 or
    // 0.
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
    // The statements are not among the arguments, so their depth has to be added by hand. Without
    // this a deeply nested switch would count as shallow as its key.
    e->depth = std::max(e->depth, Depth(*statements) + 1);
    // Kept locals {4, 5} leave the stack as local 4, local 5, switch, the order the cases had them
    // in.
    for (int variable : yielding.kept) {
        auto local = MakeExpression(EExpression::local, m_variables[static_cast<std::size_t>(variable)].type);
        local->variable = variable;
        stack.push_back(local);
    }
    return Push(stack, e);
}

namespace {

constexpr std::uint8_t kInvokeDynamic = 186;
constexpr std::uint8_t kCheckCast = 192;

// The int an instruction pushes, when it pushes a constant one.
bool IntConstant(const SInstruction& in, std::int64_t& value)
{
    // Opcodes 2 to 8 are iconst_m1 to iconst_5, so subtracting 3 gives the value: 2 is -1, 3 is 0,
    // 8 is 5. 16 and 17 are bipush and sipush, whose operand is the value. A constant loaded from
    // the pool is not recognised, and value is then left alone.
    if (in.opcode >= 2 && in.opcode <= 8)
        value = in.opcode - 3;
    else if (in.opcode == 16 || in.opcode == 17)
        value = in.operand;
    else
        return false;
    return true;
}

// Matches a plain load or store of exactly this kind and slot. An increment is refused, since it
// both reads and writes.
bool IsAccess(const SInstruction& in, char kind, int slot, bool store)
{
    SLocalAccess access;
    return LocalAccess(in, access) && access.kind == kind && access.slot == slot && access.store == store &&
           !access.increment;
}

// javac's default of a switch that covers every case: throw new MatchException(null, null).
bool IsMatchExceptionDefault(const SSwitchCase& c)
{
    // The default must stand alone, with no label or key sharing its body, and that body must be
    // the single throw. A MatchException with a message or a cause, as a source might throw
    // itself, does not match because both arguments must be null.
    if (!c.isDefault || !c.labels.empty() || !c.keys.empty() || c.body.size() != 1 ||
        c.body.front().kind != EStatement::throwValue)
        return false;
    const SExpression& e = *c.body.front().expr;
    return e.kind == EExpression::newObject && e.owner == "java/lang/MatchException" &&
           e.descriptor == "(Ljava/lang/String;Ljava/lang/Throwable;)V" && e.args.size() == 2 &&
           e.args[0]->type == "N" && e.args[1]->type == "N";
}

}  // namespace

// Finds the call sites by their fixed run of instructions, with d at the invokedynamic: astore
// selector, iconst_0, istore index, aload selector, iload index, invokedynamic, then a tableswitch
// or lookupswitch. The matches are stored by their first instruction.
void CMethodDecompiler::FindTypeSwitches()
{
    m_typeSwitches.clear();
    const int count = static_cast<int>(m_insns.size());
    const auto at = [&](int k) -> const SInstruction& { return m_insns[static_cast<std::size_t>(k)].in; };
    // True when no jump arrives at the instruction. A jump into the run would skip part of its
    // setup, so the match is given up.
    const auto alone = [&](int k) { return m_sources[static_cast<std::size_t>(k)].empty(); };
    for (int d = 5; d + 1 < count; ++d) {
        if (at(d).opcode != kInvokeDynamic || (at(d + 1).opcode != 170 && at(d + 1).opcode != 171))
            continue;
        std::uint16_t bootstrap = 0;
        std::string_view name;
        std::string_view descriptor;
        SMethodHandle handle;
        const SBootstrap* method = nullptr;
        // The order of the tests matters: a later one uses what an earlier one filled in, and
        // method is assigned within the condition.
        if (!m_context.pool->InvokeDynamic(at(d).operand, bootstrap, name, descriptor) ||
            !(method = m_context.pool->Bootstrap(bootstrap)) || !m_context.pool->MethodHandle(method->handle, handle) ||
            handle.member.owner != "java/lang/runtime/SwitchBootstraps" ||
            (handle.member.name != "typeSwitch" && handle.member.name != "enumSwitch"))
            continue;
        SLocalAccess selector;
        SLocalAccess index;
        // The load at d - 2 is the one place where jumps are allowed, because a guard that fails
        // goes back there to ask for the next label. The other instructions from d - 5 to d + 1
        // must be free of jumps into them.
        if (!LocalAccess(at(d - 2), selector) || selector.store || selector.kind != 'A' ||
            !LocalAccess(at(d - 1), index) || index.store || index.kind != 'I' || index.slot == selector.slot ||
            !IsAccess(at(d - 3), 'I', index.slot, true) || at(d - 4).opcode != 3 ||
            !IsAccess(at(d - 5), 'A', selector.slot, true) || !alone(d - 5) || !alone(d - 4) || !alone(d - 3) ||
            !alone(d - 1) || !alone(d) || !alone(d + 1))
            continue;
        STypeSwitch site;
        site.start = d - 5;
        site.call = d;
        site.selectorSlot = selector.slot;
        site.indexSlot = index.slot;
        // dup; invokestatic Objects.requireNonNull; pop before the store: null goes to no case.
        SMemberRef check;
        if (d >= 8 && at(d - 8).opcode == 89 && at(d - 7).opcode == 184 && at(d - 6).opcode == 87 && alone(d - 7) &&
            alone(d - 6) && m_context.pool->Member(at(d - 7).operand, check) && check.owner == "java/util/Objects" &&
            check.name == "requireNonNull" && check.descriptor == "(Ljava/lang/Object;)Ljava/lang/Object;") {
            // The null check belongs to the run, so the start moves back over it. It would
            // otherwise be read as a statement of its own.
            site.start = d - 8;
            site.nullCheck = true;
        }
        bool guarded = false;  // no try starts or ends among these instructions
        // A bound exactly at the start is fine. With start 10 and d at 15, a try from 10 or from
        // 17 is accepted, while one that starts or ends at 12 or 16 drops the site.
        for (const SHandler& h : m_handlers)
            guarded = guarded || (h.start > site.start && h.start <= d + 1) || (h.end > site.start && h.end <= d + 1);
        if (!guarded)
            m_typeSwitches[site.start] = site;
    }
}

bool CMethodDecompiler::EnumLabel(std::uint16_t index, std::string& text)
{
    // EnumDesc.of(ClassDesc.of("binary.Name"), "NAME"), each made by ConstantBootstraps.invoke.
    auto invoked = [&](std::uint16_t entry, std::string_view type, std::string_view owner, const SBootstrap*& made) {
        std::uint16_t bootstrap = 0;
        std::string_view name;
        std::string_view descriptor;
        SMethodHandle handle;
        SMethodHandle of;
        made = nullptr;
        // The first bootstrap argument is the handle of the method to call, and the ones after it
        // are that method's arguments. made is left pointing at the bootstrap so that the caller
        // can read them.
        return m_context.pool->Dynamic(entry, bootstrap, name, descriptor) && descriptor == type &&
               (made = m_context.pool->Bootstrap(bootstrap)) && m_context.pool->MethodHandle(made->handle, handle) &&
               handle.member.owner == "java/lang/invoke/ConstantBootstraps" && handle.member.name == "invoke" &&
               made->arguments.size() >= 2 && m_context.pool->MethodHandle(made->arguments[0], of) &&
               of.member.owner == owner && of.member.name == "of";
    };
    const SBootstrap* enumDesc = nullptr;
    const SBootstrap* classDesc = nullptr;
    SLoadable binaryName;
    SLoadable constant;
    // The counts include that handle: three for EnumDesc.of with its class and name, two for
    // ClassDesc.of with its name. The class is itself a dynamic constant and is taken apart in the
    // same way. A name that is no identifier could not be written as a label.
    if (!invoked(index, "Ljava/lang/Enum$EnumDesc;", "java/lang/Enum$EnumDesc", enumDesc) ||
        enumDesc->arguments.size() != 3 ||
        !invoked(enumDesc->arguments[1], "Ljava/lang/constant/ClassDesc;", "java/lang/constant/ClassDesc", classDesc) ||
        classDesc->arguments.size() != 2 || !m_context.pool->Loadable(classDesc->arguments[1], binaryName) ||
        binaryName.kind != SLoadable::kindString || !m_context.pool->Loadable(enumDesc->arguments[2], constant) ||
        constant.kind != SLoadable::kindString || !CSourceNames::IsIdentifier(constant.text))
        return false;
    std::string internal(binaryName.text);
    // Binary names have dots where the pool's names have slashes: "a.b.Color" becomes a/b/Color.
    // With the constant "RED" the label is then the class's name as the source writes it, followed
    // by .RED.
    std::replace(internal.begin(), internal.end(), '.', '/');
    if (internal.empty() || m_context.names->IsUnnameable(internal))
        return false;
    text = m_context.names->ClassName(internal) + "." + std::string(constant.text);
    return true;
}

// Turns the bootstrap's arguments into labels in their order. That order is what the switch relies
// on, as its key k stands for labels[k].
bool CMethodDecompiler::SwitchLabels(const STypeSwitch& site, std::vector<SCaseLabel>& labels)
{
    std::uint16_t bootstrap = 0;
    std::string_view name;
    std::string_view descriptor;
    SMethodHandle handle;
    const SBootstrap* method = nullptr;
    std::vector<std::string> parameters;
    std::string returnType;
    // The call must take the selector and the index and return an int; another shape would make
    // the keys mean something else.
    if (!m_context.pool->InvokeDynamic(m_insns[static_cast<std::size_t>(site.call)].in.operand, bootstrap, name,
                                       descriptor) ||
        !(method = m_context.pool->Bootstrap(bootstrap)) || !m_context.pool->MethodHandle(method->handle, handle) ||
        !ReadMethodDescriptor(descriptor, parameters, returnType) || parameters.size() != 2 ||
        KindOf(parameters[0]) != 'A' || parameters[1] != "I" || returnType != "I")
        return Fail("a pattern switch whose call site is not javac's");
    // The two bootstraps read a string differently: for enumSwitch it is the name of a constant of
    // the selector's enum, for typeSwitch it is a string to compare with.
    const bool enumSwitch = handle.member.name == "enumSwitch";
    for (const std::uint16_t argument : method->arguments) {
        SCaseLabel label;
        SLoadable loadable;
        // A dynamic constant comes out as kindOther. The one form understood is the description of
        // an enum constant, and only under typeSwitch.
        if (!m_context.pool->Loadable(argument, loadable) || loadable.kind == SLoadable::kindOther) {
            if (enumSwitch || !EnumLabel(argument, label.constant))
                return Fail("a pattern switch's label that is no class, string, integer or enum constant");
        } else if (loadable.kind == SLoadable::kindClass) {
            label.type = ClassDescriptor(loadable.text);
            if (!IsFieldDescriptor(label.type) || m_context.names->IsUnnameable(loadable.text))
                return Fail("a pattern switch's type that cannot be named");
        } else if (loadable.kind == SLoadable::kindString && enumSwitch) {
            if (!CSourceNames::IsIdentifier(loadable.text))
                return Fail("an enum constant whose name is no Java identifier");
            label.constant = std::string(loadable.text);
        } else if (loadable.kind == SLoadable::kindString) {
            AppendJavaQuoted(label.constant, loadable.text, '"');
        } else if (loadable.kind == SLoadable::kindInteger && !enumSwitch) {
            // The low 32 bits are read as signed, so 0xFFFFFFFF is -1. On a Character selector a
            // number from 0 to 65535 is written as a character, 97 as 'a'; elsewhere it stays a
            // number.
            const auto value = static_cast<std::int32_t>(static_cast<std::uint32_t>(loadable.bits));
            label.constant = parameters[0] == "Ljava/lang/Character;" && value >= 0 && value <= 0xFFFF
                                 ? CharLiteral(value)
                                 : std::to_string(value);
        } else {
            return Fail("a pattern switch's label that is no class, string, integer or enum constant");
        }
        labels.push_back(std::move(label));
    }
    return true;
}

// The labels do not depend on the form, so they are read once, before EitherForm may try both. A
// bad label thus fails before the stack or the variables are touched.
bool CMethodDecompiler::PatternSwitch(const STypeSwitch& site, int end, const std::vector<int>& follows, Stack& stack,
                                      std::vector<SStatement>& out, bool expressionOnly, int& next)
{
    std::vector<SCaseLabel> labels;
    if (!SwitchLabels(site, labels))
        return false;
    return EitherForm(stack, out, expressionOnly, [&](bool expression) {
        return PatternSwitchAs(expression, site, labels, end, follows, stack, out, next);
    });
}

// Reads what comes before a case's own code, the binding and the guard, and sets bodyStart after
// them. label is the key of the case's only label, or -1 where there can be no guard. Accesses to
// the selector and index that belong to the pattern go into seen, for the check at the end of
// PatternSwitchAs.
bool CMethodDecompiler::PatternCase(const STypeSwitch& site, int start, int caseEnd, int label, SSwitchCase& c,
                                    int& bodyStart, std::vector<int>& seen)
{
    const auto at = [&](int k) -> const SInsn& { return m_insns[static_cast<std::size_t>(k)]; };
    // The load of the selector before the call, where a failed guard jumps back to.
    const int loop = site.call - 2;
    int pos = start;
    // A default that stores the selector's cast is javac's case for a pattern every value matches.
    std::string_view total;
    if (c.isDefault && c.labels.empty() && pos + 3 <= caseEnd && IsAccess(at(pos).in, 'A', site.selectorSlot, false) &&
        at(pos + 1).in.opcode == kCheckCast && m_context.pool->ClassName(at(pos + 1).in.operand, total)) {
        SCaseLabel label;
        label.type = ClassDescriptor(total);
        if (!IsFieldDescriptor(label.type) || m_context.names->IsUnnameable(total))
            return Fail("a pattern switch's type that cannot be named");
        // From here on the case is handled like one with a type label, so the binding is read by
        // the same code. Its label argument stays -1, so no guard is looked for.
        c.labels.push_back(std::move(label));
        c.isDefault = false;
    }
    // Only a single type label can bind. Where several labels share the case, there is no one type
    // for a variable.
    const bool typed = c.labels.size() == 1 && !c.labels.front().type.empty();
    // A type pattern's binding: aload selector; checkcast T; astore binding. Without them it binds
    // nothing (case T _): written with a binding nothing reads.
    if (typed && !IsAccess(at(pos).in, 'A', site.selectorSlot, false)) {
        // No store exists that could give this variable a type, so the type comes from the label
        // and is marked as settled.
        SVariable unnamed;
        unnamed.type = c.labels.front().type;
        unnamed.typeFromTable = true;
        unnamed.binding = true;
        c.labels.front().binding = AddVariable(std::move(unnamed));
    } else if (typed) {
        SLocalAccess binding;
        std::string_view name;
        // The three instructions must fit in the case, cast to the label's own type and store to a
        // slot that is not the selector's, the index's or, in an instance method, that of this. A
        // jump to the second or third would arrive with part of the binding undone.
        if (pos + 3 > caseEnd || !IsAccess(at(pos).in, 'A', site.selectorSlot, false) ||
            at(pos + 1).in.opcode != kCheckCast || !m_context.pool->ClassName(at(pos + 1).in.operand, name) ||
            ClassDescriptor(name) != c.labels.front().type || !LocalAccess(at(pos + 2).in, binding) || !binding.store ||
            binding.kind != 'A' || binding.slot == site.selectorSlot || binding.slot == site.indexSlot ||
            (binding.slot == 0 && !(m_access & accStatic)) || !m_sources[static_cast<std::size_t>(pos) + 1].empty() ||
            !m_sources[static_cast<std::size_t>(pos) + 2].empty())
            return Fail("a type pattern's case that does not store its binding as javac does");
        seen.push_back(pos);
        const int id = Variable(binding.slot, 'A', pos + 2, true);
        SVariable& variable = m_variables[static_cast<std::size_t>(id)];
        variable.binding = true;
        if (variable.type.empty())
            variable.type = c.labels.front().type;
        // A type from the variable table wins. Otherwise the label's type is recorded as one
        // stored into the variable, next to those of other stores.
        if (!variable.typeFromTable)
            m_storeTypes[static_cast<std::size_t>(id)].push_back(c.labels.front().type);
        c.labels.front().binding = id;
        pos += 3;
    }
    bodyStart = pos;
    // A guard that does not hold goes round again from the next label: index = label + 1.
    int restart = -1;
    // Looks for the first run of constant, istore index, goto loop. For label 2 the constant is 3,
    // so that the next call starts looking at label 3. The test on the value keeps an ordinary
    // store of another number from being taken for a restart.
    for (int r = pos; label >= 0 && r + 3 <= caseEnd && restart < 0; ++r) {
        std::int64_t value = 0;
        if (IntConstant(at(r).in, value) && value == label + 1 && IsAccess(at(r + 1).in, 'I', site.indexSlot, true) &&
            IsGoto(at(r + 2).in.opcode) && at(r + 2).target == loop)
            restart = r;
    }
    if (restart < 0)
        return true;
    if (!typed)
        return Fail("a guard of a case that is no type pattern");
    // The first instruction of the restart may be a jump target, since a false guard arrives
    // there. Its store and its goto may not.
    if (!m_sources[static_cast<std::size_t>(restart) + 1].empty() || !m_sources[static_cast<std::size_t>(restart) + 2].empty())
        return Fail("a jump into the middle of a guard's restart");
    seen.push_back(restart + 1);
    // The guard is evaluated on a stack of its own, and none is there only because Step needs
    // somewhere to write.
    Stack trial;
    std::vector<SStatement> none;
    int j = pos;
    // Steps over the operands up to the first conditional jump. A jump target after the first
    // instruction means the code before the test is no straight line, and so no single condition.
    for (; j < restart && !IsConditionalJump(at(j).in.opcode); ++j)
        if ((j > pos && !m_sources[static_cast<std::size_t>(j)].empty()) || !Step(j, trial, none, true))
            return Fail("a guard that is no condition");
    SNode merged;
    // Condition joins the jumps from j on into one test. It must use up what is on the trial stack
    // and fall into the restart when it fails, and nothing outside may jump into it.
    if (j >= restart || !Condition(j, restart, trial, merged) || !trial.empty() || merged.fall != restart ||
        !IsInside(pos, restart))
        return Fail("a guard that is no condition");
    // The guard goes in as the first statement of the body, ahead of what Region adds later. The
    // body begins after the three instructions of the restart.
    SStatement guard;
    guard.kind = EStatement::guard;
    guard.expr = merged.cond;
    c.body.push_back(std::move(guard));
    bodyStart = restart + 3;
    // The usual form: with the restart at 34 the body starts at 37, and the guard jumps there when
    // it holds. A jump to 37 from anywhere but the guard would enter the case without the test.
    if (merged.target == bodyStart) {
        for (int source : m_sources[static_cast<std::size_t>(bodyStart)])
            if (source < pos || source >= restart)
                return Fail("a jump into a guarded case past its guard");
        return true;
    }
    // A case that only jumps (break, continue): javac's guard jumps there itself.
    SStatement jump;
    if (bodyStart != caseEnd || !JumpStatement(merged.target, jump))
        return Fail("a guard that is no condition");
    c.body.push_back(std::move(jump));
    return true;
}

// Reads a pattern switch in the form asked for. PatternCase takes a case's binding and guard,
// Region the rest. When the cases are done, the whole method is searched for other uses of the
// selector and the index, since both disappear from the source.
bool CMethodDecompiler::PatternSwitchAs(bool expression, const STypeSwitch& site, const std::vector<SCaseLabel>& labels,
                                        int end, const std::vector<int>& follows, Stack& stack,
                                        std::vector<SStatement>& out, int& next)
{
    ExpressionPtr selector;
    if (!Pop(stack, selector))
        return false;
    if (KindOf(selector->type) != 'A' || selector->kind == EExpression::uninitialized)
        return Fail("a pattern switch on a value that is no object");
    const int switchAt = site.call + 1;
    const SInsn& insn = m_insns[static_cast<std::size_t>(switchAt)];
    // The end is looked for from the switch instruction, not from the start of the run. Whether
    // jumps enter is checked from site.start, further down.
    const int exit = SwitchEnd(switchAt, end, follows);
    if (exit < 0)
        return Fail("a switch whose cases lie outside it");
    // Null goes to case null (key -1), or the check before the switch throws.
    bool nullCase = false;
    // A key is an index into labels, with -1 for null. With three labels the accepted keys are -1
    // to 2.
    for (std::int64_t key : insn.keys) {
        if (key < -1 || key >= static_cast<std::int64_t>(labels.size()))
            return Fail("a pattern switch's key that names no label");
        nullCase = nullCase || key == -1;
    }
    // Exactly one of the two must be there. With both or neither, the written switch would treat
    // null differently from the code.
    if (nullCase == site.nullCheck)
        return Fail("a pattern switch whose null check is not javac's");
    // A statement's default may be empty, at its end (the code after it follows the switch).
    const bool emptyDefault = !expression && insn.defaultTarget == exit;
    // An empty default has no region to read. It is left out of the starts here and added as an
    // empty case after the others.
    std::vector<int> starts = insn.targets;
    if (!emptyDefault)
        starts.push_back(insn.defaultTarget);
    if (std::any_of(starts.begin(), starts.end(), [&](int t) { return t >= exit || t <= switchAt; }))
        return Fail("a pattern switch with a key that leads to no case");
    if (!IsInside(site.start, exit))
        return Fail("a jump into the middle of a switch");
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    // The four accesses of the run itself: the selector's store, the index's store, then their
    // loads before the call. PatternCase adds those that bindings and guards make.
    std::vector<int> seen = {site.call - 5, site.call - 3, site.call - 2, site.call - 1};
    auto statements = std::make_shared<std::vector<SStatement>>(1);
    SStatement& statement = statements->front();
    statement.kind = EStatement::switchInt;
    statement.expr = selector;
    statement.arrows = expression;
    std::vector<SBreakable> outer;
    if (expression) {
        BeginYielding(exit, end, follows, outer);
    } else {
        // As a statement the switch can be left by break, so it joins the breakables with its
        // exit. As an expression it hides them instead, in BeginYielding.
        SBreakable breakable;
        breakable.exit = exit;
        m_breakables.push_back(breakable);
    }
    bool ok = true;
    for (std::size_t s = 0; s < starts.size() && ok; ++s) {
        SSwitchCase c;
        int label = -1;
        // keys and targets run side by side, so going through them gathers the labels that lead to
        // this start.
        for (std::size_t k = 0; k < insn.targets.size(); ++k) {
            if (insn.targets[k] != starts[s])
                continue;
            if (insn.keys[k] < 0) {
                SCaseLabel null;
                null.isNull = true;
                c.labels.push_back(null);
            } else {
                c.labels.push_back(labels[static_cast<std::size_t>(insn.keys[k])]);
                // Kept only while the label is the case's single one: keys 0 and 1 on the same
                // target give 0 and then -1, which turns off the search for a guard.
                label = c.labels.size() == 1 ? static_cast<int>(insn.keys[k]) : -1;
            }
        }
        c.isDefault = insn.defaultTarget == starts[s];
        const int caseEnd = s + 1 < starts.size() ? starts[s + 1] : exit;
        int bodyStart = starts[s];
        // Must come before Region, because it moves bodyStart past the binding and the guard,
        // which would otherwise be read as plain statements.
        ok = PatternCase(site, starts[s], caseEnd, label, c, bodyStart, seen);
        // An expression may leave by its exits from any case. A statement gets the enclosing
        // follows only in its last case, and only when the switch ends where the region does;
        // there the end of the case is also the end of the region.
        std::vector<int> caseFollows = {caseEnd};
        if (expression)
            caseFollows.insert(caseFollows.end(), m_yielding.back().exits.begin(), m_yielding.back().exits.end());
        else if (caseEnd == exit && exit == end)
            caseFollows.insert(caseFollows.end(), follows.begin(), follows.end());
        Stack inner;
        ok = ok && Region(bodyStart, caseEnd, caseFollows, inner, c.body, false);
        if (ok && !inner.empty())
            ok = Fail("a value left on the stack in a switch");
        // A case that goes on into the next: written with colons, and never into a pattern's case.
        if (ok && caseEnd != exit && CanCompleteNormally(c.body)) {
            statement.arrows = false;
            const SCaseLabel* following = nullptr;
            for (std::size_t k = 0; k < insn.targets.size(); ++k)
                if (insn.targets[k] == caseEnd && insn.keys[k] >= 0 &&
                    !labels[static_cast<std::size_t>(insn.keys[k])].type.empty())
                    following = &labels[static_cast<std::size_t>(insn.keys[k])];
            // Java does not let control fall into a pattern that binds, as its variable would have
            // no value.
            if (following)
                ok = Fail("a case that goes on into a pattern's");
        }
        statement.cases.push_back(std::move(c));
    }
    SYielding yielding;
    if (expression) {
        yielding = EndYielding(outer);
    } else {
        // Copied before the entry, which holds it, is popped.
        statement.label = m_breakables.back().label;
        m_breakables.pop_back();
    }
    if (!ok)
        return false;
    // The selector and the index are javac's alone: read and written only where it does.
    const int selectorWeb = m_webs.Web(site.call - 5);
    const int indexWeb = m_webs.Web(site.call - 3);
    // Slots are reused, so the slot number alone proves nothing: an access counts only if it
    // belongs to the same web as the run's own store. One that is not in seen would read or write
    // a variable the written switch no longer has.
    for (int k = 0; k < static_cast<int>(m_insns.size()); ++k) {
        SLocalAccess access;
        if (!LocalAccess(m_insns[static_cast<std::size_t>(k)].in, access) ||
            std::find(seen.begin(), seen.end(), k) != seen.end())
            continue;
        if ((access.slot == site.selectorSlot && m_webs.Web(k) == selectorWeb) ||
            (access.slot == site.indexSlot && m_webs.Web(k) == indexWeb))
            return Fail("a pattern switch's selector or index used elsewhere");
    }
    // Written out even though it does nothing: Java wants a switch statement with patterns to
    // cover every value, and without the default it might not compile.
    if (emptyDefault) {
        SSwitchCase c;
        c.isDefault = true;
        statement.cases.push_back(std::move(c));
    }
    // The default javac adds to a switch that covers every case is not written: javac adds it again.
    statement.cases.erase(std::remove_if(statement.cases.begin(), statement.cases.end(), IsMatchExceptionDefault),
                          statement.cases.end());
    next = exit;
    if (!expression) {
        out.push_back(std::move(statement));
        return true;
    }
    // statement still lives in the shared list, so the default removed above is gone from the
    // expression as well. The selector takes the place of the key.
    return SwitchValue(statements, yielding, selector, stack);
}
