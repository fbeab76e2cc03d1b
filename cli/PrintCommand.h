#pragma once

#include <cstdio>
#include <string>
#include <vector>

class CArchivePath;
class CClassArchive;
class CJavaClass;

// `tessarin --print`: each file as one block of text, without a window. An
// archive prints every class entry in archive order; ARCHIVE!/ENTRY prints one.
class CPrintCommand
{
public:
    CPrintCommand(bool fullNames, std::FILE* out, std::FILE* err);

    // Prints every file in order; 0 when all printed cleanly, 1 when any did not.
    int Run(const std::vector<std::string>& files);

    // The block for one decoded class, ending in a line end.
    static std::string FormatBlock(const CJavaClass& javaClass, bool fullNames);

private:
    // What one class file gives: its block, and what is said about it afterwards.
    struct SPrinted {
        bool hasBlock = false;
        std::string block;
        std::string complaint;  // empty when it printed cleanly
    };

    // Reads plain files ahead on other threads and writes everything in order on this one.
    bool RunAhead(const std::vector<std::string>& files, unsigned threads);
    // Each returns false when something could not be printed cleanly; the message is already written.
    bool PrintPath(const std::string& path);
    bool PrintFile(const std::string& path);
    // Prepare* write nothing, so other threads may run them.
    SPrinted PrepareFile(const std::string& path) const;
    SPrinted PrepareClass(CJavaClass& javaClass) const;
    bool Emit(const std::string& path, const SPrinted& printed);
    bool PrintArchive(const std::string& path);
    bool PrintEntry(const std::string& path, const CArchivePath& inArchive);
    bool PrintArchiveEntry(CClassArchive& archive, const CArchivePath& inArchive);
    bool PrintClass(const std::string& path, CJavaClass& javaClass);
    void WriteBlock(const std::string& block);
    void Complain(const std::string& path, const std::string& message);

    bool m_bFullNames;
    std::FILE* m_out;
    std::FILE* m_err;
    bool m_bWroteBlock = false;
};
