#pragma once

#include <cstddef>

// How many threads may read files ahead of the one that writes.
class CReaderThreads
{
public:
    // Readers running ahead hold at most this much: items made and images decoded, not yet used.
    static constexpr std::size_t kAheadBytes = std::size_t{64} << 20;
    // What a decoded class record holds beside its image (members, names), per image byte.
    static constexpr std::size_t kRecordPerImageByte = 10;

    // The CPUs this process may run on (its affinity, not the machine's cores).
    static unsigned Available();
    // Reader threads for a run over count class files: none below two, since one reader
    // only hands work over; at most eight, beyond which they wait on one another.
    static unsigned ForFiles(std::size_t count);
    // The same for count entries of one source: at most six, beyond which a jar of a
    // couple of thousand entries gets slower (eight readers: 47 ms against 34 over guava.jar).
    static unsigned ForEntries(std::size_t count);
};
