// Exception regions: try/catch, and the statements whose every exit runs a copy of the same
// code (try/finally, synchronized, try-with-resources), found before the structuring starts.
#include "MethodDecompiler.h"

#include "ClassContext.h"
#include "Descriptors.h"
#include "Opcodes.h"
#include "PatternScopes.h"
#include "PoolReader.h"

#include <algorithm>
#include <functional>
#include <map>

namespace {

// Rewrites a method's exception handlers into regions, then builds the try, try-with-resources and
// synchronized statements from them. FindRegions comes first: it matches the handler code, blanks
// the duplicated exit code with Erase, and records each match in m_regions with its original
// ranges at the same index in m_regionRanges. Erased instructions stay in place as nops flagged in
// m_erased, so indices and jump targets keep their meaning. During structuring, Try and
// Synchronized look up those regions and recurse through Region for the bodies. A form that cannot
// be expressed ends in Fail with a reason, and work is counted in m_steps against m_limits.steps.
constexpr std::uint8_t kNop = 0;
constexpr std::uint8_t kDup = 89;
constexpr std::uint8_t kGoto = 167;
constexpr std::uint8_t kIfNull = 198;
constexpr std::uint8_t kAthrow = 191;
constexpr std::uint8_t kMonitorEnter = 194;
constexpr std::uint8_t kMonitorExit = 195;

// An increment is refused even when its slot matches, so a caller asking for a plain load cannot
// be handed an instruction that also changes the local.
bool IsLocal(const SInstruction& in, char kind, int slot, bool store)
{
    SLocalAccess access;
    return LocalAccess(in, access) && access.kind == kind && access.slot == slot && access.store == store &&
           !access.increment;
}

// Declared ahead because expressions can hold statements and statements hold expressions, so the
// two overloads call each other.
bool Writes(const std::vector<SStatement>& statements, int variable);

// True if the expression, its arguments or the statements nested in it assign or post-increment
// the variable. Just a local as the direct target counts: assigning to a field or an element
// reached through the variable leaves the variable itself alone. A null expression writes nothing,
// which lets the statement overload pass optional parts unchecked.
bool Writes(const ExpressionPtr& e, int variable)
{
    if (!e)
        return false;
    if ((e->kind == EExpression::assign || e->kind == EExpression::postIncrement) && !e->args.empty() &&
        e->args[0]->kind == EExpression::local && e->args[0]->variable == variable)
        return true;
    if (e->statements && Writes(*e->statements, variable))
        return true;
    return std::any_of(e->args.begin(), e->args.end(), [&](const ExpressionPtr& a) { return Writes(a, variable); });
}

// Searches the nested parts of each statement, including loop updates, switch cases and catches. A
// declare statement is searched through its initializer but its own variable is not counted, so
// declaring a variable is not a write to it.
bool Writes(const std::vector<SStatement>& statements, int variable)
{
    for (const SStatement& s : statements) {
        if (Writes(s.expr, variable) || Writes(s.body, variable) || Writes(s.elseBody, variable) ||
            Writes(s.finallyBody, variable) || Writes(s.resources, variable))
            return true;
        for (const ExpressionPtr& u : s.update)
            if (Writes(u, variable))
                return true;
        for (const SSwitchCase& c : s.cases)
            if (Writes(c.body, variable))
                return true;
        for (const SCatch& c : s.catches)
            if (Writes(c.body, variable))
                return true;
    }
    return false;
}

}  // namespace

// Turns handlers for any exception or for Throwable into regions. Each one recognised loses its
// table entries and, unless it is a monitor, gets back a single entry covering the whole
// statement. What is not recognised as a resource stays in the table as an ordinary catch. The
// exits are checked in a second pass, when the copies belonging to the other regions are gone too.
bool CMethodDecompiler::FindRegions()
{
    // Outermost first: a copy of an enclosing finally block holds the regions inside it, which go with it.
    std::map<int, int> firstStarts;  // by handler
    for (const SHandler& h : m_handlers)
        if (h.type.empty() || h.type == "java/lang/Throwable") {
            // A handler can have several ranges, in no assumed order, so the lowest start is kept.
            // Ranges 12-18 and 4-9 with the same handler give 4.
            const auto [it, added] = firstStarts.emplace(h.handler, h.start);
            it->second = std::min(it->second, h.start);
        }
    std::vector<std::pair<int, int>> order;  // first start, handler
    for (const auto& [handler, start] : firstStarts)
        order.emplace_back(start, handler);
    // With equal starts the later handler encloses the earlier one and goes first: for handlers 20
    // and 40 that both start at 0, 40 is matched before 20.
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second > b.second;
    });
    for (const auto& entry : order) {
        const int handler = entry.second;  // a lambda below captures it: clang 14 cannot capture a structured binding
        // Hostile tables can ask for much work: it counts against the method's steps.
        m_steps += m_handlers.size();
        if (m_steps > m_limits.steps)
            return Fail("the method takes too long to decompile");
        // The handler sat in a copy that an enclosing region has already blanked.
        if (m_erased[static_cast<std::size_t>(handler)])
            continue;
        // Collected afresh on each round, since matching an earlier region may have removed or
        // trimmed table entries.
        std::vector<SHandler> entries;
        for (const SHandler& h : m_handlers)
            if (h.handler == handler)
                entries.push_back(h);
        // A resource's inner handler ends up here: ResourceRegion has already taken it out of the
        // table together with the outer one.
        if (entries.empty())
            continue;
        // An empty type means any exception. Finally and monitor handlers need that form, while a
        // resource's handler names Throwable, so one handler cannot mix the two.
        const bool any = entries.front().type.empty();
        if (std::any_of(entries.begin(), entries.end(), [&](const SHandler& h) { return h.type.empty() != any; }))
            return Fail("an exception handler both for any exception and for a type");
        bool matched = true;
        if (any) {
            // The instruction two after the handler tells the two catch-any forms apart: a
            // monitorexit there, after the store and the load of the lock, means synchronized. The
            // bounds test keeps a handler near the end of the code from reading past it.
            const bool monitor = static_cast<std::size_t>(handler) + 2 < m_insns.size() &&
                                 m_insns[static_cast<std::size_t>(handler) + 2].in.opcode == kMonitorExit;
            if (!(monitor ? MonitorRegion(handler, entries) : FinallyRegion(handler, entries)))
                return false;
        } else if (!ResourceRegion(handler, entries, matched)) {
            return false;
        }
        if (!matched)
            continue;
        // The split ranges give way to one entry from the region's start up to its handler, tagged
        // with the region's index so that Try can tell it from a plain catch. Ranges 0-5 and 8-12
        // with handler 15 become 0-15.
        m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                        [&](const SHandler& h) { return h.handler == handler; }),
                         m_handlers.end());
        const SRegion& region = m_regions.back();
        // A monitor gets no joined entry because Synchronized finds its region from the
        // monitorenter. That is also why Synchronized expects no source at all at the monitor's
        // handler.
        if (region.kind != ERegion::monitor) {
            SHandler joined;
            joined.start = region.start;
            joined.end = region.handler;
            joined.handler = region.handler;
            joined.type = entries.front().type;
            joined.region = static_cast<int>(m_regions.size()) - 1;
            m_handlers.push_back(std::move(joined));
        }
        // Pushed once for each region, right after the region itself, which keeps both vectors on
        // the same index. The entries are moved from here, so their type has to be read before
        // this point.
        m_regionRanges.push_back(std::move(entries));
    }
    // Blanked copies have lost their jumps and some have gained a new one, so the sources are
    // indexed again before EraseReturnTemporaries relies on m_sources. JoinRanges comes last, as
    // it bridges the instructions erased by the steps before it.
    IndexSources();
    EraseReturnTemporaries();
    for (std::size_t r = 0; r < m_regions.size(); ++r) {
        m_steps += static_cast<std::size_t>(m_regions[r].handler - m_regions[r].start);
        if (m_steps > m_limits.steps)
            return Fail("the method takes too long to decompile");
        if (!CheckRegionExits(m_regionRanges[r], m_regions[r]))
            return false;
    }
    JoinRanges();
    return true;
}

