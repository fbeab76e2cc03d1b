/*
 * Builds archives through libzip and then finds and edits their header fields as raw bytes. Find
 * goes from the end record to the central directory and on to an entry's local header, and SetSize
 * patches the positions it returns. Fields are read and written low byte first, with checked
 * access, so a position outside the image throws. Malformed structure and failed archive writes
 * abort the process with a message.
 */
#include "ZipMaker.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Record signatures and field offsets of the zip format (APPNOTE.TXT 4.3).
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kEndSignature = 0x06054b50;

std::uint32_t GetU2(const std::vector<std::uint8_t>& image, std::size_t pos)
{
    // Bytes 50 4b read as 0x4b50.
    return image.at(pos) | image.at(pos + 1) << 8;
}

std::uint32_t GetU4(const std::vector<std::uint8_t>& image, std::size_t pos)
{
    return GetU2(image, pos) | GetU2(image, pos + 2) << 16;
}

[[noreturn]] void Die(const char* what, const std::string& detail)
{
    std::fprintf(stderr, "CZipMaker: %s: %s\n", what, detail.c_str());
    std::abort();
}

} // namespace

void CZipMaker::Write(const std::filesystem::path& path, const std::vector<Entry>& entries)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        Die("cannot create", path.string());
    for (const auto& entry : entries) {
        // Directory entries have no content, so their data and deflate are ignored.
        if (!entry.name.empty() && entry.name.back() == '/') {
            if (zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8) < 0)
                Die("cannot add directory", entry.name);
            continue;
        }
        // libzip reads the buffer at zip_close; the entries outlive it.
        zip_source_t* source = zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
        // A null source takes the same failure path as a refused add.
        const zip_int64_t index = source ? zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0)
            Die("cannot add", entry.name);
        // Level 1 keeps the large test entries quick to write.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 entry.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 1);
    }
    // libzip does the actual writing here, so trouble with the output file can first show at this
    // point.
    if (zip_close(archive) != 0)
        Die("cannot write", zip_strerror(archive));
}

std::vector<std::uint8_t> CZipMaker::ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CZipMaker::WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::size_t CZipMaker::FindEnd(const std::vector<std::uint8_t>& image)
{
    // The end record takes 22 bytes plus an optional comment, so the search starts at the last
    // place it fits and moves back.
    for (std::size_t pos = image.size() >= 22 ? image.size() - 22 : 0; pos > 0; --pos) {
        if (GetU4(image, pos) == kEndSignature)
            return pos;
    }
    Die("no end of central directory", "");
}

CZipMaker::Place CZipMaker::Find(const std::vector<std::uint8_t>& image, const std::string& name)
{
    const std::size_t end = FindEnd(image);
    // The end record holds the central directory's offset at 16 and its total entry count at 10.
    std::size_t pos = GetU4(image, end + 16);
    for (std::uint32_t i = 0, count = GetU2(image, end + 10); i < count; ++i) {
        if (GetU4(image, pos) != kCentralSignature)
            Die("bad central record", name);
        const std::size_t nameLength = GetU2(image, pos + 28);
        // A central record is 46 fixed bytes followed by name, extra field and comment, whose
        // lengths stand at 28, 30 and 32. With a 5-byte name and nothing else, the next record is
        // 51 bytes on.
        const std::size_t next = pos + 46 + nameLength + GetU2(image, pos + 30) + GetU2(image, pos + 32);
        if (std::string(image.begin() + static_cast<std::ptrdiff_t>(pos + 46),
                        image.begin() + static_cast<std::ptrdiff_t>(pos + 46 + nameLength)) == name) {
            Place place;
            place.central = pos;
            place.local = GetU4(image, pos + 42);
            place.compressedSize = GetU4(image, pos + 20);
            if (GetU4(image, place.local) != kLocalSignature)
                Die("bad local header", name);
            // The lengths are read again from the local header, since its extra field may differ
            // in size from the central one.
            place.data = place.local + 30 + GetU2(image, place.local + 26) + GetU2(image, place.local + 28);
            return place;
        }
        pos = next;
    }
    return {};
}

void CZipMaker::SetSize(std::vector<std::uint8_t>& image, const std::string& name, std::uint32_t size)
{
    const Place place = Find(image, name);
    // Both must be 0 to mean not found: the first entry's local header can itself lie at offset 0,
    // but its central record comes later.
    if (place.central == 0 && place.local == 0)
        Die("no such entry", name);
    // Only the declared sizes change; the compressed data and checksum stay, so a different size
    // no longer matches what the data inflates to.
    PutU4(image, place.central + 24, size);
    PutU4(image, place.local + 22, size);
}

void CZipMaker::PutU4(std::vector<std::uint8_t>& image, std::size_t pos, std::uint32_t value)
{
    // Overwrites four bytes in place, low byte first: 0x04034b50 is stored as 50 4b 03 04.
    for (int i = 0; i < 4; ++i)
        image.at(pos + static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(value >> (8 * i));
}
