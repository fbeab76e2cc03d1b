#pragma once

#include <string>
#include <vector>

// An installed JDK the tests may compare with.
struct SJdk {
    std::string home;
    int feature = 0;  // 17 for 17.0.15
    std::string Tool(const char* name) const { return home + "/bin/" + name; }
};

// The JDKs under /usr/lib/jvm and JAVA_HOME that have a javap, each once, oldest first;
// empty when none is installed.
std::vector<SJdk> InstalledJdks();
