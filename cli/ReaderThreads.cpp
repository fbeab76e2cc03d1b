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

unsigned CReaderThreads::ForFiles(std::size_t count)
{
    const unsigned cpus = Available();
    // The writing thread keeps one CPU; it pays from two readers on.
    const unsigned readers = std::min({cpus - 1, 4u, static_cast<unsigned>(std::min<std::size_t>(count / 8, 4))});
    return readers >= 2 ? readers : 0;
}
