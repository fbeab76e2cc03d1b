/*
 * Opens a regular file read-only, holds its descriptor and its size at opening, and reads it by
 * offset. Open and Reopen drop the old descriptor first and set both fields only on success, so a
 * failed call leaves the object closed. ReadAll sizes its buffer from the stored size and fills it
 * through ReadAt, which neither uses nor moves the file position.
 */
#include "RegularFile.h"

#include "ReadFailure.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>


CRegularFile::~CRegularFile()
{
    Close();
}

// The source is left with -1 and 0, the closed state, so its destructor closes nothing and the
// descriptor keeps a single owner.
CRegularFile::CRegularFile(CRegularFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_size(std::exchange(other.m_size, 0))
{
}

CRegularFile& CRegularFile::operator=(CRegularFile&& other) noexcept
{
    // Moving onto itself must skip Close(), which would drop the very descriptor being moved.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void CRegularFile::Close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_size = 0;
}

bool CRegularFile::Open(const std::string& path, std::string* pReason)
{
    Close();
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FailWithError(pReason, errno);
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        // close() may overwrite errno, so the error from fstat is saved first.
        const int error = errno;
        ::close(fd);
        return FailWithError(pReason, error);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            return FailWithError(pReason, EISDIR);
        if (pReason)
            *pReason = "Not a regular file";
        return false;
    }
    m_fd = fd;
    m_size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

bool CRegularFile::Reopen(const CRegularFile& other, std::string* pReason)
{
    // other must be open and a different object, since this one is closed before other.m_fd is
    // used.
    Close();
    // The same file, not the same path: whatever the path names by now does not matter.
    const std::string self = "/proc/self/fd/" + std::to_string(other.m_fd);
    const int fd = ::open(self.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return FailWithError(pReason, errno);
    m_fd = fd;
    m_size = other.m_size;
    return true;
}

bool CRegularFile::ReadAt(std::uint64_t offset, void* data, std::size_t size, std::size_t& read,
                          std::string* pReason) const
{
    read = 0;
    auto* out = static_cast<char*>(data);
    while (read < size) {
        // pread may return less than was asked, so the loop asks for the rest: 100 wanted and 60
        // got leaves 40 at offset + 60.
        const ssize_t got = ::pread(m_fd, out + read, size - read, static_cast<off_t>(offset + read));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return FailWithError(pReason, errno);
        }
        if (got == 0)
            break;
        read += static_cast<std::size_t>(got);
    }
    return true;
}

bool CRegularFile::ReadAll(std::vector<std::uint8_t>& bytes, std::uint64_t limit, std::string* pReason) const
{
    bytes.clear();
    if (m_size > limit)
        return FailWithError(pReason, EFBIG);
    bytes.resize(static_cast<std::size_t>(m_size));
    std::size_t read = 0;
    if (!ReadAt(0, bytes.data(), bytes.size(), read, pReason)) {
        bytes.clear();
        return false;
    }
    // Cuts off the zero bytes left at the end when the file has shrunk since it was opened.
    bytes.resize(read);
    return true;
}
