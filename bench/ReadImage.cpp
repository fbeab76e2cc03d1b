// Opens a runtime image and reads every class entry, unpacking where stored
// compressed; prints the entry and byte totals so no read is skipped.
//   /usr/bin/time -v tessarin_read_image JDK/lib/modules
#include "RuntimeImage.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s IMAGE\n", argv[0]);
        return 2;
    }
    CRuntimeImage image;
    std::string reason;
    if (!image.Open(argv[1], &reason)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], reason.c_str());
        return 1;
    }
    unsigned long long total = 0;
    std::size_t failed = 0;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < image.Entries().size(); ++i) {
        if (image.Read(i, bytes, &reason))
            total += bytes.size();
        else if (++failed <= 5)
            std::fprintf(stderr, "%s!/%s: %s\n", argv[1], image.Entries()[i].c_str(), reason.c_str());
    }
    std::printf("%zu entries, %zu unreadable, %llu bytes\n", image.Entries().size(), failed, total);
    return failed == 0 ? 0 : 1;
}
