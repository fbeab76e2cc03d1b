// Patterns: javac writes `x instanceof T t` as a test followed by a store of the cast value on
// the way where it matched, and a record pattern as that test and store followed by a call of
// each component's accessor and the component's own pattern. The stores and calls are taken
// into the test, so that the condition it belongs to reads as one.
#include "MethodDecompiler.h"

#include "AccessFlags.h"
#include "ClassContext.h"
#include "Descriptors.h"
#include "Opcodes.h"
#include "PatternScopes.h"
#include "PoolReader.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

constexpr std::uint8_t kNop = 0;
constexpr std::uint8_t kIconst1 = 4;
constexpr std::uint8_t kIfEq = 153;
constexpr std::uint8_t kIfNe = 154;
constexpr std::uint8_t kAthrow = 191;
constexpr std::uint8_t kInvokeVirtual = 182;
constexpr std::uint8_t kInvokeSpecial = 183;
constexpr std::uint8_t kNew = 187;
constexpr std::uint8_t kDup = 89;
constexpr std::uint8_t kCheckCast = 192;
constexpr std::uint8_t kInstanceOf = 193;

bool IsLoadOf(const SInstruction& in, int slot, char kind = 'A')
{
    SLocalAccess access;
    return LocalAccess(in, access) && !access.store && !access.increment && access.slot == slot && access.kind == kind;
}

bool IsStore(const SInstruction& in, char kind, SLocalAccess& access)
{
    return LocalAccess(in, access) && access.store && access.kind == kind;
}

}  // namespace

bool CMethodDecompiler::TableTypes(int slot, std::uint32_t next, const std::string& type) const
{
    for (const CCodeAttribute::SLocalVariable& local : m_code.m_localVariables) {
        std::string_view descriptor;
        if (local.slot == slot && next >= local.startPc && next < std::uint32_t{local.startPc} + local.length &&
            m_context.pool->Utf8(local.descriptorIndex, descriptor) && descriptor != type)
            return false;
    }
    return true;
}

bool CMethodDecompiler::Named(int slot, std::uint32_t next) const
{
    for (const CCodeAttribute::SLocalVariable& local : m_code.m_localVariables)
        if (local.slot == slot && next >= local.startPc && next < std::uint32_t{local.startPc} + local.length)
            return true;
    return false;
}

bool CMethodDecompiler::BindingSite(int store, const std::string& type, SPatternSite& out) const
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(store)];
    SLocalAccess access;
    if (!LocalAccess(insn.in, access) || !access.store || (access.slot == 0 && !(m_access & accStatic)))
        return false;
    out.type = type;
    out.store = store;
    out.slot = access.slot;
    out.kind = access.kind;
    out.pc = insn.in.pc;
    out.next = insn.in.pc + insn.length;
    // A local table that gives the binding another type than the pattern's is no pattern javac wrote.
    return TableTypes(access.slot, out.next, type);
}

// The handler javac gives the accessor calls of record patterns: astore t; new MatchException;
// dup; aload t; t.toString(); aload t; invokespecial MatchException(String, Throwable); athrow.
bool CMethodDecompiler::IsMatchExceptionHandler(int handler) const
{
    const int count = static_cast<int>(m_insns.size());
    if (handler < 0 || handler + 8 > count)
        return false;
    auto in = [&](int k) -> const SInstruction& { return m_insns[static_cast<std::size_t>(handler + k)].in; };
    SLocalAccess caught;
    std::string_view name;
    SMemberRef toString;
    SMemberRef init;
    return IsStore(in(0), 'A', caught) && in(1).opcode == kNew && m_context.pool->ClassName(in(1).operand, name) &&
           name == "java/lang/MatchException" && in(2).opcode == kDup && IsLoadOf(in(3), caught.slot) &&
           in(4).opcode == kInvokeVirtual && m_context.pool->Member(in(4).operand, toString) &&
           toString.name == "toString" && toString.descriptor == "()Ljava/lang/String;" &&
           IsLoadOf(in(5), caught.slot) && in(6).opcode == kInvokeSpecial && m_context.pool->Member(in(6).operand, init) &&
           init.owner == "java/lang/MatchException" && init.name == "<init>" &&
           init.descriptor == "(Ljava/lang/String;Ljava/lang/Throwable;)V" && in(7).opcode == kAthrow;
}

