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

namespace {

unsigned Readers(std::size_t count, unsigned most)
{
    // The writing thread keeps one CPU; reading ahead pays from two readers, and from eight items a reader on.
    const unsigned readers = std::min({CReaderThreads::Available() - 1, most,
                                       static_cast<unsigned>(std::min<std::size_t>(count / 8, most))});
    return readers >= 2 ? readers : 0;
}

} // namespace

unsigned CReaderThreads::ForFiles(std::size_t count)
{
    return Readers(count, 8);
}

unsigned CReaderThreads::ForEntries(std::size_t count)
{
    return Readers(count, 6);
}
