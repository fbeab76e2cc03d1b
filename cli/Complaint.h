#pragma once

#include <cstdio>
#include <string>

// "tessarin: PATH: REASON", as every mode tells what it could not read: the path
// shown safely (PathText), on a line of its own even where a diagnostic left one open.
class CComplaint
{
public:
    static void Write(std::FILE* err, const std::string& path, const std::string& message);
    // The line itself, line end included, for a mode that gathers its complaints before writing them.
    static std::string Line(const std::string& path, const std::string& message);
};
