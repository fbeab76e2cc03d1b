#pragma once

#include <string>
#include <algorithm>
#include <cstddef>

// Something a walk of a folder passed over: where (relative to the folder) and why.
struct SPassedOver {
    std::string path;
    std::string reason;
    // A folder that could not be listed, or a name whose target could not be reached:
    // it may hold classes the walk never saw. A link that leads nowhere or to a folder
    // already listed hides none.
    bool unlisted = false;

    bool operator==(const SPassedOver& other) const = default;
    // As "PATH: reason" lines sort: a path before another with it as a prefix only
    // where the next byte of the longer one sorts after ':'.
    bool operator<(const SPassedOver& other) const
    {
        const std::size_t common = std::min(path.size(), other.path.size());
        if (const int byBytes = path.compare(0, common, other.path, 0, common))
            return byBytes < 0;
        if (path.size() == other.path.size())
            return reason < other.reason;
        // The shorter path is followed by ':' where the longer goes on.
        return path.size() < other.path.size() ? ':' < other.path[common] : path[common] < ':';
    }
};
