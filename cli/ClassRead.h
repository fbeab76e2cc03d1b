#pragma once

#include "JavaClass.h"
#include "OrderedReadAhead.h"

#include <cstdint>
#include <memory>
#include <string>

// One class read from a file or an archive's entry and decoded, perhaps ahead on
// a reader thread, or the kind of failure that kept it from being read. A
// command's item derives from it, adding what it makes ahead of its turn.
struct SClassRead : SReadAhead {
    enum Outcome {
        outcomeRead,          // pClass, decoded whole
        outcomeDamaged,       // pClass, decoded until its parse stopped (m_stopOffset, m_stopReason)
        outcomeNotClassFile,  // no class file magic: nothing decoded
        outcomeUnreadable,    // the bytes could not be read: reason has the source's words
        outcomeNoMemory,      // not enough memory to read or decode it
        outcomeBudgetSpent,   // refused: the source has inflated all it may (reason says so)
        outcomeLeftOut,       // not read, by the command's choice
    };

    Outcome outcome = outcomeUnreadable;
    std::string reason;
    std::unique_ptr<CJavaClass> pClass;
    std::uint64_t charge = 0;  // what reading an entry took from its source's budget
    std::int64_t modified = -1;  // an entry's time as its source records it; -1 for a file named by its path

    bool Decoded() const { return outcome == outcomeRead || outcome == outcomeDamaged; }
};
