#include "DirectEntries.h"

#include "EntrySource.h"
#include "InflateBudget.h"
#include "RegularFile.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kEnd64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kEnd64Signature = 0x06064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;
constexpr std::size_t kEndSize = 22;
// A reader holds the compressed bytes of the entry it inflates: a larger entry is
// streamed through libzip, so that this costs no more memory than the entry itself.
constexpr std::uint64_t kMostCompressed = std::uint64_t{1} << 20;
constexpr std::size_t kLongestComment = 0xFFFF;
// A local header's extra field is often a little longer than the central one (Info-ZIP's
// time stamps and owner ids hold more there): reading this much more costs nothing.
constexpr std::size_t kLocalExtraMore = 64;

std::uint32_t U2(const std::uint8_t* p)
{
    return p[0] | static_cast<std::uint32_t>(p[1]) << 8;
}
// Zip fields are little-endian: the bytes 50 4B 05 06 give 0x06054b50.
std::uint32_t U4(const std::uint8_t* p)
{
    return U2(p) | U2(p + 2) << 16;
}
std::uint64_t U8(const std::uint8_t* p)
{
    return U4(p) | static_cast<std::uint64_t>(U4(p + 4)) << 32;
}

// Exactly size bytes at offset, or false.
bool ReadExactly(const CRegularFile& file, std::uint64_t offset, void* data, std::size_t size)
{
    // ReadAt also succeeds when the file ends early, so the count must be compared too.
    std::size_t read = 0;
    return file.ReadAt(offset, data, size, read) && read == size;
}

struct SDirectory {
    std::uint64_t offset = 0;  // in the file
    std::uint64_t size = 0;
    std::uint64_t count = 0;
};

// Where the central directory lies, from the end records; false when they cannot be read.
bool FindDirectory(const CRegularFile& file, std::uint64_t base, SDirectory& out)
{
    const std::uint64_t fileSize = file.Size();
    if (fileSize < base + kEndSize)
        return false;
    const std::size_t tail = static_cast<std::size_t>(std::min<std::uint64_t>(fileSize - base, kEndSize + kLongestComment));
    std::vector<std::uint8_t> bytes(tail);
    if (!ReadExactly(file, fileSize - tail, bytes.data(), tail))
        return false;
    // Searches backwards, accepting a signature only if its comment length reaches exactly to the
    // end of the file; signature bytes that merely occur inside a comment are thus passed over.
    // With a 32-byte tail and a 10-byte comment, at goes from 10 down to 0, where 0 + 22 + 10 =
    // 32.
    std::size_t at = tail - kEndSize;
    while (U4(&bytes[at]) != kEndSignature || at + kEndSize + U2(&bytes[at + 20]) != tail) {
        if (at == 0)
            return false;
        --at;
    }
    const std::uint8_t* end = &bytes[at];
    out.count = U2(end + 10);
    out.size = U4(end + 12);
    out.offset = U4(end + 16);
    // One field of all ones is enough to take all three values from the ZIP64 record.
    if (out.count == 0xFFFF || out.size == 0xFFFFFFFF || out.offset == 0xFFFFFFFF) {
        // ZIP64: a locator just before the end record says where the larger one is.
        const std::uint64_t endPos = fileSize - tail + at;
        std::uint8_t locator[20];
        if (endPos < base + sizeof locator || !ReadExactly(file, endPos - sizeof locator, locator, sizeof locator) ||
            U4(locator) != kEnd64LocatorSignature)
            return false;
        const std::uint64_t recordAt = U8(locator + 8);
        std::uint8_t record[56];
        if (recordAt > fileSize - base || !ReadExactly(file, base + recordAt, record, sizeof record) ||
            U4(record) != kEnd64Signature)
            return false;
        out.count = U8(record + 32);
        out.size = U8(record + 40);
        out.offset = U8(record + 48);
    }
    // The offset is checked first, so that the subtraction for the size cannot wrap. Both are
    // still relative to base here; the offset becomes a file position only afterwards.
    if (out.offset > fileSize - base || out.size > fileSize - base - out.offset)
        return false;
    out.offset += base;
    return true;
}

} // namespace

