#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// Writes small zip archives for the tests with libzip, and damages them the
// way hostile archives are damaged: by editing header fields in place.
class CZipMaker
{
public:
    struct Entry {
        std::string name;              // ending in '/' for a directory
        std::vector<std::uint8_t> data;
        bool deflate = true;
    };

    // Writes entries, in order, as a zip archive at path; aborts the test run on failure.
    static void Write(const std::filesystem::path& path, const std::vector<Entry>& entries);

    static std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path);
    static void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

    // Offsets of one entry's records inside an archive image; 0 when name is not found.
    struct Place {
        std::size_t central = 0;  // its central directory record
        std::size_t local = 0;    // its local header
        std::size_t data = 0;     // its compressed data
        std::uint32_t compressedSize = 0;
    };
    static Place Find(const std::vector<std::uint8_t>& image, const std::string& name);
    // The end of central directory record.
    static std::size_t FindEnd(const std::vector<std::uint8_t>& image);

    // Sets the inflated size in both the central record and the local header.
    static void SetSize(std::vector<std::uint8_t>& image, const std::string& name, std::uint32_t size);
    static void PutU4(std::vector<std::uint8_t>& image, std::size_t pos, std::uint32_t value);
};
