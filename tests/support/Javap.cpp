/*
 * Locates a javap, runs it and cuts its text into comparable pieces. FindJavap settles the program
 * once, and RunJavap turns a missing tool or a failed run into an empty string, so callers see
 * both alike. The section functions walk that output line by line and keep one open section at a
 * time, while SquashBlanks evens out the column padding before texts are compared.
 */
#include "Javap.h"

#include "JdkTools.h"
#include "ProgramRun.h"

#include <cstdlib>

namespace {

std::vector<std::string_view> Lines(std::string_view text)
{
    // The views point into text, which must outlive them. "a\n\nb\n" gives "a", "" and "b": a
    // final newline adds no empty line.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

} // namespace

const std::string& FindJavap()
{
    // Worked out on the first call and kept, so a later change of JAVAP has no effect in this
    // process.
    static const std::string javap = [] {
        if (const char* env = std::getenv("JAVAP"); env && *env)
            return std::string(env);
        // JDK 17's is the reference; another is better than none.
        const std::vector<SJdk> jdks = InstalledJdks();
        for (const SJdk& jdk : jdks)
            if (jdk.feature == 17)
                return jdk.Tool("javap");
        return jdks.empty() ? std::string() : jdks.front().Tool("javap");
    }();
    return javap;
}

std::string RunJavap(const std::vector<std::string>& args)
{
    if (FindJavap().empty())
        return {};
    ::setenv("LC_ALL", "C.UTF-8", 1);
    const SProgramRun run = RunProgram(FindJavap(), args);
    return run.exitCode == 0 ? run.out : std::string();
}

std::vector<std::string> JavapCodeSections(std::string_view output)
{
    std::vector<std::string> sections;
    // Points at the section being filled, null between sections; it is reset at each emplace_back,
    // which may move the earlier strings.
    std::string* current = nullptr;
    for (const std::string_view line : Lines(output)) {
        if (line == "    Code:") {
            current = &sections.emplace_back();
        } else if (current && (line.empty() || line == "}")) {
            current = nullptr;
        }
        if (current) {
            current->append(line);
            *current += '\n';
        }
    }
    return sections;
}

std::vector<std::string> JavapPoolSections(std::string_view output)
{
    std::vector<std::string> sections;
    std::string* current = nullptr;
    for (const std::string_view line : Lines(output)) {
        if (line == "Constant pool:")
            current = &sections.emplace_back();
        else if (line == "{")
            current = nullptr;
        if (current) {
            current->append(line);
            *current += '\n';
        }
    }
    return sections;
}

std::string SquashBlanks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == ' ' && !out.empty() && out.back() == ' ')
            continue;
        // Blanks are dropped once the newline shows they were trailing: "  a   b  \n" becomes " a
        // b\n".
        if (c == '\n')
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
        out += c;
    }
    return out;
}
