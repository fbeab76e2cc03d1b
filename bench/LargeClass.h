#pragma once

#include <cstdint>
#include <vector>

// A generated class of the size only machine-written code reaches, for the
// benchmarks and the memory measurement. Its members look like javac's: short
// names, descriptors from a few dozen shapes, static finals with a
// ConstantValue, every method with a Code attribute holding a
// LineNumberTable; the rest of the pool is Integer, Long, String, NameAndType
// and Methodref entries, as a class's code would refer to.
struct SLargeClass {
    int poolEntries = 65000;  // entries (a Long counts once though it takes two slots)
    int fields = 30000;
    int methods = 30000;

    // The class file image; its constant_pool_count is exactly what the entries use.
    std::vector<std::uint8_t> Build() const;
};
