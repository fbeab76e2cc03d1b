#include "RuntimeImage.h"

#include "ByteCursor.h"
#include "SharedStrings.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace {

constexpr std::uint32_t kMagic = 0xCAFEDADA;
// magic, version, flags, resource count, table length, location and string table sizes
constexpr std::size_t kHeaderSize = 7 * 4;
// Each slot of the hash table has a redirect and a location offset, 4 bytes each.
constexpr std::size_t kSlotSize = 4;

// A location is a run of attributes, each a byte of kind (bits 7-3) and length
// less one (bits 2-0), then that many big-endian bytes of value; kind 0 ends it.
enum EAttribute : std::uint8_t {
    kEnd,
    kModule,
    kParent,
    kBase,
    kExtension,
    kOffset,
    kCompressedSize,
    kSize,
    kAttributeCount
};

// A compressed resource starts with this header, in the image's byte order:
// magic, stored size, size once unpacked (8 bytes each), string-table offsets
// of the compression's name and of its settings, and a final-stage flag.
constexpr std::uint32_t kCompressedMagic = 0xCAFEFAFA;
constexpr std::size_t kCompressedHeaderSize = 4 + 8 + 8 + 4 + 4 + 1;

// Names are hashed as the JDK does (FNV-1 over the stored bytes), kept to 31 bits.
constexpr std::uint32_t kHashSeed = 0x01000193;

std::uint32_t Hash(std::string_view name, std::uint32_t seed)
{
    for (const char c : name)
        seed = (seed * kHashSeed) ^ static_cast<unsigned char>(c);
    return seed & 0x7fffffff;
}

bool Fail(std::string* pReason, std::string reason)
{
    if (pReason)
        *pReason = std::move(reason);
    return false;
}

bool Broken(std::string* pReason, const std::string& what)
{
    return Fail(pReason, "broken runtime image: " + what);
}

std::string TooLarge()
{
    return "entry too large (over " + std::to_string(CEntrySource::kMaxEntrySize >> 20) + " MiB)";
}

std::string OverBudget()
{
    return "refused: the image inflates to over " + std::to_string(CRuntimeImage::kMaxTotalRatio) +
           " times its size (a zip bomb?)";
}

// Inflates zlib data to exactly size bytes.
bool Inflate(std::span<const std::uint8_t> data, std::uint64_t size, std::vector<std::uint8_t>& out,
             std::string& reason)
{
    out.assign(static_cast<std::size_t>(size), 0);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        reason = "zlib cannot start";
        return false;
    }
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    int status = inflate(&stream, Z_FINISH);
    if (status != Z_STREAM_END && status != Z_DATA_ERROR && stream.avail_out == 0) {
        // Full, but not at its end: see whether there is more to come.
        std::uint8_t extra = 0;
        stream.next_out = &extra;
        stream.avail_out = 1;
        status = inflate(&stream, Z_FINISH);
        if (stream.avail_out == 0)
            reason = "it inflates to more than the " + std::to_string(size) + " bytes its header declares";
    }
    const auto produced = stream.total_out;
    const char* message = stream.msg;
    inflateEnd(&stream);
    if (!reason.empty())
        return false;
    if (status == Z_STREAM_END && produced == size)
        return true;
    if (status == Z_STREAM_END)
        reason = "it inflates to " + std::to_string(produced) + " bytes, not the " + std::to_string(size) +
                 " its header declares";
    else if (status == Z_DATA_ERROR)
        reason = std::string("bad zip data (") + (message ? message : "corrupt") + ")";
    else
        reason = "its zip data ends after " + std::to_string(produced) + " of " + std::to_string(size) + " bytes";
    return false;
}

} // namespace

