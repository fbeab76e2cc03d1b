#include "ClassArchive.h"

#include "ReadFailure.h"
#include "ArchivePath.h"
#include "DirectEntries.h"
#include "InflateBudget.h"
#include "RegularFile.h"

#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <unistd.h>

namespace {

// A .jmod is a zip archive behind "JM" 0x01 0x00; its offsets count from after it.
constexpr std::array<unsigned char, 4> kJmodMagic = {'J', 'M', 0x01, 0x00};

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
        // The inflater could not get its window: the entry is not at fault.
        if (zip_error_system_type(error) == ZIP_ET_ZLIB && system == Z_MEM_ERROR)
            return "not enough memory to read it";
        return "corrupt entry: bad compressed data";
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
        return "not enough memory to read it";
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

struct EntryCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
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
    m_pDirectReader.reset();
    m_pDirect.reset();
    m_pTimes.reset();
    m_bDirectTried = false;
    m_path.clear();
    m_entries.clear();
    m_zipIndexes.clear();
    m_file.Close();
    m_pBudget.reset();
}

bool CClassArchive::Open(const std::string& path, std::string* pReason)
{
    CRegularFile file;
    if (!file.Open(path, pReason)) {
        Close();
        return false;
    }
    return Open(path, file, pReason);
}

bool CClassArchive::Open(const std::string& path, const CRegularFile& file, std::string* pReason)
{
    return OpenShared(path, file,
                      std::make_shared<CInflateBudget>(CInflateBudget::ForFileSize(file.Size(), kMaxEntrySize)),
                      pReason);
}

std::unique_ptr<CEntrySource> CClassArchive::Opened(const std::string& path, const CRegularFile& file,
                                                    std::string* pReason)
{
    auto archive = std::make_unique<CClassArchive>();
    if (!archive->Open(path, file, pReason))
        return nullptr;
    return archive;
}

std::unique_ptr<CEntrySource> CClassArchive::OpenAnother(std::shared_ptr<CInflateBudget> budget) const
{
    if (!IsOpen())
        return nullptr;
    auto another = std::make_unique<CClassArchive>();
    if (!Direct())
        return another->OpenShared(m_path, m_file, budget ? std::move(budget) : m_pBudget, nullptr) ? std::move(another)
                                                                                                    : nullptr;
    if (!another->m_file.Reopen(m_file))
        return nullptr;
    another->m_entries = m_entries;
    another->m_path = m_path;
    another->m_zipIndexes = m_zipIndexes;
    another->m_pBudget = budget ? std::move(budget) : m_pBudget;
    another->m_totalBudget = another->m_pBudget->Left();
    another->m_base = m_base;
    another->m_pDirect = m_pDirect;
    another->m_pDirectReader = std::make_unique<CDirectEntries::CReader>();
    // A reader of the direct kind has no libzip handle to ask for times.
    Times();
    another->m_pTimes = m_pTimes;
    return another;
}

const std::vector<std::int64_t>& CClassArchive::Times() const
{
    if (!m_pTimes) {
        auto times = std::make_shared<std::vector<std::int64_t>>(m_zipIndexes.size(), 0);
        for (std::size_t k = 0; m_archive && k < m_zipIndexes.size(); ++k) {
            zip_stat_t stat;
            zip_stat_init(&stat);
            if (zip_stat_index(m_archive, m_zipIndexes[k], 0, &stat) == 0 && (stat.valid & ZIP_STAT_MTIME))
                (*times)[k] = static_cast<std::int64_t>(stat.mtime);
        }
        m_pTimes = std::move(times);
    }
    return *m_pTimes;
}

std::int64_t CClassArchive::ModifiedTime(std::size_t index) const
{
    const std::vector<std::int64_t>& times = Times();
    return index < times.size() ? times[index] : 0;
}

const CDirectEntries* CClassArchive::Direct() const
{
    // Where the entries lie is read once, by the first read or reader asked for.
    std::lock_guard<std::mutex> once(m_directLock);
    if (!m_bDirectTried && !m_pDirect && m_archive) {
        m_bDirectTried = true;
        try {
            m_pDirect = CDirectEntries::Build(m_archive, m_file, m_base, m_zipIndexes);
        } catch (const std::bad_alloc&) {
            // Every entry is read through libzip, and each reader opens the archive itself.
        }
    }
    return m_pDirect.get();
}

bool CClassArchive::BudgetSpent() const
{
    return m_pBudget && m_pBudget->Spent();
}

zip* CClassArchive::OpenZip(std::string* pReason) const
{
    // libzip reads through a handle of its own, so the archive outlives the caller's.
    const int fd = ::dup(m_file.Descriptor());
    std::FILE* stream = fd < 0 ? nullptr : ::fdopen(fd, "rb");
    if (!stream) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        FailWithError(pReason, error);
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    // Length -1: from the start offset to the end of the file. A jmod's offsets count from after its header.
    zip_source_t* source = zip_source_filep_create(stream, m_base, -1, &error);
    if (!source) {
        std::fclose(stream);
        Fail(pReason, Describe(&error));
        zip_error_fini(&error);
        return nullptr;
    }
    // One archive opened at a time: opening converts every entry's time through the C
    // library's time-zone lock, so handles opened at once on several threads all wait
    // for the last, where one after the other each reader can start as soon as its own is open.
    static std::mutex opening;
    std::unique_lock<std::mutex> one(opening);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    one.unlock();
    if (!archive) {
        zip_source_free(source);
        Fail(pReason, Describe(&error));
    }
    zip_error_fini(&error);
    return archive;
}