// Finds the stretches between a handler's ranges, where the copies of its exit code must lie.
// Ranges 0-5 and 8-12 with handler 15 give gaps 5-8 and 12-15. It fails on no ranges, on
// overlapping ones and on a range that runs past the handler. It also leaves the entries sorted,
// and callers then take entries.front().start as the start of the statement.
bool CMethodDecompiler::Gaps(std::vector<SHandler>& entries, int handler, std::vector<std::pair<int, int>>& gaps)
{
    std::sort(entries.begin(), entries.end(), [](const SHandler& a, const SHandler& b) { return a.start < b.start; });
    if (entries.empty())
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].end > handler)
            return false;
        const int next = i + 1 < entries.size() ? entries[i + 1].start : handler;
        if (entries[i].end > next)
            return false;
        if (entries[i].end < next)
            gaps.emplace_back(entries[i].end, next);
    }
    return true;
}

// javac's catch-any handler also covers its own first instructions (the store of the exception, and
// for a monitor its release): alone, or at the end of the range before it.
void CMethodDecompiler::TrimOwnCover(std::vector<SHandler>& entries, int handler, int length)
{
    // For handler 20 and length 1, the range 20-21 is dropped and 12-21 becomes 12-20. This has to
    // precede Gaps, which rejects ranges that end after the handler.
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const SHandler& h) { return h.start == handler && h.end == handler + length; }),
                  entries.end());
    for (SHandler& h : entries)
        if (h.start < handler && h.end == handler + length)
            h.end = handler;
}

// Splits one gap completely into copies and the jumps or returns after them, adding what it finds
// to copies. The matches callback gets the position of a copy and sets its end, plus jumpsTo when
// the copy's own jumps lead elsewhere. Code that fits neither role makes the gap fail. In a gap
// 10-18 with copies of length 3, 10-12 is a copy, 13-14 a load and return, and 15-17 the next
// copy.
bool CMethodDecompiler::Copies(int gapStart, int gapEnd, std::vector<SCopy>& copies,
                               const std::function<bool(int, int&, int&)>& matches)
{
    // Exits next to each other share a gap: copy, jump or return, copy, jump or return, ... A catch
    // may begin between them, storing what it caught (which throws nothing).
    int pos = gapStart;
    while (pos < gapEnd) {
        if (IsHandlerStore(pos)) {
            ++pos;
            continue;
        }
        SCopy copy;
        copy.start = pos;
        if (!matches(pos, copy.end, copy.jumpsTo) || copy.end > gapEnd)
            return false;
        copies.push_back(copy);
        int k = copy.end;
        if (copy.jumpsTo >= 0) {
            pos = k;  // the copy ends in its own jump; what follows is something else
            continue;
        }
        // Code between the copy and its jump may already be blanked by a region handled earlier.
        while (k < gapEnd && m_erased[static_cast<std::size_t>(k)])
            ++k;
        // A value kept in a local while the copy ran is loaded again right before the return; the
        // load is stepped over so that the return can be checked.
        SLocalAccess load;
        if (k + 1 < gapEnd && LocalAccess(m_insns[static_cast<std::size_t>(k)].in, load) && !load.store &&
            !load.increment && IsReturn(m_insns[static_cast<std::size_t>(k) + 1].in.opcode))
            ++k;
        // Reaching the end of the gap is fine too: the copy then simply runs on into the code
        // after it.
        if (k < gapEnd && !IsGoto(m_insns[static_cast<std::size_t>(k)].in.opcode) &&
            !IsReturn(m_insns[static_cast<std::size_t>(k)].in.opcode))
            return false;
        pos = k + 1;
    }
    return true;
}

// True when the instruction stores a reference into a local and is where a current table entry's
// handler begins. The answer depends on the table at the time of the call, as Erase and the region
// matching remove entries.
bool CMethodDecompiler::IsHandlerStore(int index) const
{
    SLocalAccess access;
    return LocalAccess(m_insns[static_cast<std::size_t>(index)].in, access) && access.store && access.kind == 'A' &&
           std::any_of(m_handlers.begin(), m_handlers.end(), [&](const SHandler& h) { return h.handler == index; });
}

// Blanks the copies, so that the code they repeat is left in the handler alone. A copy with
// jumpsTo set keeps its last slot as a goto to that place; otherwise control would run on into
// whatever follows it. Such a copy has at least one instruction, because jumpsTo is set only while
// comparing jumps inside it.
void CMethodDecompiler::EraseCopies(const std::vector<SCopy>& copies)
{
    for (const SCopy& copy : copies) {
        Erase(copy.start, copy.end);
        if (copy.jumpsTo < 0)
            continue;
        // Where the copy's own jumps went once it was done.
        SInsn& jump = m_insns[static_cast<std::size_t>(copy.end) - 1];
        jump.in.opcode = kGoto;
        jump.in.kind = OperandKind::branch2;
        jump.target = copy.jumpsTo;
        m_erased[static_cast<std::size_t>(copy.end) - 1] = false;
    }
}

