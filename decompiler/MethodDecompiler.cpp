/*
 * Rebuilds the Java statements of one method from its bytecode. Run first decodes the
 * instructions, turns pc values into instruction indexes and finds webs, regions and patterns;
 * then it makes attempts at reading the code until the types of the locals settle. In an attempt,
 * Region walks a range of indexes and hands conditions, loops and switches to methods that call
 * Region again for their inner blocks, while Step plays plain instructions on a stack of
 * expression trees and appends finished statements. A failing step stores its reason through Fail
 * and returns false, which callers pass up or, for a mere trial, clear. The variable table, the
 * jump sources, the consumed flags of the handlers and the stack of open loops and switches are
 * shared by these methods, so a second reading of the same range has to restore them first.
 */
#include "MethodDecompiler.h"

#include "AccessFlags.h"
#include "ClassContext.h"
#include "Conditions.h"
#include "Descriptors.h"
#include "EnumSwitchMap.h"
#include "JavaLiterals.h"
#include "Opcodes.h"
#include "PatternScopes.h"
#include "ModifiedUtf8.h"
#include "PatternScopes.h"
#include "PoolReader.h"
#include "SourceNames.h"
#include "StringSwitch.h"
#include "StackMapTable.h"
#include "ValueText.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The largest depth CheckDepth lets through: a tree of depth 400 passes and one of 401 fails the
// method. Walks such as ChangedLocals and Substituted call themselves once per level, so this also
// bounds how deep they go.
constexpr int kMaxExpressionDepth = 400;

// Keeps the number in value and leaves text alone, since later code calculates with it: an array
// initializer compares its index and length through value. Constants of other types go through
// TextLiteral and can't be compared that way.
ExpressionPtr IntLiteral(std::int64_t value)
{
    auto e = MakeExpression(EExpression::literal, "I");
    e->value = value;
    return e;
}

// The text must already be Java source, with quotes, escapes and suffixes in place, such as 1L or
// 2.0f. The type N marks null, which the stores and calls below accept wherever an object is
// wanted.
ExpressionPtr TextLiteral(std::string type, std::string text)
{
    auto e = MakeExpression(EExpression::literal, std::move(type));
    e->text = std::move(text);
    return e;
}

// Why code naming a member Java cannot spell (Kotlin's contains-WZ4Q5Ns, a keyword) is not decompiled.
std::string NoIdentifier(const char* what, std::string_view name)
{
    return std::string(what) + " " + CSourceNames::Shown(name) + ", whose name is no Java identifier";
}

// Adds to changed the locals e assigns or increments anywhere in its tree.
void ChangedLocals(const ExpressionPtr& e, std::vector<int>& changed)
{
    // The target of an assignment or increment is its first argument. A field or array element as
    // target changes no local, so those are passed over here, and the locals inside them are met
    // by the walk over the arguments.
    if ((e->kind == EExpression::assign || e->kind == EExpression::postIncrement) && !e->args.empty() &&
        e->args[0]->kind == EExpression::local)
        changed.push_back(e->args[0]->variable);
    // A pattern test gives its binding a value when it matches, so it counts as a write of that
    // variable. A plain binding sits in variable, where a negative number means none; a record
    // pattern can hold several bindings and is asked for them through PatternBindings.
    if (e->kind == EExpression::instanceOf && e->variable >= 0)
        changed.push_back(e->variable);
    if (e->kind == EExpression::instanceOf && e->pattern)
        PatternBindings(*e->pattern, changed);
    for (const ExpressionPtr& arg : e->args)
        if (arg)
            ChangedLocals(arg, changed);
    // An expression can carry whole statements of its own. Their assignments and increments happen
    // while the expression is evaluated, so they count as changes made by it.
    if (e->statements)
        EveryExpression(*e->statements, [&](const SExpression& x) {
            if ((x.kind == EExpression::assign || x.kind == EExpression::postIncrement) && !x.args.empty() &&
                x.args[0]->kind == EExpression::local)
                changed.push_back(x.args[0]->variable);
        });
}

// Values that may be read twice, or later than they were pushed, with the same result.
bool IsStable(const ExpressionPtr& e)
{
    // A local is listed here although a later write can change it. Spill makes up for that: it
    // saves a waiting read of a local that is about to be written, or that a value above it on the
    // stack changes.
    return e->kind == EExpression::literal || e->kind == EExpression::thisRef || e->kind == EExpression::local ||
           e->kind == EExpression::classLiteral;
}

}  // namespace

namespace {

// Declared ahead because the two overloads call each other: an expression may hold statements, and
// statements hold expressions.
void CountUses(const std::vector<SStatement>& statements, std::vector<int>& reads, std::vector<int>& writes);

// How often each variable is read and written below the statements.
void CountUses(const ExpressionPtr& e, std::vector<int>& reads, std::vector<int>& writes, bool written = false)
{
    // Null is expected: a return without a value, for one, has no expression.
    if (!e)
        return;
    if (e->statements)
        CountUses(*e->statements, reads, writes);
    // Variables outside the counters are skipped, so the caller decides what is counted by the
    // size it gives the vectors, which is one entry for each variable of the method.
    if (e->kind == EExpression::local && e->variable >= 0 && static_cast<std::size_t>(e->variable) < reads.size())
        ++(written ? writes : reads)[static_cast<std::size_t>(e->variable)];
    // The written flag goes to the first argument of an assignment or increment and takes effect
    // just when that argument is a local. For a[i] = x the target is an array element, so a and i
    // are counted as reads on the next level down, along with x.
    for (std::size_t i = 0; i < e->args.size(); ++i)
        CountUses(e->args[i], reads, writes,
                  i == 0 && (e->kind == EExpression::assign || e->kind == EExpression::postIncrement));
    // An increment reads its target as well as writing it, so the target is visited a second time
    // as a read: i++ adds one to the writes and one to the reads of i.
    if (e->kind == EExpression::postIncrement && !e->args.empty())
        CountUses(e->args[0], reads, writes, false);
}

// Goes through the nested lists too, so a count made on the method's outermost list covers the
// whole method, and one made on a catch body covers that body with everything inside it. The
// comparisons in CatchOwnVariables and CapturedFinal rest on this.
void CountUses(const std::vector<SStatement>& statements, std::vector<int>& reads, std::vector<int>& writes)
{
    for (const SStatement& s : statements) {
        CountUses(s.expr, reads, writes);
        for (const ExpressionPtr& u : s.update)
            CountUses(u, reads, writes);
        CountUses(s.body, reads, writes);
        CountUses(s.elseBody, reads, writes);
        for (const SSwitchCase& c : s.cases)
            CountUses(c.body, reads, writes);
        for (const SCatch& c : s.catches)
            CountUses(c.body, reads, writes);
        CountUses(s.resources, reads, writes);
        CountUses(s.finallyBody, reads, writes);
    }
}

// catch (E ex) { e = ex; ... } is catch (E e) { ... } where e lives only there: a rethrow of
// the catch parameter itself throws only what the try block can (javac checks it so).
void CatchOwnVariables(std::vector<SStatement>& statements, std::vector<SStatement>& all,
                       std::vector<SVariable>& variables)
{
    // Inner lists are rewritten before the catch clauses that hold them, so a clause is judged on
    // a body whose own try statements are already simplified. The list all stays the method's
    // outermost one throughout, because uses outside the clause must be counted as well.
    for (SStatement& s : statements) {
        auto inExpressions = [&](std::vector<SStatement>& inner) { CatchOwnVariables(inner, all, variables); };
        EverySwitchExpression(s.expr, inExpressions);
        for (const ExpressionPtr& u : s.update)
            EverySwitchExpression(u, inExpressions);
        CatchOwnVariables(s.body, all, variables);
        CatchOwnVariables(s.elseBody, all, variables);
        for (SSwitchCase& c : s.cases)
            CatchOwnVariables(c.body, all, variables);
        CatchOwnVariables(s.finallyBody, all, variables);
        for (SCatch& c : s.catches) {
            CatchOwnVariables(c.body, all, variables);
            if (c.body.empty() || c.body.front().kind != EStatement::expression ||
                c.body.front().expr->kind != EExpression::assign)
                continue;
            const ExpressionPtr& target = c.body.front().expr->args[0];
            if (target->kind != EExpression::local || variables[static_cast<std::size_t>(target->variable)].parameter)
                continue;
            // Copied out as a number, since target refers into the first statement of the body and
            // that statement is erased below.
            const std::size_t v = static_cast<std::size_t>(target->variable);
            // Two counts are compared: one over the whole method and one over this clause. With
            // one write in the method, the same one write inside, and equal reads, the variable
            // has no life outside the clause. If it were read once after the try, reads would be
            // one larger than innerReads and the assignment would stay.
            std::vector<int> reads(variables.size());
            std::vector<int> writes(variables.size());
            CountUses(all, reads, writes);
            std::vector<int> innerReads(variables.size());
            std::vector<int> innerWrites(variables.size());
            CountUses(c.body, innerReads, innerWrites);
            if (writes[v] != 1 || innerWrites[v] != 1 || innerReads[v] != reads[v])
                continue;
            // The variable takes the place of the clause's own: it gets that one's type, the
            // clause names it from now on, and the assignment disappears. The flag tells
            // CapturedFinal that this variable has no assignment that could become its
            // declaration.
            variables[v].catchParameter = true;
            variables[v].type = variables[static_cast<std::size_t>(c.variable)].type;
            c.variable = static_cast<int>(v);
            c.body.erase(c.body.begin());
        }
    }
}

// The statement list and index of the one statement `variable = value;` that writes variable, if there is one.
bool FindAssignment(std::vector<SStatement>& statements, int variable, std::vector<SStatement>*& list, std::size_t& at)
{
    // Searches depth first, in the order of the statements, and hands back the live list rather
    // than a copy, so that CapturedFinal can turn the assignment into a declaration in place.
    // Resources and finally bodies are not entered; a local assigned there is reported as not
    // found, and the method then fails instead of getting a misplaced declaration.
    for (std::size_t i = 0; i < statements.size(); ++i) {
        SStatement& s = statements[i];
        if (s.kind == EStatement::expression && s.expr->kind == EExpression::assign &&
            s.expr->args[0]->kind == EExpression::local && s.expr->args[0]->variable == variable) {
            list = &statements;
            at = i;
            return true;
        }
        if (FindAssignment(s.body, variable, list, at) || FindAssignment(s.elseBody, variable, list, at))
            return true;
        for (SSwitchCase& c : s.cases)
            if (FindAssignment(c.body, variable, list, at))
                return true;
        for (SCatch& c : s.catches)
            if (FindAssignment(c.body, variable, list, at))
                return true;
    }
    return false;
}

}  // namespace

CMethodDecompiler::CMethodDecompiler(const SClassContext& context, std::uint16_t access, std::string_view name,
                                     std::string_view descriptor, const CCodeAttribute& code,
                                     const std::vector<std::string_view>& parameterNames, SDecompileLimits limits)
    : m_context(context), m_access(access), m_name(name), m_descriptor(descriptor), m_code(code),
      m_parameterNames(parameterNames), m_limits(limits)
{
}

// A local an anonymous class captures must be effectively final: a parameter never written, or a
// local written once and declared there, all its reads after it in the same block. Without a name
// from the local table, it takes the one its field keeps (val$x: x).
bool CMethodDecompiler::CapturedFinal(std::vector<SStatement>& statements)
{
    // The counts must come from the finished tree, after the folding passes of Attempts, since
    // those remove assignments. The loop then goes over the locals that LocalClassCreated noted,
    // together with the field each is kept in.
    std::vector<int> reads(m_variables.size());
    std::vector<int> writes(m_variables.size());
    CountUses(statements, reads, writes);
    for (const auto& [variable, field] : m_captured) {
        const std::size_t v = static_cast<std::size_t>(variable);
        SVariable& local = m_variables[v];
        // The first four characters are the prefix, so a field val$count gives the name count. A
        // name already known is kept, and a rest that is no Java identifier is not used.
        if (local.name.empty() && field.rfind("val$", 0) == 0 && CSourceNames::IsIdentifier(field.substr(4)))
            local.name = field.substr(4);
        // A parameter or a pattern binding has its value without an assignment statement, so one
        // counted write is already too many.
        if (local.parameter || local.binding) {
            if (writes[v] != 0)
                return Fail(local.parameter ? "a captured parameter is written" : "a captured binding is written");
            continue;
        }
        std::vector<SStatement>* list = nullptr;
        std::size_t at = 0;
        if (writes[v] != 1 || local.catchParameter || !FindAssignment(statements, variable, list, at))
            return Fail("a captured local is not effectively final here");
        std::vector<int> laterReads(m_variables.size());
        std::vector<int> laterWrites(m_variables.size());
        // Counts from the assignment to the end of the list it stands in, blocks nested there
        // included. That is the scope a declaration at this place would have, so if the method has
        // three reads and this count finds two, one read lies before it or outside the block and
        // the local can't be declared here.
        CountUses(std::vector<SStatement>(list->begin() + static_cast<std::ptrdiff_t>(at), list->end()), laterReads,
                  laterWrites);
        if (laterReads[v] != reads[v])
            return Fail("a captured local is read before it is given its value");
        // The assignment becomes a declaration at the same place, which is what makes the local
        // effectively final in the source. The value is copied to a pointer of its own first,
        // because the assignment node that holds it goes away when the statement's expression is
        // replaced.
        SStatement& s = (*list)[at];
        const ExpressionPtr value = s.expr->args[1];
        s.kind = EStatement::declare;
        s.variable = variable;
        s.expr = value;
    }
    return true;
}

namespace {

// True when a descriptor, or a text of several, names a class that has no name outside its method.
bool NamesUnnameable(std::string_view text, const CSourceNames& names)
{
    // Tries the text from each L to the next semicolon, so a method descriptor such as (ILa/B;)V
    // is handled as well as a single type: here a/B is asked about. When no semicolon follows an
    // L, none follows a later one either, and the search ends.
    for (std::size_t at = text.find('L'); at != std::string_view::npos; at = text.find('L', at + 1)) {
        const std::size_t end = text.find(';', at);
        if (end == std::string_view::npos)
            return false;
        if (names.IsUnnameable(text.substr(at + 1, end - at - 1)))
            return true;
    }
    return false;
}

}  // namespace

// Decides after how many statements the local classes are declared. It needs the declarations
// CapturedFinal makes, so it has to run after that. Only the outermost list is searched: a class
// declared there could not see a local of an inner block. With captured locals declared by the
// statements at indexes 1 and 4, after becomes 5.
bool CMethodDecompiler::LocalClassesPlace(SMethodBody& body)
{
    if (m_localCaptured.empty())
        return true;
    std::vector<SStatement>& statements = body.statements;
    std::size_t after = 0;
    for (const int variable : m_localCaptured) {
        const auto at = std::find_if(statements.begin(), statements.end(), [&](const SStatement& s) {
            return s.kind == EStatement::declare && s.variable == variable;
        });
        if (at == statements.end())
            return Fail("a local class captures a local declared inside a block");
        after = std::max(after, static_cast<std::size_t>(at - statements.begin()) + 1);
    }
    // What comes before may not name a local or anonymous class, nor make one: it is written before
    // the local classes are declared.
    const CSourceNames& names = *m_context.names;
    // The text of an expression holds a type just for instanceof and class literals. For other
    // kinds it can be an operator or a literal, in which an L and a semicolon would mean nothing,
    // so it is left out of the test.
    const auto namesOne = [&](const SExpression& e) {
        return (!e.owner.empty() && names.IsUnnameable(e.owner)) || NamesUnnameable(e.type, names) ||
               NamesUnnameable(e.descriptor, names) ||
               ((e.kind == EExpression::instanceOf || e.kind == EExpression::classLiteral) &&
                NamesUnnameable(e.text, names));
    };
    bool named = false;
    // The statements are copied once, and pending then holds pointers to that copy and to the
    // lists inside it. The copy must not change during the walk, or the pointers would lead
    // nowhere.
    const std::vector<SStatement> before(statements.begin(), statements.begin() + static_cast<std::ptrdiff_t>(after));
    std::vector<const std::vector<SStatement>*> pending = {&before};
    while (!pending.empty() && !named) {
        const std::vector<SStatement>& list = *pending.back();
        pending.pop_back();
        for (const SStatement& s : list) {
            named = named || AnyExpression(s.expr, namesOne) ||
                    std::any_of(s.update.begin(), s.update.end(),
                                [&](const ExpressionPtr& u) { return AnyExpression(u, namesOne); });
            for (const auto* inner : {&s.body, &s.elseBody, &s.resources, &s.finallyBody})
                pending.push_back(inner);
            for (const SSwitchCase& c : s.cases)
                pending.push_back(&c.body);
            for (const SCatch& c : s.catches) {
                pending.push_back(&c.body);
                // A catch clause keeps plain class names and not descriptors, so they are asked
                // about directly.
                for (const std::string& type : c.types)
                    named = named || names.IsUnnameable(type);
            }
        }
    }
    if (named)
        return Fail("a local class is named before the locals it captures are declared");
    body.localClassesAfter = after;
    return true;
}

// Outer.this of an anonymous class cannot be written: it may only lead to the fields it is read through.
bool CMethodDecompiler::Nameable(const std::vector<SStatement>& statements)
{
    const CSourceNames& names = *m_context.names;
    if (AnyExpression(statements, [&](const SExpression& e) {
            return e.kind == EExpression::outerThis && names.IsUnnameable(e.owner) && !names.IsLocal(e.owner);
        }))
        return Fail("an anonymous class's outer instance is used as a value");
    // AccessField lets the read of an enum switch's table through, expecting Switch to replace it
    // by the enum value. A read that is still in the tree here was not the key of such a switch,
    // and the table's class can't be named in the source.
    if (AnyExpression(statements, [&](const SExpression& e) { return SwitchTable(e) != nullptr; }))
        return Fail("a field of an anonymous or local class");
    return true;
}

// Returns false so that a caller can fail in one statement. A later reason replaces an earlier
// one. Code that merely tries a reading clears the reason afterwards, because some callers take a
// non-empty reason as a real failure.
bool CMethodDecompiler::Fail(std::string reason)
{
    m_reason = std::move(reason);
    return false;
}

