/*
 * Looks up the JDK 17 that tests compile and run with, collects Java sources, and gives a test a
 * folder that is emptied at the start and removed at the end.
 */
#include "Scratch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

const SJdk* Jdk17()
{
    // Searched once per process; the static list also keeps the returned pointer valid.
    static const std::vector<SJdk> jdks = InstalledJdks();
    for (const SJdk& jdk : jdks)
        if (jdk.feature == 17 && fs::exists(jdk.Tool("javac")))
            return &jdk;
    return nullptr;
}

bool RequireJdk17()
{
    if (Jdk17())
        return true;
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true")
        ADD_FAILURE() << "javac 17 is needed and not installed";
    return false;
}

std::vector<std::string> JavaSources(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".java")
            out.push_back(entry.path().string());
    std::sort(out.begin(), out.end());
    return out;
}

// The process id keeps parallel test processes apart; within one process, a second object of the
// same name would empty the first one's folder.
CScratch::CScratch(const std::string& name)
    : m_path(fs::temp_directory_path() / ("tessarin-" + name + "-" + std::to_string(getpid())))
{
    fs::remove_all(m_path);
    fs::create_directories(m_path);
}

CScratch::~CScratch()
{
    // With an error code a failed removal cannot throw out of the destructor.
    std::error_code ec;
    fs::remove_all(m_path, ec);
}

fs::path CScratch::Dir(const std::string& name) const
{
    const fs::path dir = m_path / name;
    fs::create_directories(dir);
    return dir;
}