bool CClassArchive::OpenShared(const std::string& path, const CRegularFile& file,
                               std::shared_ptr<CInflateBudget> budget, std::string* pReason)
{
    Close();

    std::array<unsigned char, kJmodMagic.size()> head{};
    std::size_t headSize = 0;
    if (!file.ReadAt(0, head.data(), head.size(), headSize, pReason))
        return false;
    const bool jmod = headSize == head.size() && std::equal(head.begin(), head.end(), kJmodMagic.begin());
    if (!jmod && CArchivePath::HasExtension(path, ".jmod"))
        return Fail(pReason, "not a jmod file (bad header)");
    if (!m_file.Reopen(file, pReason))
        return false;
    m_base = jmod ? kJmodMagic.size() : 0;
    zip_t* archive = OpenZip(pReason);
    if (!archive)
        return false;

    m_archive = archive;
    m_path = path;
    m_totalBudget = budget->Left();
    m_pBudget = std::move(budget);
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), 0);
        // A directory's name ends in '/', so it never ends in ".class".
        if (name && EndsWith(name, ".class")) {
            m_entries.emplace_back(name);
            m_zipIndexes.push_back(static_cast<std::uint64_t>(i));
        }
    }
    return true;
}

bool CClassArchive::ReadEntry(const std::string& name, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    const std::size_t index = Find(name);
    if (index == kNoEntry) {
        bytes.clear();
        return Fail(pReason, "no such entry");
    }
    return Read(index, bytes, pReason);
}

bool CClassArchive::Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    bytes.clear();
    m_bLastOverBudget = false;
    if (!IsOpen())
        return Fail(pReason, "no archive open");
    if (index >= m_zipIndexes.size())
        return Fail(pReason, "no such entry");
    // The handle that opened the archive reads its entries directly too, past libzip's
    // stream and its three seeks an entry.
    if (!m_pDirectReader && Direct())
        m_pDirectReader = std::make_unique<CDirectEntries::CReader>();
    if (m_pDirectReader && !m_pBudget->Spent()) {
        const auto result = m_pDirect->Read(*m_pDirectReader, m_file, index, bytes, *m_pBudget, m_lastCharge);
        if (result == CDirectEntries::resultRead)
            return true;
        if (result == CDirectEntries::resultBudget)
            return FailOverBudget(pReason);
    }
    return ReadThroughLibrary(index, bytes, pReason);
}

bool CClassArchive::ReadThroughLibrary(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    bytes.clear();
    if (!IsOpen())
        return Fail(pReason, "no archive open");
    if (index >= m_zipIndexes.size())
        return Fail(pReason, "no such entry");
    // libzip's handle is opened the first time it is needed.
    if (!m_archive && !(m_archive = OpenZip(pReason)))
        return false;
    const bool read = ReadIndex(m_zipIndexes[index], bytes, pReason);
    if (!read) {
        bytes.clear();
        bytes.shrink_to_fit();
    }
    return read;
}

bool CClassArchive::ReadIndex(std::uint64_t index, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    m_lastCharge = 0;
    if (m_pBudget->Spent())
        return FailOverBudget(pReason);
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, index, 0, &stat) != 0)
        return Fail(pReason, Describe(zip_get_error(m_archive)));
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > kMaxEntrySize)
        return Fail(pReason, TooLarge());

    std::unique_ptr<zip_file_t, EntryCloser> file(zip_fopen_index(m_archive, index, 0));
    if (!file)
        return Fail(pReason, Describe(zip_get_error(m_archive)));

    // Never more than the header declares, nor than the entry bound; the read
    // goes one byte further, which is how an entry longer than declared shows.
    const bool sized = stat.valid & ZIP_STAT_SIZE;
    const std::uint64_t limit = sized ? stat.size : kMaxEntrySize;
    const std::size_t room = static_cast<std::size_t>(std::min(limit, m_pBudget->Left())) + 1;
    // Every byte made room for or inflated is charged, whether the read succeeds or
    // not: a hostile archive cannot make failing reads free. A declared size is
    // taken at its word, made room for and charged at once, so a header that lies
    // spends the budget rather than time; without one, the room grows with the data.
    std::uint64_t& charged = m_lastCharge;
    const auto charge = [&](std::uint64_t upTo) {
        if (upTo <= charged)
            return true;
        const std::uint64_t more = upTo - charged;
        charged = upTo;
        return m_pBudget->Take(more);
    };
    if (sized)
        charge(room - 1);
    bytes.resize(sized ? room : std::min<std::size_t>(room, std::size_t{1} << 20));
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(std::min(room, 2 * bytes.size()));
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + filled, bytes.size() - filled);
        if (read < 0)
            return Fail(pReason, Describe(zip_file_get_error(file.get())));
        filled += static_cast<std::size_t>(read);
        if (!charge(filled))
            return FailOverBudget(pReason);
        if (read == 0 || filled == room)
            break;
    }
    if (filled > limit)
        return Fail(pReason, sized ? "corrupt entry: more data than its header declares" : TooLarge());
    if (sized && filled != stat.size)
        return Fail(pReason, "corrupt entry: less data than its header declares");
    bytes.resize(filled);
    return true;
}
