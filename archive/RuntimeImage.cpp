#include "RuntimeImage.h"

#include "ReadFailure.h"
#include "ByteCursor.h"
#include "ImageStrings.h"
#include "InflateBudget.h"
#include "SharedStrings.h"

#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <span>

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
constexpr int kMaxStages = 8;

// Names are hashed as the JDK does (FNV-1 over the stored bytes), kept to 31 bits.
constexpr std::uint32_t kHashSeed = 0x01000193;

std::uint32_t Hash(std::string_view name, std::uint32_t seed)
{
    for (const char c : name)
        seed = (seed * kHashSeed) ^ static_cast<unsigned char>(c);
    return seed & 0x7fffffff;
}

bool Broken(std::string* pReason, const std::string& what)
{
    return Fail(pReason, "broken runtime image: " + what);
}

std::string TooLarge()
{
    return "entry too large (over " + std::to_string(CEntrySource::kMaxEntrySize >> 20) + " MiB)";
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
    else if (status != Z_OK && status != Z_BUF_ERROR)
        reason = std::string("bad zip data (") + (message ? message : "corrupt") + ")";
    else
        reason = "its zip data ends after " + std::to_string(produced) + " of " + std::to_string(size) + " bytes";
    return false;
}

} // namespace

struct CRuntimeImage::SImage {
    struct SResource {
        std::uint64_t offset = 0;          // from the end of the index
        std::uint64_t compressedSize = 0;  // 0 when stored as it is
        std::uint64_t size = 0;
    };

    // Where the bytes come from: the file, or the buffer when none is open.
    // Reads are by offset, so readers on several threads share the one handle.
    CRegularFile file;
    std::vector<std::uint8_t> buffer;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // the file's time, which every entry shares; 0 for a buffer

    bool bigEndian = false;
    std::vector<std::uint8_t> index;  // the header up to the end of the string table
    std::uint32_t slots = 0;
    std::size_t offsetsStart = 0;
    std::span<const std::uint8_t> locations;
    CImageStrings strings;
    std::vector<SResource> resources;  // by entry
    std::uint64_t nameBytes = 0;       // of all entries' names

    // A number of width bytes at pos, in the image's byte order; the caller keeps inside bytes.
    std::uint64_t Number(std::span<const std::uint8_t> bytes, std::size_t pos, std::size_t width) const
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i)
            value = (value << 8) | bytes[pos + (bigEndian ? i : width - 1 - i)];
        return value;
    }

    std::int32_t Redirect(std::uint64_t slot) const
    {
        return static_cast<std::int32_t>(Number(index, kHeaderSize + kSlotSize * slot, 4));
    }

    bool ReadAt(std::uint64_t offset, std::uint64_t count, std::vector<std::uint8_t>& bytes,
                std::string* pReason) const;
    bool Load(std::vector<std::string>& entries, std::string* pReason);
    bool LoadLocation(std::uint32_t slot, std::vector<std::string>& entries, std::string* pReason);
    std::uint64_t LookUp(std::string_view fullName) const;
};

bool CRuntimeImage::SImage::ReadAt(std::uint64_t offset, std::uint64_t count, std::vector<std::uint8_t>& bytes,
                                   std::string* pReason) const
{
    bytes.clear();
    // Callers keep inside size; the file may have shrunk since.
    if (offset > size || count > size - offset)
        return Broken(pReason, "a read past the end of the file");
    bytes.resize(static_cast<std::size_t>(count));
    if (!file.IsOpen()) {
        std::copy_n(buffer.begin() + static_cast<std::ptrdiff_t>(offset), bytes.size(), bytes.begin());
        return true;
    }
    std::size_t read = 0;
    if (!file.ReadAt(offset, bytes.data(), bytes.size(), read, pReason)) {
        bytes.clear();
        return false;
    }
    if (read != bytes.size()) {
        bytes.clear();
        return Fail(pReason, "the file has shrunk since it was opened");
    }
    return true;
}