// The order matters. The instructions are read first, with jump targets still as pc values; when
// the index of each pc is known, the targets and exception ranges are turned into indexes. What
// follows, the webs, regions and patterns, works on indexes.
bool CMethodDecompiler::Decode()
{
    if (!m_code.m_problems.empty())
        return Fail(m_code.m_problems.front().reason);
    if (m_code.m_code.empty())
        return Fail("the code is empty");
    CInstructionReader reader(m_code.m_code);
    SInstruction insn;
    // One entry more than the code has bytes, so that the exclusive end of a range can be looked
    // up too; -1 marks a pc inside an instruction. For a two-byte iload followed by ireturn the
    // table ends up as 0, -1, 1, 2.
    m_indexOfPc.assign(m_code.m_code.size() + 1, -1);
    while (reader.Next(insn)) {
        m_indexOfPc[insn.pc] = static_cast<int>(m_insns.size());
        SInsn decoded;
        decoded.in = insn;
        if (insn.kind == OperandKind::tableSwitch || insn.kind == OperandKind::lookupSwitch) {
            // A tableswitch has one target for each number from low to high, both included: low 2
            // and high 5 give four. A lookupswitch states its number of cases itself.
            const std::uint32_t count = insn.kind == OperandKind::tableSwitch
                                            ? static_cast<std::uint32_t>(insn.high - insn.low + 1)
                                            : insn.caseCount;
            for (std::uint32_t i = 0; i < count; ++i) {
                decoded.keys.push_back(reader.CaseKey(insn, i));
                // These are still pc values; the second pass over the instructions replaces them
                // by indexes.
                decoded.targets.push_back(static_cast<int>(reader.CaseTarget(insn, i)));
            }
        }
        m_insns.push_back(std::move(decoded));
    }
    if (reader.Faulted())
        return Fail(reader.FaultReason());
    m_indexOfPc[m_code.m_code.size()] = static_cast<int>(m_insns.size());
    const int count = static_cast<int>(m_insns.size());
    // The length runs to the next instruction's pc, and to the end of the code for the last one.
    // Variable adds it to the pc to find where a stored local's entry in the local table begins.
    for (int i = 0; i < count; ++i)
        m_insns[static_cast<std::size_t>(i)].length =
            (i + 1 < count ? m_insns[static_cast<std::size_t>(i) + 1].in.pc
                           : static_cast<std::uint32_t>(m_code.m_code.size())) -
            m_insns[static_cast<std::size_t>(i)].in.pc;
    // Branch targets as instruction indexes; a target that starts no instruction is no code javac writes.
    auto indexOf = [&](std::int64_t pc, int& out) {
        // Stricter than the test of exception ranges below: a jump to the very end of the code is
        // refused, although the table has an entry for that pc.
        if (pc < 0 || pc >= static_cast<std::int64_t>(m_code.m_code.size()) ||
            m_indexOfPc[static_cast<std::size_t>(pc)] < 0)
            return Fail("a jump to " + std::to_string(pc) + ", which starts no instruction");
        out = m_indexOfPc[static_cast<std::size_t>(pc)];
        return true;
    };
    for (int i = 0; i < count; ++i) {
        SInsn& insn = m_insns[static_cast<std::size_t>(i)];
        const std::uint8_t op = insn.in.opcode;
        if (op == 168 || op == 169 || op == 201)
            return Fail("jsr and ret (subroutines) are not decompiled");
        if (insn.in.kind == OperandKind::branch2 || insn.in.kind == OperandKind::branch4) {
            if (!indexOf(insn.in.operand, insn.target))
                return false;
        } else if (!insn.targets.empty() || insn.in.kind == OperandKind::tableSwitch ||
                   insn.in.kind == OperandKind::lookupSwitch) {
            if (!indexOf(insn.in.defaultTarget, insn.defaultTarget))
                return false;
            for (int& target : insn.targets) {
                int index = 0;
                if (!indexOf(target, index))
                    return false;
                target = index;
            }
        }
    }
    for (const CCodeAttribute::SHandler& h : m_code.m_handlers) {
        SHandler handler;
        // The end of a range is exclusive and may equal the code's size; the handler itself must
        // lie inside the code. A range that is empty or begins or ends inside an instruction is
        // refused, since the block it guards could not be cut out of the instruction list.
        if (h.startPc >= m_indexOfPc.size() || h.endPc >= m_indexOfPc.size() || h.handlerPc >= m_code.m_code.size() ||
            m_indexOfPc[h.startPc] < 0 || m_indexOfPc[h.endPc] < 0 || m_indexOfPc[h.handlerPc] < 0 ||
            h.startPc >= h.endPc)
            return Fail("an exception range that does not fall on instructions");
        handler.start = m_indexOfPc[h.startPc];
        handler.end = m_indexOfPc[h.endPc];
        handler.handler = m_indexOfPc[h.handlerPc];
        // A catch type of 0 means the handler takes everything thrown, as a finally block does.
        // Its type stays empty to show that.
        if (h.catchType != 0) {
            std::string_view type;
            if (!m_context.pool->ClassName(h.catchType, type))
                return Fail("an exception handler's type is no class");
            handler.type = std::string(type);
        }
        m_handlers.push_back(std::move(handler));
    }
    m_erased.assign(m_insns.size(), false);
    m_codeEnd = static_cast<int>(m_insns.size());
    IndexSources();
    // The webs of the locals come from the code as it is, copies and all (a copy's accesses are its
    // finally block's); the regions take the copies out.
    if (!FindWebs() || !FindRegions())
        return false;
    // The index is built a second time because FindRegions has taken the finally copies out in
    // between. IsInside and the search for loop heads work from this second index; with the first
    // one, jumps of the removed copies could make a block look as if it were entered from outside.
    IndexSources();
    FindPatterns();
    FindTypeSwitches();
    return true;
}

bool CMethodDecompiler::FindWebs()
{
    // Tells the webs which instruction reads or writes which slot and how control can go from one
    // to another. A web then stands for the accesses of a slot that belong to one variable, which
    // is how VariableAt separates locals that share a slot when there is no local table.
    const int count = static_cast<int>(m_insns.size());
    m_webs = CLocalWebs(count);
    ReadFrames();
    for (int i = 0; i < count; ++i) {
        const SInsn& insn = m_insns[static_cast<std::size_t>(i)];
        const std::uint8_t op = insn.in.opcode;
        const int operand = static_cast<int>(insn.in.operand);
        // The first range carries the slot as an operand. In the short forms the slot is part of
        // the opcode, four in a row for each kind: aload_1 is 43, and (43 - 26) % 4 is 1. The
        // stores follow the same scheme from 54 and 59 on, and iinc, 132, both reads and writes.
        if (op >= 21 && op <= 25)
            m_webs.Access(i, operand, true, false);
        else if (op >= 26 && op <= 45)
            m_webs.Access(i, (op - 26) % 4, true, false);
        else if (op >= 54 && op <= 58)
            m_webs.Access(i, operand, false, true);
        else if (op >= 59 && op <= 78)
            m_webs.Access(i, (op - 59) % 4, false, true);
        else if (op == 132)
            m_webs.Access(i, operand, true, true);
        // goto, the switches, the returns and athrow end their way; every other instruction goes on.
        const bool ends = IsGoto(op) || op == 170 || op == 171 || (op >= 172 && op <= 177) || op == 191;
        if (!ends)
            m_webs.Edge(i, i + 1);
        if (insn.target >= 0)
            m_webs.Edge(i, insn.target);
        if (insn.defaultTarget >= 0)
            m_webs.Edge(i, insn.defaultTarget);
        for (const int target : insn.targets)
            m_webs.Edge(i, target);
    }
    for (const SHandler& handler : m_handlers)
        m_webs.Handler(handler.start, handler.end, handler.handler);
    // The webs count their work in the same m_steps as the reading of the code, so both share one
    // limit.
    return m_webs.Build(m_steps, m_limits.steps) || Fail("the method takes too long to decompile");
}

// Works out what each slot holds where a stack map frame stands, for FrameType to use later. A
// frame mostly states a change against the one before, so the list of locals is carried along from
// the method's entry. Must run before the webs are built, as it registers the places to watch.
void CMethodDecompiler::ReadFrames()
{
    CStackMapTable table;
    if (m_code.m_stackMap.empty())
        return;
    // A table that cannot be trusted as a whole tells nothing.
    if (!table.Decode(m_code.m_stackMap, m_code.m_stackMapOffset, static_cast<std::uint32_t>(m_code.m_code.size())))
        return;
    // The locals as frames list them (a long or double is one entry for two slots), from the entry's on.
    std::vector<SVerificationType> locals;
    // The receiver is the first local of an instance method. Its class is left as 0, which yields
    // an empty slot text below.
    if (!(m_access & accStatic))
        locals.push_back({SVerificationType::tagObject, 0});
    std::vector<std::string> parameters;
    std::string returnType;
    if (!ReadMethodDescriptor(m_descriptor, parameters, returnType))
        return;
    // For the parameters only the width matters here: long and double take two slots, and the rest
    // is entered as top. Their types are known from the descriptor, so leaving them out of the
    // frames loses nothing.
    for (const std::string& p : parameters)
        locals.push_back({p == "J" ? SVerificationType::tagLong
                                   : p == "D" ? SVerificationType::tagDouble : SVerificationType::tagTop, 0});
    for (const SStackMapFrame& frame : table.m_frames) {
        const std::uint8_t type = frame.frameType;
        if (type >= 248 && type <= 250) {
            // Frame types 248 to 250 drop locals from the end: 250 drops one and 248 drops three.
            // Dropping more than there are means the table doesn't match the method, and reading
            // stops with the frames collected so far.
            const std::size_t chop = 251u - type;
            if (chop > locals.size())
                return;
            locals.resize(locals.size() - chop);
        } else if (type >= 252 && type <= 254) {
            // These frames append up to three locals, and type 255 lists them afresh. The
            // remaining types leave the locals as they were, but still describe an instruction and
            // so get an entry below.
            locals.insert(locals.end(), frame.locals.begin(), frame.locals.end());
        } else if (type == 255) {
            locals = frame.locals;
        }
        const int index = frame.offset < m_indexOfPc.size() ? m_indexOfPc[frame.offset] : -1;
        if (index < 0)
            return;
        std::vector<std::string> slots;
        for (const SVerificationType& local : locals) {
            std::string_view name;
            // The pool's name of an array class is already a descriptor, such as [I, while a plain
            // class name needs the L and the semicolon. Anything without a known class leaves an
            // empty text, so slot numbers still match.
            if (local.tag == SVerificationType::tagObject && local.value != 0 && m_context.pool->ClassName(local.value, name) &&
                !name.empty())
                slots.push_back(name[0] == '[' ? std::string(name) : "L" + std::string(name) + ";");
            else
                slots.emplace_back();
            // The frame lists a long or double once although it fills two slots. The extra empty
            // entry keeps later locals at their own number: a long followed by a/B gives two empty
            // texts and La/B; in slot 2.
            if (local.tag == SVerificationType::tagLong || local.tag == SVerificationType::tagDouble)
                slots.emplace_back();
        }
        m_webs.Watch(index);
        m_frameLocals.emplace_back(index, std::move(slots));
    }
}

// The class that the frames agree on for one variable, or an empty text. Frames where another web
// occupies the slot say nothing about this variable and are skipped; one frame without a class, or
// with a different one, spoils the answer. FinishTypes asks for it when stores of several classes
// meet.
std::string CMethodDecompiler::FrameType(const SVariable& variable) const
{
    if (variable.web < 0 || variable.slot < 0)
        return std::string();
    std::string type;
    for (const auto& [index, slots] : m_frameLocals) {
        if (m_webs.WebAt(index, variable.slot) != variable.web)
            continue;
        const std::size_t slot = static_cast<std::size_t>(variable.slot);
        if (slot >= slots.size() || slots[slot].empty() || (!type.empty() && type != slots[slot]))
            return std::string();
        type = slots[slot];
    }
    return type;
}

// Lists for each instruction the jumps that lead to it. Falling through from the instruction
// before is not recorded, so an empty list means the place is reached from above at most. A switch
// appears once for each key that leads to a place, so an index can occur more than once.
void CMethodDecompiler::IndexSources()
{
    m_sources.assign(m_insns.size() + 1, {});
    for (std::size_t i = 0; i < m_insns.size(); ++i) {
        const SInsn& insn = m_insns[i];
        if (insn.target >= 0)
            m_sources[static_cast<std::size_t>(insn.target)].push_back(static_cast<int>(i));
        if (insn.defaultTarget >= 0)
            m_sources[static_cast<std::size_t>(insn.defaultTarget)].push_back(static_cast<int>(i));
        for (int target : insn.targets)
            m_sources[static_cast<std::size_t>(target)].push_back(static_cast<int>(i));
    }
    // An exception handler is entered from anywhere in its range; the start of the range stands
    // for all of it. A range of code that holds the try's start and the handler is therefore
    // closed in the eyes of IsInside.
    for (const SHandler& handler : m_handlers)
        m_sources[static_cast<std::size_t>(handler.handler)].push_back(handler.start);
}

bool CMethodDecompiler::Run(SMethodBody& out)
{
    if (!Decode())
        return false;
    // Patterns first; code they do not fit exactly (a binding used where the source could not
    // see it) is read again with each store a statement of its own.
    if (Attempts(out))
        return true;
    // Without patterns a second round would read the same code in the same way, so the first
    // failure stands.
    if (m_patterns.empty())
        return false;
    const std::string reason = m_reason;
    const bool scoped = m_bindingsOutOfScope;
    DropPatterns();
    if (Attempts(out))
        return true;
    // After a second failure the reason to report has to be chosen. If the bindings were merely
    // out of scope, the reason of the reading without patterns is kept; otherwise the reason of
    // the first round is put back.
    return scoped ? false : Fail(reason);
}

bool CMethodDecompiler::Attempts(SMethodBody& out)
{
    // A reading can show that a local was given the wrong type, and expressions built with that
    // type would be wrong, so the code is read again from the start. What a reading collects is
    // cleared here; m_seededTypes is left alone, as it carries the corrected types over. Its keys
    // are variable numbers, which relies on the next reading numbering the locals in the same
    // order. The step count is not reset here, so repeated readings draw on one limit.
    for (int attempt = 0; attempt < 4; ++attempt) {
        out = SMethodBody();
        m_variables.clear();
        m_variableKeys.clear();
        m_storeTypes.clear();
        m_breakables.clear();
        m_captured.clear();
        m_localCaptured.clear();
        m_noChoice.assign(m_insns.size(), 0);
        m_depth = 0;
        for (SHandler& handler : m_handlers)
            handler.consumed = false;
        if (!Attempt(out))
            return false;
        // FinishTypes has no return value for failure: it leaves a reason behind, so the old one
        // has to be gone first.
        m_reason.clear();
        bool retry = false;
        FinishTypes(retry);
        if (!m_reason.empty())
            return false;
        if (!retry) {
            // Clean-up runs once the types have settled. The folding passes come before
            // CapturedFinal because it counts reads and writes, and LocalClassesPlace comes last
            // because it looks for the declarations CapturedFinal makes. The variables are copied
            // out after that, since these passes still change names, types and flags.
            FoldYieldTemporaries(out.statements);
            CStringSwitch::Fold(out.statements, out.statements, m_variables);
            CatchOwnVariables(out.statements, out.statements, m_variables);
            if (!CapturedFinal(out.statements) || !Nameable(out.statements) || !BindingsInScope(out.statements) ||
                !LocalClassesPlace(out))
                return false;
            out.variables = m_variables;
            return true;
        }
    }
    return Fail("the types of the locals do not settle");
}

bool CMethodDecompiler::Attempt(SMethodBody& out)
{
    std::vector<std::string> parameters;
    std::string returnType;
    if (!ReadMethodDescriptor(m_descriptor, parameters, returnType))
        return Fail("the method's descriptor is malformed");
    // Slot 0 is the receiver in an instance method, so the parameters begin at 1 there and at 0 in
    // a static method.
    int slot = (m_access & accStatic) ? 0 : 1;
    for (std::size_t p = 0; p < parameters.size(); ++p) {
        SVariable variable;
        variable.parameter = true;
        variable.slot = slot;
        variable.type = parameters[p];
        variable.typeFromTable = true;
        if (p < m_parameterNames.size() && CSourceNames::IsIdentifier(m_parameterNames[p]))
            variable.name = std::string(m_parameterNames[p]);
        // An entry of the local table that starts at pc 0 in the parameter's slot gives a name
        // that overrides the one from the parameter list. Its key is entered with the number the
        // variable is about to get, so that VariableAt finds the parameter instead of making a
        // second variable for it.
        for (const CCodeAttribute::SLocalVariable& local : m_code.m_localVariables) {
            std::string_view name;
            if (local.slot == slot && local.startPc == 0 && m_context.pool->Utf8(local.nameIndex, name) &&
                CSourceNames::IsIdentifier(name)) {
                variable.name = std::string(name);
                std::string_view descriptor;
                if (m_context.pool->Utf8(local.descriptorIndex, descriptor))
                    m_variableKeys["L" + std::to_string(slot) + ":" + std::string(name) + ":" +
                                   std::string(descriptor)] = static_cast<int>(m_variables.size());
            }
        }
        // The second key, slot and kind, serves code without a local table. For a static method
        // with a long and an int these are S0J and S2I, because the long takes two slots.
        const char kind = KindOf(parameters[p]);
        m_variableKeys["S" + std::to_string(slot) + kind] = AddVariable(std::move(variable));
        slot += Words(parameters[p]);
    }
    // Variables with lower numbers are parameters. FinishTypes starts behind them, as their types
    // come from the descriptor and can't change.
    m_parameterCount = static_cast<int>(m_variables.size());
    Stack stack;
    if (!Region(0, m_codeEnd, {}, stack, out.statements, false))
        return false;
    if (!stack.empty())
        return Fail("values are left on the stack at the end");
    return true;
}

// Settles the type of each local that has no table entry from the values stored in it during the
// reading. Where the result differs from the type the reading used, it is kept as a seed and
// another reading is asked for.
void CMethodDecompiler::FinishTypes(bool& retry)
{
    for (std::size_t v = static_cast<std::size_t>(m_parameterCount); v < m_variables.size(); ++v) {
        SVariable& variable = m_variables[v];
        if (variable.typeFromTable)
            continue;
        const std::vector<std::string>& stores = m_storeTypes[v];
        std::string joined;
        bool several = false;
        for (const std::string& type : stores) {
            if (type.empty() || type == "N")
                continue;
            if (joined.empty())
                joined = type;
            else if (joined != type)
                several = true;
        }
        const bool isInt = !variable.type.empty() && IsIntCategory(variable.type[0]);
        // No store told a type: an int-like local stays int, one that only took null keeps what
        // StoreLocal gave it.
        if (joined.empty())
            joined = isInt ? "I" : (variable.type.empty() ? "Ljava/lang/Object;" : variable.type);
        // Values of several classes meet where the code joins, and there its frame names the class
        // the verifier checked each of them against: the source's type of the local.
        const std::string framed = several && !isInt ? FrameType(variable) : std::string();
        if (!framed.empty()) {
            joined = framed;
        } else if (several) {
            // Mixed int-like stores, say B and S, can share an int. A boolean among them can't,
            // and neither can different classes on which the frames give no answer, so both end
            // the method with a reason.
            if (!isInt || std::find(stores.begin(), stores.end(), "Z") != stores.end()) {
                m_reason = "local " + std::to_string(variable.slot) + " holds values of different types";
                return;
            }
            joined = "I";
        }
        if (joined != variable.type) {
            m_seededTypes[static_cast<int>(v)] = joined;
            retry = true;
        }
    }
}

// Supplies the instruction's own pc and the pc after it, since a store belongs to a local whose
// range has not begun yet.
int CMethodDecompiler::Variable(int slot, char kind, int index, bool store)
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    return VariableAt(slot, kind, insn.in.pc, insn.in.pc + insn.length, index, store);
}