// ready is set only after inflateInit2 succeeds, so inflateEnd never runs on a stream that was not
// set up.
struct CDirectEntries::CReader::SInflater {
    z_stream stream{};
    bool ready = false;
    ~SInflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

CDirectEntries::CReader::CReader() : m_pInflater(std::make_unique<SInflater>()) {}

CDirectEntries::CReader::~CReader() = default;

std::shared_ptr<const CDirectEntries> CDirectEntries::Build(zip* archive, const CRegularFile& file, std::uint64_t base,
                                                            const std::vector<std::uint64_t>& zipIndexes)
{
    SDirectory directory;
    const zip_int64_t count = archive ? zip_get_num_entries(archive, 0) : -1;
    if (count < 0 || !FindDirectory(file, base, directory) || directory.count != static_cast<std::uint64_t>(count))
        return nullptr;
    std::vector<std::uint8_t> central(static_cast<std::size_t>(directory.size));
    if (!ReadExactly(file, directory.offset, central.data(), central.size()))
        return nullptr;

    // Each record's local header offset, and the local header's length foretold, by zip index.
    std::vector<std::uint64_t> locals;
    std::vector<std::uint32_t> headers;
    locals.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(directory.count, central.size() / 46)));
    headers.reserve(locals.capacity());
    std::size_t pos = 0;
    for (std::uint64_t i = 0; i < directory.count; ++i) {
        if (central.size() - pos < 46 || U4(&central[pos]) != kCentralSignature)
            return nullptr;
        const std::uint8_t* record = &central[pos];
        const std::size_t nameLength = U2(record + 28);
        const std::size_t extraLength = U2(record + 30);
        const std::size_t commentLength = U2(record + 32);
        if (central.size() - pos - 46 < nameLength + extraLength + commentLength)
            return nullptr;
        std::uint64_t local = U4(record + 42);
        if (local == 0xFFFFFFFF) {
            // The ZIP64 field holds the sizes first where they overflow too.
            std::size_t skip = (U4(record + 24) == 0xFFFFFFFF ? 8 : 0) + (U4(record + 20) == 0xFFFFFFFF ? 8 : 0);
            bool found = false;
            for (std::size_t at = 46 + nameLength; at + 4 <= 46 + nameLength + extraLength && !found;) {
                const std::size_t length = U2(record + at + 2);
                if (at + 4 + length > 46 + nameLength + extraLength)
                    return nullptr;
                if (U2(record + at) == 0x0001 && skip + 8 <= length) {
                    local = U8(record + at + 4 + skip);
                    found = true;
                }
                at += 4 + length;
            }
            if (!found)
                return nullptr;
        }
        locals.push_back(local);
        headers.push_back(static_cast<std::uint32_t>(30 + nameLength + extraLength + kLocalExtraMore));
        // Read here only if libzip lists this record under the same name.
        const char* listed = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
        if (!listed || std::string_view(listed) != std::string_view(reinterpret_cast<const char*>(record + 46), nameLength))
            return nullptr;
        pos += 46 + nameLength + extraLength + commentLength;
    }

    auto entries = std::make_shared<CDirectEntries>();
    entries->m_entries.resize(zipIndexes.size());
    for (std::size_t k = 0; k < zipIndexes.size(); ++k) {
        const std::uint64_t index = zipIndexes[k];
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (index >= locals.size() || zip_stat_index(archive, index, 0, &stat) != 0)
            return nullptr;
        SEntry& entry = entries->m_entries[k];
        constexpr zip_uint64_t kNeeded =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_CRC | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        if ((stat.valid & kNeeded) != kNeeded)
            continue;
        // An offset past the file (as libzip would find it) is never read here.
        if (locals[static_cast<std::size_t>(index)] >= file.Size() - base)
            continue;
        entry.local = base + locals[static_cast<std::size_t>(index)];
        entry.header = headers[static_cast<std::size_t>(index)];
        entry.compressedSize = stat.comp_size;
        entry.size = stat.size;
        entry.crc = stat.crc;
        entry.deflated = stat.comp_method == ZIP_CM_DEFLATE;
        entry.plain = (entry.deflated || (stat.comp_method == ZIP_CM_STORE && stat.comp_size == stat.size)) &&
                      stat.encryption_method == ZIP_EM_NONE && stat.size <= CEntrySource::kMaxEntrySize &&
                      stat.comp_size <= kMostCompressed;
    }
    return entries;
}