// Matches a handler of the form store, finally code, load, athrow, and takes out the copies of the
// finally code at the other exits. With handler 20 and the final load at 26, the code is 21-25,
// finallyEnd is 26 and exit is 28. The table and the instructions are changed after every gap has
// matched, so a failure leaves them as they were.
bool CMethodDecompiler::FinallyRegion(int handler, std::vector<SHandler>& entries)
{
    const int count = static_cast<int>(m_insns.size());
    SLocalAccess caught;
    if (!LocalAccess(m_insns[static_cast<std::size_t>(handler)].in, caught) || !caught.store || caught.kind != 'A')
        return Fail("a finally block that does not keep its exception");
    // The finally block ends where the exception it kept is thrown again; it never touches it before.
    int rethrow = -1;
    // The first access to the exception's slot decides. It has to be a reference load directly
    // followed by athrow; a store, another kind of access or a load for some other use is refused,
    // since the finally code could then not be written without the exception.
    for (int k = handler + 1; k + 1 < count && rethrow < 0; ++k) {
        SLocalAccess access;
        if (!LocalAccess(m_insns[static_cast<std::size_t>(k)].in, access) || access.slot != caught.slot)
            continue;
        if (access.store || access.kind != 'A' || m_insns[static_cast<std::size_t>(k) + 1].in.opcode != kAthrow)
            return Fail("a finally block that uses the exception it runs for");
        rethrow = k;
    }
    if (rethrow < 0)
        return Fail("a finally block that cannot complete normally");
    TrimOwnCover(entries, handler, 1);
    std::vector<std::pair<int, int>> gaps;
    if (!Gaps(entries, handler, gaps))
        return Fail("a try/finally whose ranges do not end at its handler");
    std::vector<SCopy> copies;
    // SameCode may also give up because the step limit is reached, so the message is chosen by
    // looking at m_steps, not at the result alone.
    for (const auto& [gapStart, gapEnd] : gaps)
        if (!Copies(gapStart, gapEnd, copies, [&](int copy, int& copyEnd, int& jumpsTo) {
                return SameCode(copy, handler + 1, rethrow, caught.slot, copyEnd, jumpsTo);
            }))
            return Fail(m_steps > m_limits.steps ? "the method takes too long to decompile"
                                                 : "a finally block whose copies differ");
    // What a copy does to a local, the finally block written once does.
    for (const SCopy& copy : copies)
        for (int k = 0; k < copy.end - copy.start; ++k)
            m_webs.Same(copy.start + k, handler + 1 + k);
    EraseCopies(copies);
    SRegion region;
    region.start = entries.front().start;
    region.handler = handler;
    region.finallyEnd = rethrow;
    region.exit = rethrow + 2;
    m_regions.push_back(region);
    return true;
}

// Matches a synchronized block by its handler, its entry and the release at each gap, then blanks
// the releases and the lock's temporary. The caller has already seen monitorexit at handler + 2,
// which is why that position is not tested here. Like FinallyRegion, it erases nothing until the
// checks have passed.
bool CMethodDecompiler::MonitorRegion(int handler, std::vector<SHandler>& entries)
{
    // javac's handler: astore t; aload lock; monitorexit; aload t; athrow.
    const int count = static_cast<int>(m_insns.size());
    auto in = [&](int k) -> const SInstruction& { return m_insns[static_cast<std::size_t>(k)].in; };
    SLocalAccess caught;
    SLocalAccess lock;
    if (handler + 4 >= count || !LocalAccess(in(handler), caught) || !caught.store || caught.kind != 'A' ||
        !LocalAccess(in(handler + 1), lock) || lock.store || lock.kind != 'A' ||
        !IsLocal(in(handler + 3), 'A', caught.slot, false) || in(handler + 4).opcode != kAthrow)
        return Fail("a synchronized block whose handler is not javac's");
    // The handler covers its store, the load of the lock and the monitorexit, hence 3
    // instructions.
    TrimOwnCover(entries, handler, 3);
    std::vector<std::pair<int, int>> gaps;
    if (!Gaps(entries, handler, gaps))
        return Fail("a synchronized block whose ranges do not end at its handler");
    // The entry is dup, store of the lock, monitorenter, ending right before the protected range.
    // With start 8 these are 5, 6 and 7. No jump may land on 6 or 7, since a path arriving there
    // would skip the dup that supplies the stored lock.
    const int start = entries.front().start;
    if (start < 3 || in(start - 1).opcode != kMonitorEnter || !IsLocal(in(start - 2), 'A', lock.slot, true) ||
        in(start - 3).opcode != kDup || !m_sources[static_cast<std::size_t>(start) - 2].empty() ||
        !m_sources[static_cast<std::size_t>(start) - 1].empty())
        return Fail("a synchronized block that does not enter its monitor as javac does");
    // Each exit releases the monitor just before it leaves the protected code.
    for (const auto& gap : gaps)
        if (gap.first - 2 < start || !IsLocal(in(gap.first - 2), 'A', lock.slot, false) ||
            in(gap.first - 1).opcode != kMonitorExit)
            return Fail("a synchronized block with an exit that keeps its monitor");
    for (const auto& gap : gaps)
        Erase(gap.first - 2, gap.first);
    // The dup and the store go but the monitorenter at start - 1 stays. With the dup gone, the
    // lock expression is left once on the stack, and Synchronized pops it there.
    Erase(start - 3, start - 1);
    SRegion region;
    region.kind = ERegion::monitor;
    region.start = start;
    region.handler = handler;
    // The five instructions of the handler end here, so code after the statement resumes at
    // handler + 5.
    region.exit = handler + 5;
    region.slot = lock.slot;
    m_regions.push_back(region);
    return true;
}

// Compares name and descriptor but not the owner class, so a close declared by any class or
// interface can match. A pool entry that does not resolve as a member counts as no match.
bool CMethodDecompiler::IsCall(int index, std::string_view name, std::string_view descriptor) const
{
    const SInstruction& in = m_insns[static_cast<std::size_t>(index)].in;
    SMemberRef ref;
    return (in.opcode == 182 || in.opcode == 185) && m_context.pool->Member(in.operand, ref) && ref.name == name &&
           ref.descriptor == descriptor;
}