// aload rec; invokevirtual R.c()T, the call alone in a range of a MatchException handler.
bool CMethodDecompiler::AccessorCall(int at, int slot, const std::string& record, std::string& type,
                                     int& handler) const
{
    if (at + 2 >= static_cast<int>(m_insns.size()) || !IsLoadOf(m_insns[static_cast<std::size_t>(at)].in, slot))
        return false;
    const SInstruction& call = m_insns[static_cast<std::size_t>(at) + 1].in;
    SMemberRef ref;
    std::vector<std::string> parameters;
    if (call.opcode != kInvokeVirtual || !m_context.pool->Member(call.operand, ref) ||
        ClassDescriptor(ref.owner) != record || !ReadMethodDescriptor(ref.descriptor, parameters, type) ||
        !parameters.empty() || type == "V")
        return false;
    for (const SHandler& h : m_handlers)
        if (h.start == at + 1 && h.end == at + 2 && h.type == "java/lang/Throwable" &&
            (handler < 0 || h.handler == handler) && IsMatchExceptionHandler(h.handler)) {
            handler = h.handler;
            return true;
        }
    return false;
}

// ifeq F, where every test of one pattern goes when it does not match.
bool CMethodDecompiler::FailsTo(int at, int& fail) const
{
    const SInsn& insn = m_insns[static_cast<std::size_t>(at)];
    if (insn.in.opcode != kIfEq || (fail >= 0 && insn.target != fail))
        return false;
    fail = insn.target;
    return true;
}

// What javac writes for a record's components after `astore rec`: for each component, the call
// of its accessor, a store of the value (tmp) and the component's own pattern on tmp: `aload tmp;
// astore b` for a type pattern that takes any value, `aload tmp; instanceof U; ifeq F; aload tmp;
// checkcast U; astore b` for one that tests, a primitive's `xstore tmp; [xload tmp; xstore tmp2;
// iconst_1; ifeq F;] xload tmp; xstore b`; a nested record pattern is tested and stored as a type
// pattern (without checkcast where the component's type is the record's), and its own components
// follow those of this record, in order.
bool CMethodDecompiler::RecordComponents(int& at, int slot, const std::string& record, SPatternSite& out,
                                         SDeconstruction& into) const
{
    int& fail = into.fail;
    int& handler = into.handler;
    auto in = [&](int k) -> const SInstruction& { return m_insns[static_cast<std::size_t>(k)].in; };
    const int count = static_cast<int>(m_insns.size());
    out.record = true;
    out.type = record;
    out.store = -1;
    std::vector<std::pair<std::size_t, int>> nested;  // a component that is a record pattern, its record's slot
    std::string type;
    while (AccessorCall(at, slot, record, type, handler)) {
        into.calls.push_back(at + 1);
        const char kind = KindOf(type);
        SLocalAccess tmp;
        if (at + 4 >= count || !IsStore(in(at + 2), kind, tmp))
            return false;
        into.stores.push_back(at + 2);
        at += 3;
        SPatternSite component;
        if (kind != 'A') {
            SLocalAccess copy;
            if (at + 6 < count && IsLoadOf(in(at), tmp.slot, kind) && IsStore(in(at + 1), kind, copy) &&
                in(at + 2).opcode == kIconst1 && in(at + 3).opcode == kIfEq) {
                if (!FailsTo(at + 3, fail))
                    return false;
                into.stores.push_back(at + 1);
                at += 4;
            }
            if (!IsLoadOf(in(at), tmp.slot, kind) || !BindingSite(at + 1, type, component) || component.kind != kind)
                return false;
            at += 2;
        } else if (IsLoadOf(in(at), tmp.slot) && in(at + 1).opcode != kInstanceOf) {
            if (!BindingSite(at + 1, type, component) || component.kind != 'A')
                return false;
            at += 2;
        } else {
            std::string_view name;
            if (at + 5 >= count || !IsLoadOf(in(at), tmp.slot) || in(at + 1).opcode != kInstanceOf ||
                !m_context.pool->ClassName(in(at + 1).operand, name) || !FailsTo(at + 2, fail) ||
                !IsLoadOf(in(at + 3), tmp.slot))
                return false;
            const std::string tested = ClassDescriptor(name);
            const bool cast = in(at + 4).opcode == kCheckCast && in(at + 4).operand == in(at + 1).operand;
            if ((!cast && tested != type) || !BindingSite(at + (cast ? 5 : 4), tested, component) ||
                component.kind != 'A')
                return false;
            at += cast ? 6 : 5;
            // A component tested without a cast is a nested record pattern: its components follow.
            // One tested and cast is one too when they do, else a type pattern.
            nested.emplace_back(out.components.size(), cast ? -1 - component.slot : component.slot);
            into.stores.push_back(component.store);
        }
        out.components.push_back(std::move(component));
    }
    // The nested record patterns' components, each record's in turn; a tested and cast component
    // whose components do not follow is a type pattern.
    for (const auto& [index, marked] : nested) {
        const bool certain = marked >= 0;
        const int recordSlot = certain ? marked : -1 - marked;
        SPatternSite& component = out.components[index];
        std::string componentType;
        int probe = handler;
        if (!AccessorCall(at, recordSlot, component.type, componentType, probe)) {
            if (certain)
                return false;
            into.stores.erase(std::find(into.stores.begin(), into.stores.end(), component.store));
            continue;
        }
        SPatternSite inner;
        if (!RecordComponents(at, recordSlot, component.type, inner, into))
            return false;
        component = std::move(inner);
    }
    return true;
}