bool CRuntimeImage::HasMagic(const std::uint8_t* head, std::size_t size)
{
    if (size < 4)
        return false;
    const std::uint32_t big = (std::uint32_t{head[0]} << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
    const std::uint32_t little = (std::uint32_t{head[3]} << 24) | (head[2] << 16) | (head[1] << 8) | head[0];
    return big == kMagic || little == kMagic;
}

void CRuntimeImage::Close()
{
    m_file.Close();
    m_buffer.clear();
    m_size = 0;
    m_bigEndian = false;
    m_index.clear();
    m_slots = 0;
    m_offsetsStart = 0;
    m_locations = {};
    m_strings = {};
    m_resources.clear();
    m_entries.clear();
    m_budget = 0;
    m_budgetSpent = false;
}

bool CRuntimeImage::Open(const std::string& path, std::string* pReason)
{
    Close();
    if (!m_file.Open(path, pReason))
        return false;
    m_size = m_file.Size();
    return Load(pReason);
}

bool CRuntimeImage::OpenBuffer(std::vector<std::uint8_t> bytes, std::string* pReason)
{
    Close();
    m_buffer = std::move(bytes);
    m_size = m_buffer.size();
    return Load(pReason);
}

std::uint64_t CRuntimeImage::Number(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t width) const
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | bytes[pos + (m_bigEndian ? i : width - 1 - i)];
    return value;
}

bool CRuntimeImage::Load(std::string* pReason)
{
    const bool loaded = [&] {
        std::vector<std::uint8_t> head;
        if (!ReadAt(0, std::min<std::uint64_t>(m_size, kHeaderSize), head, pReason))
            return false;
        if (!HasMagic(head.data(), head.size()))
            return Fail(pReason, "not a runtime image (bad magic)");
        m_bigEndian = head[0] == (kMagic >> 24);
        if (head.size() < kHeaderSize)
            return Broken(pReason, "the file ends inside the header (" + std::to_string(head.size()) + " of " +
                                       std::to_string(kHeaderSize) + " bytes)");
        const auto version = static_cast<std::uint32_t>(Number(head, 4, 4));
        if (version != 0x00010000)
            return Fail(pReason, "unsupported runtime image version " + std::to_string(version >> 16) + "." +
                                     std::to_string(version & 0xffff));
        m_slots = static_cast<std::uint32_t>(Number(head, 16, 4));
        const std::uint64_t locationsSize = Number(head, 20, 4);
        const std::uint64_t stringsSize = Number(head, 24, 4);
        const std::uint64_t indexSize = kHeaderSize + 2 * kSlotSize * std::uint64_t{m_slots} + locationsSize + stringsSize;
        if (indexSize > m_size)
            return Broken(pReason, "its index (" + std::to_string(m_slots) + " slots, " +
                                       std::to_string(locationsSize) + " bytes of locations, " +
                                       std::to_string(stringsSize) + " bytes of strings) runs past the end of the file (" +
                                       std::to_string(m_size) + " bytes)");
        if (!ReadAt(0, indexSize, m_index, pReason))
            return false;
        m_offsetsStart = kHeaderSize + kSlotSize * std::size_t{m_slots};
        const std::size_t locationsStart = m_offsetsStart + kSlotSize * std::size_t{m_slots};
        m_locations = std::span<const std::uint8_t>(m_index).subspan(locationsStart, locationsSize);
        m_strings = CImageStrings(std::span<const std::uint8_t>(m_index).subspan(locationsStart + locationsSize));

        // A redirect below zero names a slot (as -1 - slot); it must be one of the table's.
        for (std::uint32_t slot = 0; slot < m_slots; ++slot) {
            const auto redirect = static_cast<std::int32_t>(Number(m_index, kHeaderSize + kSlotSize * slot, 4));
            if (redirect < 0 && std::uint64_t(-(std::int64_t{redirect} + 1)) >= m_slots)
                return Broken(pReason, "redirect " + std::to_string(slot) + " names slot " +
                                           std::to_string(-(std::int64_t{redirect} + 1)) + ", past the table (" +
                                           std::to_string(m_slots) + " slots)");
        }
        for (std::uint32_t slot = 0; slot < m_slots; ++slot)
            if (!LoadLocation(slot, pReason))
                return false;

        std::vector<std::size_t> order(m_entries.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return m_entries[a] < m_entries[b]; });
        std::vector<std::string> entries;
        std::vector<SResource> resources;
        entries.reserve(order.size());
        resources.reserve(order.size());
        for (const std::size_t i : order) {
            entries.push_back(std::move(m_entries[i]));
            resources.push_back(m_resources[i]);
        }
        m_entries = std::move(entries);
        m_resources = std::move(resources);

        constexpr std::uint64_t kLargest = (UINT64_MAX - kMaxEntrySize) / kMaxTotalRatio;
        m_budget = kMaxEntrySize + kMaxTotalRatio * std::min(m_size, kLargest);
        return true;
    }();
    if (!loaded)
        Close();
    return loaded;
}

