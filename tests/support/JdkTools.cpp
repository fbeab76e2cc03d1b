/*
 * Collects candidate homes, JAVA_HOME first, then keeps those whose javap is a regular file and
 * reports a version when run. A missing or unreadable directory just adds no candidates.
 */
#include "JdkTools.h"

#include "ProgramRun.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

std::vector<SJdk> InstalledJdks()
{
    namespace fs = std::filesystem;
    std::vector<fs::path> homes;
    if (const char* javaHome = std::getenv("JAVA_HOME"))
        homes.emplace_back(javaHome);
    std::error_code ec;
    for (fs::directory_iterator it("/usr/lib/jvm", ec), end; !ec && it != end; it.increment(ec))
        homes.push_back(it->path());

    std::vector<SJdk> jdks;
    std::vector<fs::path> seen;
    for (const fs::path& home : homes) {
        const fs::path javap = home / "bin" / "javap";
        // Links are resolved first, so a JDK reached under several names is run and listed once.
        const fs::path real = fs::weakly_canonical(javap, ec);
        if (ec || !fs::is_regular_file(real, ec) || std::find(seen.begin(), seen.end(), real) != seen.end())
            continue;
        seen.push_back(real);
        // javap -version prints the release, 17.0.15 or 25.
        const SProgramRun run = RunProgram(javap.string(), {"-version"});
        if (run.exitCode != 0)
            continue;
        // atoi stops at the first dot, so "17.0.15" gives 17; text without a leading number gives
        // 0 and is left out.
        const int feature = std::atoi(run.out.c_str());
        if (feature > 0)
            jdks.push_back({real.parent_path().parent_path().string(), feature});
    }
    std::sort(jdks.begin(), jdks.end(), [](const SJdk& a, const SJdk& b) { return a.feature < b.feature; });
    return jdks;
}