int CMethodDecompiler::VariableAt(int slot, char kind, std::uint32_t pc, std::uint32_t next, int index, bool store)
{
    // A load looks at its own pc. A store looks there first and then at the next instruction,
    // because a local's range begins after the store that gives it its first value: with istore_1
    // at pc 1 and a range starting at 2, the first pass finds nothing and the second finds the
    // local.
    for (int pass = 0; pass < (store ? 2 : 1); ++pass) {
        const std::uint32_t at = pass == 0 ? pc : next;
        for (const CCodeAttribute::SLocalVariable& local : m_code.m_localVariables) {
            if (local.slot != slot || at < local.startPc || at >= std::uint32_t{local.startPc} + local.length)
                continue;
            std::string_view name;
            std::string_view descriptor;
            // An entry whose type is of another kind than the instruction belongs to some other
            // use of the slot and is passed over.
            if (!m_context.pool->Utf8(local.nameIndex, name) || !m_context.pool->Utf8(local.descriptorIndex, descriptor) ||
                !IsFieldDescriptor(descriptor) || KindOf(std::string(descriptor)) != kind)
                continue;
            // Name and descriptor are part of the key, so different locals sharing a slot stay
            // apart, while two ranges that agree in slot, name and descriptor become one variable.
            const std::string key = "L" + std::to_string(slot) + ":" + std::string(name) + ":" + std::string(descriptor);
            const auto it = m_variableKeys.find(key);
            if (it != m_variableKeys.end())
                return it->second;
            SVariable variable;
            // A name that Java can't spell is dropped, but the type from the table still holds.
            variable.name = CSourceNames::IsIdentifier(name) ? std::string(name) : std::string();
            variable.type = std::string(descriptor);
            variable.typeFromTable = true;
            variable.slot = slot;
            const int id = AddVariable(std::move(variable));
            m_variableKeys[key] = id;
            return id;
        }
    }
    // Without a table, a slot holds one variable per web: javac reuses slots in scopes one
    // after the other. The parameters' values on entry are their own variables.
    std::string key = "S" + std::to_string(slot) + kind;
    // The web the slot has on entry keeps the plain key, under which Attempt entered the
    // parameter. Other webs add their number, as in S2Iw5, so a slot that is used again later in
    // the method becomes a new variable.
    const int web = m_webs.Web(index);
    if (web >= 0 && web != m_webs.EntryWeb(slot))
        key += "w" + std::to_string(web);
    const auto it = m_variableKeys.find(key);
    if (it != m_variableKeys.end())
        return it->second;
    SVariable variable;
    variable.slot = slot;
    variable.web = web;
    // The number is fixed before the variable is added because the seeds of an earlier reading are
    // found by it. Without a seed, int-like locals begin as I, and long, float and double are
    // certain. An object local starts with an empty type, which its first store fills in;
    // LoadLocal fails when it meets one still empty.
    const int id = static_cast<int>(m_variables.size());
    const auto seeded = m_seededTypes.find(id);
    if (seeded != m_seededTypes.end())
        variable.type = seeded->second;
    else if (kind == 'I')
        variable.type = "I";
    else if (kind != 'A')
        variable.type = std::string(1, kind);
    m_variableKeys[key] = AddVariable(std::move(variable));
    return id;
}

// Adds an entry to m_storeTypes together with the variable, so both lists can be indexed by the
// same number. The vector may move when it grows, so a reference to a variable must not be used
// across a call that can add one, such as Spill.
int CMethodDecompiler::AddVariable(SVariable variable)
{
    const int id = static_cast<int>(m_variables.size());
    m_variables.push_back(std::move(variable));
    m_storeTypes.emplace_back();
    return id;
}

// Puts a value into a fresh local declared at the end of out and returns a read of it. The type is
// marked as settled, so FinishTypes leaves it as it is and no seed can be made for it.
ExpressionPtr CMethodDecompiler::DeclareTemporary(const ExpressionPtr& value, std::string type,
                                                  std::vector<SStatement>& out)
{
    SVariable temporary;
    temporary.type = std::move(type);
    temporary.typeFromTable = true;
    temporary.name = CSourceNames::LocalName(temporary.type);
    auto local = MakeExpression(EExpression::local, temporary.type);
    local->variable = AddVariable(std::move(temporary));
    SStatement declare;
    declare.kind = EStatement::declare;
    declare.variable = local->variable;
    declare.expr = value;
    out.push_back(std::move(declare));
    return local;
}

bool CMethodDecompiler::Pop(Stack& stack, ExpressionPtr& value)
{
    if (stack.empty())
        return Fail("the operand stack runs empty");
    // A dup leaves the same node on the stack twice, not a copy. Comparing pointers is therefore
    // enough to see that another use of this value is still waiting.
    value = stack.back();
    stack.pop_back();
    // A new array shared for its initializer is used only by the stores that fill it, and once filled.
    if (value->initializing && !m_fillingArray && std::find(stack.begin(), stack.end(), value) != stack.end())
        return Fail("a new array used while it is being filled");
    return true;
}

bool CMethodDecompiler::CheckDepth(const ExpressionPtr& e)
{
    if (e->depth > kMaxExpressionDepth)
        return Fail("an expression nests too deep");
    return true;
}

// Moves values waiting on the stack into temporaries before a statement is written, so that they
// are still evaluated ahead of it. Give the variable the statement writes, or -1 if it writes
// none; a waiting read of that local is saved as well, since it would otherwise show the new
// value. Fails for values that have no form as a Java local.
bool CMethodDecompiler::Spill(Stack& stack, std::vector<SStatement>& out, int writtenVariable)
{
    // A local read that waits below a value which changes the local is read before it: it goes
    // into a temporary too, ahead of that value, so that it keeps the old value.
    std::vector<bool> readsChanged(stack.size(), false);
    std::vector<int> changedAbove;
    // Walks from the top down, collecting what the values above change. With a read of i below
    // i++, the entry for i is marked, although a local counts as stable, and gets its temporary
    // before the increment runs.
    for (std::size_t i = stack.size(); i-- > 0;) {
        const ExpressionPtr& e = stack[i];
        readsChanged[i] = e->kind == EExpression::local &&
                          std::find(changedAbove.begin(), changedAbove.end(), e->variable) != changedAbove.end();
        ChangedLocals(e, changedAbove);
    }
    for (std::size_t i = 0; i < stack.size(); ++i) {
        const ExpressionPtr e = stack[i];
        if (IsStable(e) && !readsChanged[i] && !(e->kind == EExpression::local && e->variable == writtenVariable))
            continue;
        if (e->kind == EExpression::uninitialized || e->kind == EExpression::compareThree)
            return Fail(std::string("a statement inside an expression that cannot be split (") +
                        (e->kind == EExpression::uninitialized ? "an object under construction" : "a comparison") + ")");
        // Going from the bottom up keeps the order in which the values were computed. Null has no
        // type that could be declared, so Object is used.
        const ExpressionPtr local = DeclareTemporary(e, e->type == "N" ? "Ljava/lang/Object;" : e->type, out);
        // Copies left by a dup are the same node and must all read the one temporary; otherwise
        // the value would be computed again for each copy.
        for (ExpressionPtr& entry : stack)
            if (entry == e)
                entry = local;
    }
    return true;
}

bool CMethodDecompiler::Emit(Stack& stack, std::vector<SStatement>& out, SStatement statement, int writtenVariable)
{
    // The temporaries have to be in the list before the statement, so this comes ahead of the
    // push.
    if (!Spill(stack, out, writtenVariable))
        return false;
    out.push_back(std::move(statement));
    return true;
}

// Turns a store into an assignment, which becomes either a statement or, when a copy of the value
// still waits on the stack, a value itself. The type of what was stored is noted for FinishTypes.
bool CMethodDecompiler::StoreLocal(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    const std::uint8_t op = insn.in.opcode;
    // In the short forms both slot and kind come from the opcode: astore_1 is 76, which is 17 past
    // 59, so the slot is 17 % 4 = 1 and the kind is entry 17 / 4 = 4, an object.
    const int slot = static_cast<int>(op >= 59 ? (op - 59) % 4 : insn.in.operand);
    const char kinds[] = {'I', 'J', 'F', 'D', 'A'};
    const char kind = kinds[op >= 59 ? (op - 59) / 4 : op - 54];
    ExpressionPtr value;
    if (!Pop(stack, value))
        return false;
    if (KindOf(value->type) != kind && !(kind == 'A' && value->type == "N"))
        return Fail("a store of the wrong kind of value");
    // LoadLocal reads slot 0 of an instance method as this without looking further, so a store
    // into that slot would make it wrong.
    if (slot == 0 && kind == 'A' && !(m_access & accStatic))
        return Fail("a store into this");
    const int id = Variable(slot, kind, index, true);
    // An int constant that would also suit byte, char, short or boolean is recorded as an empty
    // text, so it doesn't force the local to be an int.
    if (!m_variables[static_cast<std::size_t>(id)].typeFromTable)
        m_storeTypes[static_cast<std::size_t>(id)].push_back(IsFlexibleIntValue(value) ? std::string() : value->type);
    SVariable& variable = m_variables[static_cast<std::size_t>(id)];
    if (variable.type.empty())
        variable.type = value->type == "N" ? "Ljava/lang/Object;" : value->type;
    auto local = MakeExpression(EExpression::local, variable.type);
    local->variable = id;
    auto assign = MakeExpression(EExpression::assign, variable.type, {local, value});
    // A read of the local waiting below is evaluated before the assignment, as the source
    // reads it from left to right: f(i, i = 5) passes the old value first.
    if (!stack.empty() && stack.back() == value) {
        // After a dup, the copy left on the stack is the very node just stored. Putting the
        // assignment in its place gives a = b = 5, or a call whose result is stored and tested at
        // once, and evaluates the value one time.
        stack.back() = assign;
        return CheckDepth(assign);
    }
    if (expressionOnly)
        return Fail("a statement inside an expression");
    SStatement statement;
    statement.expr = assign;
    return Emit(stack, out, std::move(statement), id);
}

// Plays the dup family: words is the size of the part to copy and skip the size of the part the
// copy goes beneath, both in stack words, where a long or double counts as two. The words are
// turned into entries first, because the stack here holds one entry for each value.
bool CMethodDecompiler::Duplicate(int index, int words, int skip, Stack& stack, std::vector<SStatement>& out,
                                  bool expressionOnly)
{
    // Which entries from the top make up the words to copy and the words to pass over.
    std::size_t take = 0;
    int counted = 0;
    while (counted < words) {
        if (take >= stack.size())
            return Fail("the operand stack runs empty");
        counted += Words(stack[stack.size() - 1 - take]->type);
        ++take;
    }
    if (counted != words)
        return Fail("a dup splits a long or double");
    std::size_t pass = 0;
    counted = 0;
    while (counted < skip) {
        if (take + pass >= stack.size())
            return Fail("the operand stack runs empty");
        counted += Words(stack[stack.size() - 1 - take - pass]->type);
        ++pass;
    }
    if (counted != skip)
        return Fail("a dup splits a long or double");
    // A copy that is not stable is shared only where the next instruction stores it
    // (an assignment inside an expression) or it is an object under construction.
    const std::uint8_t nextOp =
        static_cast<std::size_t>(index) + 1 < m_insns.size() ? m_insns[static_cast<std::size_t>(index) + 1].in.opcode : 0;
    // The opcodes are the stores into locals and arrays, putstatic and putfield. When one of them
    // comes next, the shared node is consumed at once and the assignment takes the place of the
    // other copy, so nothing is evaluated twice.
    const bool storesNext = (nextOp >= 54 && nextOp <= 86) || nextOp == 179 || nextOp == 181;
    for (std::size_t i = 0; i < take; ++i) {
        const ExpressionPtr& e = stack[stack.size() - 1 - i];
        if (IsStable(e) || e->kind == EExpression::uninitialized || (storesNext && take == 1))
            continue;
        // new T[n] { ... }: javac stores each element through a copy of the array.
        if (e->kind == EExpression::newArray && (e->initializing || e->args.size() == 1) &&
            e->args[0]->kind == EExpression::literal && take == 1 && pass == 0) {
            // Marks the array as being filled. From here on the elements are added to its
            // arguments by StoreElement, and Pop refuses other uses while a copy is still on the
            // stack.
            e->initializing = true;
            continue;
        }
        if (expressionOnly)
            return Fail("a value used twice inside an expression");
        // Once the waiting values are in temporaries, the entries to copy are plain reads of
        // locals. Spill has dealt with the whole stack, so the rest of the entries need no look.
        if (!Spill(stack, out, -1))
            return false;
        break;
    }
    // The copies go below the passed entries: for dup_x1 on a stack of o and v, one entry is taken
    // and one passed, and the result is v, o, v.
    Stack copies(stack.end() - static_cast<std::ptrdiff_t>(take), stack.end());
    stack.insert(stack.end() - static_cast<std::ptrdiff_t>(take + pass), copies.begin(), copies.end());
    return true;
}

// A constructor's call: of a new object (which replaces it on the stack) or, at the start of a
// constructor, of this class's or its super class's.
bool CMethodDecompiler::ConstructorCall(SMemberRef& ref, const std::string& returnType,
                                        std::vector<std::string>& parameters, std::vector<ExpressionPtr>& args,
                                        const ExpressionPtr& receiver, Stack& stack, std::vector<SStatement>& out,
                                        bool expressionOnly)
{
    ExpressionPtr call;
    if (returnType != "V")
        return Fail("a constructor returns a value");
    // javac before nestmates reached a private constructor through one that takes a null of an
    // anonymous class besides: the private one is what the source calls.
    if (!parameters.empty() && !args.empty() && args.back()->type == "N" && parameters.back().size() > 2 &&
        m_context.names->IsUnnameable(std::string_view(parameters.back()).substr(1, parameters.back().size() - 2))) {
        // Drops the extra argument along with its parameter, so (ILa/B$1;)V becomes (I)V. The
        // descriptor in ref is a view, so the new text is handed to the pool to keep; a view of
        // the local string would dangle.
        args.pop_back();
        parameters.pop_back();
        std::string shorter = "(";
        for (const std::string& p : parameters)
            shorter += p;
        ref.descriptor = m_context.pool->Keep(shorter + ")V");
    }
    if (receiver->kind == EExpression::uninitialized) {
        if (receiver->owner != ref.owner)
            return Fail("a constructor of another class");
        call = MakeExpression(EExpression::newObject, receiver->type, args);
        call->owner = std::string(ref.owner);
        call->descriptor = std::string(ref.descriptor);
        if (m_context.names->IsUnnameable(ref.owner) && !LocalClassCreated(*receiver, *call))
            return false;
        if (!CheckDepth(call))
            return false;
        bool replaced = false;
        // The usual sequence leaves a second reference to the new object under the arguments. That
        // entry is replaced by the finished creation, and from then on the object is an ordinary
        // value.
        for (ExpressionPtr& entry : stack)
            if (entry == receiver) {
                entry = call;
                replaced = true;
            }
        if (replaced)
            return true;
        if (expressionOnly)
            return Fail("a statement inside an expression");
        // No second reference was waiting, so the object is made for its effect alone and the
        // creation is a statement.
        SStatement statement;
        statement.expr = call;
        return Emit(stack, out, std::move(statement), -1);
    }
    if (receiver->kind != EExpression::thisRef || m_name != "<init>")
        return Fail("a constructor called on an object that is not new");
    if (ref.owner != m_context.thisName && ref.owner != m_context.superName)
        return Fail("a constructor of another class called on this");
    if (m_context.names->IsUnnameable(ref.owner) && !m_context.names->IsLocal(ref.owner) &&
        ref.owner != m_context.thisName)
        return Fail("a constructor of an anonymous class called on this");
    // Java wants this call first. Stores of captured locals and of the outer instance that come
    // before it in the code don't get in the way: AccessField drops them in a constructor without
    // writing a statement, so out is still empty here.
    if (expressionOnly || !out.empty() || !stack.empty())
        return Fail("code before the call of the super constructor");
    call = MakeExpression(EExpression::invokeSpecial, "V", args);
    call->owner = std::string(ref.owner);
    call->name = "<init>";
    call->descriptor = std::string(ref.descriptor);
    SStatement statement;
    statement.kind = EStatement::constructorCall;
    statement.expr = call;
    out.push_back(std::move(statement));
    return true;
}

// Turns one of the four plain invoke instructions into a call. Arguments come off the stack last
// one first, then the receiver unless the call is static. Accessors and constructors leave by
// their own paths; the rest becomes a value on the stack or, for a void method, a statement.
bool CMethodDecompiler::Invoke(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    const std::uint8_t op = insn.in.opcode;
    SMemberRef ref;
    if (!m_context.pool->Member(insn.in.operand, ref) || ref.descriptor.empty() || ref.descriptor[0] != '(')
        return Fail("a call names no method");
    std::vector<std::string> parameters;
    std::string returnType;
    if (!ReadMethodDescriptor(ref.descriptor, parameters, returnType))
        return Fail("a call's descriptor is malformed");
    if (m_context.names->IsUnnameable(ref.owner) && !m_context.names->IsLocal(ref.owner) &&
        ref.owner != m_context.thisName && ref.name != "<init>")
        return Fail("a call into an anonymous or local class");
    std::vector<ExpressionPtr> args(parameters.size());
    for (std::size_t i = parameters.size(); i-- > 0;) {
        if (!Pop(stack, args[i]))
            return false;
        if (KindOf(args[i]->type) != KindOf(parameters[i]) && !(args[i]->type == "N" && KindOf(parameters[i]) == 'A'))
            return Fail("a call's argument is of the wrong kind");
        if (args[i]->kind == EExpression::uninitialized || args[i]->kind == EExpression::compareThree)
            return Fail("an object under construction is passed on");
    }
    ExpressionPtr receiver;
    if (op != 184 && !Pop(stack, receiver))
        return false;
    if (receiver && (receiver->kind == EExpression::compareThree || KindOf(receiver->type) != 'A'))
        return Fail("a call on a value that is no object");
    ExpressionPtr call;
    // A static method with this prefix is replaced by what it does, provided the context knows it
    // as an accessor. If the lookup finds nothing, the call is treated like any other.
    if (op == 184 && ref.name.rfind("access$", 0) == 0 && m_context.accessor) {
        if (const SAccessor* accessor = m_context.accessor(ref.owner, ref.name, ref.descriptor)) {
            if (!ResolveAccessor(*accessor, args, call))
                return Fail("an accessor whose arguments cannot take its parameters' places");
            if (!accessor->isVoid)
                return Push(stack, call);
            return EmitExpression(call, -1, stack, out, expressionOnly);
        }
    }
    if (op == 183 && ref.name == "<init>")
        return ConstructorCall(ref, returnType, parameters, args, receiver, stack, out, expressionOnly);
    if (ref.name.empty() || ref.name[0] == '<')
        return Fail("a call of a special method");
    if (!CSourceNames::IsIdentifier(ref.name))
        return Fail(NoIdentifier("a call of", ref.name));
    if (receiver && receiver->kind == EExpression::uninitialized)
        return Fail("a method called on an object under construction");
    if (op == 184) {
        call = MakeExpression(EExpression::invokeStatic, returnType, args);
    } else {
        // The receiver is the first argument of a call that is not static, so code looking at
        // args[0] must know the kind of call first.
        args.insert(args.begin(), receiver);
        call = MakeExpression(op == 183 ? EExpression::invokeSpecial : EExpression::invoke, returnType, args);
        if (op == 183 && ref.owner == m_context.thisName)
            call->kind = EExpression::invoke;  // a private method: this.m(), other.m()
        else if (op == 183 && receiver->kind != EExpression::thisRef)
            return Fail("invokespecial on an object other than this");
    }
    call->owner = std::string(ref.owner);
    call->name = std::string(ref.name);
    call->descriptor = std::string(ref.descriptor);
    call->ownerIsInterface = ref.isInterface;
    if (!CheckDepth(call))
        return false;
    if (returnType == "V") {
        if (expressionOnly)
            return Fail("a statement inside an expression");
        SStatement statement;
        statement.expr = call;
        return Emit(stack, out, std::move(statement), -1);
    }
    stack.push_back(call);
    return true;
}

