#pragma once

#include <cstddef>
#include <string>

// Consumes a text so that the sanitizers see every byte of it read.
inline std::size_t g_sink = 0;

inline void Use(const std::string& text)
{
    for (const char c : text)
        g_sink += static_cast<unsigned char>(c);
}
