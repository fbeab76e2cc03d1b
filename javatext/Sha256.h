#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// SHA-256 of a byte sequence, as the checksum line of javap -v names a class file.
class CSha256
{
public:
    static std::array<std::uint8_t, 32> Digest(std::span<const std::uint8_t> bytes);
    // The digest in lowercase hex, 64 characters.
    static std::string Hex(std::span<const std::uint8_t> bytes);
};
