/*
 * Sizes a run's read-ahead: the thread count from the CPUs this process may use, and the bytes
 * those threads may hold.
 */
#include "ReaderThreads.h"

#include <algorithm>
#include <sched.h>
#include <thread>

unsigned CReaderThreads::Available()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&set)));
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned CReaderThreads::ForRun()
{
    // Available is at least 1, so the unsigned subtraction cannot wrap.
    return std::min(Available() - 1, 8u);
}

std::size_t CReaderThreads::HeldAhead(unsigned readers, std::size_t limit)
{
    return std::min(limit, std::max(1u, readers) * kAheadBytesPerReader);
}