// load x; instanceof T; ifeq F; load x; checkcast T; astore t is x instanceof T t, jumping to F
// when it does not match; what follows the store may deconstruct t as a record. Where the match
// jumps on (!(x instanceof T t) ? a : b), javac follows the pattern with goto M and F comes right
// after: the test is then ifne M. The test moves down to the pattern's last instruction, nops in
// between.
void CMethodDecompiler::FindPatterns()
{
    const int count = static_cast<int>(m_insns.size());
    std::vector<SInsn> original = m_insns;
    SDeconstruction all;  // of every record pattern
    std::map<int, int> loads;  // by web, the loads of the locals
    for (int k = 0; k < count; ++k) {
        SLocalAccess access;
        if (LocalAccess(m_insns[static_cast<std::size_t>(k)].in, access) && !access.store)
            ++loads[m_webs.Web(k)];
    }
    for (int i = 1; i + 4 < count; ++i) {
        const auto at = [&](int k) -> SInsn& { return m_insns[static_cast<std::size_t>(k)]; };
        // What the pattern takes into its test becomes a nop of the same place and length.
        const auto makeNop = [&](int k) {
            SInsn& nop = at(k);
            nop = SInsn{};
            nop.in.pc = original[static_cast<std::size_t>(k)].in.pc;
            nop.in.opcode = kNop;
            nop.in.kind = OperandKind::none;
            nop.length = original[static_cast<std::size_t>(k)].length;
        };
        SLocalAccess tested;
        if (at(i).in.opcode != kInstanceOf || at(i + 1).in.opcode != kIfEq || at(i + 3).in.opcode != kCheckCast ||
            at(i + 3).in.operand != at(i).in.operand || !LocalAccess(at(i - 1).in, tested) || tested.store ||
            tested.increment || tested.kind != 'A' || !IsLoadOf(at(i + 2).in, tested.slot))
            continue;
        std::string_view name;
        SPatternSite site;
        if (!m_context.pool->ClassName(at(i).in.operand, name) || !BindingSite(i + 4, ClassDescriptor(name), site) ||
            site.kind != 'A' || site.slot == tested.slot)
            continue;
        // javac keeps a tested value that is no local in a local of its own (`astore tmp; aload tmp;
        // instanceof`) that only the cast reads again: where no table names it, the value is tested
        // where it is computed.
        SLocalAccess held;
        const int web = i >= 2 ? m_webs.Web(i - 2) : -1;
        const bool fold = i >= 2 && IsStore(at(i - 2).in, 'A', held) && held.slot == tested.slot &&
                          m_sources[static_cast<std::size_t>(i - 1)].empty() &&
                          m_sources[static_cast<std::size_t>(i)].empty() && web >= 0 && m_webs.Web(i - 1) == web &&
                          m_webs.Web(i + 2) == web && loads[web] == 2 &&
                          !Named(held.slot, at(i - 2).in.pc + at(i - 2).length);
        int end = i + 5;
        SDeconstruction record;
        record.fail = at(i + 1).target;
        record.handler = all.handler;
        std::string type;
        int probe = record.handler;
        if (AccessorCall(end, site.slot, site.type, type, probe)) {
            SPatternSite deconstructed;
            record.stores.push_back(i + 4);
            if (!RecordComponents(end, site.slot, site.type, deconstructed, record))
                continue;
            site = std::move(deconstructed);
        }
        const int first = fold ? i - 2 : i;  // the first instruction taken out is first + 1
        bool alone = true;  // entered only from the test, and no try starts or ends inside but the calls'
        for (int k = i + 1; k < end; ++k)
            alone = alone && m_sources[static_cast<std::size_t>(k)].empty();
        for (const SHandler& h : m_handlers) {
            const bool call = std::find(record.calls.begin(), record.calls.end(), h.start) != record.calls.end() &&
                              h.handler == record.handler && h.end == h.start + 1;
            alone = alone && (call || (!(h.start > first && h.start < end) && !(h.end > first && h.end < end))) &&
                    !(h.handler > first && h.handler < end);
        }
        if (!alone)
            continue;
        if (fold) {
            // The value stays on the stack for the instanceof.
            for (int k = i - 2; k < i; ++k)
                makeNop(k);
        }
        if (!record.calls.empty()) {
            all.handler = record.handler;
            all.calls.insert(all.calls.end(), record.calls.begin(), record.calls.end());
            all.stores.insert(all.stores.end(), record.stores.begin(), record.stores.end());
        }
        SInsn test = at(i + 1);
        int place = end - 1;
        if (end + 1 < count && IsGoto(at(end).in.opcode) && m_sources[static_cast<std::size_t>(end)].empty() &&
            test.target == end + 1) {
            test.in.opcode = kIfNe;
            test.target = at(end).target;
            place = end;
        }
        m_patterns[i] = std::move(site);
        for (int k = i + 1; k < place; ++k)
            makeNop(k);
        at(place) = test;
        i = place;
    }
    if (m_patterns.empty())
        return;
    m_unpatterned = std::move(original);
    m_unpatternedHandlers = m_handlers;
    // The records' and components' values javac keeps in locals of its own are read only inside
    // the patterns: a load left that one of those stores reaches would read what is no longer there.
    std::set<int> webs;
    for (int store : all.stores)
        webs.insert(m_webs.Web(store));
    for (int k = 0; k < count && !webs.empty(); ++k) {
        SLocalAccess access;
        if (LocalAccess(m_insns[static_cast<std::size_t>(k)].in, access) && (!access.store || access.increment) &&
            webs.count(m_webs.Web(k))) {
            DropPatterns();
            return;
        }
    }
    // The accessor calls' ranges go with them; the handler, when nothing else leads to it and it
    // ends the code (javac puts it last), goes too.
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [&](const SHandler& h) {
                                        return h.handler == all.handler &&
                                               std::find(all.calls.begin(), all.calls.end(), h.start) != all.calls.end();
                                    }),
                     m_handlers.end());
    IndexSources();
    if (all.handler >= 0 && all.handler + 8 == count) {
        bool reached = false;
        for (int k = all.handler; k < count; ++k)
            reached = reached || !m_sources[static_cast<std::size_t>(k)].empty();
        if (!reached)
            m_codeEnd = all.handler;
    }
}

