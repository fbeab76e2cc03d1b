#pragma once

#include "JdkTools.h"

#include <filesystem>
#include <string>
#include <vector>

// JDK 17, which compiles what the decompiler tests read and write; null when it is not installed.
const SJdk* Jdk17();
// True when JDK 17 is there; else false, and with CI=true a failure of the running test.
bool RequireJdk17();
// The .java files under dir, sorted.
std::vector<std::string> JavaSources(const std::filesystem::path& dir);

// A folder of its own for one test, gone again with the object.
class CScratch
{
public:
    explicit CScratch(const std::string& name);
    ~CScratch();
    CScratch(const CScratch&) = delete;
    CScratch& operator=(const CScratch&) = delete;
    // A folder under it, made.
    std::filesystem::path Dir(const std::string& name) const;

private:
    std::filesystem::path m_path;
};