bool CRuntimeImage::LoadLocation(std::uint32_t slot, std::string* pReason)
{
    const std::uint64_t offset = Number(m_index, m_offsetsStart + kSlotSize * slot, 4);
    const auto where = [&] {
        return "the location of slot " + std::to_string(slot) + " (at " + std::to_string(offset) +
               " in the location table)";
    };
    if (offset >= m_locations.size())
        return Broken(pReason, where() + " is past the location table (" + std::to_string(m_locations.size()) +
                                   " bytes)");
    std::array<std::uint64_t, kAttributeCount> values{};
    CByteCursor cursor(m_locations, static_cast<std::size_t>(offset));
    for (;;) {
        const std::uint8_t head = cursor.ReadU1();
        const std::uint8_t kind = head >> 3;
        if (!cursor.Ok())
            return Broken(pReason, where() + " runs past the end of the location table");
        if (kind == kEnd)
            break;
        if (kind >= kAttributeCount)
            return Broken(pReason, where() + " has an attribute of unknown kind " + std::to_string(kind));
        std::uint64_t value = 0;
        for (int i = 0; i <= (head & 0x07); ++i)
            value = (value << 8) | cursor.ReadU1();
        values[kind] = value;
    }

    std::array<std::string_view, kExtension + 1> texts;
    for (const std::uint8_t kind : {kModule, kParent, kBase, kExtension})
        if (!m_strings.At(values[kind], texts[kind]))
            return Broken(pReason, where() + " names the string at " + std::to_string(values[kind]) +
                                       ", which the string table (" + std::to_string(m_strings.Size()) +
                                       " bytes) does not hold");
    // The /modules/ and /packages/ folders are listed as locations too; they are no classes.
    const std::string_view module = texts[kModule];
    if (texts[kExtension] != "class" || module.empty() || module == "modules" || module == "packages")
        return true;

    std::string name;
    name.reserve(module.size() + texts[kParent].size() + texts[kBase].size() + 8);
    name.append(module).append("/");
    if (!texts[kParent].empty())
        name.append(texts[kParent]).append("/");
    name.append(texts[kBase]).append(".class");
    // The JDK finds a resource by its name through the hash table; one it cannot find is not in the image.
    if (LookUp("/" + name) != slot)
        return Broken(pReason, "the hash table does not lead to " + name + " (slot " + std::to_string(slot) + ")");
    m_entries.push_back(std::move(name));
    m_resources.push_back({values[kOffset], values[kCompressedSize], values[kSize]});
    return true;
}

std::uint64_t CRuntimeImage::LookUp(std::string_view fullName) const
{
    if (m_slots == 0)
        return m_slots;
    // At most one redirection: a slot's redirect names the slot itself or a seed
    // for a second hash, so no crafted table can make a lookup go round.
    const std::uint32_t first = Hash(fullName, kHashSeed) % m_slots;
    const auto redirect = static_cast<std::int32_t>(Number(m_index, kHeaderSize + kSlotSize * first, 4));
    if (redirect < 0)
        return static_cast<std::uint64_t>(-(std::int64_t{redirect} + 1));
    if (redirect > 0)
        return Hash(fullName, static_cast<std::uint32_t>(redirect)) % m_slots;
    return m_slots;
}

std::size_t CRuntimeImage::Find(std::string_view name) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                                     [](const std::string& entry, std::string_view key) { return entry < key; });
    return it != m_entries.end() && *it == name ? static_cast<std::size_t>(it - m_entries.begin()) : kNoEntry;
}

