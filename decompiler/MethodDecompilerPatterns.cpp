// Patterns: javac writes `x instanceof T t` as a test followed by a store of the cast value on
// the way where it matched; the store is taken into the test, so that the condition it belongs
// to reads as one.
#include "MethodDecompiler.h"

#include "AccessFlags.h"
#include "ClassContext.h"
#include "Descriptors.h"
#include "Opcodes.h"
#include "PatternScopes.h"
#include "PoolReader.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kNop = 0;
constexpr std::uint8_t kIfEq = 153;
constexpr std::uint8_t kIfNe = 154;
constexpr std::uint8_t kCheckCast = 192;
constexpr std::uint8_t kInstanceOf = 193;

}  // namespace

// load x; instanceof T; ifeq F; load x; checkcast T; astore t is x instanceof T t, jumping to F
// when it does not match. Where the match jumps on (!(x instanceof T t) ? a : b), javac follows
// the store with goto M and F comes right after: the test is then ifne M. The test moves down
// to where the store was, nops in between.
void CMethodDecompiler::FindPatterns()
{
    const int count = static_cast<int>(m_insns.size());
    bool found = false;
    std::vector<SInsn> original = m_insns;
    for (int i = 1; i + 4 < count; ++i) {
        const auto at = [&](int k) -> SInsn& { return m_insns[static_cast<std::size_t>(k)]; };
        SLocalAccess tested;
        SLocalAccess again;
        SLocalAccess binding;
        if (at(i).in.opcode != kInstanceOf || at(i + 1).in.opcode != kIfEq || at(i + 3).in.opcode != kCheckCast ||
            at(i + 3).in.operand != at(i).in.operand || !LocalAccess(at(i - 1).in, tested) ||
            !LocalAccess(at(i + 2).in, again) || !LocalAccess(at(i + 4).in, binding) || tested.store ||
            tested.increment || tested.kind != 'A' || again.store || again.increment || again.slot != tested.slot ||
            !binding.store || binding.kind != 'A' || binding.slot == tested.slot ||
            (binding.slot == 0 && !(m_access & accStatic)))
            continue;
        bool alone = true;  // entered only from the test, and no try starts or ends inside
        for (int k = i + 1; k <= i + 4; ++k)
            alone = alone && m_sources[static_cast<std::size_t>(k)].empty();
        for (const SHandler& h : m_handlers)
            alone = alone && !(h.start > i && h.start <= i + 4) && !(h.end > i && h.end <= i + 4) &&
                    !(h.handler > i && h.handler <= i + 4);
        std::string_view name;
        if (!alone || !m_context.pool->ClassName(at(i).in.operand, name))
            continue;
        // A local table that gives the binding another type than the test's is no pattern javac wrote.
        const std::uint32_t pc = at(i + 4).in.pc;
        const std::uint32_t next = pc + at(i + 4).length;
        bool typed = true;
        for (const CCodeAttribute::SLocalVariable& local : m_code.m_localVariables) {
            std::string_view descriptor;
            if (local.slot == binding.slot && next >= local.startPc && next < std::uint32_t{local.startPc} + local.length &&
                m_context.pool->Utf8(local.descriptorIndex, descriptor))
                typed = typed && descriptor == ClassDescriptor(name);
        }
        if (!typed)
            continue;
        m_patterns[i] = SPatternSite{i + 4, binding.slot, pc, next};
        found = true;
        SInsn test = at(i + 1);
        int place = i + 4;
        const int after = i + 5;
        if (after + 1 < count && IsGoto(at(after).in.opcode) && m_sources[static_cast<std::size_t>(after)].empty() &&
            test.target == after + 1) {
            test.in.opcode = kIfNe;
            test.target = at(after).target;
            place = after;
        }
        for (int k = i + 1; k < place; ++k) {
            SInsn& nop = at(k);
            nop.in.opcode = kNop;
            nop.in.kind = OperandKind::none;
            nop.target = -1;
        }
        at(place) = test;
        i = place;
    }
    if (found) {
        m_unpatterned = std::move(original);
        IndexSources();
    }
}

void CMethodDecompiler::DropPatterns()
{
    m_insns = std::move(m_unpatterned);
    m_unpatterned.clear();
    m_patterns.clear();
    m_seededTypes.clear();
    IndexSources();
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