namespace {

// A value that reads the same each time while nothing is assigned: a local, this, a field of one.
bool IsPure(const ExpressionPtr& e)
{
    // Differs from IsStable in taking in fields: those read the same as long as nothing is
    // assigned in between, which holds among arguments that do nothing but read. A field counts
    // when the object it is read from does.
    switch (e->kind) {
    case EExpression::literal: case EExpression::thisRef: case EExpression::classLiteral: case EExpression::local:
    case EExpression::captured: case EExpression::outerThis: case EExpression::staticField:
        return true;
    case EExpression::field:
        return IsPure(e->args[0]);
    default:
        return false;
    }
}

// Returns the accessor's tree with its parameters replaced, where variable n stands for argument
// n. The nodes are copied on the way because the same accessor may be called again; the arguments
// themselves are shared. Missing arguments inside the tree are not expected.
ExpressionPtr Substituted(const ExpressionPtr& e, const std::vector<ExpressionPtr>& args)
{
    if (e->kind == EExpression::local && e->variable >= 0 && static_cast<std::size_t>(e->variable) < args.size())
        return args[static_cast<std::size_t>(e->variable)];
    auto copy = std::make_shared<SExpression>(*e);
    for (ExpressionPtr& arg : copy->args)
        arg = Substituted(arg, args);
    return copy;
}

}  // namespace

// A call of a nest's accessor is what the accessor does, with the arguments in its parameters' places:
// each read once and in order, or a value that reads the same however often it is read (one value
// that does not, read once, is then evaluated once, among values it cannot change); when every
// argument only reads, it does not matter how often or in what order.
bool CMethodDecompiler::ResolveAccessor(const SAccessor& accessor, const std::vector<ExpressionPtr>& args,
                                        ExpressionPtr& out)
{
    // There is one use count for each parameter, so a different number of arguments can't be
    // matched.
    if (accessor.uses.size() != args.size())
        return false;
    std::size_t unstable = 0;
    const bool reads = std::all_of(args.begin(), args.end(), IsPure);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const bool stable = args[i]->kind == EExpression::literal || args[i]->kind == EExpression::thisRef ||
                            args[i]->kind == EExpression::classLiteral || args[i]->kind == EExpression::captured ||
                            args[i]->kind == EExpression::outerThis ||
                            args[i]->kind == EExpression::local;
        // An argument like next() has to appear in the accessor's value exactly once: read twice
        // it would run twice, and left out it would not run at all. Arguments that do nothing but
        // read are free of this.
        if (!stable && !reads && accessor.uses[i] != 1)
            return false;
        unstable += stable ? 0 : 1;
    }
    // With two or more arguments whose order could show, the accessor must read its parameters in
    // the order they were passed.
    if (!reads && unstable > 1 && !accessor.inOrder)
        return false;
    out = Substituted(accessor.value, args);
    return CheckDepth(out);
}

bool CMethodDecompiler::LocalClassCreated(const SExpression& creation, SExpression& call)
{
    // Name, descriptor and the pc of the new instruction make up the site, for instance run()V@12.
    // NewObject stored that pc in value, and it already refused such a class when the context has
    // no lookup, so the lookup can be called here.
    const std::string site = std::string(m_name) + std::string(m_descriptor) + "@" + std::to_string(creation.value);
    const SLocalClass* local = m_context.localClass(call.owner, call.descriptor, site);
    if (!local || local->roles.size() != call.args.size())
        return Fail("an anonymous or local class is created");
    // Counts the captured arguments alone, while i counts them all. With the roles outer,
    // captured, captured, the third argument belongs to fields[1].
    std::size_t field = 0;
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        const ExpressionPtr& arg = call.args[i];
        if (local->roles[i] == SLocalClass::ERole::outer && arg->kind != EExpression::thisRef)
            return Fail("an anonymous class made for another outer instance than this");
        if (local->roles[i] != SLocalClass::ERole::captured)
            continue;
        // What it captures is a local, or a local that the class around this one captured. A local
        // class is declared once the locals of the code it captures are (LocalClassesPlace sees where).
        if (arg->kind == EExpression::local && local->local &&
            !m_variables[static_cast<std::size_t>(arg->variable)].parameter)
            m_localCaptured.push_back(arg->variable);
        // Inside another class (an anonymous class in the declaring method, or the local class itself),
        // what a local class captures is what that class captured of the same local: javac names
        // both fields after it.
        if (local->local && m_context.names->IsUnnameable(m_context.thisName) &&
            (arg->kind != EExpression::captured || field >= local->fields.size() || arg->name != local->fields[field]))
            return Fail("a local class is given another value than the local it captures");
        // Noted for CapturedFinal, which checks once the statements are complete that this local
        // is effectively final.
        if (arg->kind == EExpression::local)
            m_captured[arg->variable] = local->fields[field];
        else if (arg->kind != EExpression::captured)
            return Fail("an anonymous class captures a value that is no local");
        ++field;
    }
    // The creation takes the type the class is written as, and its name carries the site, by which
    // the class can be found again.
    call.type = local->type;
    call.name = site;
    return true;
}

// Reads what follows the first three bootstrap arguments and fills bounds with the extra
// interfaces of the cast. For flags 2, a count of 1 and one marker, the arguments at 3, 4 and 5
// are used and next ends at 6, which must be the size of the list.
bool CMethodDecompiler::LambdaBounds(const SBootstrap& bootstrap, std::vector<std::string>& bounds) const
{
    // altMetafactory's further arguments: flags, then the marker interfaces and the bridges
    // when the flags say so. Markers and Serializable are the source's intersection cast;
    // the bridges follow from the interface, as javac finds them again.
    constexpr std::int64_t kSerializable = 1, kMarkers = 2, kBridges = 4;
    std::size_t next = 3;
    auto integer = [&](std::int64_t& value) {
        SLoadable loadable;
        if (next >= bootstrap.arguments.size() || !m_context.pool->Loadable(bootstrap.arguments[next++], loadable) ||
            loadable.kind != SLoadable::kindInteger)
            return false;
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(loadable.bits));
        return true;
    };
    std::int64_t flags = 0;
    // An unknown flag could mean more arguments than are understood here, so it is refused.
    if (!integer(flags) || (flags & ~(kSerializable | kMarkers | kBridges)) != 0)
        return false;
    std::int64_t count = 0;
    // The count is compared with what is left before the loop, which then reads that many entries
    // without a check of its own.
    if ((flags & kMarkers) && (!integer(count) || count < 0 ||
                               static_cast<std::size_t>(count) > bootstrap.arguments.size() - next))
        return false;
    for (std::int64_t i = 0; i < count; ++i) {
        std::string_view name;
        if (!m_context.pool->ClassName(bootstrap.arguments[next++], name) || name[0] == '[' ||
            m_context.names->IsUnnameable(name))
            return false;
        bounds.emplace_back(name);
    }
    // The flag says the lambda is serializable even where no marker names the interface, so it is
    // added, but not twice.
    if ((flags & kSerializable) &&
        std::find(bounds.begin(), bounds.end(), "java/io/Serializable") == bounds.end())
        bounds.emplace_back("java/io/Serializable");
    if ((flags & kBridges) && (!integer(count) || count < 0 ||
                               static_cast<std::size_t>(count) != bootstrap.arguments.size() - next))
        return false;
    // With bridges the count has already been matched to the rest of the list; without them
    // nothing may be left over.
    return (flags & kBridges) || next == bootstrap.arguments.size();
}

// Builds a lambda or method reference from a call site of LambdaMetafactory. The site's descriptor
// has the captured values as parameters and the interface as return type. The node keeps what the
// writer needs: the erased method type in text, the implementing method in owner, name and
// descriptor, and the kind of its handle in value.
bool CMethodDecompiler::Lambda(const SBootstrap& bootstrap, bool alternative, std::string_view descriptor,
                               Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    std::vector<std::string> captured;
    std::string interfaceType;
    if (!ReadMethodDescriptor(descriptor, captured, interfaceType) || interfaceType.size() < 3 ||
        interfaceType[0] != 'L')
        return Fail("a lambda's descriptor is malformed");
    SMethodHandle impl;
    std::string_view erased;
    std::vector<std::string> bounds;
    // The first three arguments are the interface's method type, the handle of the implementing
    // method and the specialised type. Handle kinds 5 to 9 are the ones that invoke something; the
    // lower ones access fields.
    if (bootstrap.arguments.size() < 3 || (!alternative && bootstrap.arguments.size() != 3) ||
        !m_context.pool->MethodType(bootstrap.arguments[0], erased) ||
        !m_context.pool->MethodHandle(bootstrap.arguments[1], impl) || impl.kind < 5 || impl.kind > 9 ||
        (alternative && !LambdaBounds(bootstrap, bounds)))
        return Fail("a lambda whose bootstrap arguments are not javac's");
    std::vector<std::string> samParameters;
    std::string samReturn;
    std::vector<std::string> implParameters;
    std::string implReturn;
    if (!ReadMethodDescriptor(erased, samParameters, samReturn) ||
        !ReadMethodDescriptor(impl.member.descriptor, implParameters, implReturn))
        return Fail("a lambda's method types are malformed");
    // Kinds 6 and 8 are a static method and a constructor, which take no receiver. For the others
    // the receiver is passed as well, either captured or as the first parameter: a static method
    // of two parameters fits one captured value and an interface method of one, while
    // String::length has none of its own and fits an interface method of one.
    const std::size_t receiver = impl.kind == 6 || impl.kind == 8 ? 0 : 1;
    if (implParameters.size() + receiver != captured.size() + samParameters.size())
        return Fail("a lambda whose method does not take what it is given");
    if (impl.member.name != "<init>" && !CSourceNames::IsIdentifier(impl.member.name))
        return Fail(NoIdentifier("a lambda of", impl.member.name));
    // A lambda an anonymous or local class makes of its own methods is written inside it.
    if ((m_context.names->IsUnnameable(impl.member.owner) && impl.member.owner != m_context.thisName) ||
        m_context.names->IsUnnameable(interfaceType.substr(1, interfaceType.size() - 2)))
        return Fail("a lambda of an anonymous or local class");
    std::vector<ExpressionPtr> values(captured.size());
    for (std::size_t i = captured.size(); i-- > 0;) {
        if (!Pop(stack, values[i]))
            return false;
        if (KindOf(values[i]->type) != KindOf(captured[i]) || values[i]->kind == EExpression::uninitialized ||
            values[i]->kind == EExpression::compareThree)
            return Fail("a lambda captures a value of the wrong kind");
    }
    // What a lambda captures is evaluated when it is made: each value goes into a local of
    // its own, declared once, so the lambda may read it (it is effectively final).
    std::vector<int> changed;
    // Collects what the values waiting on the stack will change. Captured locals that are not
    // among them have the same value before those run as after.
    for (const ExpressionPtr& waiting : stack)
        ChangedLocals(waiting, changed);
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (values[i]->kind == EExpression::thisRef || values[i]->kind == EExpression::literal)
            continue;
        if (expressionOnly)
            return Fail("a lambda that captures a value inside an expression");
        // A local that nothing waiting on the stack assigns has that value before it too: it is
        // declared ahead of them (such as an object under construction, new Thread(() -> ...)).
        const bool early = IsStable(values[i]) && (values[i]->kind != EExpression::local ||
                                                   std::find(changed.begin(), changed.end(), values[i]->variable) ==
                                                       changed.end());
        // A value that can't be moved ahead needs the waiting ones evaluated first, so they go
        // into temporaries and the order of evaluation stays.
        if (!early && !Spill(stack, out, -1))
            return false;
        values[i] = DeclareTemporary(values[i], values[i]->type == "N" ? captured[i] : values[i]->type, out);
    }
    auto e = MakeExpression(EExpression::lambda, interfaceType, values);
    e->bounds = std::move(bounds);
    e->text = std::string(erased);
    e->owner = std::string(impl.member.owner);
    e->name = std::string(impl.member.name);
    e->descriptor = std::string(impl.member.descriptor);
    e->value = impl.kind;
    e->ownerIsInterface = impl.member.isInterface;
    stack.push_back(e);
    return CheckDepth(e);
}

// Handles the two bootstrap families it knows, lambdas and string concatenation, and names the
// bootstrap method in the reason for others. A concatenation becomes one node whose pieces are
// literals and arguments in the order of the text.
bool CMethodDecompiler::InvokeDynamic(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    std::uint16_t bootstrapIndex = 0;
    std::string_view name;
    std::string_view descriptor;
    if (!m_context.pool->InvokeDynamic(insn.in.operand, bootstrapIndex, name, descriptor))
        return Fail("invokedynamic names no call site");
    const SBootstrap* bootstrap = m_context.pool->Bootstrap(bootstrapIndex);
    SMethodHandle handle;
    if (!bootstrap || !m_context.pool->MethodHandle(bootstrap->handle, handle))
        return Fail("invokedynamic names no bootstrap method");
    if (handle.member.owner == "java/lang/invoke/LambdaMetafactory" &&
        (handle.member.name == "metafactory" || handle.member.name == "altMetafactory"))
        return Lambda(*bootstrap, handle.member.name == "altMetafactory", descriptor, stack, out, expressionOnly);
    if (handle.member.owner != "java/lang/invoke/StringConcatFactory")
        return Fail("invokedynamic of " + ModifiedUtf8ToUtf8(handle.member.owner) + "." +
                    ModifiedUtf8ToUtf8(handle.member.name) + " is not decompiled");
    std::vector<std::string> parameters;
    std::string returnType;
    if (!ReadMethodDescriptor(descriptor, parameters, returnType) || returnType != "Ljava/lang/String;")
        return Fail("a string concatenation's descriptor is malformed");
    std::vector<ExpressionPtr> args(parameters.size());
    for (std::size_t i = parameters.size(); i-- > 0;) {
        if (!Pop(stack, args[i]))
            return false;
        if (KindOf(args[i]->type) != KindOf(parameters[i]) && !(args[i]->type == "N" && KindOf(parameters[i]) == 'A'))
            return Fail("a concatenated value is of the wrong kind");
        if (args[i]->kind == EExpression::uninitialized || args[i]->kind == EExpression::compareThree)
            return Fail("an object under construction is concatenated");
        // The type in the descriptor decides how a value is printed. A char that was computed as
        // an int would be printed as a number, so it is cast back to C. Null gets a cast as well,
        // to the type the call site declares.
        if (args[i]->type != parameters[i] && (args[i]->type == "N" || !IsReferenceType(parameters[i]))) {
            args[i] = MakeExpression(EExpression::cast, parameters[i], {args[i]});
        }
    }
    std::string recipe;
    std::size_t constant = 0;
    if (handle.member.name == "makeConcatWithConstants") {
        SLoadable loadable;
        if (bootstrap->arguments.empty() || !m_context.pool->Loadable(bootstrap->arguments[0], loadable) ||
            loadable.kind != SLoadable::kindString)
            return Fail("a string concatenation without its recipe");
        recipe = std::string(loadable.text);
        constant = 1;
    } else if (handle.member.name == "makeConcat") {
        // This variant has no recipe: it joins its arguments one after the other, which is the
        // same as a recipe of one placeholder for each.
        recipe.assign(args.size(), '\1');
    } else {
        return Fail("an unknown string concatenation");
    }
    std::vector<ExpressionPtr> pieces;
    std::string text;
    std::size_t next = 0;
    // Literal characters and constants gather in text until an argument interrupts them, so
    // neighbouring constants come out as a single quoted literal.
    auto flush = [&] {
        if (!text.empty()) {
            std::string quoted;
            AppendJavaQuoted(quoted, text, '"');
            pieces.push_back(TextLiteral("Ljava/lang/String;", quoted));
            text.clear();
        }
    };
    // The character 1 stands for the next argument and 2 for the next constant of the bootstrap
    // method; other characters are text. A recipe x=, 1, ! gives three pieces: the literal x=, the
    // first argument and the literal !.
    for (std::size_t i = 0; i < recipe.size(); ++i) {
        if (recipe[i] == '\1') {
            if (next >= args.size())
                return Fail("a string concatenation's recipe asks for more values than it has");
            flush();
            pieces.push_back(args[next++]);
        } else if (recipe[i] == '\2') {
            SLoadable loadable;
            if (constant >= bootstrap->arguments.size() ||
                !m_context.pool->Loadable(bootstrap->arguments[constant++], loadable))
                return Fail("a string concatenation's constant is missing");
            if (loadable.kind != SLoadable::kindString)
                return Fail("a string concatenation's constant is not a string");
            text += std::string(loadable.text);
        } else {
            text += recipe[i];
        }
    }
    flush();
    if (next != args.size())
        return Fail("a string concatenation's recipe leaves values out");
    // The first or second piece must be a String for + to concatenate.
    if (pieces.empty() || !(pieces[0]->type == "Ljava/lang/String;" && pieces[0]->kind == EExpression::literal))
        pieces.insert(pieces.begin(), TextLiteral("Ljava/lang/String;", "\"\""));
    auto concat = MakeExpression(EExpression::concat, "Ljava/lang/String;", pieces);
    stack.push_back(concat);
    return CheckDepth(concat);
}

// Pushes first and checks afterwards. A failure leaves the entry on the stack, which does no harm
// as the reading stops there.
bool CMethodDecompiler::Push(Stack& stack, ExpressionPtr e)
{
    stack.push_back(e);
    return CheckDepth(e);
}

bool CMethodDecompiler::EmitExpression(ExpressionPtr e, int writtenVariable, Stack& stack, std::vector<SStatement>& out,
                                       bool expressionOnly)
{
    if (expressionOnly)
        return Fail("a statement inside an expression");
    SStatement s;
    s.expr = std::move(e);
    return CheckDepth(s.expr) && Emit(stack, out, std::move(s), writtenVariable);
}

// Sorts an instruction by its opcode, where each test relies on the ones before it having taken
// the lower numbers. Jumps, switches, returns and throws are not meant to come here: Region and
// Tests look for them first. With expressionOnly set, nothing may be written to out.
bool CMethodDecompiler::Step(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    if (++m_steps > m_limits.steps)
        return Fail("the method takes too long to decompile");
    // Region opens a try statement before it steps through an instruction, so a range still
    // unopened here begins in the middle of an expression.
    if (StartsTry(index))
        return Fail("a try block that starts inside an expression");
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    const std::uint8_t op = insn.in.opcode;
    if (op <= 20)
        return PushConstant(insn, stack);
    if (op <= 25)
        return LoadLocal(index, static_cast<int>(insn.in.operand), "IJFDA"[op - 21], stack);
    // Four slots for each of five kinds: aload_1 is 43, so the kind is entry (43 - 26) / 4 = 4, an
    // object, and the slot is 17 % 4 = 1.
    if (op <= 45)
        return LoadLocal(index, (op - 26) % 4, "IJFDA"[(op - 26) / 4], stack);
    if (op <= 53)
        return LoadElement(op, stack);
    if (op <= 78)
        return StoreLocal(index, stack, out, expressionOnly);
    if (op <= 86)
        return StoreElement(stack, out, expressionOnly);
    if (op <= 95)
        return StackOperation(index, stack, out, expressionOnly);
    if (op <= 152)
        return Arithmetic(index, stack, out, expressionOnly);
    return ObjectOperation(index, stack, out, expressionOnly);
}

