#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// A fresh, empty folder of its own under the system's temporary folder, removed
// with everything in it when the object goes. Its name is unique (mkdtemp), so
// test processes running side by side, and tests of one process, never share one.
class CScratchFolder
{
public:
    // The folder is named tessarin-LABEL-XXXXXX; throws when it cannot be made.
    explicit CScratchFolder(std::string_view label = "scratch");
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    // NAME inside the folder, e.g. scratch / "a.jar".
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }
    // NAME's full path as text, for command lines.
    std::string File(const std::filesystem::path& name) const { return (m_path / name).string(); }
    // Writes the bytes as NAME in the folder and returns its full path; throws when it cannot.
    std::string Write(const std::filesystem::path& name, const std::vector<std::uint8_t>& bytes) const;
    std::string Write(const std::filesystem::path& name, std::string_view text) const;

private:
    std::filesystem::path m_path;
};