void CMethodDecompiler::DropPatterns()
{
    m_insns = std::move(m_unpatterned);
    m_handlers = std::move(m_unpatternedHandlers);
    m_unpatterned.clear();
    m_unpatternedHandlers.clear();
    m_patterns.clear();
    m_seededTypes.clear();
    m_codeEnd = static_cast<int>(m_insns.size());
    IndexSources();
}

bool CMethodDecompiler::MakePattern(const SPatternSite& site, SPattern& out)
{
    out.type = site.type;
    out.record = site.record;
    if (site.record) {
        for (const SPatternSite& component : site.components) {
            out.components.emplace_back();
            if (!MakePattern(component, out.components.back()))
                return false;
        }
        return true;
    }
    out.variable = VariableAt(site.slot, site.kind, site.pc, site.next, site.store, true);
    SVariable& binding = m_variables[static_cast<std::size_t>(out.variable)];
    if (binding.parameter)
        return Fail("a pattern's binding in a parameter");
    binding.binding = true;
    if (binding.type.empty())
        binding.type = site.type;
    if (!binding.typeFromTable)
        m_storeTypes[static_cast<std::size_t>(out.variable)].push_back(site.type);
    return true;
}

bool CMethodDecompiler::BindingsInScope(const std::vector<SStatement>& statements)
{
    std::vector<bool> bindings;
    for (const SVariable& v : m_variables)
        bindings.push_back(v.binding);
    if (std::find(bindings.begin(), bindings.end(), true) == bindings.end())
        return true;
    if (CPatternScopes(std::move(bindings)).Check(statements))
        return true;
    m_bindingsOutOfScope = true;
    return Fail("a pattern's binding used where it is not matched");
}
