#pragma once

#include "ClassComparison.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

class CJavaClass;
class CJsonArray;
class CJsonObject;
class CTextOut;

// `tessarin --diff OLD NEW`: what changed from one class, or one source of
// classes, to another. Classes are matched by their names, whatever their
// paths; a source's entries under META-INF/versions/ are left out, and of two
// classes with one name the first in source order counts. Both sides are read
// whole before anything is written, since the output goes in byte order of the names.
class CDiffCommand
{
public:
    // json: one "diff" object (JSON Lines) instead of the text.
    CDiffCommand(bool fullNames, bool api, bool json, std::FILE* out, std::FILE* err);
    ~CDiffCommand();

    // 0 when nothing differs, 1 when something does, 2 when OLD or NEW could not
    // be read, or a source only in part, or standard output could not be written.
    int Run(const std::string& oldPath, const std::string& newPath);
    // The errno of the first failed write to standard output, or 0; the caller tells it.
    int WriteError() const;

private:
    struct SSide;

    // Reads every class of path, on reader threads when there are some.
    SSide Load(const std::string& path) const;
    // What the summary counts, by CClassComparison::Change.
    struct SCounts {
        std::size_t classes[4] = {};
        std::size_t members[4] = {};
        std::size_t incompatible = 0;

        std::size_t Classes() const { return classes[0] + classes[1] + classes[2] + classes[3]; }
    };

    // Writes every difference and the summary, as text or as one JSON object; true when anything differs.
    bool WriteDifferences(const std::string& oldPath, const SSide& oldSide, const std::string& newPath,
                          const SSide& newSide);
    // Compares the sides class by class in byte order of the names and writes each
    // difference, into pClasses for JSON; false once output failed.
    bool WriteClasses(const SSide& oldSide, const SSide& newSide, SCounts& counts, CJsonArray* pClasses);
    void WriteSummaryText(const SCounts& counts);
    void WriteSummaryJson(CJsonObject& object, const SCounts& counts) const;
    // One class removed, added or changed (with its comparison), counted and written.
    void WriteClass(SCounts& counts, CClassComparison::Change change, const CJavaClass& javaClass,
                    const CClassComparison* pComparison, CJsonArray* pClasses);
    void WriteClassText(CClassComparison::Change change, const CJavaClass& javaClass,
                        const CClassComparison* pComparison, bool mark);
    static void WriteClassJson(std::string& out, CClassComparison::Change change, const CJavaClass& javaClass,
                               const CClassComparison* pComparison);

    bool m_bFullNames;
    bool m_bApi;
    bool m_bJson;
    std::FILE* m_err;
    std::unique_ptr<CTextOut> m_pOut;
};
