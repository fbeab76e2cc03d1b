#include "Javap.h"

#include "ProgramRun.h"

#include <cstdlib>
#include <unistd.h>

namespace {

std::vector<std::string_view> Lines(std::string_view text)
{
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
    static const std::string javap = [] {
        std::vector<std::string> candidates;
        if (const char* env = std::getenv("JAVAP"); env && *env)
            candidates.emplace_back(env);
        candidates.emplace_back("/usr/lib/jvm/java-17-openjdk-amd64/bin/javap");
        if (const char* path = std::getenv("PATH")) {
            std::string_view rest = path;
            while (!rest.empty()) {
                const std::size_t colon = rest.find(':');
                candidates.push_back(std::string(rest.substr(0, colon)) + "/javap");
                rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
            }
        }
        for (const auto& candidate : candidates)
            if (::access(candidate.c_str(), X_OK) == 0)
                return candidate;
        return std::string();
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
        if (c == '\n')
            while (!out.empty() && out.back() == ' ')
                out.pop_back();
        out += c;
    }
    return out;
}