// Matches the handler of a try-with-resources. Not matching is no error: it returns true with
// matched false and leaves instructions and table untouched, so the handler is later treated as a
// plain catch of Throwable. Erasing must therefore stay behind the last check.
bool CMethodDecompiler::ResourceRegion(int handler, std::vector<SHandler>& entries, bool& matched)
{
    // javac 11 and later: astore t; aload r; [ifnull L; aload r;] r.close(); goto L;
    // astore x; aload t; aload x; t.addSuppressed(x); L: aload t; athrow, the close inside its own
    // Throwable handler. Anything else is an ordinary catch of Throwable.
    matched = false;
    const int count = static_cast<int>(m_insns.size());
    auto in = [&](int k) -> const SInstruction& { return m_insns[static_cast<std::size_t>(k)].in; };
    SLocalAccess caught;
    SLocalAccess resource;
    if (handler + 9 >= count || !LocalAccess(in(handler), caught) || !caught.store || caught.kind != 'A' ||
        !LocalAccess(in(handler + 1), resource) || resource.store || resource.kind != 'A')
        return true;
    // With a null test and handler 20: store 20, load 21, ifnull 22, load 23, close 24, goto 25,
    // store 26, loads 27 and 28, addSuppressed 29, load 30, athrow 31. So close is 24 and rethrow
    // 30. Without the test both are 2 lower, which makes handler + 9 the last index needed.
    const bool nullable = in(handler + 2).opcode == kIfNull;
    const int close = handler + (nullable ? 4 : 2);
    const int rethrow = close + 6;
    SLocalAccess suppressed;
    if (rethrow + 1 >= count || (nullable && !IsLocal(in(handler + 3), 'A', resource.slot, false)) ||
        !IsCall(close, "close", "()V") || in(close + 1).opcode != kGoto ||
        m_insns[static_cast<std::size_t>(close) + 1].target != rethrow || !LocalAccess(in(close + 2), suppressed) ||
        !suppressed.store || suppressed.kind != 'A' || !IsLocal(in(close + 3), 'A', caught.slot, false) ||
        !IsLocal(in(close + 4), 'A', suppressed.slot, false) ||
        !IsCall(close + 5, "addSuppressed", "(Ljava/lang/Throwable;)V") ||
        !IsLocal(in(rethrow), 'A', caught.slot, false) || in(rethrow + 1).opcode != kAthrow ||
        (nullable && m_insns[static_cast<std::size_t>(handler) + 2].target != rethrow))
        return true;
    // The inner handler protects the load of the resource and the call to close, and begins at the
    // store of the second exception, so just the range close - 1 to close + 1 fits.
    const auto inner = std::find_if(m_handlers.begin(), m_handlers.end(), [&](const SHandler& h) {
        return h.start == close - 1 && h.end == close + 1 && h.handler == close + 2 && h.type == "java/lang/Throwable";
    });
    std::vector<std::pair<int, int>> gaps;
    if (inner == m_handlers.end() || !Gaps(entries, handler, gaps))
        return true;
    // The resource has to be stored immediately before the protected range; TryRegion later turns
    // that very store into the declaration.
    const int start = entries.front().start;
    if (start < 1 || !IsLocal(in(start - 1), 'A', resource.slot, true))
        return true;
    // Every exit closes the resource first: aload r; [ifnull past; aload r;] r.close().
    auto closes = [&](int copy, int& copyEnd, int& jumpsTo) {
        jumpsTo = -1;
        copyEnd = copy + (nullable ? 4 : 2);
        if (copyEnd > count || !IsLocal(in(copy), 'A', resource.slot, false))
            return false;
        const SInsn& call = m_insns[static_cast<std::size_t>(copyEnd) - 1];
        if (call.in.opcode != in(close).opcode || call.in.operand != in(close).operand)
            return false;
        if (!nullable)
            return true;
        const SInsn& test = m_insns[static_cast<std::size_t>(copy) + 1];
        // The null test may skip the goto after the copy and land directly on that goto's target.
        // With the copy ending at 14 and a goto 30 there, both 14 and 30 are accepted.
        const bool chained = copyEnd < count && IsGoto(m_insns[static_cast<std::size_t>(copyEnd)].in.opcode) &&
                             test.target == m_insns[static_cast<std::size_t>(copyEnd)].target;
        return test.in.opcode == kIfNull && (test.target == copyEnd || chained) &&
               IsLocal(in(copy + 2), 'A', resource.slot, false);
    };
    std::vector<SCopy> copies;
    for (const auto& [gapStart, gapEnd] : gaps)
        if (!Copies(gapStart, gapEnd, copies, closes))
            return true;
    // The inner entry goes first, because EraseCopies can change m_handlers and leave the iterator
    // invalid. With it gone, FindRegions finds no entries when it reaches that handler.
    m_handlers.erase(inner);
    EraseCopies(copies);
    SRegion region;
    region.kind = ERegion::resource;
    region.start = start;
    region.handler = handler;
    region.exit = rethrow + 2;
    region.slot = resource.slot;
    // The lookup repeats one that IsCall has already made successfully for this operand, so its
    // result needs no test. The owner gives the type the resource must have for close to be called
    // on it; TryRegion uses it as a type candidate.
    SMemberRef ref;
    m_context.pool->Member(in(close).operand, ref);
    region.type = ClassDescriptor(ref.owner);
    m_regions.push_back(region);
    matched = true;
    return true;
}

// Decides whether the code at copy equals the finally code in [from, to), allowing for moved jumps
// and renumbered locals. copyEnd becomes copy plus the length. jumpsTo stays -1 unless jumps to
// the end lead to a place of their own, which EraseCopies then has to preserve. The length is
// charged to m_steps here, and SameEntries adds its own count.
bool CMethodDecompiler::SameCode(int copy, int from, int to, int caughtSlot, int& copyEnd, int& jumpsTo)
{
    m_steps += static_cast<std::size_t>(std::max(0, to - from));
    const int count = static_cast<int>(m_insns.size());
    const int n = to - from;
    if (copy < 0 || copy + n > count)
        return false;
    copyEnd = copy + n;
    // A jump to the end of the finally block may go straight where the jump after the copy goes.
    const int chained = copyEnd < count && IsGoto(m_insns[static_cast<std::size_t>(copyEnd)].in.opcode)
                            ? m_insns[static_cast<std::size_t>(copyEnd)].target
                            : -2;
    // When the finally block cannot fall off its end, javac writes no jump after the copy: its jumps
    // to the end go on where that jump would have gone, the same place for all of them.
    const std::uint8_t last = n > 0 ? m_insns[static_cast<std::size_t>(to) - 1].in.opcode : kNop;
    const bool deadEnd = IsGoto(last) || IsReturn(last) || last == kAthrow || last == 170 || last == 171;
    jumpsTo = -1;
    bool toEnd = false;
    // Compares a jump target of the finally code with that of the copy. With from 40, to 46 and
    // copy 10, a target of 43 must appear as 13. A target of 46 may appear as 16, or as the target
    // of a goto at 16. A target outside the block must be identical in both.
    auto sameTarget = [&](int a, int b) {
        if (a >= from && a < to)
            return b == copy + (a - from);
        if (a != to)
            return a == b;
        if (b == copyEnd || b == chained) {
            toEnd = true;
            return true;
        }
        if (!deadEnd || (jumpsTo >= 0 && jumpsTo != b))
            return false;
        jumpsTo = b;
        return true;
    };
    // The finally block's own locals may sit in other slots in each copy; every other local is the same.
    std::map<int, int> slots;
    std::map<int, int> back;
    for (int k = 0; k < n; ++k) {
        const SInsn& a = m_insns[static_cast<std::size_t>(from + k)];
        const SInsn& b = m_insns[static_cast<std::size_t>(copy + k)];
        // Code blanked by an earlier region must be blanked at the same offset on both sides, or
        // the two would now do different things.
        if (m_erased[static_cast<std::size_t>(from + k)] != m_erased[static_cast<std::size_t>(copy + k)])
            return false;
        SLocalAccess la;
        SLocalAccess lb;
        const bool local = LocalAccess(a.in, la);
        if (local != LocalAccess(b.in, lb))
            return false;
        if (local) {
            if (la.kind != lb.kind || la.store != lb.store || la.increment != lb.increment ||
                a.in.operand2 != b.in.operand2)
                return false;
            const auto it = slots.find(lb.slot);
            const auto jt = back.find(la.slot);
            // Once either slot has been seen, both maps must confirm the pair.
            if (it != slots.end() || jt != back.end()) {
                if (it == slots.end() || jt == back.end() || it->second != la.slot || jt->second != lb.slot)
                    return false;
                continue;
            }
            // A new pair with different slots is allowed just when it begins with a store and the
            // finally block's slot is above that of the caught exception. With the exception in
            // slot 4, a store to 5 may be a store to 4 in the copy, but slot 2 must be 2 in both.
            // A first access that is a load reads a value made outside the block, so its slot must
            // agree.
            if (la.slot != lb.slot && (!la.store || la.slot <= caughtSlot))
                return false;
            slots[lb.slot] = la.slot;
            back[la.slot] = lb.slot;
            continue;
        }
        if (a.in.opcode != b.in.opcode || a.in.operand2 != b.in.operand2 || a.keys != b.keys ||
            a.targets.size() != b.targets.size() || (a.target < 0) != (b.target < 0))
            return false;
        // Jumps and switches are compared by where they land; the operand is compared for
        // instructions without targets.
        if (a.target >= 0 || a.defaultTarget >= 0) {
            if ((a.target >= 0 && !sameTarget(a.target, b.target)) ||
                (a.defaultTarget >= 0 && !sameTarget(a.defaultTarget, b.defaultTarget)))
                return false;
            for (std::size_t t = 0; t < a.targets.size(); ++t)
                if (!sameTarget(a.targets[t], b.targets[t]))
                    return false;
        } else if (a.in.operand != b.in.operand) {
            return false;
        }
    }
    // A copy whose end jumps partly fall past its end and partly go elsewhere is refused, as one
    // goto in its last slot cannot stand for both.
    return !(toEnd && jumpsTo >= 0) && SameEntries(copy, copyEnd, from);
}

