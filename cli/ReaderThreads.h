#pragma once

#include <cstddef>

// How many threads may read files ahead of the one that writes.
class CReaderThreads
{
public:
    // Readers running ahead hold at most this much: items made and images decoded, not yet used.
    static constexpr std::size_t kAheadBytes = std::size_t{64} << 20;
    // And at most this much for each reader: a reader far ahead of the writer makes its items
    // in memory long out of the caches (--print over java.base.jmod on two CPUs, one reader:
    // 90-132 ms with 64 MiB ahead, 81-84 ms with 8 MiB).
    static constexpr std::size_t kAheadBytesPerReader = std::size_t{8} << 20;
    // What a decoded class record holds beside its image (members, names), per image byte.
    static constexpr std::size_t kRecordPerImageByte = 10;

    // What the readers of a run may hold ahead, within limit: kAheadBytesPerReader each.
    static std::size_t HeldAhead(unsigned readers, std::size_t limit);

    // The CPUs this process may run on (its affinity, not the machine's cores).
    static unsigned Available();
    // Reader threads for a whole run, shared by all its sources: one CPU is kept for
    // the writer, so none on one CPU and one on two; at most eight, beyond which they
    // wait on one another in the kernel (opening and reading files).
    static unsigned ForRun();
};
