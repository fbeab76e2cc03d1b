#pragma once

#include "SourceUnits.h"

#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

class CTextOut;
struct SReadProblem;

// `tessarin --source`: Java source for the classes of each FILE, one compilation
// unit per top-level class with its nested classes inside it, to standard output
// or, with an output folder, to DIR/<package path>/<Name>.java. Nothing is written
// outside DIR: a name that is no Java identifier is written under a safe one (with
// a warning), no link is followed, and a unit is never written twice in one run.
class CSourceCommand
{
public:
    struct SOptions {
        std::string outputDir;  // empty: standard output
        bool json = false;      // one "source" object per unit
    };

    CSourceCommand(SOptions options, std::FILE* out, std::FILE* err);
    ~CSourceCommand();

    // 0 when every class was read and every method decompiled; 1 when a file could not
    // be read cleanly, a method was not decompiled, a unit could not be written, or
    // standard output failed (WriteError tells why).
    int Run(const std::vector<std::string>& files);
    int WriteError() const;

private:
    using SClass = CSourceUnits::SClass;
    struct SMode;

    void WriteUnit(const SClass& top, SSourceUnit& unit);
    // The unit's path under the output folder with every part a Java identifier; false when it must not be written.
    bool SafePath(const SClass& top, std::string& path);
    bool WriteFile(const SClass& top, const std::string& relative, const std::string& text);
    void Complain(const std::string& path, const std::string& message);
    bool WriteFailed() const;

    SOptions m_options;
    std::FILE* m_err;
    std::unique_ptr<CTextOut> m_pOut;
    CSourceUnits m_units;  // of the FILE being read
    std::set<std::string> m_written;
    bool m_bFailed = false;
};