bool CMethodDecompiler::PushConstant(const SInsn& insn, Stack& stack)
{
    const std::uint8_t op = insn.in.opcode;
    switch (op) {
    case 0:
        return true;
    case 1:
        return Push(stack, TextLiteral("N", "null"));
    case 2: case 3: case 4: case 5: case 6: case 7: case 8:
        // The opcodes 2 to 8 are iconst_m1 to iconst_5, so taking off 3 gives the number: 2 is -1
        // and 8 is 5.
        return Push(stack, IntLiteral(op - 3));
    case 9: case 10:
        return Push(stack, TextLiteral("J", op == 9 ? "0L" : "1L"));
    case 11: case 12: case 13:
        return Push(stack, TextLiteral("F", op == 11 ? "0.0f" : op == 12 ? "1.0f" : "2.0f"));
    case 14: case 15:
        return Push(stack, TextLiteral("D", op == 14 ? "0.0" : "1.0"));
    case 16: case 17:
        return Push(stack, IntLiteral(insn.in.operand));
    default:
        return LoadConstant(static_cast<long>(insn.in.operand), stack);
    }
}

bool CMethodDecompiler::LoadConstant(long poolIndex, Stack& stack)
{
    SLoadable loadable;
    if (!m_context.pool->Loadable(poolIndex, loadable))
        return Fail("ldc names no constant");
    float f = 0;
    double d = 0;
    std::string quoted;
    switch (loadable.kind) {
    case SLoadable::kindInteger:
        // The pool hands over raw bits. Narrowing them to 32 bits and reading those as signed
        // restores negative numbers: 0xFFFFFFFF becomes -1.
        return Push(stack, IntLiteral(static_cast<std::int32_t>(static_cast<std::uint32_t>(loadable.bits))));
    case SLoadable::kindFloat: {
        const auto bits = static_cast<std::uint32_t>(loadable.bits);
        // The bytes are copied instead of converting the number, since the constant is the bit
        // pattern of the float and not an integer value.
        std::memcpy(&f, &bits, sizeof f);
        return Push(stack, TextLiteral("F", FloatLiteral(f)));
    }
    case SLoadable::kindLong:
        return Push(stack, TextLiteral("J", std::to_string(static_cast<std::int64_t>(loadable.bits)) + "L"));
    case SLoadable::kindDouble:
        std::memcpy(&d, &loadable.bits, sizeof d);
        return Push(stack, TextLiteral("D", DoubleLiteral(d)));
    case SLoadable::kindString:
        AppendJavaQuoted(quoted, loadable.text, '"');
        return Push(stack, TextLiteral("Ljava/lang/String;", quoted));
    case SLoadable::kindClass: {
        auto e = MakeExpression(EExpression::classLiteral, "Ljava/lang/Class;");
        e->text = ClassDescriptor(loadable.text);
        if (!IsFieldDescriptor(e->text))
            return Fail("a class literal of no class");
        return Push(stack, e);
    }
    default:
        return Fail("ldc of a method handle, method type or dynamic constant is not decompiled");
    }
}

bool CMethodDecompiler::LoadLocal(int index, int slot, char kind, Stack& stack)
{
    // In an instance method slot 0 is the receiver. StoreLocal refuses to write that slot, so this
    // holds at each place in the method.
    if (slot == 0 && kind == 'A' && !(m_access & accStatic))
        return Push(stack, MakeExpression(EExpression::thisRef, ClassDescriptor(m_context.thisName)));
    const int id = Variable(slot, kind, index, false);
    SVariable& variable = m_variables[static_cast<std::size_t>(id)];
    if (variable.type.empty())
        return Fail("a local is read before it is given a value");
    auto e = MakeExpression(EExpression::local, variable.type);
    e->variable = id;
    return Push(stack, e);
}

bool CMethodDecompiler::LoadElement(std::uint8_t op, Stack& stack)
{
    // iaload ... saload; aaload's element is the array's.
    static const char* const kElements[] = {"I", "J", "F", "D", nullptr, "B", "C", "S"};
    const char* type = kElements[op - 46];
    ExpressionPtr i;
    ExpressionPtr a;
    if (!Pop(stack, i) || !Pop(stack, a))
        return false;
    if (a->type.size() < 2 || a->type[0] != '[')
        return Fail("an array read from a value whose array type is unknown");
    std::string element = type ? type : a->type.substr(1);
    if (op == 51 && a->type == "[Z")
        element = "Z";
    return Push(stack, MakeExpression(EExpression::arrayElement, element, {a, i}));
}

bool CMethodDecompiler::StoreElement(Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    ExpressionPtr v;
    ExpressionPtr i;
    ExpressionPtr a;
    if (!Pop(stack, v) || !Pop(stack, i))
        return false;
    // Raised for the one Pop that takes the array, as this is the use Pop must let through while
    // another reference still waits. It is lowered before the result is looked at, so a failure
    // doesn't leave it set.
    m_fillingArray = true;
    const bool popped = Pop(stack, a);
    m_fillingArray = false;
    if (!popped)
        return false;
    if (a->initializing && !stack.empty() && stack.back() == a) {
        // The first argument of the array is its length and the elements follow, so the next index
        // is the number of arguments less one. For {7, 8} the list grows from 2 to 2, 7 to 2, 7,
        // 8, and indexes 0 and 1 are expected in turn. A skipped or repeated index can't be
        // written as an initializer.
        if (i->kind != EExpression::literal || i->value != static_cast<std::int64_t>(a->args.size()) - 1 ||
            i->value >= a->args[0]->value || v->kind == EExpression::uninitialized)
            return Fail("an array initializer that stores out of order");
        a->args.push_back(v);
        // The node already exists and gets a new child, so its depth has to be raised by hand
        // before it is checked.
        a->depth = std::max(a->depth, v->depth + 1);
        return CheckDepth(a);
    }
    if (a->initializing)
        return Fail("a new array used while it is being filled");
    if (a->type.size() < 2 || a->type[0] != '[')
        return Fail("an array written through a value whose array type is unknown");
    auto target = MakeExpression(EExpression::arrayElement, a->type.substr(1), {a, i});
    auto assign = MakeExpression(EExpression::assign, target->type, {target, v});
    // As with locals, a copy of the stored value left by a dup turns the assignment into a value.
    if (!stack.empty() && stack.back() == v) {
        stack.back() = assign;
        return CheckDepth(assign);
    }
    return EmitExpression(assign, -1, stack, out, expressionOnly);
}

bool CMethodDecompiler::StackOperation(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    const std::uint8_t op = m_insns[static_cast<std::size_t>(index)].in.opcode;
    if (op <= 88)
        return Drop(op == 88, stack, out, expressionOnly);
    // From 89 on, three forms copy one word and three copy two, passing over 0, 1 or 2 words. For
    // dup2_x1, 93, this gives 4 / 3 + 1 = 2 words and 4 % 3 = 1 to pass.
    if (op <= 94)  // dup, dup_x1, dup_x2, dup2, dup2_x1, dup2_x2
        return Duplicate(index, (op - 89) / 3 + 1, (op - 89) % 3, stack, out, expressionOnly);
    if (stack.size() < 2)
        return Fail("the operand stack runs empty");
    // Exchanging two values also exchanges the order in which they are evaluated. Both must be
    // stable for that not to matter, and Spill turns them into reads of temporaries if they
    // aren't.
    if (!IsStable(stack[stack.size() - 1]) || !IsStable(stack[stack.size() - 2])) {
        if (expressionOnly || !Spill(stack, out, -1))
            return Fail("a swap inside an expression");
    }
    std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
    return true;
}

// Gets rid of one or two values without losing their effects. Calls, creations, assignments and
// increments become statements, stable values vanish, and the rest fails because Java has no
// statement for it.
bool CMethodDecompiler::Drop(bool twoWords, Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    ExpressionPtr v;
    if (!Pop(stack, v))
        return false;
    std::vector<ExpressionPtr> dropped = {v};
    // pop2 removes either one long or double or two smaller values. The second one popped was
    // pushed first, so it goes to the front and its effect comes first.
    if (twoWords && Words(v->type) == 1) {
        if (!Pop(stack, v))
            return false;
        dropped.insert(dropped.begin(), v);
    }
    for (const ExpressionPtr& e : dropped) {
        if (IsStable(e))
            continue;
        // outer.new Inner() checks outer itself: the check javac writes before it is not written.
        if (e->kind == EExpression::invokeStatic && e->owner == "java/util/Objects" && e->name == "requireNonNull" &&
            e->args.size() == 1 && IsStable(e->args[0]) &&
            std::any_of(stack.begin(), stack.end(), [&](const ExpressionPtr& x) {
                return x->kind == EExpression::uninitialized && m_context.names->IsInnerInstanceClass(x->owner);
            }))
            continue;
        if (e->kind == EExpression::invoke || e->kind == EExpression::invokeStatic ||
            e->kind == EExpression::invokeSpecial || e->kind == EExpression::newObject ||
            e->kind == EExpression::assign || e->kind == EExpression::postIncrement) {
            // Tells that the value of this node is not used, so it can be written as a statement
            // of its own.
            e->isStatement = true;
            if (!EmitExpression(e, -1, stack, out, expressionOnly))
                return false;
            continue;
        }
        return Fail("a value computed and dropped");
    }
    return true;
}

bool CMethodDecompiler::Arithmetic(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    static const char* const kOperators[] = {"+", "-", "*", "/", "%"};            // iadd ... drem
    static const char* const kBitOperators[] = {"<<", ">>", ">>>", "&", "|", "^"};  // ishl ... lxor
    static const char* const kConversions[] = {"J", "F", "D", "I", "F", "D", "I", "J",
                                               "D", "I", "J", "F", "B", "C", "S"};  // i2l ... i2s
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    const std::uint8_t op = insn.in.opcode;
    // The operators come in groups of four, one each for int, long, float and double: imul is 104,
    // which is 8 past 96, so entry 2 is * and type 0 is I.
    if (op <= 115)
        return Binary(kOperators[(op - 96) / 4], std::string(1, "IJFD"[(op - 96) % 4]), stack);
    if (op <= 119)
        return Negation(std::string(1, "IJFD"[op - 116]), stack);
    // Here int and long alternate: lshl is 121, so (121 - 120) / 2 picks << and the odd remainder
    // picks J.
    if (op <= 131)
        return Binary(kBitOperators[(op - 120) / 2], (op - 120) % 2 ? "J" : "I", stack);
    if (op == 132)
        return Increment(index, stack, out, expressionOnly);
    // The table is in opcode order from i2l, 133, on: i2b is 145 and finds B at entry 12.
    if (op <= 147)
        return Convert(kConversions[op - 133], stack);
    // lcmp, fcmpl, fcmpg, dcmpl, dcmpg
    ExpressionPtr b;
    ExpressionPtr a;
    if (!Pop(stack, b) || !Pop(stack, a))
        return false;
    // The three-way result has no Java operator. ConditionOf merges it with the test against zero
    // that follows; other users of a value refuse this kind. The instruction's name goes along in
    // text, because the float forms differ in what they give for NaN.
    auto e = MakeExpression(EExpression::compareThree, "I", {a, b});
    e->text = insn.in.name;
    return Push(stack, e);
}

bool CMethodDecompiler::Binary(const char* text, std::string type, Stack& stack)
{
    ExpressionPtr b;
    ExpressionPtr a;
    if (!Pop(stack, b) || !Pop(stack, a))
        return false;
    if (a->kind == EExpression::compareThree || b->kind == EExpression::compareThree || KindOf(a->type) == 'A' ||
        KindOf(b->type) == 'A')
        return Fail("arithmetic on a value that is no number");
    // The bytecode uses the int instruction for booleans too. When both sides are boolean the
    // result stays boolean; in other cases it is the int the opcode names.
    if ((std::strcmp(text, "&") == 0 || std::strcmp(text, "|") == 0 || std::strcmp(text, "^") == 0) &&
        a->type == "Z" && b->type == "Z")
        type = "Z";
    auto e = MakeExpression(EExpression::binary, type, {a, b});
    e->text = text;
    return Push(stack, e);
}

bool CMethodDecompiler::Negation(std::string type, Stack& stack)
{
    ExpressionPtr a;
    if (!Pop(stack, a))
        return false;
    if (KindOf(a->type) == 'A' || a->kind == EExpression::compareThree)
        return Fail("a negation of a value that is no number");
    auto e = MakeExpression(EExpression::unary, std::move(type), {a});
    e->text = "-";
    return Push(stack, e);
}

bool CMethodDecompiler::Convert(const char* type, Stack& stack)
{
    ExpressionPtr a;
    if (!Pop(stack, a))
        return false;
    if (KindOf(a->type) == 'A' || a->kind == EExpression::compareThree)
        return Fail("a conversion of a value that is no number");
    return Push(stack, MakeExpression(EExpression::cast, type, {a}));
}

// Recognises a field or array element that is incremented while its old value is used, as in x =
// o.f++: a dup of the value, the constant 1, an add or subtract, an optional narrowing and the
// store back. Returning false gives no reason, since it just means the instruction is read in the
// ordinary way. On success next points past the store.
bool CMethodDecompiler::Increment(int index, int end, Stack& stack, int& next)
{
    const std::uint8_t op = m_insns[static_cast<std::size_t>(index)].in.opcode;
    if (stack.empty() || index + 3 >= end)
        return false;
    const ExpressionPtr value = stack.back();
    const std::string& type = value->type;
    const char kind = KindOf(type);
    const bool wide = kind == 'J' || kind == 'D';
    // The dup that copies the value below what its store takes: nothing for a static field, the
    // object for a field, the array and index for an element.
    std::size_t below = 0;
    // The dup must slip its copy under exactly what the store will take, and a long or double
    // needs the two-word form. For o.f of type int that is dup_x1, 90; if f were a long it would
    // be dup2_x1, 93.
    if (value->kind == EExpression::staticField && op == (wide ? 92 : 89))
        below = 0;
    else if (value->kind == EExpression::field && op == (wide ? 93 : 90))
        below = 1;
    else if (value->kind == EExpression::arrayElement && op == (wide ? 94 : 91))
        below = 2;
    else
        return false;
    if (stack.size() < below + 1)
        return false;
    // The object, or array and index, waiting under the value must be the same nodes the value was
    // read through. Otherwise the store would go to another place than the read.
    for (std::size_t i = 0; i < below; ++i)
        if (stack[stack.size() - 1 - below + i] != value->args[i])
            return false;
    static const std::string kKinds = "IJFD";
    const std::size_t k = kKinds.find(kind);
    if (k == std::string::npos)
        return false;
    const auto at = [&](int i) { return m_insns[static_cast<std::size_t>(i)].in.opcode; };
    int i = index + 1;
    // The constant 1 in the value's own kind: iconst_1, lconst_1, fconst_1 or dconst_1.
    if (at(i) != (kind == 'I' ? 4 : kind == 'J' ? 10 : kind == 'F' ? 12 : 15))
        return false;
    ++i;
    std::int64_t step = 0;
    // Add and subtract lie in the order I, J, F, D from 96 and 100 on, so the position of the kind
    // picks the opcode: for a long, ladd is 97 and lsub is 101.
    if (at(i) == 96 + k)
        step = 1;
    else if (at(i) == 100 + k)
        step = -1;
    else
        return false;
    ++i;
    // A byte, char or short is narrowed back before it is stored.
    const std::uint8_t narrowing = type == "B" ? 145 : type == "C" ? 146 : type == "S" ? 147 : 0;
    if (narrowing != 0) {
        if (i >= end || at(i) != narrowing)
            return false;
        ++i;
    }
    if (i >= end)
        return false;
    const std::uint8_t store = at(i);
    if (value->kind == EExpression::arrayElement) {
        // iastore lastore fastore dastore aastore bastore castore sastore
        static const std::string kElements = "IJFDABCS";
        // bastore serves boolean arrays as well as byte arrays, so both look up B.
        const char element = type == "Z" ? 'B' : type[0];
        if (kElements.find(element) == std::string::npos || store != 79 + kElements.find(element))
            return false;
    } else {
        // The field stored must be the field that was read, by owner, name and type.
        SMemberRef ref;
        if (store != (value->kind == EExpression::staticField ? 179 : 181) ||
            !m_context.pool->Member(m_insns[static_cast<std::size_t>(i)].in.operand, ref) || ref.owner != value->owner ||
            ref.name != value->name || ref.descriptor != type)
            return false;
    }
    // Nothing may jump into the middle of the pattern.
    for (int j = index + 1; j <= i; ++j)
        if (!m_sources[static_cast<std::size_t>(j)].empty())
            return false;
    auto inc = MakeExpression(EExpression::postIncrement, type, {value});
    inc->value = step;
    // Takes away the value and whatever it was read through, and leaves the increment as the one
    // value in their place.
    stack.resize(stack.size() - 1 - below);
    stack.push_back(inc);
    next = i + 1;
    return true;
}

// iinc changes a local directly, without the stack. If the top entry is a read of the same local
// and the step is one up or down, the two become i++ or i-- as a value. Otherwise it is a
// statement, and passing the variable's number makes EmitExpression save older reads of it that
// still wait.
bool CMethodDecompiler::Increment(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    const int id = Variable(static_cast<int>(insn.in.operand), 'I', index, true);
    // Arithmetic is done on the local, so it is recorded as an int and a boolean store elsewhere
    // can't settle its type alone.
    if (!m_variables[static_cast<std::size_t>(id)].typeFromTable)
        m_storeTypes[static_cast<std::size_t>(id)].push_back("I");
    auto local = MakeExpression(EExpression::local, m_variables[static_cast<std::size_t>(id)].type);
    local->variable = id;
    auto inc = MakeExpression(EExpression::postIncrement, local->type, {local});
    inc->value = insn.in.operand2;
    if (!stack.empty() && stack.back()->kind == EExpression::local && stack.back()->variable == id &&
        (inc->value == 1 || inc->value == -1)) {
        // As for a store: f(i, i++) reads the waiting i first.
        stack.back() = inc;
        return true;
    }
    inc->isStatement = true;
    return EmitExpression(inc, id, stack, out, expressionOnly);
}

bool CMethodDecompiler::ObjectOperation(int index, Stack& stack, std::vector<SStatement>& out, bool expressionOnly)
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    switch (insn.in.opcode) {
    case 178: return AccessField(index, true, false, stack, out, expressionOnly);
    case 179: return AccessField(index, true, true, stack, out, expressionOnly);
    case 180: return AccessField(index, false, false, stack, out, expressionOnly);
    case 181: return AccessField(index, false, true, stack, out, expressionOnly);
    case 182: case 183: case 184: case 185:
        return Invoke(index, stack, out, expressionOnly);
    case 186:
        return InvokeDynamic(index, stack, out, expressionOnly);
    case 187:
        return NewObject(insn, stack);
    case 188: case 189: case 197:
        return NewArray(insn, stack);
    case 190: {
        ExpressionPtr a;
        if (!Pop(stack, a))
            return false;
        if (a->type.empty() || a->type[0] != '[')
            return Fail("the length of a value that is no array");
        return Push(stack, MakeExpression(EExpression::arrayLength, "I", {a}));
    }
    case 192: case 193:
        return CheckType(insn, stack);
    case 194: case 195:
        return Fail("synchronized blocks are not decompiled");
    default:
        return Fail(std::string("the instruction ") + std::string(insn.in.name) + " is not decompiled here");
    }
}

