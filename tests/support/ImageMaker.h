#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Writes small runtime images (the JDK's lib/modules format) for the tests and
// the fuzzer's seeds: a valid header, hash table, locations and string table
// over the resources added, in either byte order. Damaged cases damage the
// built bytes at an offset from the layout, or add resources that lie.
class CImageMaker
{
public:
    // Where the parts of the last Build() start.
    struct SLayout {
        std::size_t redirects = 0;  // the redirect of slot 0
        std::size_t offsets = 0;    // the location offset of slot 0
        std::size_t locations = 0;
        std::size_t strings = 0;
        std::size_t resources = 0;  // the first resource's bytes
        std::size_t end = 0;
        std::vector<std::size_t> slots;  // each resource's slot, in the order added
    };

    bool m_bigEndian = false;

    // A resource named /module/parent/base.extension (empty parts left out, as the
    // JDK names them). stored is written as given: for a compressed resource it
    // starts with its headers (see Stage) and size is what it unpacks to.
    // Returns the resource's number.
    std::size_t Add(std::string_view module, std::string_view parent, std::string_view base,
                    std::string_view extension, std::vector<std::uint8_t> stored, bool compressed = false,
                    std::uint64_t size = 0);
    // A class resource stored as it is, e.g. AddClass("java.base", "java/lang", "String", bytes).
    std::size_t AddClass(std::string_view module, std::string_view parent, std::string_view base,
                         std::vector<std::uint8_t> bytes);
    // Another location over the bytes of resource `of`, e.g. many names sharing one compressed resource.
    std::size_t AddAlias(std::string_view module, std::string_view parent, std::string_view base,
                         std::size_t of);

    // The offset of text in the string table, added when new.
    std::uint32_t String(std::string_view text);
    // One compression stage: its header (naming the plugin, declaring data's size
    // and size once unpacked) followed by data.
    std::vector<std::uint8_t> Stage(std::string_view plugin, std::span<const std::uint8_t> data, std::uint64_t size);
    // bytes as a "zip" stage, and as a "compact-cp" stage with every Utf8 constant
    // moved into the string table (method descriptors with their class names apart).
    std::vector<std::uint8_t> Zip(std::span<const std::uint8_t> bytes);
    std::vector<std::uint8_t> ShareStrings(std::span<const std::uint8_t> classBytes);

    // The image of everything added; where a hash table cannot be made over
    // exactly those names, with one or more extra locations that are no classes.
    std::vector<std::uint8_t> Build(SLayout* layout = nullptr);

    // JDK-order name hash, for cases that build a redirect table by hand.
    static std::uint32_t Hash(std::string_view name, std::uint32_t seed = 0x01000193);

    void PutU4(std::vector<std::uint8_t>& image, std::size_t pos, std::uint32_t value) const;

private:
    struct SLocation {
        std::uint32_t module, parent, base, extension;
        std::size_t resource;  // index into m_stored
        bool compressed;
        std::uint64_t size;
        std::string fullName;
    };

    void PutNumber(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width) const;
    static bool Place(const std::vector<SLocation>& locations, std::vector<std::int32_t>& redirects,
                      std::vector<std::size_t>& slotOf);

    std::string m_strings = std::string(1, '\0');  // the empty text at 0
    std::map<std::string, std::uint32_t, std::less<>> m_stringOffsets = {{"", 0}};
    std::vector<std::vector<std::uint8_t>> m_stored;
    std::vector<SLocation> m_locations;
};