// Checks the table entries that touch a copy. An entry that starts or is handled inside it must
// lie there wholly and have a twin at the same offsets, with the same type, in the finally code:
// with copy 10 and from 40, range 12-15 with handler 17 needs 42-45 with handler 47. An entry
// covering the whole copy from outside is accepted, one ending in its middle is not. Running out
// of steps also returns false.
bool CMethodDecompiler::SameEntries(int copy, int copyEnd, int from)
{
    for (const SHandler& e : m_handlers) {
        if (++m_steps > m_limits.steps)
            return false;
        const bool starts = e.start >= copy && e.start < copyEnd;
        const bool handled = e.handler >= copy && e.handler < copyEnd;
        if (!starts && !handled) {
            if (e.start < copy && e.end > copy && e.end < copyEnd)
                return false;
            continue;
        }
        if (!starts || !handled || e.end > copyEnd)
            return false;
        const bool found = std::any_of(m_handlers.begin(), m_handlers.end(), [&](const SHandler& f) {
            return f.start - from == e.start - copy && f.end - from == e.end - copy &&
                   f.handler - from == e.handler - copy && f.type == e.type;
        });
        if (!found)
            return false;
    }
    return true;
}

// Blanks [begin, end) and clears jump targets, so no branch remains there. Table entries that
// start in the range or have their handler there are removed, which can invalidate iterators and
// pointers into m_handlers; callers work on copied entries.
void CMethodDecompiler::Erase(int begin, int end)
{
    for (int k = begin; k < end; ++k) {
        SInsn& insn = m_insns[static_cast<std::size_t>(k)];
        insn.in.opcode = kNop;
        insn.in.kind = OperandKind::none;
        insn.target = -1;
        insn.defaultTarget = -1;
        insn.targets.clear();
        insn.keys.clear();
        m_erased[static_cast<std::size_t>(k)] = true;
    }
    m_handlers.erase(std::remove_if(m_handlers.begin(), m_handlers.end(),
                                    [&](const SHandler& h) {
                                        return (h.start >= begin && h.start < end) ||
                                               (h.handler >= begin && h.handler < end);
                                    }),
                     m_handlers.end());
}

// Runs after the copies are erased, as the erased run between store and load is what identifies
// the pattern. With store 10, erased 11-13, load 14 and return 15, it blanks 10 and 14, leaving
// the value on the stack for the return.
void CMethodDecompiler::EraseReturnTemporaries()
{
    // xstore t; <copies>; xload t; xreturn keeps the value on the stack while the copies run:
    // with the copies gone it is return value.
    const int count = static_cast<int>(m_insns.size());
    for (int i = 2; i < count; ++i) {
        const std::uint8_t op = m_insns[static_cast<std::size_t>(i)].in.opcode;
        if (op < 172 || op > 176)
            continue;
        // The opcode picks the letter: 174 - 172 is 2, which is F. Load and store must be of that
        // same kind.
        const char kind = "IJFDA"[op - 172];
        SLocalAccess load;
        if (!LocalAccess(m_insns[static_cast<std::size_t>(i) - 1].in, load) || load.store || load.increment ||
            load.kind != kind)
            continue;
        int j = i - 2;
        while (j >= 0 && m_erased[static_cast<std::size_t>(j)])
            --j;
        // With nothing erased in between this is an ordinary local that happens to be returned,
        // and it is left alone.
        if (j == i - 2 || j < 0 || !IsLocal(m_insns[static_cast<std::size_t>(j)].in, kind, load.slot, true))
            continue;
        // A path that jumps in after the store brings its value in the local, not on the stack, so
        // the pair has to stay.
        bool entered = false;
        for (int k = j + 1; k <= i; ++k)
            entered = entered || !m_sources[static_cast<std::size_t>(k)].empty();
        if (entered)
            continue;
        Erase(j, j + 1);
        Erase(i - 1, i);
    }
}

// Verifies on the cleaned code that the protected ranges cannot be left without passing a copy,
// and that the gaps hold nothing that would wrongly become protected. Structuring treats
// everything from start to handler as the body, so whatever is accepted here is written inside the
// statement.
bool CMethodDecompiler::CheckRegionExits(const std::vector<SHandler>& entries, const SRegion& region)
{
    const bool monitor = region.kind == ERegion::monitor;
    for (int k = region.start; monitor && k < region.handler; ++k) {
        const SInsn& insn = m_insns[static_cast<std::size_t>(k)];
        SLocalAccess access;
        if (LocalAccess(insn.in, access) && access.slot == region.slot)
            return Fail("a synchronized block whose monitor's local is used inside it");
        // The releases at the block's own exits were erased, so a monitorexit still found inside
        // must belong to the handler of another monitor region. Its index then lies between that
        // region's handler and exit.
        const bool released = insn.in.opcode == kMonitorExit &&
                              std::none_of(m_regions.begin(), m_regions.end(), [&](const SRegion& r) {
                                  return r.kind == ERegion::monitor && k > r.handler && k < r.exit;
                              });
        if (released)
            return Fail("a synchronized block that releases its monitor inside it");
    }
    // Negative targets mean no jump. The handler itself counts as outside, since running into it
    // is not a normal way through the body.
    auto outside = [&](int target) { return target >= 0 && (target < region.start || target >= region.handler); };
    for (const SHandler& e : entries) {
        for (int k = e.start; k < e.end; ++k) {
            const SInsn& insn = m_insns[static_cast<std::size_t>(k)];
            bool leaves = IsReturn(insn.in.opcode) || outside(insn.target) || outside(insn.defaultTarget);
            for (int t : insn.targets)
                leaves = leaves || outside(t);
            if (leaves)
                return Fail(monitor ? "a synchronized block left without releasing its monitor"
                                    : "a try block left without running its finally block");
        }
    }
    // Between the ranges only the copies taken out and the jumps and returns they come before.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int next = i + 1 < entries.size() ? entries[i + 1].start : region.handler;
        for (int k = entries[i].end; k < next; ++k) {
            const SInsn& insn = m_insns[static_cast<std::size_t>(k)];
            SLocalAccess access;
            const bool load = LocalAccess(insn.in, access) && !access.store && !access.increment;
            if (m_erased[static_cast<std::size_t>(k)] || IsReturn(insn.in.opcode) || load || IsHandlerStore(k))
                continue;
            // a jump to the start is a continue of a loop the statement begins
            if (!IsGoto(insn.in.opcode) || (insn.target > region.start && insn.target < region.exit))
                return Fail("a try block in several ranges");
        }
    }
    return true;
}

