#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// An open regular file, read by offset. Opening never waits: a named pipe or a
// device is refused ("Not a regular file") without blocking on it, and the file
// is sized from the open descriptor, so there is one look at the file system.
class CRegularFile
{
public:
    CRegularFile() = default;
    ~CRegularFile();
    CRegularFile(const CRegularFile&) = delete;
    CRegularFile& operator=(const CRegularFile&) = delete;
    CRegularFile(CRegularFile&& other) noexcept;
    CRegularFile& operator=(CRegularFile&& other) noexcept;

    // False, with pReason set to the system's words ("No such file or directory",
    // "Is a directory", "Not a regular file"), when path names no readable regular file.
    bool Open(const std::string& path, std::string* pReason = nullptr);
    // Another handle on the file other has open, sized as other was, with a file
    // position of its own, so that another thread can read through it at the same time.
    bool Reopen(const CRegularFile& other, std::string* pReason = nullptr);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Descriptor() const { return m_fd; }
    // The length when it was opened.
    std::uint64_t Size() const { return m_size; }

    // Reads up to size bytes at offset (fewer where the file ends, or has shrunk
    // since it was opened). False, with pReason set, on a read error.
    bool ReadAt(std::uint64_t offset, void* data, std::size_t size, std::size_t& read, std::string* pReason = nullptr) const;
    // Reads the whole file (as it was sized) into bytes; false on a read error or a file over limit bytes.
    bool ReadAll(std::vector<std::uint8_t>& bytes, std::uint64_t limit, std::string* pReason = nullptr) const;

private:
    int m_fd = -1;
    std::uint64_t m_size = 0;
};
