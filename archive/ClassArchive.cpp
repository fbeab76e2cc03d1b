#include "ClassArchive.h"

#include <zip.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// A .jmod is a zip archive behind "JM" 0x01 0x00; its offsets count from after it.
constexpr std::array<unsigned char, 4> kJmodMagic = {'J', 'M', 0x01, 0x00};

bool Fail(std::string* pReason, std::string reason)
{
    if (pReason)
        *pReason = std::move(reason);
    return false;
}

// libzip's own words are terse ("Zip archive inconsistent"); these name what the user has in hand.
std::string Describe(const zip_error_t* error)
{
    const int code = zip_error_code_zip(error);
    const int system = zip_error_code_system(error);
    switch (code) {
    case ZIP_ER_NOZIP:
        return "not a zip archive (end of central directory not found)";
    case ZIP_ER_INCONS:
        return "broken archive: central directory inconsistent";
    case ZIP_ER_CRC:
        return "corrupt entry: CRC mismatch";
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA:
        return "corrupt entry: bad compressed data";
    case ZIP_ER_COMPNOTSUPP:
        return "entry uses an unsupported compression method";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return "entry is encrypted";
    case ZIP_ER_EOF:
        return "corrupt entry: its data runs past the end of the archive";
    case ZIP_ER_MEMORY:
        return "out of memory";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        if (system != 0 && zip_error_system_type(error) == ZIP_ET_SYS)
            return std::strerror(system);
        break;
    default:
        break;
    }
    zip_error_t copy;
    zip_error_init_with_code(&copy, code);
    std::string text = zip_error_strerror(&copy);
    zip_error_fini(&copy);
    return text;
}

std::string TooLarge()
{
    return "entry too large (over " + std::to_string(CClassArchive::kMaxEntrySize >> 20) + " MiB inflated)";
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool EndsWith(const std::string& text, std::string_view tail)
{
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

} // namespace

CClassArchive::CClassArchive() = default;

CClassArchive::~CClassArchive()
{
    Close();
}

void CClassArchive::Close()
{
    if (m_archive)
        zip_discard(m_archive);
    m_archive = nullptr;
    m_path.clear();
    m_classEntries.clear();
    m_inflateBudget = 0;
    m_charged.clear();
}

bool CClassArchive::Open(const std::string& path, std::string* pReason)
{
    Close();

    // Read the first bytes ourselves: a missing file or a directory gets the
    // same words as for a plain class file, and a .jmod shows its header.
    std::array<unsigned char, kJmodMagic.size()> head{};
    std::size_t headSize = 0;
    std::uint64_t budget = 0;
    {
        std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
        if (!file)
            return Fail(pReason, std::strerror(errno));
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (ec)
            return Fail(pReason, ec.message());
        if (std::filesystem::is_directory(status))
            return Fail(pReason, std::strerror(EISDIR));
        if (!std::filesystem::is_regular_file(status))
            return Fail(pReason, "Not a regular file");
        headSize = std::fread(head.data(), 1, head.size(), file.get());
        const std::uint64_t fileSize = std::filesystem::file_size(path, ec);
        if (ec)
            return Fail(pReason, ec.message());
        constexpr std::uint64_t kLargest = (UINT64_MAX - kMaxEntrySize) / kMaxTotalRatio;
        budget = kMaxEntrySize + kMaxTotalRatio * std::min(fileSize, kLargest);
    }
    const bool jmod = headSize == head.size() && std::equal(head.begin(), head.end(), kJmodMagic.begin());

    zip_error_t error;
    zip_error_init(&error);
    // Length -1: from the start offset to the end of the file.
    zip_source_t* source = zip_source_file_create(path.c_str(), jmod ? kJmodMagic.size() : 0, -1, &error);
    if (!source) {
        std::string reason = Describe(&error);
        zip_error_fini(&error);
        return Fail(pReason, reason);
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive) {
        zip_source_free(source);
        std::string reason = Describe(&error);
        zip_error_fini(&error);
        return Fail(pReason, reason);
    }
    zip_error_fini(&error);

    m_archive = archive;
    m_path = path;
    m_inflateBudget = budget;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    m_charged.assign(static_cast<std::size_t>(count), false);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        // A directory's name ends in '/', so it never ends in ".class".
        if (name && EndsWith(name, ".class"))
            m_classEntries.emplace_back(name);
    }
    return true;
}

bool CClassArchive::ReadEntry(const std::string& name, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    bytes.clear();
    if (!m_archive)
        return Fail(pReason, "no archive open");
    const zip_int64_t index = zip_name_locate(m_archive, name.c_str(), 0);
    if (index < 0)
        return Fail(pReason, "no such entry");
    return ReadIndex(static_cast<std::uint64_t>(index), bytes, pReason);
}

bool CClassArchive::ReadIndex(std::uint64_t index, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, index, 0, &stat) != 0)
        return Fail(pReason, Describe(zip_get_error(m_archive)));
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxEntrySize)
        return Fail(pReason, TooLarge());

    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(m_archive, index, 0));
    if (!file)
        return Fail(pReason, Describe(zip_get_error(m_archive)));

    // Neither more than the header declares nor more than the bounds allow;
    // an entry read before does not count against the archive's budget again.
    const bool sized = stat.valid & ZIP_STAT_SIZE;
    std::uint64_t limit = sized ? stat.size : kMaxEntrySize;
    const bool charged = index < m_charged.size() && m_charged[index];
    const bool overBudget = !charged && limit > m_inflateBudget;
    if (overBudget)
        limit = m_inflateBudget;
    bytes.reserve(static_cast<std::size_t>(limit));

    std::array<std::uint8_t, 64 * 1024> chunk;
    for (;;) {
        const zip_int64_t read = zip_fread(file.get(), chunk.data(), chunk.size());
        if (read < 0) {
            const zip_error_t* error = zip_file_get_error(file.get());
            std::string reason = Describe(error);
            bytes.clear();
            return Fail(pReason, reason);
        }
        if (read == 0)
            break;
        if (static_cast<std::uint64_t>(read) > limit - bytes.size()) {
            bytes.clear();
            bytes.shrink_to_fit();
            if (overBudget)
                return Fail(pReason, "refused: the archive inflates to over " + std::to_string(kMaxTotalRatio) +
                                         " times its size (a zip bomb?)");
            return Fail(pReason, sized ? "corrupt entry: more data than its header declares" : TooLarge());
        }
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + read);
    }
    if (sized && bytes.size() != stat.size) {
        bytes.clear();
        return Fail(pReason, "corrupt entry: less data than its header declares");
    }
    if (!charged && index < m_charged.size()) {
        m_charged[index] = true;
        m_inflateBudget -= bytes.size();
    }
    return true;
}