bool CRuntimeImage::SImage::Load(std::vector<std::string>& entries, std::string* pReason)
{
    std::vector<std::uint8_t> head;
    if (!ReadAt(0, std::min<std::uint64_t>(size, kHeaderSize), head, pReason))
        return false;
    if (!HasMagic(head.data(), head.size()))
        return Fail(pReason, "not a runtime image (bad magic)");
    bigEndian = head[0] == (kMagic >> 24);
    if (head.size() < kHeaderSize)
        return Broken(pReason, "the file ends inside the header (" + std::to_string(head.size()) + " of " +
                                   std::to_string(kHeaderSize) + " bytes)");
    const auto version = static_cast<std::uint32_t>(Number(head, 4, 4));
    if (version != 0x00010000)
        return Fail(pReason, "unsupported runtime image version " + std::to_string(version >> 16) + "." +
                                 std::to_string(version & 0xffff));
    slots = static_cast<std::uint32_t>(Number(head, 16, 4));
    const std::uint64_t locationsSize = Number(head, 20, 4);
    const std::uint64_t stringsSize = Number(head, 24, 4);
    const std::uint64_t indexSize = kHeaderSize + 2 * kSlotSize * std::uint64_t{slots} + locationsSize + stringsSize;
    if (indexSize > size)
        return Broken(pReason, "its index (" + std::to_string(slots) + " slots, " + std::to_string(locationsSize) +
                                   " bytes of locations, " + std::to_string(stringsSize) +
                                   " bytes of strings) runs past the end of the file (" + std::to_string(size) +
                                   " bytes)");
    if (!ReadAt(0, indexSize, index, pReason))
        return false;
    offsetsStart = kHeaderSize + kSlotSize * std::size_t{slots};
    const std::size_t locationsStart = offsetsStart + kSlotSize * std::size_t{slots};
    locations = std::span<const std::uint8_t>(index).subspan(locationsStart, locationsSize);
    strings = CImageStrings(std::span<const std::uint8_t>(index).subspan(locationsStart + locationsSize));

    // A redirect below zero names a slot (as -1 - slot); it must be one of the table's.
    for (std::uint32_t slot = 0; slot < slots; ++slot) {
        const std::int64_t named = -(std::int64_t{Redirect(slot)} + 1);
        if (named >= 0 && static_cast<std::uint64_t>(named) >= slots)
            return Broken(pReason, "redirect " + std::to_string(slot) + " names slot " + std::to_string(named) +
                                       ", past the table (" + std::to_string(slots) + " slots)");
    }
    for (std::uint32_t slot = 0; slot < slots; ++slot)
        if (!LoadLocation(slot, entries, pReason))
            return false;

    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return entries[a] < entries[b]; });
    std::vector<std::string> sortedEntries;
    std::vector<SResource> sortedResources;
    sortedEntries.reserve(order.size());
    sortedResources.reserve(order.size());
    for (const std::size_t i : order) {
        sortedEntries.push_back(std::move(entries[i]));
        sortedResources.push_back(resources[i]);
    }
    entries = std::move(sortedEntries);
    resources = std::move(sortedResources);
    return true;
}

