// Writes a generated class file: tessarin_write_large OUT.class [fields methods poolEntries]
#include "LargeClass.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 5) {
        std::fprintf(stderr, "usage: %s OUT.class [fields methods poolEntries]\n", argv[0]);
        return 2;
    }
    SLargeClass shape;
    // The three counts come together or not at all; without them the defaults of SLargeClass
    // stand.
    if (argc == 5) {
        shape.fields = std::atoi(argv[2]);
        shape.methods = std::atoi(argv[3]);
        shape.poolEntries = std::atoi(argv[4]);
    }
    const auto image = shape.Build();
    std::FILE* out = std::fopen(argv[1], "wb");
    // fclose runs only after a full write and is checked as well, because buffered bytes may reach
    // the file only then.
    if (!out || std::fwrite(image.data(), 1, image.size(), out) != image.size() || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