// Reads or writes a field, after sorting out those that exist in the class file but not in the
// source: fields holding a captured local, fields holding the outer instance, and the tables of
// enum switches.
bool CMethodDecompiler::AccessField(int index, bool isStatic, bool isPut, Stack& stack, std::vector<SStatement>& out,
                                    bool expressionOnly)
{
    SMemberRef ref;
    if (!m_context.pool->Member(m_insns[static_cast<std::size_t>(index)].in.operand, ref) ||
        !IsFieldDescriptor(ref.descriptor))
        return Fail("a field access names no field");
    ExpressionPtr value;
    if (isPut && !Pop(stack, value))
        return false;
    ExpressionPtr object;
    if (!isStatic && !Pop(stack, object))
        return false;
    if (object && (KindOf(object->type) != 'A' || object->kind == EExpression::uninitialized))
        return Fail("a field of a value that is no object");
    const std::string type(ref.descriptor);
    // A local an anonymous class captured, read through the field it keeps it in (its own or an outer one's).
    if (object && ((object->kind == EExpression::thisRef && ref.owner == m_context.thisName) ||
                   (object->kind == EExpression::outerThis && object->owner == ref.owner))) {
        const auto owner = m_context.captured.find(std::string(ref.owner));
        if (owner != m_context.captured.end() && owner->second.count(std::string(ref.name))) {
            // In the constructor such a store has no counterpart in the source. It is dropped with
            // its value, and returning true without a statement keeps the list empty for the call
            // of the super constructor.
            if (isPut)
                return m_name == "<init>" && object->kind == EExpression::thisRef
                           ? true
                           : Fail("a captured local is stored outside the constructor");
            auto captured = MakeExpression(EExpression::captured, type);
            captured->owner = std::string(ref.owner);
            captured->name = std::string(ref.name);
            return Push(stack, captured);
        }
    }
    const bool unnameable = m_context.names->IsUnnameable(ref.owner) && !m_context.names->IsLocal(ref.owner);
    // An enum switch's table, read as the key of a switch, which writes the enum instead (Nameable
    // sees that nothing else reads it).
    const bool switchTable = isStatic && !isPut && unnameable && type == "[I" && !ref.name.empty() &&
                             m_context.enumSwitchMap && m_context.enumSwitchMap(ref.owner, ref.name);
    // A class without a name can't be written as the owner of a field. Exceptions are this class
    // itself, a switch table, which Switch replaces, and the outer-instance field that a chain is
    // read through.
    if (unnameable && ref.owner != m_context.thisName && !switchTable &&
        !(object && object->kind == EExpression::outerThis && object->owner == ref.owner &&
          ref.name.rfind("this$", 0) == 0))
        return Fail("a field of an anonymous or local class");
    // Outer.Inner.this.this$0 is Outer.this: an inner class's outer instance, read through its chain.
    if (!isPut && object && object->kind == EExpression::outerThis && ref.name.rfind("this$", 0) == 0 &&
        (m_context.names->IsInnerInstanceClass(ref.owner) || unnameable) && type.size() > 2 && type[0] == 'L') {
        auto outer = MakeExpression(EExpression::outerThis, type);
        outer->owner = type.substr(1, type.size() - 2);
        return Push(stack, outer);
    }
    if (object && object->kind == EExpression::thisRef && ref.owner == m_context.thisName &&
        !m_context.outerField.empty() && ref.name == m_context.outerField) {
        // Like a captured local, the outer instance is stored by the constructor without the
        // source saying so. The store vanishes; the same store in another method is refused.
        if (isPut)
            return m_name == "<init>" ? true : Fail("the outer instance is stored outside a constructor");
        auto outer = MakeExpression(EExpression::outerThis, type);
        outer->owner = m_context.outerClass;
        return Push(stack, outer);
    }
    if (value && KindOf(value->type) != KindOf(type) && !(value->type == "N" && KindOf(type) == 'A'))
        return Fail("a field stored with the wrong kind of value");
    if (!CSourceNames::IsIdentifier(ref.name))
        return Fail(NoIdentifier("a field", ref.name));
    auto target =
        isStatic ? MakeExpression(EExpression::staticField, type) : MakeExpression(EExpression::field, type, {object});
    target->owner = std::string(ref.owner);
    target->name = std::string(ref.name);
    if (!isPut)
        return Push(stack, target);
    auto assign = MakeExpression(EExpression::assign, type, {target, value});
    // The stored value is still wanted, so the assignment replaces its copy on the stack.
    if (!stack.empty() && stack.back() == value) {
        stack.back() = assign;
        return CheckDepth(assign);
    }
    return EmitExpression(assign, -1, stack, out, expressionOnly);
}

bool CMethodDecompiler::NewObject(const SInsn& insn, Stack& stack)
{
    std::string_view name;
    if (!m_context.pool->ClassName(insn.in.operand, name) || name[0] == '[')
        return Fail("new names no class");
    if (m_context.names->IsUnnameable(name) && !m_context.localClass)
        return Fail("an anonymous or local class is created");
    auto e = MakeExpression(EExpression::uninitialized, ClassDescriptor(name));
    e->owner = std::string(name);
    e->value = insn.in.pc;  // an anonymous class is written where the code makes it
    return Push(stack, e);
}

bool CMethodDecompiler::NewArray(const SInsn& insn, Stack& stack)
{
    const std::uint8_t op = insn.in.opcode;
    std::string type;
    int dims = 1;
    if (op == 188) {
        static const char* kTypes[] = {"Z", "C", "F", "D", "B", "S", "I", "J"};
        // The operand is a type code from 4 to 11 that indexes the table: 10 gives entry 6, an int
        // array.
        if (insn.in.operand < 4 || insn.in.operand > 11)
            return Fail("newarray of an unknown type");
        type = std::string("[") + kTypes[insn.in.operand - 4];
    } else {
        std::string_view name;
        if (!m_context.pool->ClassName(insn.in.operand, name))
            return Fail("an array of no class");
        type = op == 189 ? "[" + ClassDescriptor(name) : std::string(name);
        if (op == 197)
            dims = insn.in.operand2;
    }
    if (!IsFieldDescriptor(type) || dims < 1 || static_cast<std::size_t>(dims) > type.find_first_not_of('['))
        return Fail("an array type that cannot be");
    std::vector<ExpressionPtr> lengths(static_cast<std::size_t>(dims));
    // The last length was pushed last, so the list is filled from its end.
    for (int i = dims; i-- > 0;) {
        if (!Pop(stack, lengths[static_cast<std::size_t>(i)]))
            return false;
        if (KindOf(lengths[static_cast<std::size_t>(i)]->type) != 'I')
            return Fail("an array length that is no int");
    }
    return Push(stack, MakeExpression(EExpression::newArray, type, lengths));
}

bool CMethodDecompiler::CheckType(const SInsn& insn, Stack& stack)
{
    std::string_view name;
    ExpressionPtr a;
    if (!m_context.pool->ClassName(insn.in.operand, name) || !Pop(stack, a))
        return Fail("checkcast or instanceof names no class");
    if (KindOf(a->type) != 'A' || a->kind == EExpression::uninitialized)
        return Fail("a cast of a value that is no object");
    const std::string type = ClassDescriptor(name);
    if (!IsFieldDescriptor(type))
        return Fail("a cast to no type");
    if (m_context.names->IsUnnameable(name) && !m_context.names->IsLocal(name))
        return Fail("a cast to an anonymous class");
    if (insn.in.opcode == 192)
        return Push(stack, MakeExpression(EExpression::cast, type, {a}));
    auto e = MakeExpression(EExpression::instanceOf, "Z", {a});
    e->text = type;
    // The index is worked out from where the instruction lies in m_insns, so insn has to be a
    // reference into that vector and not a copy.
    const auto site = m_patterns.find(static_cast<int>(&insn - m_insns.data()));
    if (site != m_patterns.end()) {
        auto pattern = std::make_shared<SPattern>();
        if (!MakePattern(site->second, *pattern))
            return false;
        // A record pattern is kept whole because it has parts. A plain type pattern needs nothing
        // but the number of its binding, which is where ChangedLocals looks for it.
        if (pattern->record)
            e->pattern = std::move(pattern);
        else
            e->variable = pattern->variable;
    }
    return Push(stack, e);
}

// Pops what the jump at index compares and gives the condition under which the jump is taken,
// which in compiled code is often the opposite of what the source tests. The opcode ranges are
// tests against zero, comparisons of two ints or two references, and null tests.
bool CMethodDecompiler::ConditionOf(int index, Stack& stack, ExpressionPtr& cond)
{
    const std::uint8_t op = m_insns[static_cast<std::size_t>(index)].in.opcode;
    static const char* kOps[] = {"==", "!=", "<", ">=", ">", "<="};
    ExpressionPtr b;
    ExpressionPtr a;
    if (op >= 153 && op <= 158) {
        if (!Pop(stack, a))
            return false;
        const char* text = kOps[op - 153];
        // The comparison before the jump left a three-way result; with the jump's operator the two
        // become a single a < b.
        if (a->kind == EExpression::compareThree) {
            cond = CompareThree(a, text);
            return cond != nullptr || Fail("a comparison of unknown kind");
        }
        if (KindOf(a->type) != 'I')
            return Fail("a test of a value that is no int");
        if (const ExpressionPtr test = TestOfChoice(a); test && (op == 153 || op == 154)) {
            cond = op == 154 ? test : Negate(test);
            return CheckDepth(cond);
        }
        if (a->type == "Z" && (op == 153 || op == 154)) {
            // ifne, 154, jumps when the boolean is true, so the value itself is the condition;
            // ifeq, 153, jumps when it is false and needs it negated.
            cond = op == 154 ? a : Negate(a);
            return CheckDepth(cond);
        }
        cond = Comparison(text, a, IntLiteral(0));
        return CheckDepth(cond);
    }
    if (op >= 159 && op <= 166) {
        if (!Pop(stack, b) || !Pop(stack, a))
            return false;
        const bool refs = op >= 165;
        if ((KindOf(a->type) == 'A') != refs || (KindOf(b->type) == 'A') != refs || KindOf(a->type) == '?' ||
            a->kind == EExpression::compareThree || b->kind == EExpression::compareThree ||
            (!refs && (KindOf(a->type) != 'I' || KindOf(b->type) != 'I')))
            return Fail("a comparison of values of the wrong kind");
        cond = Comparison(kOps[refs ? op - 165 : op - 159], a, b);
        return CheckDepth(cond);
    }
    if (!Pop(stack, a))
        return false;
    if (KindOf(a->type) != 'A' || a->kind == EExpression::uninitialized)
        return Fail("a null test of a value that is no object");
    cond = Comparison(op == 198 ? "==" : "!=", a, TextLiteral("N", "null"));
    return CheckDepth(cond);
}

// Ranges marked as consumed no longer count. Their first instruction is then read as ordinary code
// of the block, instead of opening the same try again.
bool CMethodDecompiler::StartsTry(int index) const
{
    for (const SHandler& handler : m_handlers)
        if (!handler.consumed && handler.start == index)
            return true;
    return false;
}

// True when no jump from outside lands between begin and end. The instruction at begin is left
// out, since a block may be entered there from anywhere, and so is end, which lies behind the
// block.
bool CMethodDecompiler::IsInside(int begin, int end) const
{
    for (int t = begin + 1; t < end; ++t)
        for (int source : m_sources[static_cast<std::size_t>(t)])
            if (source < begin || source >= end)
                return false;
    return true;
}

// A loop head is a place that a goto or conditional jump at or after it goes back to; last
// receives the furthest such jump before end. The head of a loop that is already open is no
// candidate, or the body of the loop would open the same loop again without end.
bool CMethodDecompiler::IsLoopHeadCandidate(int index, int end, int& last) const
{
    for (const SBreakable& b : m_breakables)
        if (b.isLoop && b.head == index)
            return false;
    last = -1;
    for (int source : m_sources[static_cast<std::size_t>(index)])
        if (source >= index && source < end) {
            const std::uint8_t op = m_insns[static_cast<std::size_t>(source)].in.opcode;
            if (IsGoto(op) || IsConditionalJump(op))
                last = std::max(last, source);
        }
    return last >= 0;
}

// Finds a break or continue that leads to target, looking from the innermost open loop or switch
// outwards. A label is made when a plain word would hit an inner one; it is noted in the open
// entry, so the loop can print it once its body is read. Returns false, without a reason, if no
// such statement exists.
bool CMethodDecompiler::JumpStatement(int target, SStatement& out)
{
    bool innermostLoop = true;
    bool innermostAny = true;
    for (std::size_t i = m_breakables.size(); i-- > 0;) {
        SBreakable& b = m_breakables[i];
        if (b.isLoop && b.head == target) {
            out.kind = EStatement::continueLoop;
            ++b.continues;
            // A switch in between doesn't matter for continue, but it does for break, hence the
            // two flags. With a loop at position 0 and a switch at 1, a jump to the loop's head is
            // a plain continue, while a jump to its exit needs break label1.
            if (!innermostLoop) {
                if (b.label.empty())
                    b.label = "label" + std::to_string(i + 1);
                out.label = b.label;
            }
            return true;
        }
        // A jump to a place that holds just another goto may have been sent straight on to the
        // final target. Leaving the loop would then arrive at the same place, so it counts as a
        // break too.
        const bool exitGoesThere = b.exit >= 0 && static_cast<std::size_t>(b.exit) < m_insns.size() &&
                                   IsGoto(m_insns[static_cast<std::size_t>(b.exit)].in.opcode) &&
                                   m_insns[static_cast<std::size_t>(b.exit)].target == target;
        if (b.exit == target || exitGoesThere) {
            out.kind = EStatement::breakLoop;
            if (!innermostAny) {
                if (b.label.empty())
                    b.label = "label" + std::to_string(i + 1);
                out.label = b.label;
            }
            return true;
        }
        if (b.isLoop)
            innermostLoop = false;
        innermostAny = false;
    }
    return false;
}

// Decides whether a goto needs a statement. follows lists the places where control arrives when
// the block simply ends, so a jump there from the block's last instruction is left out. Elsewhere
// it has to be a break or continue.
bool CMethodDecompiler::Jump(int index, int target, int end, const std::vector<int>& follows,
                             std::vector<SStatement>& out)
{
    const bool last = index + 1 == end;
    if (target == index + 1)
        return true;  // a jump to the next instruction does nothing
    if (last && (target == end || std::find(follows.begin(), follows.end(), target) != follows.end()))
        return true;
    SStatement statement;
    if (!JumpStatement(target, statement))
        return Fail("a jump from " + std::to_string(m_insns[static_cast<std::size_t>(index)].in.pc) +
                    " that is no break, continue or end of a block");
    out.push_back(std::move(statement));
    return true;
}

// Collects the tests that follow one another from index on, as pieces Reduce can join with && and
// ||. A piece notes where it starts, its condition, where it jumps, where it falls through and
// which instruction jumps. chainEnd is the first instruction after the last piece; the number of
// pieces stays at 64 or below.
void CMethodDecompiler::Tests(int index, int end, const Stack& stack, ExpressionPtr first, std::vector<SNode>& pieces,
                              int& chainEnd)
{
    pieces.push_back({index, std::move(first), m_insns[static_cast<std::size_t>(index)].target, index + 1, index});
    int pos = index + 1;
    while (pos < end && pieces.size() < 64) {
        const SInsn& at = m_insns[static_cast<std::size_t>(pos)];
        // A goto right after a test is its second exit. It is entered without a condition, and
        // Reduce looks through it.
        if (IsGoto(at.in.opcode) && pieces.back().cond && pieces.back().jump == pos - 1) {
            pieces.push_back({pos, nullptr, at.target, pos + 1, pos});
            ++pos;
            continue;
        }
        // Each further test is read on a copy of the stack and may not write a statement. When it
        // turns out to be ordinary code, the real stack has not been touched.
        Stack trial = stack;
        std::vector<SStatement> none;
        int j = pos;
        bool ok = true;
        bool joined = false;  // j is where a choice of values made in this test meets
        while (j < end) {
            const std::uint8_t op = m_insns[static_cast<std::size_t>(j)].in.opcode;
            // A place that is jumped to ends the test, as its value could come from elsewhere. The
            // exception is the join of a choice just read, whose jumps NestedChoice has checked.
            if ((j > pos && !joined && !m_sources[static_cast<std::size_t>(j)].empty()) || IsGoto(op) ||
                (op >= 170 && op <= 177) || op == 191 || StartsTry(j)) {
                ok = false;
                break;
            }
            if (IsConditionalJump(op)) {
                if (!NestedChoice(j, end, trial, j))
                    break;  // the test's own jump
                joined = true;
                continue;
            }
            joined = false;
            if (!Step(j, trial, none, true)) {
                ok = false;
                break;
            }
            ++j;
        }
        ExpressionPtr c;
        // A test must consume exactly what it pushed. If values remain or the old entries differ,
        // it is no part of this condition.
        if (!ok || j >= end || !ConditionOf(j, trial, c) || trial.size() != stack.size() ||
            !std::equal(trial.begin(), trial.end(), stack.begin()))
            break;
        pieces.push_back({pos, c, m_insns[static_cast<std::size_t>(j)].target, j + 1, j});
        pos = j + 1;
    }
    chainEnd = pos;
    m_reason.clear();  // a piece that does not fit ends the tests, it is no failure
}

bool CMethodDecompiler::Reduce(const std::vector<SNode>& pieces, int count, int regionEnd, SNode& merged) const
{
    // A test's exit to a goto of the condition goes where the goto goes.
    auto forward = [&](int x) {
        // Applies one goto and doesn't follow chains. The gotos themselves are left out of the
        // list below, since after this no exit of a test leads to them.
        for (int g = 0; g < count; ++g)
            if (!pieces[static_cast<std::size_t>(g)].cond && pieces[static_cast<std::size_t>(g)].start == x)
                return pieces[static_cast<std::size_t>(g)].target;
        return x;
    };
    std::vector<SNode> v;
    for (int p = 0; p < count; ++p) {
        SNode n = pieces[static_cast<std::size_t>(p)];
        if (!n.cond)
            continue;
        n.target = forward(n.target);
        n.fall = forward(n.fall);
        v.push_back(std::move(n));
    }
    // The condition under which n goes to x, one of its exits.
    auto toward = [](const SNode& n, int x) { return n.target == x ? n.cond : Negate(n.cond); };
    // Two tests can be joined when the second is reached from the first alone. Another test
    // leading into the middle would need a condition of its own there.
    auto enteredOnlyFrom = [&](std::size_t b, std::size_t a) {
        for (std::size_t o = 0; o < v.size(); ++o)
            if (o != a && (v[o].target == v[b].start || v[o].fall == v[b].start))
                return false;
        return true;
    };
    while (v.size() > 1) {
        bool changed = false;
        for (std::size_t a = 0; a + 1 < v.size() && !changed; ++a) {
            const SNode& A = v[a];
            const SNode& B = v[a + 1];
            if (A.target == A.fall || (A.fall != B.start && A.target != B.start) || !enteredOnlyFrom(a + 1, a))
                continue;
            // One exit of A leads to B and the other must agree with an exit of B. For if (a &&
            // b), both tests jump to the else part when they fail, so the conditions are !a and !b
            // with the same target: they join to !a || !b for the jump, and IfElse negates that
            // back to a && b.
            const int other = A.fall == B.start ? A.target : A.fall;
            const ExpressionPtr toOther = toward(A, other);
            SNode m{A.start, nullptr, B.target, B.fall, B.jump};
            std::size_t merges = 1;
            if (other == B.target) {
                m.cond = Logical("||", toOther, B.cond);
            } else if (other == B.fall) {
                m.cond = Logical("&&", Negate(toOther), B.cond);
            } else if (a + 2 < v.size() && other == v[a + 2].start && enteredOnlyFrom(a + 2, a)) {
                // a ? b : c as a condition: both arms leave to the same two places.
                const SNode& C = v[a + 2];
                // In a conditional used as a test, B and C are the two arms. They have to leave to
                // the same pair of places, in either order; toward turns C's condition round if
                // needed.
                if (B.target == B.fall || (C.target != B.target && C.fall != B.target) ||
                    (C.target != B.fall && C.fall != B.fall))
                    continue;
                m.cond = Ternary(toOther, toward(C, B.target), B.cond);
                merges = 2;
            } else {
                continue;
            }
            v[a] = std::move(m);
            v.erase(v.begin() + static_cast<std::ptrdiff_t>(a) + 1,
                    v.begin() + static_cast<std::ptrdiff_t>(a + 1 + merges));
            changed = true;
        }
        if (!changed)
            return false;
    }
    merged = v.front();
    // Callers expect fall to be the code right behind the tests and target to be the jump. If the
    // two are the other way round they are exchanged and the condition negated; if neither exit is
    // that place, the tests don't belong together.
    if (merged.fall != regionEnd) {
        if (merged.target != regionEnd)
            return false;
        std::swap(merged.target, merged.fall);
        merged.cond = Negate(merged.cond);
    }
    return true;
}