bool CRuntimeImage::SImage::LoadLocation(std::uint32_t slot, std::vector<std::string>& entries, std::string* pReason)
{
    const std::uint64_t offset = Number(index, offsetsStart + kSlotSize * slot, 4);
    const auto where = [&] {
        return "the location of slot " + std::to_string(slot) + " (at " + std::to_string(offset) +
               " in the location table)";
    };
    if (offset >= locations.size())
        return Broken(pReason, where() + " is past the location table (" + std::to_string(locations.size()) +
                                   " bytes)");
    std::array<std::uint64_t, kAttributeCount> values{};
    CByteCursor cursor(locations, static_cast<std::size_t>(offset));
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
        if (!strings.At(values[kind], texts[kind]))
            return Broken(pReason, where() + " names the string at " + std::to_string(values[kind]) +
                                       ", which the string table (" + std::to_string(strings.Size()) +
                                       " bytes) does not hold");
    // The /modules/ and /packages/ folders are listed as locations too; they are no classes.
    const std::string_view module = texts[kModule];
    if (texts[kExtension] != "class" || module.empty() || module == "modules" || module == "packages")
        return true;

    // Names are built from texts the locations share, so a small crafted image
    // could name many long classes; together they may take no more than this.
    const std::uint64_t length = module.size() + texts[kParent].size() + texts[kBase].size() + 8;
    nameBytes += length;
    if (nameBytes > kMaxEntrySize + size)
        return Broken(pReason, "its class names come to more than " + std::to_string(kMaxEntrySize + size) +
                                   " bytes, far more than an image of its size holds");
    std::string name;
    name.reserve(static_cast<std::size_t>(length));
    name.append(module).append("/");
    if (!texts[kParent].empty())
        name.append(texts[kParent]).append("/");
    name.append(texts[kBase]).append(".class");
    // The JDK finds a resource by its name through the hash table; one it cannot find is not in the image.
    if (LookUp("/" + name) != slot)
        return Broken(pReason, "the hash table does not lead to " + name + " (slot " + std::to_string(slot) + ")");
    entries.push_back(std::move(name));
    resources.push_back({values[kOffset], values[kCompressedSize], values[kSize]});
    return true;
}

std::uint64_t CRuntimeImage::SImage::LookUp(std::string_view fullName) const
{
    if (slots == 0)
        return slots;
    // At most one redirection: a slot's redirect names the slot itself or a seed
    // for a second hash, so no crafted table can make a lookup go round.
    const std::int32_t redirect = Redirect(Hash(fullName, kHashSeed) % slots);
    if (redirect < 0)
        return static_cast<std::uint64_t>(-(std::int64_t{redirect} + 1));
    if (redirect > 0)
        return Hash(fullName, static_cast<std::uint32_t>(redirect)) % slots;
    return slots;
}

CRuntimeImage::CRuntimeImage() = default;
CRuntimeImage::~CRuntimeImage() = default;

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
    m_pImage.reset();
    m_pBudget.reset();
    m_entries.clear();
}

bool CRuntimeImage::Open(const std::string& path, std::string* pReason)
{
    CRegularFile file;
    if (!file.Open(path, pReason)) {
        Close();
        return false;
    }
    return Open(file, pReason);
}

bool CRuntimeImage::Open(const CRegularFile& file, std::string* pReason)
{
    Close();
    auto image = std::make_shared<SImage>();
    if (!image->file.Reopen(file, pReason))
        return false;
    image->size = image->file.Size();
    // An image keeps no time per entry: each has the image file's, as the JDK's jrt file system gives it.
    struct stat info {};
    if (::fstat(image->file.Descriptor(), &info) == 0)
        image->modified = static_cast<std::int64_t>(info.st_mtime);
    return Load(std::move(image), pReason);
}

std::int64_t CRuntimeImage::ModifiedTime(std::size_t index) const
{
    return m_pImage && index < m_entries.size() ? m_pImage->modified : 0;
}

bool CRuntimeImage::OpenBuffer(std::vector<std::uint8_t> bytes, std::string* pReason)
{
    Close();
    auto image = std::make_shared<SImage>();
    image->buffer = std::move(bytes);
    image->size = image->buffer.size();
    return Load(std::move(image), pReason);
}

bool CRuntimeImage::Load(std::shared_ptr<SImage> image, std::string* pReason)
{
    std::vector<std::string> entries;
    if (!image->Load(entries, pReason))
        return false;
    m_totalBudget = CInflateBudget::ForFileSize(image->size, kMaxEntrySize);
    m_pBudget = std::make_shared<CInflateBudget>(m_totalBudget);
    m_pImage = std::move(image);
    m_entries = std::move(entries);
    return true;
}

