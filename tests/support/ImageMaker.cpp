/*
 * Builds a Java runtime image in memory. Adding a resource puts its bytes in m_stored and its
 * names in m_locations, while String() gathers all text in one shared table and returns offsets
 * into it. Zip() and ShareStrings() wrap bytes in a compressed stage that can be given to Add().
 * Build() has Place() find a hash slot for each location and then writes header, tables, strings
 * and resources. Header, table and stage numbers follow m_bigEndian; location attributes and
 * packed indexes are big-endian regardless.
 */
#include "ImageMaker.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {

// Writes the low width bytes of value, highest first: 0x1234 with width 2 gives 12 34. The loop
// tests before it decrements, so the unsigned i stops at 0 without wrapping.
void PutBig(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = width; i-- > 0;)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A string-table offset as string sharing packs it: the shortest form that holds it.
void PutPackedIndex(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    // The top bit of the first byte marks a packed form, the next two bits give its length in
    // bytes, and the low five bits begin the value. For example, 300 is 0x12C and becomes C1 2C.
    if (value < (1u << 5)) {
        out.push_back(static_cast<std::uint8_t>(0xa0 | value));
    } else if (value < (1u << 13)) {
        out.push_back(static_cast<std::uint8_t>(0xc0 | (value >> 8)));
        out.push_back(static_cast<std::uint8_t>(value));
    } else if (value < (1u << 21)) {
        out.push_back(static_cast<std::uint8_t>(0xe0 | (value >> 16)));
        PutBig(out, value & 0xffff, 2);
    } else {
        // This form has no marker, so it can be told from the others only while the value's top
        // bit is clear, that is below 0x80000000.
        PutBig(out, value, 4);
    }
}

} // namespace

// The multiplication wraps at 32 bits. The cast to unsigned char matters where char is signed: a
// byte such as 0xC3 would otherwise be sign-extended and flip the upper 24 bits. Clearing the top
// bit at the end keeps the result non-negative as a signed 32-bit number.
std::uint32_t CImageMaker::Hash(std::string_view name, std::uint32_t seed)
{
    for (const char c : name)
        seed = (seed * 0x01000193u) ^ static_cast<unsigned char>(c);
    return seed & 0x7fffffff;
}

// Each distinct text is stored once with a closing zero byte. The table only grows, so an offset
// stays valid once given out.
std::uint32_t CImageMaker::String(std::string_view text)
{
    const auto it = m_stringOffsets.find(text);
    if (it != m_stringOffsets.end())
        return it->second;
    const auto offset = static_cast<std::uint32_t>(m_strings.size());
    m_strings.append(text);
    m_strings.push_back('\0');
    m_stringOffsets.emplace(std::string(text), offset);
    return offset;
}

// The full name is what Place() hashes: module "java.base", parent "java/lang", base "String" and
// extension "class" give "/java.base/java/lang/String.class". The size argument counts only for
// compressed resources; otherwise the stored byte count is used. The returned index also selects
// the location's entry in SLayout::slots.
std::size_t CImageMaker::Add(std::string_view module, std::string_view parent, std::string_view base,
                             std::string_view extension, std::vector<std::uint8_t> stored, bool compressed,
                             std::uint64_t size)
{
    m_stored.push_back(std::move(stored));
    const std::size_t resource = m_stored.size() - 1;
    std::string fullName;
    if (!module.empty())
        fullName.append("/").append(module).append("/");
    if (!parent.empty())
        fullName.append(parent).append("/");
    fullName.append(base);
    if (!extension.empty())
        fullName.append(".").append(extension);
    m_locations.push_back({String(module), String(parent), String(base), String(extension), resource, compressed,
                           compressed ? size : m_stored.back().size(), std::move(fullName)});
    return m_locations.size() - 1;
}

std::size_t CImageMaker::AddClass(std::string_view module, std::string_view parent, std::string_view base,
                                  std::vector<std::uint8_t> bytes)
{
    return Add(module, parent, base, "class", std::move(bytes));
}

std::size_t CImageMaker::AddAlias(std::string_view module, std::string_view parent, std::string_view base,
                                  std::size_t of)
{
    // A copy, not a reference, because Add() appends to m_locations and may move its elements.
    // at() throws for an unknown index before anything is changed.
    const SLocation original = m_locations.at(of);
    const std::size_t index = Add(module, parent, base, "class", {}, original.compressed, original.size);
    // Add() stored an empty resource for the alias. It is the last one, so removing it leaves
    // other resource indexes intact; the location is then pointed at the original's bytes and
    // given its size.
    m_stored.pop_back();
    m_locations.back().resource = original.resource;
    m_locations.back().size = original.size;
    return index;
}