bool CRuntimeImage::ReadAt(std::uint64_t offset, std::uint64_t size, std::vector<std::uint8_t>& bytes,
                           std::string* pReason) const
{
    bytes.clear();
    // Callers keep inside m_size; the file may have shrunk since.
    if (offset > m_size || size > m_size - offset)
        return Broken(pReason, "a read past the end of the file");
    bytes.resize(static_cast<std::size_t>(size));
    if (!m_file.IsOpen()) {
        std::copy_n(m_buffer.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
        return true;
    }
    std::size_t read = 0;
    if (!m_file.ReadAt(offset, bytes.data(), bytes.size(), read, pReason)) {
        bytes.clear();
        return false;
    }
    if (read != bytes.size()) {
        bytes.clear();
        return Fail(pReason, "the file has shrunk since it was opened");
    }
    return true;
}

bool CRuntimeImage::Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    bytes.clear();
    if (index >= m_resources.size())
        return Fail(pReason, "no such entry");
    if (m_budgetSpent)
        return Fail(pReason, OverBudget());
    const SResource& resource = m_resources[index];
    if (resource.size > kMaxEntrySize || resource.compressedSize > kMaxEntrySize)
        return Fail(pReason, TooLarge());
    const std::uint64_t stored = resource.compressedSize != 0 ? resource.compressedSize : resource.size;
    const std::uint64_t start = m_index.size();
    if (resource.offset > m_size - start || stored > m_size - start - resource.offset)
        return Broken(pReason, "the resource at " + std::to_string(resource.offset) + " (" + std::to_string(stored) +
                                   " bytes) runs past the end of the file");
    if (!ReadAt(start + resource.offset, stored, bytes, pReason))
        return false;
    if (resource.compressedSize != 0 && !Decompress(resource, bytes, pReason)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool CRuntimeImage::Decompress(const SResource& resource, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    const std::string where = "the resource at " + std::to_string(resource.offset);
    // Stages are stacked: each unpacks to the bytes the next header starts.
    std::vector<std::uint8_t> out;
    while (bytes.size() >= kCompressedHeaderSize && Number(bytes, 0, 4) == kCompressedMagic) {
        const std::uint64_t storedSize = Number(bytes, 4, 8);
        const std::uint64_t size = Number(bytes, 12, 8);
        const std::uint64_t nameOffset = Number(bytes, 20, 4);
        std::string_view name;
        if (!m_strings.At(nameOffset, name))
            return Broken(pReason, where + " names its compression by the string at " + std::to_string(nameOffset) +
                                       ", which the string table does not hold");
        if (storedSize > bytes.size() - kCompressedHeaderSize)
            return Broken(pReason, where + ": its " + std::string(name) + " header declares " +
                                       std::to_string(storedSize) + " bytes, " +
                                       std::to_string(bytes.size() - kCompressedHeaderSize) + " follow");
        if (size > kMaxEntrySize)
            return Fail(pReason, TooLarge());
        // A stage is charged what it declares before it runs: a sound image unpacks
        // to just that, and a lying one cannot make more work than it was charged.
        if (size > m_budget) {
            m_budget = 0;
            m_budgetSpent = true;
            return Fail(pReason, OverBudget());
        }
        m_budget -= size;
        const auto data = std::span<const std::uint8_t>(bytes).subspan(kCompressedHeaderSize, storedSize);
        std::string reason;
        bool ok = false;
        if (name == "zip") {
            ok = Inflate(data, size, out, reason);
        } else if (name == "compact-cp") {
            ok = RestoreSharedStrings(data, m_strings, size, out, &reason);
            if (ok && out.size() != size)
                reason = "it restores to " + std::to_string(out.size()) + " bytes, not the " + std::to_string(size) +
                         " its header declares";
            ok = ok && reason.empty();
        } else {
            return Broken(pReason, where + " is compressed by \"" + std::string(name) + "\", which is not known");
        }
        if (!ok)
            return Broken(pReason, where + " (" + std::string(name) + "): " + reason);
        bytes.swap(out);
    }
    if (bytes.size() != resource.size)
        return Broken(pReason, where + " unpacks to " + std::to_string(bytes.size()) + " bytes, not the " +
                                   std::to_string(resource.size) + " its location declares");
    return true;
}