std::unique_ptr<CEntrySource> CRuntimeImage::OpenAnother(std::shared_ptr<CInflateBudget> budget) const
{
    if (!m_pImage)
        return nullptr;
    auto another = std::make_unique<CRuntimeImage>();
    another->m_pImage = m_pImage;
    another->m_pBudget = budget ? std::move(budget) : m_pBudget;
    another->m_totalBudget = m_totalBudget;
    another->m_entries = m_entries;
    return another;
}

bool CRuntimeImage::BudgetSpent() const
{
    return m_pBudget && m_pBudget->Spent();
}

std::size_t CRuntimeImage::Find(std::string_view name) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), name,
                                     [](const std::string& entry, std::string_view key) { return entry < key; });
    return it != m_entries.end() && *it == name ? static_cast<std::size_t>(it - m_entries.begin()) : kNoEntry;
}

bool CRuntimeImage::Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    bytes.clear();
    m_bLastOverBudget = false;
    m_lastCharge = 0;
    if (!m_pImage || index >= m_pImage->resources.size())
        return Fail(pReason, "no such entry");
    if (m_pBudget->Spent())
        return FailOverBudget(pReason);
    const SImage& image = *m_pImage;
    const SImage::SResource& resource = image.resources[index];
    if (resource.size > kMaxEntrySize || resource.compressedSize > kMaxEntrySize)
        return Fail(pReason, TooLarge());
    const std::uint64_t stored = resource.compressedSize != 0 ? resource.compressedSize : resource.size;
    const std::uint64_t start = image.index.size();
    if (resource.offset > image.size - start || stored > image.size - start - resource.offset)
        return Broken(pReason, "the resource at " + std::to_string(resource.offset) + " (" + std::to_string(stored) +
                                   " bytes) runs past the end of the file");
    if (!image.ReadAt(start + resource.offset, stored, bytes, pReason))
        return false;
    if (resource.compressedSize != 0 && !Decompress(resource.offset, resource.size, bytes, pReason)) {
        bytes.clear();
        return false;
    }
    return true;
}

bool CRuntimeImage::Decompress(std::uint64_t offset, std::uint64_t declared, std::vector<std::uint8_t>& bytes,
                               std::string* pReason)
{
    const SImage& image = *m_pImage;
    const std::string where = "the resource at " + std::to_string(offset);
    // Stages are stacked: each unpacks to the bytes the next header starts. jlink
    // stacks its two compressions at most; a deep stack (a zlib quine unpacks to
    // itself) is refused rather than unpacked until the budget runs out.
    std::vector<std::uint8_t> out;
    for (int stage = 0; bytes.size() >= kCompressedHeaderSize && image.Number(bytes, 0, 4) == kCompressedMagic;
         ++stage) {
        if (stage == kMaxStages)
            return Broken(pReason, where + " is compressed more than " + std::to_string(kMaxStages) + " times over");
        const std::uint64_t storedSize = image.Number(bytes, 4, 8);
        const std::uint64_t size = image.Number(bytes, 12, 8);
        const std::uint64_t nameOffset = image.Number(bytes, 20, 4);
        std::string_view name;
        if (!image.strings.At(nameOffset, name))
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
        m_lastCharge += size;
        if (!m_pBudget->Take(size))
            return FailOverBudget(pReason);
        const auto data = std::span<const std::uint8_t>(bytes).subspan(kCompressedHeaderSize, storedSize);
        std::string reason;
        bool ok = false;
        if (name == "zip") {
            ok = Inflate(data, size, out, reason);
        } else if (name == "compact-cp") {
            ok = RestoreSharedStrings(data, image.strings, size, out, &reason);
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
    if (bytes.size() != declared)
        return Broken(pReason, where + " unpacks to " + std::to_string(bytes.size()) + " bytes, not the " +
                                   std::to_string(declared) + " its location declares");
    return true;
}
