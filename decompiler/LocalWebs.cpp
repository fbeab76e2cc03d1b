/*
 * Sorts a method's local accesses into webs with a union-find whose nodes are the instruction
 * indices, followed by one entry node per slot. Access, Edge, Handler and Watch record the code's
 * shape; Build then walks back from the loads, slot by slot, joining each with the stores it
 * meets. Same may merge webs further, and Web, WebAt and EntryWeb answer from the result. The
 * calls need this order, since the nodes exist only once Build has made them.
 */
#include "LocalWebs.h"

#include <algorithm>
#include <set>

CLocalWebs::CLocalWebs(int count)
    : m_count(count), m_access(static_cast<std::size_t>(count)), m_predecessors(static_cast<std::size_t>(count))
{
}

void CLocalWebs::Access(int index, int slot, bool load, bool store)
{
    // index must lie in 0 to count - 1; a second call for one index replaces the first.
    m_access[static_cast<std::size_t>(index)] = {slot, load, store};
}

void CLocalWebs::Edge(int from, int to)
{
    // Kept by target, because Build walks against the flow.
    if (from >= 0 && from < m_count && to >= 0 && to < m_count)
        m_predecessors[static_cast<std::size_t>(to)].push_back(from);
}

void CLocalWebs::Handler(int start, int end, int handler)
{
    if (start >= 0 && start < end && end <= m_count && handler >= 0 && handler < m_count)
        m_guarded[handler].push_back({start, end});
}

void CLocalWebs::Watch(int index)
{
    // The empty entry alone marks the point as watched; Build fills it.
    if (index >= 0 && index < m_count)
        m_watched[index];
}

int CLocalWebs::Find(int node) const
{
    // Each step points the node at its grandparent, which shortens later walks: with parents 5 ->
    // 3 -> 1, Find(5) links 5 to 1 and returns 1.
    while (m_parent[static_cast<std::size_t>(node)] != node) {
        auto& parent = m_parent[static_cast<std::size_t>(node)];
        parent = m_parent[static_cast<std::size_t>(parent)];
        node = parent;
    }
    return node;
}

void CLocalWebs::Join(int a, int b)
{
    a = Find(a);
    b = Find(b);
    // The smaller node leads, so that a web's number does not depend on the order of the walks.
    if (a != b)
        m_parent[static_cast<std::size_t>(std::max(a, b))] = std::min(a, b);
}

int CLocalWebs::EntryNode(int slot)
{
    // The next free number becomes the node, so m_parent must already hold the instructions: with
    // 10 of them, the first slot gets 10, the next 11.
    const auto [it, added] = m_entryNodes.emplace(slot, static_cast<int>(m_parent.size()));
    if (added)
        m_parent.push_back(it->second);
    return it->second;
}

bool CLocalWebs::Build(std::size_t& steps, std::size_t limit)
{
    m_parent.resize(static_cast<std::size_t>(m_count));
    for (int i = 0; i < m_count; ++i)
        m_parent[static_cast<std::size_t>(i)] = i;
    std::set<int> slots;
    for (const SAccess& a : m_access)
        if (a.slot >= 0)
            slots.insert(a.slot);
    // Per slot, a walk back from each load to the stores that reach it; a point another
    // load's walk has passed already reaches only stores of that load's web.
    std::vector<int> markedBy(static_cast<std::size_t>(m_count), -1);
    // Marks carry their slot, so they need no clearing between slots.
    std::vector<int> markedSlot(static_cast<std::size_t>(m_count), -1);
    std::vector<int> pending;
    for (const int slot : slots) {
        const int entry = EntryNode(slot);
        const auto stores = [&](int index) {
            const SAccess& a = m_access[static_cast<std::size_t>(index)];
            return a.slot == slot && a.store;
        };
        for (int load = 0; load < m_count; ++load) {
            const SAccess& access = m_access[static_cast<std::size_t>(load)];
            if (access.slot != slot || !access.load)
                continue;
            pending.assign(1, load);
            while (!pending.empty()) {
                if (++steps > limit)
                    return false;
                // The point before instruction at.
                const int at = pending.back();
                pending.pop_back();
                auto& mark = markedBy[static_cast<std::size_t>(at)];
                // This also ends loops: a walk that meets its own mark joins the load with itself,
                // which changes nothing.
                if (markedSlot[static_cast<std::size_t>(at)] == slot) {
                    Join(load, mark);
                    continue;
                }
                markedSlot[static_cast<std::size_t>(at)] = slot;
                mark = load;
                if (const auto watched = m_watched.find(at); watched != m_watched.end())
                    watched->second[slot] = load;
                // The walk still goes on from here, as a jump may lead back to instruction 0.
                if (at == 0)
                    Join(load, entry);
                // A store ends the walk along an edge, since it overwrites what came earlier. A
                // guarded instruction may throw before storing, so there the walk takes both: for
                // a store at 4 guarded by the handler at 9, a load at 9 joins 4 and also looks
                // before 4.
                const auto reach = [&](int from, bool before) {
                    if (stores(from))
                        Join(load, from);
                    if (before || !stores(from))
                        pending.push_back(from);
                };
                for (const int from : m_predecessors[static_cast<std::size_t>(at)])
                    reach(from, false);
                if (const auto guarded = m_guarded.find(at); guarded != m_guarded.end())
                    for (const SRange& range : guarded->second)
                        for (int from = range.start; from < range.end; ++from) {
                            // Wide ranges cost a step per instruction, so they count towards the
                            // limit too.
                            if (++steps > limit)
                                return false;
                            reach(from, true);
                        }
            }
        }
    }
    return true;
}

void CLocalWebs::Same(int a, int b)
{
    if (a >= 0 && a < m_count && b >= 0 && b < m_count && !m_parent.empty() &&
        m_access[static_cast<std::size_t>(a)].slot >= 0 && m_access[static_cast<std::size_t>(b)].slot >= 0)
        Join(a, b);
}

int CLocalWebs::Web(int index) const
{
    if (index < 0 || index >= m_count || m_access[static_cast<std::size_t>(index)].slot < 0 || m_parent.empty())
        return -1;
    // The number is the web's smallest instruction index, which a later Same can lower.
    return Find(index);
}

int CLocalWebs::WebAt(int index, int slot) const
{
    const auto watched = m_watched.find(index);
    if (watched == m_watched.end())
        return -1;
    const auto load = watched->second.find(slot);
    // Looked up through Find now, so joins made by Same since Build are seen.
    return load == watched->second.end() ? -1 : Find(load->second);
}

int CLocalWebs::EntryWeb(int slot) const
{
    // Only slots that some instruction accesses have an entry node; a parameter never touched
    // gives -1.
    const auto it = m_entryNodes.find(slot);
    return it == m_entryNodes.end() ? -1 : Find(it->second);
}