// Merges the split ranges of ordinary catches, because TryBounds accepts one range for each
// handler. Ranges 2-6 and 9-14 with the same handler and type become 2-14 if 6-8 are erased,
// jumps, returns or loads of locals. Entries that belong to a region are already joined and stay
// as they are.
void CMethodDecompiler::JoinRanges()
{
    // A catch's ranges split only by copies taken out, jumps and returns (which throw nothing) are one.
    auto quiet = [&](int k) {
        const SInsn& insn = m_insns[static_cast<std::size_t>(k)];
        SLocalAccess access;
        return m_erased[static_cast<std::size_t>(k)] || IsGoto(insn.in.opcode) || IsReturn(insn.in.opcode) ||
               (LocalAccess(insn.in, access) && !access.store && !access.increment);
    };
    // Sorting by handler, type and start puts the pieces that can be merged next to each other.
    std::sort(m_handlers.begin(), m_handlers.end(), [](const SHandler& a, const SHandler& b) {
        return a.handler != b.handler ? a.handler < b.handler : a.type != b.type ? a.type < b.type : a.start < b.start;
    });
    std::vector<SHandler> joined;
    for (const SHandler& h : m_handlers) {
        if (!joined.empty() && h.region < 0 && joined.back().region < 0 && joined.back().handler == h.handler &&
            joined.back().type == h.type && joined.back().end <= h.start) {
            bool all = true;
            for (int k = joined.back().end; k < h.start && all; ++k)
                all = quiet(k);
            if (all) {
                joined.back().end = h.end;
                continue;
            }
        }
        joined.push_back(h);
    }
    // Erased code directly after a range is taken in as well, so that the range reaches the jump
    // or handler that follows it.
    for (SHandler& h : joined)
        while (h.region < 0 && h.end < h.handler && m_erased[static_cast<std::size_t>(h.end)])
            ++h.end;
    m_handlers = std::move(joined);
}

bool CMethodDecompiler::Try(int index, int end, const std::vector<int>& follows, Stack& stack,
                            std::vector<SStatement>& out, int& next)
{
    if (!stack.empty())
        return Fail("a try block inside an expression");
    // The widest range first: a finally block or a resource's statement holds the catches inside it.
    SHandler* widest = nullptr;
    // Equal ends are decided by the later handler, which is the outer one, in keeping with the
    // order in FindRegions.
    for (SHandler& h : m_handlers)
        if (!h.consumed && h.start == index &&
            (!widest || h.end > widest->end || (h.end == widest->end && h.handler > widest->handler)))
            widest = &h;
    if (widest && widest->region >= 0)
        return TryRegion(index, *widest, end, follows, out, next);
    std::vector<SHandler*> group;
    std::vector<int> handlerStarts;
    int tryEnd = 0;
    int catchEnd = 0;
    if (!TryBounds(index, end, follows, group, handlerStarts, tryEnd, catchEnd))
        return false;
    // Marked before the body is structured: the body starts at the same index, and a further look
    // there must find the next narrower entry, not this one again. The group points into
    // m_handlers, so that vector must not grow or shrink meanwhile.
    for (SHandler* h : group)
        h->consumed = true;
    // When the statement ends where its enclosing block ends, leaving it also leads to wherever
    // that block leads.
    std::vector<int> exitFollows = {catchEnd};
    if (catchEnd == end)
        exitFollows.insert(exitFollows.end(), follows.begin(), follows.end());
    SStatement statement;
    statement.kind = EStatement::tryCatch;
    Stack inner;
    if (!Region(index, tryEnd, exitFollows, inner, statement.body, false))
        return false;
    if (!inner.empty())
        return Fail("a value left on the stack in a try block");
    // Tracks whether the body or an earlier catch can reach the end. If one can, it would arrive
    // there without the value the last handler leaves, so such a value is refused.
    bool othersGoOn = CanCompleteNormally(statement.body);
    for (std::size_t k = 0; k < handlerStarts.size(); ++k) {
        SCatch c;
        Stack left;
        const bool lastCatch = k + 1 == handlerStarts.size();
        if (!Catch(handlerStarts[k], lastCatch ? catchEnd : handlerStarts[k + 1], group, exitFollows, c, left))
            return false;
        // Only the last handler goes on, to the end of the block, where what it leaves is the test
        // of the loop the block is the body of (do { try { return ..; } catch (E e) { .. } } while (..)).
        if (!left.empty() && (!lastCatch || othersGoOn || catchEnd != end || ReadsCaught(left, c)))
            return Fail("a value left on the stack in an exception handler");
        othersGoOn = othersGoOn || CanCompleteNormally(c.body);
        stack = std::move(left);
        statement.catches.push_back(std::move(c));
    }
    out.push_back(std::move(statement));
    next = catchEnd;
    return true;
}

// Whether values read the exception a catch caught, which is out of scope past the catch.
bool CMethodDecompiler::ReadsCaught(const Stack& values, const SCatch& c) const
{
    // The exception can be known under two variables: the catch parameter and the local the
    // handler copies it to. StoreCaught puts that copy first in the body, so the first statement
    // shows the second one. If the handler drops its exception and the body opens with another
    // assignment to a local, that local is treated the same way.
    int stored = -1;
    if (!c.body.empty() && c.body.front().kind == EStatement::expression && c.body.front().expr &&
        c.body.front().expr->kind == EExpression::assign && c.body.front().expr->args[0]->kind == EExpression::local)
        stored = c.body.front().expr->args[0]->variable;
    for (const ExpressionPtr& value : values)
        if (AnyExpression(value, [&](const SExpression& e) {
                return e.kind == EExpression::local && (e.variable == c.variable || e.variable == stored);
            }))
            return true;
    return false;
}

