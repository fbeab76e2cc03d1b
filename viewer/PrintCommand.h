#pragma once

#include <cstdio>
#include <string>
#include <vector>

class CJavaClass;

// `tessarin --print`: each file as one block of text, without a window.
class CPrintCommand
{
public:
    CPrintCommand(bool fullNames, std::FILE* out, std::FILE* err);

    // Prints every file in order; 0 when all printed cleanly, 1 when any did not.
    int Run(const std::vector<std::string>& files);

    // The block for one decoded class, ending in a line end.
    static std::string FormatBlock(const CJavaClass& javaClass, bool fullNames);

private:
    // False when the file could not be printed cleanly; the message is already written.
    bool PrintFile(const std::string& path);
    void WriteBlock(const std::string& block);
    void Complain(const std::string& path, const std::string& message);

    bool m_bFullNames;
    std::FILE* m_out;
    std::FILE* m_err;
    bool m_bWroteBlock = false;
};
