#include "ClassFolder.h"

#include "ReadFailure.h"
#include "RegularFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

namespace {

bool EndsWith(std::string_view text, std::string_view tail)
{
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Whether a name that could not be asked about may hold classes: a folder may, and a
// link whose target exists but could not be reached (too long a path, no permission)
// may be one; a link that leads nowhere holds nothing, and one named as a class file
// stands for that class alone.
bool MayHoldUnlisted(bool isDir, std::string_view name, int error)
{
    if (isDir)
        return true;
    return error != ENOENT && error != ENOTDIR && error != ELOOP && !EndsWith(name, ".class");
}

struct DirCloser {
    void operator()(DIR* dir) const { ::closedir(dir); }
};

} // namespace

bool CClassFolder::Open(const std::string& folder, std::string* pReason)
{
    m_folder = folder;
    m_entries.clear();
    m_problems.clear();

    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        return FailWithError(pReason, errno);
    if (!S_ISDIR(st.st_mode))
        return FailWithError(pReason, ENOTDIR);

    // Folders by device and inode: one reached a second time, through a link, is not listed again.
    std::set<std::pair<dev_t, ino_t>> listed = {{st.st_dev, st.st_ino}};
    // Folders still to list, relative to the root ("" for the root); a list, not recursion, so depth costs no stack.
    std::vector<std::string> pending = {""};
    bool first = true;
    while (!pending.empty()) {
        const std::string relative = std::move(pending.back());
        pending.pop_back();
        const std::string path = relative.empty() ? folder : folder + "/" + relative;
        std::unique_ptr<DIR, DirCloser> dir(::opendir(path.c_str()));
        if (!dir) {
            if (first)
                return FailWithError(pReason, errno);
            m_problems.push_back({relative, std::strerror(errno), true});
            continue;
        }
        first = false;
        while (const dirent* item = ::readdir(dir.get())) {
            const std::string_view name = item->d_name;
            if (name == "." || name == "..")
                continue;
            const std::string childRelative = relative.empty() ? std::string(name) : relative + "/" + std::string(name);
            bool isDir = item->d_type == DT_DIR;
            // A folder, a link, or a name the file system does not type: ask, following links.
            if (isDir || item->d_type == DT_LNK || item->d_type == DT_UNKNOWN) {
                struct stat target;
                if (::stat((path + "/" + std::string(name)).c_str(), &target) != 0) {
                    m_problems.push_back({childRelative, std::strerror(errno), MayHoldUnlisted(isDir, name, errno)});
                    continue;
                }
                isDir = S_ISDIR(target.st_mode);
                if (isDir && !listed.insert({target.st_dev, target.st_ino}).second) {
                    m_problems.push_back({childRelative, "a folder already listed (a link loop?), not followed"});
                    continue;
                }
            }
            if (isDir)
                pending.push_back(childRelative);
            else if (EndsWith(name, ".class"))
                m_entries.push_back(childRelative);
        }
    }
    std::sort(m_entries.begin(), m_entries.end());
    std::sort(m_problems.begin(), m_problems.end());
    return true;
}

bool CClassFolder::Read(std::size_t index, std::vector<std::uint8_t>& bytes, std::string* pReason)
{
    bytes.clear();
    if (index >= m_entries.size())
        return Fail(pReason, "no such entry");
    CRegularFile file;
    if (!file.Open(m_folder + "/" + m_entries[index], pReason))
        return false;
    // Refused before its content is read; ReadAll gets the same bound, since the file may grow
    // after this check.
    if (file.Size() > kMaxEntrySize)
        return Fail(pReason, "file too large (over " + std::to_string(kMaxEntrySize >> 20) + " MiB)");
    return file.ReadAll(bytes, kMaxEntrySize, pReason);
}

std::int64_t CClassFolder::ModifiedTime(std::size_t index) const
{
    struct stat info {};
    if (index >= m_entries.size() || ::stat((m_folder + "/" + m_entries[index]).c_str(), &info) != 0)
        return 0;
    return static_cast<std::int64_t>(info.st_mtime);
}

std::unique_ptr<CEntrySource> CClassFolder::OpenAnother(std::shared_ptr<CInflateBudget>) const
{
    // The copy takes the list along, so the tree is not walked again; the budget goes unused.
    return std::make_unique<CClassFolder>(*this);
}