// Works out which handlers belong to the try at index and where the body and the statement end.
// The body must be followed directly by the first handler, with at most one goto between. The end
// comes from that goto, else from a handler's closing forward jump, else it is the end of the
// block.
bool CMethodDecompiler::TryBounds(int index, int end, const std::vector<int>& follows, std::vector<SHandler*>& group,
                                  std::vector<int>& handlerStarts, int& tryEnd, int& catchEnd)
{
    tryEnd = -1;
    for (const SHandler& h : m_handlers)
        if (!h.consumed && h.start == index)
            tryEnd = std::max(tryEnd, h.end);
    for (SHandler& h : m_handlers)
        if (!h.consumed && h.start == index && h.end == tryEnd)
            group.push_back(&h);
    for (SHandler* h : group)
        if (h->type.empty())
            return Fail("try/finally is not decompiled");
    // A remaining entry for the same handler with another range means JoinRanges found real code
    // between the pieces.
    for (const SHandler& h : m_handlers)
        for (SHandler* g : group)
            if (&h != g && h.handler == g->handler && (h.start != g->start || h.end != g->end))
                return Fail("a try block in several ranges");
    if (tryEnd > end)
        return Fail("a try block that reaches past its block");
    for (SHandler* h : group)
        handlerStarts.push_back(h->handler);
    // A multi-catch has one entry for each type with the same handler, so duplicates are dropped:
    // entries with handlers 30, 30 and 42 give two catches.
    std::sort(handlerStarts.begin(), handlerStarts.end());
    handlerStarts.erase(std::unique(handlerStarts.begin(), handlerStarts.end()), handlerStarts.end());
    // javac ends the range before a return that ends the block: a return throws nothing a handler could catch.
    if (tryEnd < end && IsReturn(m_insns[static_cast<std::size_t>(tryEnd)].in.opcode) &&
        std::find(handlerStarts.begin(), handlerStarts.end(), tryEnd) == handlerStarts.end())
        ++tryEnd;
    // javac also leaves out of the range the jumps that leave the try block before its last one,
    // the jump to where the statement ends, right before the first handler (and a yield's loads before its jump).
    const int first = handlerStarts.front();
    // With the first handler at 20 and a goto at 19, bodyEnd is 19. If the range stops at 15 and
    // 15-18 are jumps, returns, erased code or a yield's tail, the body is extended to 19. A
    // single other instruction there leaves the range as it was.
    const int bodyEnd = first > 0 && IsGoto(m_insns[static_cast<std::size_t>(first) - 1].in.opcode) ? first - 1 : first;
    bool leaves = tryEnd < bodyEnd;
    for (int k = tryEnd; k < bodyEnd && leaves; ++k) {
        const std::uint8_t op = m_insns[static_cast<std::size_t>(k)].in.opcode;
        leaves = IsGoto(op) || IsReturn(op) || m_erased[static_cast<std::size_t>(k)] || IsYieldTail(k);
    }
    if (leaves)
        tryEnd = bodyEnd;
    int tryExit = -1;
    int firstHandler = tryEnd;
    // The jump after the try block goes where the statement ends (in a loop, maybe back to its head).
    if (tryEnd < end && IsGoto(m_insns[static_cast<std::size_t>(tryEnd)].in.opcode)) {
        tryExit = m_insns[static_cast<std::size_t>(tryEnd)].target;
        firstHandler = tryEnd + 1;
    }
    if (handlerStarts.front() != firstHandler)
        return Fail("an exception handler that is not right after its try block");
    catchEnd = tryExit;
    // Used when no jump follows the body, for instance because it returns. With handlers at 20 and
    // 30 and a block end of 40, the instructions at 29 and 39 are tried; the first forward goto
    // that stays within the block gives the end.
    for (std::size_t k = 1; k <= handlerStarts.size() && catchEnd < 0; ++k) {
        const int hEnd = k < handlerStarts.size() ? handlerStarts[k] : end;
        const SInsn& g = m_insns[static_cast<std::size_t>(hEnd) - 1];
        if (IsGoto(g.in.opcode) && g.target >= hEnd && g.target <= end)
            catchEnd = g.target;
    }
    if (catchEnd < 0)
        catchEnd = end;
    // An end past the block, or not after the last handler, cannot close the statement here. It is
    // accepted as a break or continue of the body or as a known follow, and the statement then
    // reaches to the block's end.
    if (catchEnd > end || catchEnd <= handlerStarts.back()) {
        if (catchEnd == tryExit && (tryExit > end || tryExit < index) && IsBreakOrContinue(tryExit)) {
            // The jump after the try block is a break or continue of its own: the block holds it,
            // and the handlers run to the end.
            ++tryEnd;
        } else if (std::find(follows.begin(), follows.end(), catchEnd) == follows.end()) {
            return Fail("a try statement whose end cannot be found");
        }
        catchEnd = end;
    }
    if (!IsInside(index, tryEnd))
        return Fail("a jump into the middle of a try block");
    return true;
}

bool CMethodDecompiler::Catch(int handler, int handlerEnd, const std::vector<SHandler*>& group,
                              const std::vector<int>& follows, SCatch& out, Stack& left)
{
    if (!IsInside(handler, handlerEnd))
        return Fail("a jump into the middle of an exception handler");
    for (SHandler* g : group)
        if (g->handler == handler)
            out.types.push_back(g->type);
    const SInsn& first = m_insns[static_cast<std::size_t>(handler)];
    const std::uint8_t op = first.in.opcode;
    SVariable parameter;
    parameter.catchParameter = true;
    parameter.typeFromTable = true;
    // A multi-catch's parameter has the alternatives' common type; Throwable holds each of them.
    parameter.type = out.types.size() > 1 ? "Ljava/lang/Throwable;" : ClassDescriptor(out.types.front());
    parameter.name = "ex";
    out.variable = AddVariable(parameter);
    SLocalAccess store;
    if (op != 87 && !(LocalAccess(first.in, store) && store.store && store.kind == 'A'))
        return Fail("an exception handler that does not store its exception");
    if (op != 87)
        StoreCaught(handler, store.slot, out);
    return Region(handler + 1, handlerEnd, follows, left, out.body, false);
}

// The caught exception goes into the local the handler stores it in (which may become the catch's own).
void CMethodDecompiler::StoreCaught(int handler, int slot, SCatch& out)
{
    const int id = Variable(slot, 'A', handler, true);
    SVariable& variable = m_variables[static_cast<std::size_t>(id)];
    const std::string type = m_variables[static_cast<std::size_t>(out.variable)].type;
    // A variable whose type is not given by the tables gets the exception's type as one more
    // candidate. If the tables do fix it, that type stands, and for a multi-catch it replaces
    // Throwable on the parameter, so that the assignment below fits.
    if (!variable.typeFromTable) {
        m_storeTypes[static_cast<std::size_t>(id)].push_back(type);
        if (variable.type.empty())
            variable.type = type;
    } else if (out.types.size() > 1) {
        m_variables[static_cast<std::size_t>(out.variable)].type = variable.type;
    }
    auto local = MakeExpression(EExpression::local, variable.type);
    local->variable = id;
    auto caught = MakeExpression(EExpression::local, m_variables[static_cast<std::size_t>(out.variable)].type);
    caught->variable = out.variable;
    SStatement assign;
    assign.expr = MakeExpression(EExpression::assign, variable.type, {local, caught});
    out.body.push_back(std::move(assign));
}