// The value 0x00010000 in four bytes is 00 01 00 00 big-endian and 00 00 01 00 little-endian.
void CImageMaker::PutNumber(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t width) const
{
    for (std::size_t i = 0; i < width; ++i) {
        const std::size_t shift = m_bigEndian ? width - 1 - i : i;
        out.push_back(static_cast<std::uint8_t>(value >> (8 * shift)));
    }
}

// Overwrites four bytes in the image's own byte order. The caller must make sure that pos + 4 is
// within the image, as std::copy doesn't check.
void CImageMaker::PutU4(std::vector<std::uint8_t>& image, std::size_t pos, std::uint32_t value) const
{
    std::vector<std::uint8_t> bytes;
    PutNumber(bytes, value, 4);
    std::copy(bytes.begin(), bytes.end(), image.begin() + static_cast<std::ptrdiff_t>(pos));
}

// Puts a 29-byte header before the data: data.size() is the length as stored, size the length once
// unpacked. Stages can nest: for Zip() over the result of ShareStrings(), the unpacked size
// includes the inner header. The plugin name goes into the string table, so stages must be made
// before Build() writes that table.
std::vector<std::uint8_t> CImageMaker::Stage(std::string_view plugin, std::span<const std::uint8_t> data,
                                             std::uint64_t size)
{
    std::vector<std::uint8_t> out;
    PutNumber(out, 0xCAFEFAFA, 4);
    PutNumber(out, data.size(), 8);
    PutNumber(out, size, 8);
    PutNumber(out, String(plugin), 4);
    PutNumber(out, String(""), 4);
    out.push_back(1);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<std::uint8_t> CImageMaker::Zip(std::span<const std::uint8_t> bytes)
{
    // compressBound gives the worst case, so the buffer is large enough. compress2 reads size as
    // the capacity and replaces it with the length used, to which packed is then cut.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::vector<std::uint8_t> packed(size);
    if (compress2(packed.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
        throw std::runtime_error("zlib failed");
    packed.resize(size);
    return Stage("zip", packed, bytes.size());
}

// Moves the text of a class's constant pool into the shared string table. A Utf8 constant becomes
// tag 23 with a packed offset, or tag 25 when it is split as a method descriptor; other constants
// and everything after the pool are copied unchanged. Input that is cut short or has a tag outside
// the table throws std::runtime_error.
std::vector<std::uint8_t> CImageMaker::ShareStrings(std::span<const std::uint8_t> classBytes)
{
    // The bytes after the tag of each constant other than Utf8, by tag.
    static constexpr std::uint8_t kSizes[21] = {0, 0, 0, 4, 4, 8, 8, 2, 2, 4, 4, 4, 4, 0, 0, 3, 2, 4, 4, 2, 2};
    auto fail = [] { throw std::runtime_error("ShareStrings: not a class this maker can pack"); };
    if (classBytes.size() < 10)
        fail();
    // Magic, version and pool count can stay as they are, since each constant is replaced by
    // exactly one.
    std::vector<std::uint8_t> out(classBytes.begin(), classBytes.begin() + 10);
    const std::size_t count = (std::size_t{classBytes[8]} << 8) | classBytes[9];
    std::size_t pos = 10;
    for (std::size_t i = 1; i < count; ++i) {
        if (pos >= classBytes.size())
            fail();
        const std::uint8_t tag = classBytes[pos];
        if (tag != 1) {
            // Size 0 marks a tag that isn't accepted. The range test must come first, as it keeps
            // the table lookup within bounds.
            if (tag >= 21 || kSizes[tag] == 0 || pos + 1 + kSizes[tag] > classBytes.size())
                fail();
            out.insert(out.end(), classBytes.begin() + pos, classBytes.begin() + pos + 1 + kSizes[tag]);
            pos += 1 + kSizes[tag];
            // Long and Double take two pool indexes but appear once in the bytes.
            if (tag == 5 || tag == 6)
                ++i;
            continue;
        }
        if (pos + 3 > classBytes.size())
            fail();
        const std::size_t length = (std::size_t{classBytes[pos + 1]} << 8) | classBytes[pos + 2];
        if (pos + 3 + length > classBytes.size())
            fail();
        const std::string text(classBytes.begin() + pos + 3, classBytes.begin() + pos + 3 + length);
        pos += 3 + length;
        // The text alone decides, not what the constant is used for. "()V" and the field
        // descriptor "Ljava/lang/String;" are stored whole, while "(Ljava/lang/String;I)V" is
        // split into the shape "(L;I)V" and the names "java/lang" and "String".
        if (text.size() < 2 || text[0] != '(' || text.find('L') == std::string::npos) {
            out.push_back(23);
            PutPackedIndex(out, String(text));
            continue;
        }
        // A method descriptor: its shape keeps each 'L', the class names go apart.
        std::string shape;
        std::vector<std::uint8_t> flow;
        for (std::size_t c = 0; c < text.size(); ++c) {
            shape += text[c];
            if (text[c] != 'L')
                continue;
            const std::size_t end = text.find(';', c);
            if (end == std::string::npos)
                fail();
            const std::string name = text.substr(c + 1, end - c - 1);
            const std::size_t slash = name.rfind('/');
            // Two offsets for each class, package first; a class without a package gets the empty
            // text there.
            PutPackedIndex(flow, String(slash == std::string::npos ? "" : name.substr(0, slash)));
            PutPackedIndex(flow, String(slash == std::string::npos ? name : name.substr(slash + 1)));
            // The loop's own step then lands on the ';', which goes into the shape as well.
            c = end - 1;
        }
        out.push_back(25);
        PutPackedIndex(out, String(shape));
        // This is the length of flow in bytes, not the number of names: offsets 10 and 300 pack
        // into one and two bytes, so 3 is written.
        PutPackedIndex(out, static_cast<std::uint32_t>(flow.size()));
        out.insert(out.end(), flow.begin(), flow.end());
    }
    out.insert(out.end(), classBytes.begin() + pos, classBytes.end());
    return Stage("compact-cp", out, classBytes.size());
}

// To find a name, take r = redirects[Hash(name) % count]: a negative r means slot -1 - r, a
// positive one means slot Hash(name, r) % count, and 0 an empty bucket. On false the two outputs
// are only partly filled and of no use. Equal full names collide under every seed, so they can't
// be placed.
bool CImageMaker::Place(const std::vector<SLocation>& locations, std::vector<std::int32_t>& redirects,
                        std::vector<std::size_t>& slotOf)
{
    // The JDK's perfect hash: a bucket of one name gets its slot as -1 - slot; a
    // bucket of several gets a seed under which their second hashes fall in free slots.
    const std::size_t count = locations.size();
    redirects.assign(count, 0);
    slotOf.assign(count, 0);
    std::vector<bool> taken(count, false);
    std::vector<std::vector<std::size_t>> buckets(count);
    for (std::size_t i = 0; i < count; ++i)
        buckets[Hash(locations[i].fullName) % count].push_back(i);
    std::vector<std::size_t> order(count);
    for (std::size_t i = 0; i < count; ++i)
        order[i] = i;
    // The largest buckets are hardest to fit, so they go first while most slots are free. A stable
    // sort gives the same image for the same input.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return buckets[a].size() > buckets[b].size(); });
    for (const std::size_t bucket : order) {
        const auto& names = buckets[bucket];
        if (names.size() < 2)
            continue;
        bool placed = false;
        for (std::uint32_t seed = 1; seed <= 10000 && !placed; ++seed) {
            std::vector<std::size_t> slots;
            for (const std::size_t name : names) {
                const std::size_t slot = Hash(locations[name].fullName, seed) % count;
                // Slots of this attempt are checked too, because taken is updated only once the
                // whole bucket fits. Leaving the loop early makes slots shorter than names, which
                // marks the seed as failed.
                if (taken[slot] || std::find(slots.begin(), slots.end(), slot) != slots.end())
                    break;
                slots.push_back(slot);
            }
            if (slots.size() != names.size())
                continue;
            for (std::size_t k = 0; k < names.size(); ++k) {
                taken[slots[k]] = true;
                slotOf[names[k]] = slots[k];
            }
            redirects[bucket] = static_cast<std::int32_t>(seed);
            placed = true;
        }
        if (!placed)
            return false;
    }
    // Single names can use any slot, so they fill the gaps last. There are as many slots as
    // locations, so the search finds a free one before the end.
    std::size_t free = 0;
    for (const std::size_t bucket : order) {
        if (buckets[bucket].size() != 1)
            continue;
        while (taken[free])
            ++free;
        taken[free] = true;
        slotOf[buckets[bucket][0]] = free;
        // Subtracting from -1 keeps slot 0 negative: slot 0 gives -1 and slot 5 gives -6, distinct
        // from seeds, which start at 1.
        redirects[bucket] = -1 - static_cast<std::int32_t>(free);
    }
    return true;
}

std::vector<std::uint8_t> CImageMaker::Build(SLayout* layout)
{
    // A table of 2^k slots sees only the low bits of a hash, where some names agree
    // under every seed; one more location (an empty resource no class) changes the size.
    std::vector<SLocation> all = m_locations;
    std::vector<std::int32_t> redirects;
    std::vector<std::size_t> slotOf;
    while (!Place(all, redirects, slotOf)) {
        // Up to nine extra locations are tried before giving up.
        if (all.size() > m_locations.size() + 8)
            throw std::runtime_error("CImageMaker: no hash table places these names");
        const std::string base = "padding" + std::to_string(all.size());
        // The padding points at resource 0 with size 0. Its offset is looked up below like any
        // other, so m_stored needs at least one element.
        all.push_back({0, 0, String(base), 0, 0, false, 0, "/" + base});
        if (m_stored.empty())
            m_stored.emplace_back();
    }
    const std::size_t count = all.size();

    // Resources one after another; aliases share their bytes.
    std::vector<std::uint64_t> resourceOffsets;
    std::uint64_t resourcesSize = 0;
    for (const auto& stored : m_stored) {
        // Offsets count from the start of the resource area, not of the image.
        resourceOffsets.push_back(resourcesSize);
        resourcesSize += stored.size();
    }

    std::vector<std::uint8_t> locations;
    std::vector<std::uint32_t> locationOffsets(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        const SLocation& location = all[i];
        // Locations are written in the order added but found by slot, so the offset table is
        // filled by slot.
        locationOffsets[slotOf[i]] = static_cast<std::uint32_t>(locations.size());
        // One byte holds the kind in its upper five bits and the width less one in the lower
        // three; the value follows in as few bytes as hold it. Kind 7 with 0x1234 gives 39 12 34.
        // Zero values are left out.
        auto attribute = [&](std::uint8_t kind, std::uint64_t value) {
            if (value == 0)
                return;
            std::size_t width = 1;
            while (width < 8 && (value >> (8 * width)) != 0)
                ++width;
            locations.push_back(static_cast<std::uint8_t>((kind << 3) | (width - 1)));
            PutBig(locations, value, width);
        };
        attribute(1, location.module);
        attribute(2, location.parent);
        attribute(3, location.base);
        attribute(4, location.extension);
        attribute(5, resourceOffsets[location.resource]);
        // For an uncompressed resource this is 0, so the attribute is absent.
        attribute(6, location.compressed ? m_stored[location.resource].size() : 0);
        attribute(7, location.size);
        // Ends the location. No attribute can start with a zero byte, as kinds begin at 1.
        locations.push_back(0);
    }

    std::vector<std::uint8_t> image;
    // Seven four-byte numbers make up the header, so the redirects start at offset 28.
    PutNumber(image, 0xCAFEDADA, 4);
    PutNumber(image, 0x00010000, 4);
    PutNumber(image, 0, 4);
    PutNumber(image, count, 4);
    PutNumber(image, count, 4);
    PutNumber(image, locations.size(), 4);
    // The table must be complete by now; padding names were added above and nothing below calls
    // String().
    PutNumber(image, m_strings.size(), 4);
    SLayout where;
    where.redirects = image.size();
    for (const std::int32_t redirect : redirects)
        PutNumber(image, static_cast<std::uint32_t>(redirect), 4);
    where.offsets = image.size();
    for (const std::uint32_t offset : locationOffsets)
        PutNumber(image, offset, 4);
    where.locations = image.size();
    image.insert(image.end(), locations.begin(), locations.end());
    where.strings = image.size();
    image.insert(image.end(), m_strings.begin(), m_strings.end());
    where.resources = image.size();
    for (const auto& stored : m_stored)
        image.insert(image.end(), stored.begin(), stored.end());
    where.end = image.size();
    where.slots.assign(slotOf.begin(), slotOf.begin() + static_cast<std::ptrdiff_t>(m_locations.size()));
    // The slots cover only locations that callers added, so indexes from Add() fit and padding
    // doesn't show. A null layout is allowed.
    if (layout)
        *layout = std::move(where);
    return image;
}
