#pragma once

#include "ClassAttributes.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CJavaClass;
class CTextOut;

// `tessarin --print`: each file as one block of text, without a window. An
// archive prints every class entry in archive order; ARCHIVE!/ENTRY prints one.
// Blocks are written as they are made, so a class whose text is huge costs no
// more memory than a small one.
class CPrintCommand
{
public:
    struct SOptions {
        bool fullNames = true;
        bool details = false;  // the block gains the declaration sections
        bool json = false;     // one line of JSON per class instead of a block
        bool code = false;     // each method's code, as javap -c writes it
        bool lines = false;    // with code: the line-number and local-variable tables
        bool pool = false;     // the constant pool, as javap -v writes it
        bool verbose = false;  // the block is what javap -v -p writes
    };

    CPrintCommand(const SOptions& options, std::FILE* out, std::FILE* err);
    ~CPrintCommand();

    // Prints every file in order; 0 when all printed cleanly, 1 when any did not
    // or standard output could not be written.
    int Run(const std::vector<std::string>& files);
    // The errno of the first failed write to standard output, or 0; the caller tells it.
    int WriteError() const;

    // Appends the block (or JSON line) for a decoded class read from path, ending
    // in a line end. After each member line and each method's code it calls
    // spill(), which may write out what was appended; it stops early (and returns
    // false) when spill() returns false. The name of the first method whose code
    // could not be decoded to its end goes to *pDamagedCode (left as it is when there is none);
    // the malformed attributes and the dangling references the block read, to *pAttributeProblems.
    template <class Spill>
    static bool AppendBlock(std::string& out, const std::string& path, const CJavaClass& javaClass,
                            const SOptions& options, Spill spill, std::string* pDamagedCode = nullptr,
                            std::int64_t modified = -1, std::vector<SProblem>* pAttributeProblems = nullptr);

private:
    struct SItem;
    struct SMode;

    // Makes the block of a decoded class ahead of its turn, when it is short enough.
    void MakeBlockAhead(SItem& item, const std::string& path) const;
    // Writes a decoded class's block (made ahead, or now); false once output failed.
    bool WriteClass(const std::string& path, SItem& item);
    // After a class's block: tells why the class stopped early (damaged) or which
    // method's code is damaged, when either is so.
    void Finish(const std::string& path, const std::string& damaged, const std::string& damagedCode,
                const std::vector<SProblem>& attributeProblems);
    void StartBlock();
    void Complain(const std::string& path, const std::string& message);
    bool WriteFailed() const;

    SOptions m_options;
    std::FILE* m_err;
    std::unique_ptr<CTextOut> m_pOut;
    bool m_bWroteBlock = false;
    bool m_bClean = true;  // every file printed cleanly so far
};