// Builds the try/finally or try-with-resources of a joined entry. The body runs from index to the
// region's handler, the handler's code is replaced by the finally block or the resource, and next
// skips to the region's exit.
bool CMethodDecompiler::TryRegion(int index, SHandler& entry, int end, const std::vector<int>& follows,
                                  std::vector<SStatement>& out, int& next)
{
    const SRegion& region = m_regions[static_cast<std::size_t>(entry.region)];
    if (region.exit > end)
        return Fail("a try block that reaches past its block");
    // The joined entry starts at index, which makes index the one source allowed at the handler.
    // Another source would be a jump into code that is not written out as such.
    const std::vector<int>& entered = m_sources[static_cast<std::size_t>(region.handler)];
    if (!IsInside(index, region.handler) || !IsInside(region.handler, region.exit) ||
        std::any_of(entered.begin(), entered.end(), [&](int source) { return source != index; }))
        return Fail("a jump into the middle of a try block");
    // In a loop the statement begins, a jump back from the protected code is a continue that skips the copy.
    const bool loopHead = std::any_of(m_breakables.begin(), m_breakables.end(),
                                      [&](const SBreakable& b) { return b.isLoop && b.head == index; });
    // The original ranges are searched, not the whole body: a jump back from a gap comes after a
    // copy and is a proper continue.
    for (const SHandler& range : m_regionRanges[static_cast<std::size_t>(entry.region)])
        for (int k = range.start; loopHead && k < range.end; ++k)
            if (m_insns[static_cast<std::size_t>(k)].target == index)
                return Fail("a try block left without running its finally block");
    entry.consumed = true;
    std::vector<int> exitFollows = {region.exit};
    if (region.exit == end)
        exitFollows.insert(exitFollows.end(), follows.begin(), follows.end());
    SStatement statement;
    statement.kind = EStatement::tryCatch;
    Stack inner;
    if (!Region(index, region.handler, exitFollows, inner, statement.body, false))
        return false;
    if (!inner.empty())
        return Fail("a value left on the stack in a try block");
    if (region.kind == ERegion::tryFinally) {
        Stack finallyStack;
        // Starts after the store of the exception and stops before its rethrow, as a finally block
        // implies both.
        if (!Region(region.handler + 1, region.finallyEnd, {region.finallyEnd}, finallyStack, statement.finallyBody,
                    false))
            return false;
        if (!finallyStack.empty())
            return Fail("a value left on the stack in a finally block");
        statement.hasFinally = true;
        // try { try { } catch () { } } finally { } is try { } catch () { } finally { }
        if (statement.body.size() == 1 && statement.body.front().kind == EStatement::tryCatch &&
            !statement.body.front().hasFinally && statement.body.front().resources.empty()) {
            // The inner statement lives inside statement.body, so its body is moved to a local
            // first; assigning directly would destroy the source during the move.
            SStatement& only = statement.body.front();
            std::vector<SStatement> body = std::move(only.body);
            statement.catches = std::move(only.catches);
            statement.body = std::move(body);
        }
    } else {
        // The resource is the local stored just before: try (R r = init) { }.
        const int id = Variable(region.slot, 'A', index - 1, true);
        // The store before the try must have become the last statement written, an assignment to
        // exactly this local. Its right side turns into the initializer and the statement is
        // removed.
        if (out.empty() || out.back().kind != EStatement::expression || out.back().expr->kind != EExpression::assign ||
            out.back().expr->args[0]->kind != EExpression::local || out.back().expr->args[0]->variable != id)
            return Fail("a resource declared away from its try statement");
        // A resource variable is implicitly final in Java, so an assignment in the body could not
        // be compiled.
        if (Writes(statement.body, id))
            return Fail("a resource that is assigned inside its try statement");
        // A resource holds what its close is called on.
        if (!m_variables[static_cast<std::size_t>(id)].typeFromTable)
            m_storeTypes[static_cast<std::size_t>(id)].push_back(region.type);
        SStatement declare;
        declare.kind = EStatement::declare;
        declare.variable = id;
        declare.expr = out.back().expr->args[1];
        out.pop_back();
        statement.resources.push_back(std::move(declare));
        // try (A a = ..) { try (B b = ..) { } } is try (A a = ..; B b = ..) { }
        if (statement.body.size() == 1 && statement.body.front().kind == EStatement::tryCatch &&
            !statement.body.front().resources.empty() && statement.body.front().catches.empty() &&
            !statement.body.front().hasFinally) {
            SStatement& only = statement.body.front();
            std::vector<SStatement> resources = std::move(only.resources);
            std::vector<SStatement> body = std::move(only.body);
            statement.resources.insert(statement.resources.end(), resources.begin(), resources.end());
            statement.body = std::move(body);
        }
    }
    out.push_back(std::move(statement));
    next = region.exit;
    return true;
}

// Called for the monitorenter at index, whose region starts at index + 1. The lock is on top of
// the stack because MonitorRegion removed the dup and the store before it. The handler's code has
// no counterpart in the source, so next skips past it to the exit.
bool CMethodDecompiler::Synchronized(int index, int end, const std::vector<int>& follows, Stack& stack,
                                     std::vector<SStatement>& out, int& next)
{
    const auto region = std::find_if(m_regions.begin(), m_regions.end(), [&](const SRegion& r) {
        return r.kind == ERegion::monitor && r.start == index + 1;
    });
    if (region == m_regions.end())
        return Fail("a monitor entered without javac's handler");
    SStatement statement;
    statement.kind = EStatement::synchronizedBlock;
    if (!Pop(stack, statement.expr))
        return false;
    if (!stack.empty())
        return Fail("a synchronized block inside an expression");
    if (KindOf(statement.expr->type) != 'A' || statement.expr->kind == EExpression::uninitialized)
        return Fail("a synchronized block on a value that is no object");
    if (region->exit > end)
        return Fail("a synchronized block that reaches past its block");
    // A monitor's handler has no table entry any more, so a source recorded there can only be a
    // jump from ordinary code.
    if (!IsInside(index, region->handler) || !IsInside(region->handler, region->exit) ||
        !m_sources[static_cast<std::size_t>(region->handler)].empty())
        return Fail("a jump into the middle of a synchronized block");
    std::vector<int> exitFollows = {region->exit};
    if (region->exit == end)
        exitFollows.insert(exitFollows.end(), follows.begin(), follows.end());
    Stack inner;
    if (!Region(index + 1, region->handler, exitFollows, inner, statement.body, false))
        return false;
    if (!inner.empty())
        return Fail("a value left on the stack in a synchronized block");
    out.push_back(std::move(statement));
    next = region->exit;
    return true;
}