// Reads the test at index together with those after it. stack must hold what the first test
// compares, and loses it. On success merged says when control jumps to target instead of going on
// at fall.
bool CMethodDecompiler::Condition(int index, int end, Stack& stack, SNode& merged)
{
    ExpressionPtr cond;
    if (!ConditionOf(index, stack, cond))
        return false;
    std::vector<SNode> pieces;
    int chainEnd = index + 1;
    Tests(index, end, stack, cond, pieces, chainEnd);
    // The longest run of tests that is entered only at its start and puts together.
    for (int k = static_cast<int>(pieces.size()); k >= 1; --k) {
        bool closed = true;
        for (int m = 1; m < k && closed; ++m)
            for (int source : m_sources[static_cast<std::size_t>(pieces[static_cast<std::size_t>(m)].start)]) {
                bool fromTest = false;
                for (int p = 0; p < k; ++p)
                    fromTest = fromTest || pieces[static_cast<std::size_t>(p)].jump == source;
                closed = closed && fromTest;
            }
        const int regionEnd = k < static_cast<int>(pieces.size()) ? pieces[static_cast<std::size_t>(k)].start : chainEnd;
        if (closed && Reduce(pieces, k, regionEnd, merged))
            return true;
    }
    return Fail("a condition that cannot be put together");
}

// Tries to read the code behind a condition as a ?: value. The fall-through arm runs from S to the
// goto before T, the other arm from T to the place that goto leads to. Returning false with no
// reason means it isn't a choice, and Conditional goes on to read an if; a reason left behind is a
// real failure.
bool CMethodDecompiler::Choice(int index, const SNode& merged, int end, const std::vector<int>& follows, Stack& stack,
                               int& next)
{
    const int S = merged.fall;
    const int T = merged.target;
    if (T <= S || T >= end || !IsGoto(m_insns[static_cast<std::size_t>(T) - 1].in.opcode))
        return false;
    const int G = m_insns[static_cast<std::size_t>(T) - 1].target;
    // The jump may also lead out of the block, to where the block goes on when it ends. Then the
    // second arm runs to the end of the block.
    const bool toFollow = G != T && (G == end || std::find(follows.begin(), follows.end(), G) != follows.end());
    const int armEnd = toFollow ? end : G;
    if (!((G > T && G < end) || toFollow) || !IsInside(index, armEnd))
        return false;
    Stack a = stack;
    Stack b = stack;
    std::vector<SStatement> none;
    std::vector<int> armFollows = {G};
    if (toFollow)
        armFollows.insert(armFollows.end(), follows.begin(), follows.end());
    // Both arms are read in expression mode on copies of the stack. Each has to add exactly one
    // value and leave the entries below as they were.
    if (!Region(S, T - 1, armFollows, a, none, true) || !Region(T, armEnd, armFollows, b, none, true) ||
        a.size() != stack.size() + 1 || b.size() != stack.size() + 1 ||
        !std::equal(stack.begin(), stack.end(), a.begin()) || !std::equal(stack.begin(), stack.end(), b.begin())) {
        m_reason.clear();
        return false;
    }
    // The condition is that of the jump to T, so its negation picks the fall-through arm first.
    // With S pushing 1, T pushing 2 and a jump on !a, this gives a ? 1 : 2.
    auto e = Ternary(Negate(merged.cond), a.back(), b.back());
    stack.push_back(e);
    next = armEnd;
    return CheckDepth(e);
}

// Looks for a ?: inside a test that is still being read. Failures are remembered for the index,
// since Tests would otherwise try the same place again at each level of nesting; Attempts clears
// the notes before a new reading. The stack is replaced only on success.
bool CMethodDecompiler::NestedChoice(int index, int end, Stack& stack, int& next)
{
    if (m_noChoice[static_cast<std::size_t>(index)])
        return false;
    Stack trial = stack;
    SNode merged;
    int join = -1;
    bool ok = Condition(index, end, trial, merged) && Choice(index, merged, end, {}, trial, join);
    // Where the arms meet is entered from them alone.
    for (std::size_t s = 0; ok && s < m_sources[static_cast<std::size_t>(join)].size(); ++s)
        ok = m_sources[static_cast<std::size_t>(join)][s] >= index && m_sources[static_cast<std::size_t>(join)][s] < join;
    m_reason.clear();
    if (!ok) {
        m_noChoice[static_cast<std::size_t>(index)] = 1;
        return false;
    }
    stack = std::move(trial);
    next = join;
    return true;
}

bool CMethodDecompiler::Conditional(int index, int end, const std::vector<int>& follows, Stack& stack,
                                    std::vector<SStatement>& out, bool expressionOnly, int& next)
{
    SNode merged;
    if (!Condition(index, end, stack, merged))
        return false;
    // An if is considered after the choice has been ruled out. Choice works on copies, so the
    // stack is still what Condition left.
    if (Choice(index, merged, end, follows, stack, next))
        return true;
    if (!m_reason.empty())
        return false;
    if (expressionOnly)
        return Fail("a statement inside an expression");
    if (!stack.empty())
        return Fail("a condition inside an expression that is not a choice of values");
    // A target in front, at the end, beyond it or among the places the block leads to means the
    // jump leaves the block. Otherwise the code between fall and target is the body of an if.
    if (merged.target <= merged.fall || merged.target > end || merged.target == end ||
        std::find(follows.begin(), follows.end(), merged.target) != follows.end())
        return IfJump(index, merged, end, follows, out, next);
    return IfElse(merged, end, follows, out, next);
}

bool CMethodDecompiler::IfJump(int index, const SNode& merged, int end, const std::vector<int>& follows,
                               std::vector<SStatement>& out, int& next)
{
    const int S = merged.fall;
    const int T = merged.target;
    SStatement statement;
    statement.kind = EStatement::ifElse;
    if (T == end || std::find(follows.begin(), follows.end(), T) != follows.end()) {
        // The jump leaves the block: what follows the test is its body.
        statement.expr = Negate(merged.cond);
        if (!IsInside(S, end))
            return Fail("a jump into the middle of a block");
        // The flags of the try ranges are saved because reading the body can use some of them up,
        // and the body may have to be read a second time.
        std::vector<bool> consumed;
        for (const SHandler& h : m_handlers)
            consumed.push_back(h.consumed);
        Stack inner;
        if (!Region(S, end, follows, inner, statement.body, false))
            return false;
        // An empty stack shows the rest of the block was a proper body, and the if takes
        // everything up to its end.
        if (inner.empty()) {
            out.push_back(std::move(statement));
            next = end;
            return true;
        }
        // What follows computes the test of the loop the jump goes to: the jump is a continue or
        // break of its own, and what follows is read again after it.
        for (std::size_t h = 0; h < m_handlers.size(); ++h)
            m_handlers[h].consumed = consumed[h];
        statement.body.clear();
    }
    // Here the jump itself is the body, as in if (c) break;, and the code after the test is read
    // by the caller from S on.
    SStatement jump;
    if (!JumpStatement(T, jump))
        return Fail("a conditional jump at " + std::to_string(m_insns[static_cast<std::size_t>(index)].in.pc) +
                    " that is no break, continue or end of a block");
    statement.expr = merged.cond;
    statement.body.push_back(std::move(jump));
    next = S;
    out.push_back(std::move(statement));
    return true;
}

// The same search as in JumpStatement, but it neither counts a continue nor makes a label, so it
// can be used to ask without committing to a statement.
bool CMethodDecompiler::IsBreakOrContinue(int target) const
{
    for (const SBreakable& b : m_breakables) {
        const bool exitGoesThere = b.exit >= 0 && static_cast<std::size_t>(b.exit) < m_insns.size() &&
                                   IsGoto(m_insns[static_cast<std::size_t>(b.exit)].in.opcode) &&
                                   m_insns[static_cast<std::size_t>(b.exit)].target == target;
        if ((b.isLoop && b.head == target) || b.exit == target || exitGoesThere)
            return true;
    }
    return false;
}

// Looks at the jumps within a then block and returns the nearest target past T that isn't a break
// or continue, or -1. With T at 10, end at 30 and jumps to 25 and 18, the else block would end at
// 18. The last instruction is left out, as the caller knows it to be a return or throw.
int CMethodDecompiler::ElseEnd(int S, int T, int end) const
{
    int nearest = -1;
    for (int k = S; k < T - 1; ++k) {
        const SInsn& insn = m_insns[static_cast<std::size_t>(k)];
        std::vector<int> targets = insn.targets;
        targets.push_back(insn.target);
        targets.push_back(insn.defaultTarget);
        for (int t : targets)
            if (t > T && t <= end && (nearest < 0 || t < nearest) && !IsBreakOrContinue(t))
                nearest = t;
    }
    return nearest;
}

bool CMethodDecompiler::IfElse(const SNode& merged, int end, const std::vector<int>& follows,
                               std::vector<SStatement>& out, int& next)
{
    const int S = merged.fall;
    const int T = merged.target;
    SStatement statement;
    statement.kind = EStatement::ifElse;
    statement.expr = Negate(merged.cond);
    int thenEnd = T;
    int elseEnd = -1;
    std::vector<int> thenFollows = {T};
    // A goto at the end of the then block shows that there is an else. With S at 3, T at 8,
    // instruction 7 going to 12 and the end at 20, the then block is 3 to 6, the else block 8 to
    // 11, and reading goes on at 12.
    const SInsn& lastInsn = m_insns[static_cast<std::size_t>(T) - 1];
    if (IsGoto(lastInsn.in.opcode) && T - 1 >= S) {
        const int G = lastInsn.target;
        if (G > T && G <= end) {
            elseEnd = G;
        } else if (G != T && std::find(follows.begin(), follows.end(), G) != follows.end()) {
            // The goto leads to where the enclosing block continues, so the else block takes up
            // the rest of this block.
            elseEnd = end;
        }
        if (elseEnd >= 0) {
            // The goto is left out of the then block, because the end of the if already says what
            // it does. Its target becomes a place the block may lead to.
            thenEnd = T - 1;
            thenFollows = {G};
            if (elseEnd == end)
                thenFollows.insert(thenFollows.end(), follows.begin(), follows.end());
        }
    } else if (T - 1 > S && (IsReturn(lastInsn.in.opcode) || lastInsn.in.opcode == 191)) {
        // A then block that ends in a return or throw may leave the if/else from inside (a try
        // statement's exit, say): the else block runs to the nearest place past it so reached.
        const int G = ElseEnd(S, T, end);
        if (G >= 0 && IsInside(T, G)) {
            elseEnd = G;
            thenFollows = {G};
            if (elseEnd == end)
                thenFollows.insert(thenFollows.end(), follows.begin(), follows.end());
        }
    }
    // Checked before anything is read: a jump into either part from outside could not be written
    // as a block.
    if (!IsInside(S, thenEnd) || (elseEnd >= 0 && !IsInside(T, elseEnd)))
        return Fail("a jump into the middle of a block");
    Stack inner;
    if (!Region(S, thenEnd, thenFollows, inner, statement.body, false))
        return false;
    if (!inner.empty())
        return Fail("a value left on the stack at the end of a block");
    if (elseEnd >= 0) {
        if (!Region(T, elseEnd, thenFollows, inner, statement.elseBody, false))
            return false;
        if (!inner.empty())
            return Fail("a value left on the stack at the end of a block");
        next = elseEnd;
    } else {
        // Without an else block, T is simply the code after the if.
        next = T;
    }
    out.push_back(std::move(statement));
    return true;
}

// Reads a loop from head to its jump back at last and replaces body by the one loop statement.
// continueAt is the head, or for a for loop the start of the update, which then is read
// separately. The breakable comes back with the label and the number of continues found inside.
bool CMethodDecompiler::LoopBody(int head, int last, int continueAt, std::vector<SStatement>& body,
                                 SBreakable& breakable)
{
    m_breakables.push_back(breakable);
    Stack stack;
    const SInsn& back = m_insns[static_cast<std::size_t>(last)];
    // With no update the body ends before the jump back. With one it ends where the update begins,
    // and falling into the update is the normal end of the body.
    const int bodyEnd = continueAt == head ? last : continueAt;
    bool ok = Region(head, bodyEnd, {continueAt}, stack, body, false);
    std::vector<SStatement> update;
    if (ok && continueAt != head) {
        Stack updateStack;
        if (!stack.empty())
            ok = Fail("a value left on the stack in a loop");
        else
            ok = Region(continueAt, last, {last}, updateStack, update, false);
        if (ok && !updateStack.empty())
            ok = Fail("a value left on the stack in a loop");
        stack = updateStack;
    }
    ExpressionPtr cond;
    if (ok && IsConditionalJump(back.in.opcode))
        ok = ConditionOf(last, stack, cond);
    if (ok && !stack.empty())
        ok = Fail("a value left on the stack in a loop");
    // The entry on the stack is a copy that JumpStatement changed while the body was read, so it
    // is fetched before it is removed. This happens on failure as well, to keep the stack of open
    // loops balanced.
    breakable = m_breakables.back();
    m_breakables.pop_back();
    if (!ok)
        return false;
    // The update of a for loop is expressions only.
    for (const SStatement& s : update) {
        if (s.kind != EStatement::expression)
            return Fail("a loop's update that is no expression");
    }
    SStatement loop;
    loop.kind = EStatement::loop;
    loop.label = breakable.label;
    for (const SStatement& s : update)
        loop.update.push_back(s.expr);
    if (cond) {
        // The tests of a || or && in the loop's condition come out of the body as its last statements,
        // if (a) continue; and if (!a) break;: when those hold every continue, they join the test.
        std::size_t first = body.size();
        int continues = 0;
        // Walks backwards over unlabelled one-statement ifs at the end of the body. They are taken
        // into the condition further down, if at all.
        while (update.empty() && first > 0) {
            const SStatement& test = body[first - 1];
            if (test.kind != EStatement::ifElse || !test.elseBody.empty() || test.body.size() != 1 ||
                !test.body.front().label.empty() || (test.body.front().kind != EStatement::continueLoop &&
                                                     test.body.front().kind != EStatement::breakLoop))
                break;
            continues += test.body.front().kind == EStatement::continueLoop;
            --first;
        }
        // In a do-while a continue goes to the test and not to the head, so the loop can take that
        // form just when no other continue is left. A body ending in if (a) continue; before the
        // test b becomes while (a || b), and if (!a) break; before b becomes while (a && b).
        if (continues == breakable.continues) {
            for (std::size_t t = body.size(); t-- > first;)
                cond = body[t].body.front().kind == EStatement::continueLoop
                           ? Logical("||", body[t].expr, cond)
                           : Logical("&&", Negate(body[t].expr), cond);
            body.erase(body.begin() + static_cast<std::ptrdiff_t>(first), body.end());
            breakable.continues = 0;
        }
        if (breakable.continues == 0 && update.empty()) {
            loop.doWhile = true;
            loop.expr = cond;
            loop.body = std::move(body);
        } else {
            loop.body = std::move(body);
            // Some continue still means the head, so the test is written out at the end of an
            // endless loop: if it holds the loop goes on, otherwise it breaks.
            SStatement again;
            again.kind = EStatement::ifElse;
            again.expr = cond;
            SStatement cont;
            cont.kind = EStatement::continueLoop;
            again.body.push_back(cont);
            if (!update.empty())
                return Fail("a for loop whose test is at its end");
            loop.body.push_back(std::move(again));
            SStatement stop;
            stop.kind = EStatement::breakLoop;
            loop.body.push_back(stop);
        }
    } else {
        loop.body = std::move(body);
        // while (true) { if (c) break; ... } is while (!c) { ... }.
        if (!loop.body.empty() && loop.body.front().kind == EStatement::ifElse && loop.body.front().elseBody.empty() &&
            loop.body.front().body.size() == 1 && loop.body.front().body.front().kind == EStatement::breakLoop &&
            loop.body.front().body.front().label.empty()) {
            // The test moves to the loop's head, and the if that carried it is removed from the
            // body. The negation is needed as the if said when to leave.
            loop.expr = Negate(loop.body.front().expr);
            loop.body.erase(loop.body.begin());
        }
    }
    body.clear();
    body.push_back(std::move(loop));
    return true;
}

bool CMethodDecompiler::OpenLoop(int head, int exit, std::vector<SStatement>& out, int& next)
{
    SBreakable breakable;
    breakable.isLoop = true;
    breakable.head = head;
    breakable.exit = exit;
    m_breakables.push_back(breakable);
    SStatement loop;
    loop.kind = EStatement::loop;
    Stack stack;
    // Every jump back is a continue: none ends the body, whose end is the loop's exit.
    bool ok = Region(head, exit, {}, stack, loop.body, false);
    if (ok && !stack.empty())
        ok = Fail("a value left on the stack in a loop");
    // Read before the entry is removed, since a jump inside may have given the loop its label.
    loop.label = m_breakables.back().label;
    m_breakables.pop_back();
    if (!ok)
        return false;
    if (loop.body.size() == 1 && loop.body.front().kind == EStatement::ifElse && loop.body.front().elseBody.empty() &&
        !CanCompleteNormally(loop.body.front().body)) {
        // while (true) { if (c) { ... } break; } is while (c) { ... }.
        loop.expr = loop.body.front().expr;
        std::vector<SStatement> inner = std::move(loop.body.front().body);
        // The inner list is moved out to a variable of its own first. It lives inside loop.body,
        // and assigning it there directly would destroy it while it is being moved.
        loop.body = std::move(inner);
    } else if (CanCompleteNormally(loop.body)) {
        // The body's end is the loop's exit, but an endless loop would start over there, so a
        // break is added when that end can be reached.
        SStatement stop;
        stop.kind = EStatement::breakLoop;
        loop.body.push_back(stop);
    }
    // while (true) { if (c) break; ... } is while (!c) { ... }.
    if (!loop.expr && !loop.body.empty() && loop.body.front().kind == EStatement::ifElse && loop.body.front().elseBody.empty() &&
        loop.body.front().body.size() == 1 && loop.body.front().body.front().kind == EStatement::breakLoop &&
        loop.body.front().body.front().label.empty()) {
        loop.expr = Negate(loop.body.front().expr);
        loop.body.erase(loop.body.begin());
    }
    out.push_back(std::move(loop));
    next = exit;
    return true;
}

