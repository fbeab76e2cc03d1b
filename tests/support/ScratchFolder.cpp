#include "ScratchFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

CScratchFolder::CScratchFolder(std::string_view label)
{
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("tessarin-" + std::string(label) + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a scratch folder " + pattern + ": " + std::strerror(errno));
    m_path = pattern;
}

namespace {

// Removes name in the folder open as parent, with everything under it. By handles, one
// name at a time, so that a tree deeper than PATH_MAX goes too; a folder a test took
// the read or search bit away from is given them back first. Links are removed, never followed.
void RemoveTree(int parent, const char* name)
{
    struct stat info {};
    if (::fstatat(parent, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
        return;
    if (!S_ISDIR(info.st_mode)) {
        ::unlinkat(parent, name, 0);
        return;
    }
    ::fchmodat(parent, name, (info.st_mode & 07777) | S_IRWXU, 0);
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    // The names first: the folder is not changed while it is read.
    std::vector<std::string> names;
    if (DIR* dir = ::fdopendir(::dup(fd))) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
                names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    for (const std::string& child : names)
        RemoveTree(fd, child.c_str());
    ::close(fd);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

} // namespace

CScratchFolder::~CScratchFolder()
{
    RemoveTree(AT_FDCWD, m_path.c_str());
}

std::string CScratchFolder::Write(const std::filesystem::path& name, std::string_view text) const
{
    const std::filesystem::path path = m_path / name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
    return path.string();
}

std::string CScratchFolder::Write(const std::filesystem::path& name, const std::vector<std::uint8_t>& bytes) const
{
    return Write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
