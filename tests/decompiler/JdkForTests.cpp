#include "JdkForTests.h"

#include "ClassTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

const SJdk* Jdk17()
{
    // Static, so the search for JDKs runs once and the pointer returned below stays valid until
    // the program ends.
    static const std::vector<SJdk> jdks = InstalledJdks();
    for (const SJdk& jdk : jdks)
        if (jdk.feature == 17 && fs::exists(jdk.Tool("javac")))
            return &jdk;
    return nullptr;
}

bool RequireJdk17()
{
    if (Jdk17())
        return true;
    const char* ci = std::getenv("CI");
    if (ci && std::string(ci) == "true")
        ADD_FAILURE() << "javac 17 is needed and not installed";
    return false;
}

std::vector<std::string> JavaSources(const fs::path& dir)
{
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.path().extension() == ".java")
            out.push_back(entry.path().string());
    // Directory iteration has no fixed order; sorting keeps the arguments of javac and the runner
    // the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

fs::path SubFolder(const CScratchFolder& scratch, const std::string& name)
{
    fs::create_directories(scratch / name);
    return scratch / name;
}

// For "=== A\n1\n=== B\n" the result is A with "1\n" and no entry for B, because an entry appears
// only with its first line. Lines ahead of any header are kept under the empty name.
std::map<std::string, std::string> RunnerOutputs(const std::string& text)
{
    std::map<std::string, std::string> out;
    std::string current;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        // A last line without a line break still counts, and gets one when stored.
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(pos, end - pos);
        if (line.rfind("=== ", 0) == 0)
            current = line.substr(4);
        else
            out[current] += line + "\n";
        pos = end + 1;
    }
    return out;
}

SProgramRun CompileCorpusRunner(const SJdk& jdk, const fs::path& into)
{
    return RunProgram(jdk.Tool("javac"),
                      {"-d", into.string(), (fs::path(TESSARIN_DECOMPILER_TESTS) / "CorpusRunner.java").string()});
}

bool DecompileWhole(const fs::path& classes, const fs::path& source, const std::string& label, std::string& error)
{
    std::vector<SNotDecompiled> notDecompiled;
    if (!DecompileClassTree(classes.string(), source.string(), notDecompiled, error))
        return false;
    for (const SNotDecompiled& n : notDecompiled)
        ADD_FAILURE() << label << n.method << " not decompiled: " << n.reason;
    return true;
}

std::string ReadText(const fs::path& path)
{
    // Binary mode keeps the bytes unchanged, which class files need as well as sources.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
