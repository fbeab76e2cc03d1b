#pragma once

#include <string>

class CClassDetails;
class CJavaClass;

// One class as one line of JSON for --format=json (docs/json.md): the block's
// texts, what the class declares, and its problems, ending in a line end.
class CClassJson
{
public:
    static void Append(std::string& out, const std::string& path, const CJavaClass& javaClass,
                       const CClassDetails& details, bool fullNames);
    // N for a path whose entry lies under META-INF/versions/N/, else 0.
    static unsigned Release(const std::string& path);
};