// Picks the form of a loop. An ordinary one is read as a loop that continues at its head; if that
// fails and it ends in a goto, it is read once more with a separate update. Where jumps back come
// from beyond the loop's own last one, OpenLoop takes over.
bool CMethodDecompiler::Loop(int head, int end, Stack& stack, std::vector<SStatement>& out, int& next)
{
    int last = -1;
    IsLoopHeadCandidate(head, end, last);
    if (!stack.empty())
        return Fail("a loop inside an expression");
    // A loop inside this one may jump back from past this one's last jump back (javac jumps from the
    // inner loop straight to this head): the body then runs to the end of that loop.
    int reach = last;
    // Widens the range until no later jump leads back into it. The limit moves while the range is
    // walked, so places that have just been added are looked at as well.
    for (bool grew = true; grew;) {
        grew = false;
        for (int t = head + 1; t <= reach; ++t)
            for (int source : m_sources[static_cast<std::size_t>(t)])
                if (source > reach && source < end && m_insns[static_cast<std::size_t>(source)].target == t) {
                    reach = source;
                    grew = true;
                }
    }
    if (reach > last && IsInside(head, reach + 1))
        return OpenLoop(head, reach + 1, out, next);
    if (!IsInside(head, last + 1))
        return Fail("a jump into the middle of a loop");
    const SInsn& back = m_insns[static_cast<std::size_t>(last)];
    if (back.target != head)
        return Fail("a loop that does not end in its jump back");
    const int exit = last + 1;
    SBreakable breakable;
    breakable.isLoop = true;
    breakable.head = head;
    breakable.exit = exit;
    std::vector<SStatement> body;
    const std::size_t steps = m_steps;
    // A try statement the first reading took is there again for the second.
    std::vector<bool> consumed;
    for (const SHandler& h : m_handlers)
        consumed.push_back(h.consumed);
    if (LoopBody(head, last, head, body, breakable)) {
        out.insert(out.end(), body.begin(), body.end());
        next = exit;
        return true;
    }
    const std::string firstReason = m_reason;
    // A for loop: continue jumps to the update before the jump back.
    if (IsGoto(back.in.opcode)) {
        // Looks for the start of an update: a place that is jumped to and followed by straight
        // code up to the jump back. Code with a jump, switch, return or throw, or with a second
        // entry point, can't be one.
        for (int u = head + 1; u < last; ++u) {
            if (m_sources[static_cast<std::size_t>(u)].empty())
                continue;
            bool tail = true;
            for (int t = u; t < last && tail; ++t) {
                const std::uint8_t op = m_insns[static_cast<std::size_t>(t)].in.opcode;
                if (IsGoto(op) || IsConditionalJump(op) || (op >= 170 && op <= 177) || op == 191 ||
                    (t > u && !m_sources[static_cast<std::size_t>(t)].empty()))
                    tail = false;
            }
            if (!tail)
                continue;
            // When the first reading has used more than a quarter of the allowed steps, a second
            // is not begun.
            if (m_steps - steps > m_limits.steps / 4)
                break;
            for (std::size_t h = 0; h < m_handlers.size(); ++h)
                m_handlers[h].consumed = consumed[h];
            // The first reading changed the entry, so the count and the label are reset. Its head
            // is now the update, and a jump there is recognised as a continue.
            SBreakable forLoop = breakable;
            forLoop.head = u;
            forLoop.continues = 0;
            forLoop.label.clear();
            body.clear();
            if (LoopBody(head, last, u, body, forLoop)) {
                out.insert(out.end(), body.begin(), body.end());
                next = exit;
                return true;
            }
            break;
        }
    }
    // The failure of the plain reading is reported, not that of the attempt at a for loop.
    return Fail(firstReason);
}

// Finds the index where a switch ends, which the bytecode doesn't state, or -1 if the cases don't
// lie between the switch and end. With cases at 4 and 8, a default at 12 and breaks to 20, the
// answer is 20. Without a default body, the default target is 12 and the break at 7 goes there
// too, so the switch ends at 12.
int CMethodDecompiler::SwitchEnd(int index, int end, const std::vector<int>& follows) const
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    int lastStart = insn.defaultTarget;
    int firstStart = insn.defaultTarget;
    for (int t : insn.targets) {
        lastStart = std::max(lastStart, t);
        firstStart = std::min(firstStart, t);
    }
    if (firstStart <= index || lastStart > end)
        return -1;
    // The end is where the cases before the last one break to: the nearest place past the last
    // case's start that one of their jumps reaches. A jump inside the last case may end an arm
    // of an if or a ?: there, and past the end lies code of the enclosing block.
    int switchEnd = -1;
    for (int j = firstStart; j < lastStart; ++j) {
        const SInsn& g = m_insns[static_cast<std::size_t>(j)];
        if (!IsGoto(g.in.opcode))
            continue;
        int candidate = -1;
        if (g.target > lastStart && g.target <= end)
            candidate = g.target;
        else if (std::find(follows.begin(), follows.end(), g.target) != follows.end())
            candidate = end;
        // The nearest candidate wins, as a jump further out can be a break of an enclosing loop or
        // the end of an outer block.
        if (candidate >= 0 && (switchEnd < 0 || candidate < switchEnd))
            switchEnd = candidate;
    }
    if (switchEnd < 0) {
        // A tableswitch fills the gaps between its keys with the default's target: where a case breaks
        // to that target, it is where the switch ends, and those keys are no case.
        bool breaksToLast = false;
        for (int j = firstStart; j < lastStart; ++j)
            breaksToLast = breaksToLast || (IsGoto(m_insns[static_cast<std::size_t>(j)].in.opcode) &&
                                            m_insns[static_cast<std::size_t>(j)].target == lastStart);
        const bool gaps = breaksToLast && insn.in.opcode == 170;
        bool keyAtLast = false;
        for (int t : insn.targets)
            keyAtLast = keyAtLast || (t == lastStart && !(gaps && t == insn.defaultTarget));
        switchEnd = insn.defaultTarget == lastStart && !keyAtLast ? lastStart : end;
    }
    return switchEnd;
}

// Takes the key off the stack and lets EnumSwitchKey replace it by the enum value where the code
// shows one. table is set in that case and stays null for a switch on a number.
bool CMethodDecompiler::SwitchKey(const SInsn& insn, Stack& stack, ExpressionPtr& key, const SEnumSwitchMap*& table)
{
    if (!Pop(stack, key))
        return false;
    if (KindOf(key->type) != 'I' || key->type == "Z" || key->kind == EExpression::compareThree)
        return Fail("a switch on a value that is no int");
    return EnumSwitchKey(key, insn.keys, table);
}

// Keys with the same target become several labels of one case, and the default joins them when it
// leads there too.
SSwitchCase CMethodDecompiler::CaseAt(const SInsn& insn, int start)
{
    SSwitchCase c;
    for (std::size_t k = 0; k < insn.targets.size(); ++k)
        if (insn.targets[k] == start)
            c.keys.push_back(insn.keys[k]);
    c.isDefault = insn.defaultTarget == start;
    return c;
}

bool CMethodDecompiler::Switch(int index, int end, const std::vector<int>& follows, Stack& stack,
                               std::vector<SStatement>& out, int& next)
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(index)];
    ExpressionPtr key;
    const SEnumSwitchMap* table = nullptr;
    if (!SwitchKey(insn, stack, key, table))
        return false;
    if (!stack.empty())
        return Fail("a switch inside an expression");
    const int switchEnd = SwitchEnd(index, end, follows);
    if (switchEnd < 0)
        return Fail("a switch whose cases lie outside it");
    if (!IsInside(index, switchEnd))
        return Fail("a jump into the middle of a switch");
    std::vector<int> starts;
    // Targets at the end of the switch have no code of their own, so they are left out here.
    // Sorting and removing repeats gives one start for each block, and a case runs to the next
    // start.
    for (int t : insn.targets)
        if (t < switchEnd)
            starts.push_back(t);
    if (insn.defaultTarget < switchEnd)
        starts.push_back(insn.defaultTarget);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());

    SStatement statement;
    statement.kind = EStatement::switchInt;
    statement.expr = key;
    SBreakable breakable;
    // The entry is no loop, so it takes breaks to the end of the switch while a continue passes
    // through to the loop around it.
    breakable.exit = switchEnd;
    m_breakables.push_back(breakable);
    bool ok = true;
    for (std::size_t s = 0; s < starts.size() && ok; ++s) {
        SSwitchCase c = CaseAt(insn, starts[s]);
        const int caseEnd = s + 1 < starts.size() ? starts[s + 1] : switchEnd;
        // Running into the next case is the normal end of a block here and needs no statement. The
        // last case may also lead where the enclosing block leads, provided the switch is the last
        // thing in it.
        std::vector<int> caseFollows = {caseEnd};
        if (caseEnd == switchEnd && switchEnd == end)
            caseFollows.insert(caseFollows.end(), follows.begin(), follows.end());
        Stack inner;
        ok = Region(starts[s], caseEnd, caseFollows, inner, c.body, false);
        if (ok && !inner.empty())
            ok = Fail("a value left on the stack in a switch");
        statement.cases.push_back(std::move(c));
    }
    breakable = m_breakables.back();
    m_breakables.pop_back();
    if (!ok)
        return false;
    // Keys that jump past every case still need their own case when a default exists.
    if (insn.defaultTarget < switchEnd) {
        SSwitchCase c;
        for (std::size_t k = 0; k < insn.targets.size(); ++k)
            if (insn.targets[k] >= switchEnd)
                c.keys.push_back(insn.keys[k]);
        // Without a case of their own these keys would be caught by the default. They get one that
        // just breaks; if the switch was given a label, the break carries it.
        if (!c.keys.empty()) {
            SStatement stop;
            stop.kind = EStatement::breakLoop;
            stop.label = breakable.label;
            c.body.push_back(stop);
            statement.cases.push_back(std::move(c));
        }
    }
    // Comes after the extra case has been added, so that its keys are given their constants too.
    if (table)
        CaseConstants(*table, statement.cases);
    statement.label = breakable.label;
    out.push_back(std::move(statement));
    next = switchEnd;
    return true;
}

// The table behind a field read, or null if the field is not an enum switch's table. The cheap
// tests come first, since this is asked for many expressions by Nameable.
const SEnumSwitchMap* CMethodDecompiler::SwitchTable(const SExpression& e) const
{
    if (e.kind != EExpression::staticField || e.type != "[I" || e.name.empty() || !m_context.enumSwitchMap ||
        !m_context.names->IsUnnameable(e.owner))
        return nullptr;
    return m_context.enumSwitchMap(e.owner, e.name);
}

// javac's key of a switch on an enum, table[e.ordinal()] or e.ordinal(), becomes e where each
// case's number names a constant. A switch on e.ordinal() that does not is one the source wrote
// so, and stays.
bool CMethodDecompiler::EnumSwitchKey(ExpressionPtr& key, const std::vector<std::int64_t>& keys,
                                      const SEnumSwitchMap*& table)
{
    // The switch can be written with constants just when each key has one and its name is a Java
    // identifier. CaseConstants relies on this check.
    const auto named = [&keys](const SEnumSwitchMap& map) {
        return std::all_of(keys.begin(), keys.end(), [&map](std::int64_t k) {
            const auto constant = map.constants.find(k);
            return constant != map.constants.end() && CSourceNames::IsIdentifier(constant->second);
        });
    };
    table = nullptr;
    if (key->kind == EExpression::invoke && key->name == "ordinal" && key->descriptor == "()I" &&
        key->args.size() == 1 && key->args[0]->type == ClassDescriptor(key->owner) && m_context.enumSwitchMap) {
        // Here the key is the ordinal itself and not a table entry. If some key has no constant,
        // the switch keeps its numbers, and that is no failure.
        const SEnumSwitchMap* ordinals = m_context.enumSwitchMap(key->owner, "");
        if (ordinals && named(*ordinals)) {
            table = ordinals;
            key = key->args[0];
        }
        return true;
    }
    // The array is the first argument of an element read and the index the second. From here on a
    // mismatch is a failure, because the table's field can't be written in the source.
    const SEnumSwitchMap* map = key->kind == EExpression::arrayElement ? SwitchTable(*key->args[0]) : nullptr;
    if (!map)
        return true;
    const ExpressionPtr& ordinal = key->args[1];
    if (ordinal->kind != EExpression::invoke || ordinal->name != "ordinal" || ordinal->descriptor != "()I" ||
        ordinal->owner != map->enumName || ordinal->args.size() != 1)
        return Fail("an enum switch's table read at another index than the enum's ordinal");
    if (ordinal->args[0]->type != ClassDescriptor(map->enumName))
        return Fail("an enum switch on a value of another type than its enum");
    if (!named(*map))
        return Fail("a case of an enum switch that its table names no constant by");
    table = map;
    key = ordinal->args[0];
    return true;
}

// The case numbers of a switch on an enum as the constants they stand for.
void CMethodDecompiler::CaseConstants(const SEnumSwitchMap& table, std::vector<SSwitchCase>& cases)
{
    // The lookup can't miss: EnumSwitchKey hands out a table after finding each key of the
    // instruction in it, and the cases take their keys from the same instruction.
    for (SSwitchCase& c : cases)
        for (std::int64_t key : c.keys)
            c.constants.push_back(table.constants.at(key));
}

// Reads the instructions from begin up to end into statements. follows names the places besides
// end where control goes on when the block ends, so jumps there need no statement. What stays on
// the stack is left for the caller to judge. With expressionOnly set, the range has to compute a
// value and may not write a statement.
bool CMethodDecompiler::Region(int begin, int end, const std::vector<int>& follows, Stack& stack,
                               std::vector<SStatement>& out, bool expressionOnly)
{
    if (++m_depth > m_limits.depth) {
        // Undone by hand, as the guard that lowers the depth on the way out has not been made yet.
        --m_depth;
        return Fail("the code nests too deep");
    }
    struct SLeave {
        int& depth;
        ~SLeave() { --depth; }
    } leave{m_depth};
    int i = begin;
    bool ended = false;
    // Remembered for the end of the block: a value counts as the result of a switch expression's
    // arm if the block began with an empty stack. written marks which statements in out belong to
    // this block.
    const bool entered = stack.empty();
    const std::size_t written = out.size();
    while (i < end) {
        if (++m_steps > m_limits.steps)
            return Fail("the method takes too long to decompile");
        if (ended)
            return Fail("code after a jump, return or throw that nothing reaches");
        int next = i + 1;
        if (const auto site = m_typeSwitches.find(i); site != m_typeSwitches.end()) {
            if (!PatternSwitch(site->second, end, follows, stack, out, expressionOnly, next))
                return false;
            i = next;
            continue;
        }
        int loopLast = -1;
        const bool loop = !expressionOnly && IsLoopHeadCandidate(i, end, loopLast);
        // A try and a loop can begin at the same instruction, and the one that reaches further is
        // the outer one. With the loop's jump back at 20, a try range ending at 21 encloses the
        // loop, while one ending at 18 is read inside it.
        if (StartsTry(i) && !expressionOnly) {
            int tryEnd = -1;
            for (const SHandler& h : m_handlers)
                if (!h.consumed && h.start == i)
                    tryEnd = std::max(tryEnd, h.end);
            if (!loop || tryEnd > loopLast) {
                if (!Try(i, end, follows, stack, out, next))
                    return false;
                i = next;
                continue;
            }
        }
        if (loop) {
            if (!Loop(i, end, stack, out, next))
                return false;
            i = next;
            continue;
        }
        const SInsn& insn = m_insns[static_cast<std::size_t>(i)];
        const std::uint8_t op = insn.in.opcode;
        if (IsConditionalJump(op)) {
            if (!Conditional(i, end, follows, stack, out, expressionOnly, next))
                return false;
        } else if (IsGoto(op)) {
            // In an expression a goto is acceptable as the last instruction when it leads to where
            // the two arms of a choice meet.
            if (expressionOnly && !(i + 1 == end && (insn.target == end || std::find(follows.begin(), follows.end(),
                                                                                     insn.target) != follows.end())))
                return Fail("a jump inside an expression");
            // A jump to the end of a switch expression hands over its value. The flag set when
            // there is none tells this kind of failure from others.
            if (!expressionOnly && IsYieldTarget(insn.target)) {
                if (stack.empty()) {
                    m_noValue = true;
                    return Fail("a jump out of a switch expression without its value");
                }
                if (!Yield(stack, out))
                    return false;
                ended = true;
                i = next;
                continue;
            }
            if (!stack.empty() && !expressionOnly)
                return Fail("a jump with values on the stack");
            if (!Jump(i, insn.target, end, follows, out))
                return false;
            // A goto to the next instruction has no effect, so the code behind it is still
            // reached.
            ended = insn.target != i + 1;
        } else if (op == 194 && !expressionOnly) {
            if (!Synchronized(i, end, follows, stack, out, next))
                return false;
        } else if (op == 170 || op == 171) {
            if (!SwitchAt(i, end, follows, stack, out, expressionOnly, next))
                return false;
        } else if ((op >= 172 && op <= 177) || op == 191) {
            if (expressionOnly)
                return Fail("a return inside an expression");
            // Java allows no return inside a switch expression, so reading the code as one was
            // wrong; a throw is allowed.
            if (op != 191 && !m_yielding.empty()) {
                m_noValue = true;
                return Fail("a return inside a switch expression");
            }
            SStatement statement;
            statement.kind = op == 191 ? EStatement::throwValue : EStatement::returnValue;
            if (op != 177) {
                ExpressionPtr value;
                if (!Pop(stack, value))
                    return false;
                if (value->kind == EExpression::uninitialized || value->kind == EExpression::compareThree ||
                    (op == 191 && KindOf(value->type) != 'A'))
                    return Fail("a return or throw of a value that cannot be");
                statement.expr = value;
            }
            // Values still waiting are put into temporaries by Emit, which keeps their effects but
            // not their place, so leftovers are refused afterwards.
            if (!Emit(stack, out, std::move(statement), -1))
                return false;
            if (!stack.empty())
                return Fail("values left on the stack at a return");
            ended = true;
        } else if (Increment(i, end, stack, next)) {
        } else if (!Step(i, stack, out, expressionOnly)) {
            return false;
        }
        i = next;
    }
    // A block inside a switch expression that goes on to where the switch ends yields the value it leaves.
    if (!expressionOnly && !ended && entered && end > begin) {
        const SInsn& last = m_insns[static_cast<std::size_t>(end) - 1];
        // The block may end with its own goto or by running into the end; both count as arriving
        // where the switch expression ends.
        if (IsYieldTarget(IsGoto(last.in.opcode) ? last.target : end)) {
            if (!stack.empty())
                return Yield(stack, out);
            // If one of the block's statements can't complete normally, such as a throw or a
            // yield, control doesn't reach the end and no value is missing.
            bool goesOn = true;
            for (std::size_t k = written; k < out.size(); ++k)
                goesOn = goesOn && CanCompleteNormally(out[k]);
            if (goesOn) {
                m_noValue = true;
                return Fail("a block of a switch expression ends without its value");
            }
        }
    }
    return true;
}