CDirectEntries::EResult CDirectEntries::Read(CReader& reader, const CRegularFile& file, std::size_t index,
                                             std::vector<std::uint8_t>& bytes, CInflateBudget& budget,
                                             std::uint64_t& charged) const
{
    const EResult result = ReadPlain(reader, file, index, bytes, budget, charged);
    // ReadPlain may stop with bytes sized or partly filled; the swap discards them and releases
    // their memory, which clear would keep.
    if (result != resultRead)
        std::vector<std::uint8_t>().swap(bytes);
    return result;
}

CDirectEntries::EResult CDirectEntries::ReadPlain(CReader& reader, const CRegularFile& file, std::size_t index,
                                                  std::vector<std::uint8_t>& bytes, CInflateBudget& budget,
                                                  std::uint64_t& charged) const
{
    charged = 0;
    if (index >= m_entries.size() || !m_entries[index].plain)
        return resultDeclined;
    const SEntry& entry = m_entries[index];
    // Where the budget runs short, libzip's reading decides what is charged and said.
    if (budget.Left() < entry.size)
        return resultDeclined;
    // The local header and the data in one read, where the header is as long as foretold.
    auto& buffer = reader.m_read;
    const std::uint64_t available = file.Size() > entry.local ? file.Size() - entry.local : 0;
    buffer.resize(static_cast<std::size_t>(std::min<std::uint64_t>(entry.header + entry.compressedSize, available)));
    std::size_t got = 0;
    if (!file.ReadAt(entry.local, buffer.data(), buffer.size(), got) || got < 30 || U4(buffer.data()) != kLocalSignature)
        return resultDeclined;
    const std::uint64_t header = 30 + U2(&buffer[26]) + U2(&buffer[28]);
    const std::uint64_t data = entry.local + header;
    if (data > file.Size() || entry.compressedSize > file.Size() - data)
        return resultDeclined;
    // Deflate never grows data by more than a few bytes a block: more than this is no plain entry.
    if (entry.deflated && entry.compressedSize > entry.size + entry.size / 8 + 1024)
        return resultDeclined;
    const std::size_t end = static_cast<std::size_t>(header + entry.compressedSize);
    if (end > got) {
        const std::size_t had = got;
        buffer.resize(end);
        if (!ReadExactly(file, entry.local + had, buffer.data() + had, end - had))
            return resultDeclined;
    }
    const std::uint8_t* compressed = buffer.data() + header;

    bytes.resize(static_cast<std::size_t>(entry.size));
    if (!entry.deflated) {
        // An empty entry's vector may have no storage at all, and memcpy takes no null pointer.
        if (!bytes.empty())
            std::memcpy(bytes.data(), compressed, bytes.size());
    } else {
        // One inflater for every entry this reader reads, reset in between.
        z_stream& stream = reader.m_pInflater->stream;
        if (!reader.m_pInflater->ready) {
            stream = z_stream{};
            if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
                return resultDeclined;
            reader.m_pInflater->ready = true;
        } else if (inflateReset(&stream) != Z_OK) {
            return resultDeclined;
        }
        stream.next_in = const_cast<std::uint8_t*>(compressed);
        stream.avail_in = static_cast<uInt>(entry.compressedSize);
        stream.next_out = bytes.data();
        stream.avail_out = static_cast<uInt>(bytes.size());
        // Less data, more data (the output fills before the stream ends) and damaged data are all left to libzip.
        if (entry.compressedSize != stream.avail_in || bytes.size() != stream.avail_out ||
            inflate(&stream, Z_FINISH) != Z_STREAM_END || stream.total_out != entry.size)
            return resultDeclined;
    }
    if (crc32(0, bytes.data(), static_cast<uInt>(bytes.size())) != entry.crc)
        return resultDeclined;
    charged = entry.size;
    return budget.Take(entry.size) ? resultRead : resultBudget;
}
