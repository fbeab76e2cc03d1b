#pragma once

#include <cstddef>
#include <map>
#include <vector>

// Which stores of a method's locals reach which loads. Two accesses of one slot
// are in one web when a value the one stores may reach the other, directly or
// through loads they share: a web is one variable of the source, and a slot that
// javac reuses for unrelated values (in scopes one after the other) makes one web
// each. Control flows along the edges given and into each handler from every
// instruction its range guards (from the state before it, and after it for a store).
class CLocalWebs
{
public:
    explicit CLocalWebs(int count = 0);

    // Instruction index loads slot (load), stores into it (store), or both (iinc).
    void Access(int index, int slot, bool load, bool store);
    // Control may go from the end of instruction from to the start of to.
    void Edge(int from, int to);
    // Instructions [start, end) are guarded by the handler starting at handler.
    void Handler(int start, int end, int handler);
    // The point before instruction index is one whose webs WebAt tells.
    void Watch(int index);

    // Finds the webs; false when that would take more than the steps left (steps counts up to limit).
    bool Build(std::size_t& steps, std::size_t limit);

    // After Build: the accesses at a and b are one access of the source (copies of one block),
    // so their webs are one.
    void Same(int a, int b);

    // The web of the access at index; -1 when the instruction accesses no local.
    int Web(int index) const;
    // The web of slot's value on entry (a parameter, or this).
    int EntryWeb(int slot) const;
    // The web whose value slot holds at the point before instruction index (one watched); -1 when
    // no load reads the value it holds there.
    int WebAt(int index, int slot) const;

private:
    struct SAccess {
        int slot = -1;
        bool load = false;
        bool store = false;
    };
    struct SRange {
        int start = 0;
        int end = 0;
    };
    int Find(int node) const;
    void Join(int a, int b);
    int EntryNode(int slot);

    int m_count;
    std::vector<SAccess> m_access;
    std::vector<std::vector<int>> m_predecessors;
    std::map<int, std::vector<SRange>> m_guarded;  // by handler
    std::map<int, int> m_entryNodes;                // by slot, after the instructions' nodes
    std::map<int, std::map<int, int>> m_watched;    // by point watched and slot, a load its value reaches
    mutable std::vector<int> m_parent;              // union-find over the nodes
};
