#include "ClassTree.h"

#include "ClassAttributes.h"
#include "ClassDecompiler.h"
#include "Diagnostics.h"
#include "JavaClass.h"
#include "SourceNames.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

namespace fs = std::filesystem;

bool DecompileClassTree(const std::string& classDir, const std::string& outDir,
                        std::vector<SNotDecompiled>& notDecompiled, std::string& error,
                        SDecompileLimits limits)
{
    const CDiagnostics::CScope quiet({});
    std::map<std::string, std::unique_ptr<CJavaClass>, std::less<>> classes;
    std::vector<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(classDir))
        if (entry.is_regular_file() && entry.path().extension() == ".class")
            paths.push_back(entry.path().string());
    // The directory iterator promises no order. Sorting makes the first failure, and the file kept
    // below when two hold the same class name, the same on every run.
    std::sort(paths.begin(), paths.end());
    for (const std::string& path : paths) {
        auto javaClass = std::make_unique<CJavaClass>();
        if (!javaClass->LoadImage(path, &error)) {
            error = path + ": " + error;
            return false;
        }
        javaClass->Parse();
        const std::string name = CClassDecompiler::StoredName(*javaClass);
        // emplace leaves an existing entry alone, so of two files with one name the first in path
        // order stays.
        classes.emplace(name, std::move(javaClass));
    }
    auto lookup = [&](std::string_view name) -> const CJavaClass* {
        const auto it = classes.find(name);
        return it == classes.end() ? nullptr : it->second.get();
    };
    for (const auto& [name, javaClass] : classes) {
        CClassAttributes attributes(*javaClass);
        bool nested = false;
        // A class also lists nested classes that it merely holds or uses, so only an entry naming
        // the class itself counts.
        for (const SInnerClass& inner : attributes.Class().innerClasses)
            if (inner.inner == std::string_view(name))
                nested = true;
        if (attributes.Class().enclosingMethod)
            nested = true;
        if (nested)
            continue;
        CClassDecompiler decompiler(*javaClass, lookup, limits);
        SSourceUnit unit = decompiler.Decompile();
        // Each part of the path under its safe name, as --output-dir writes it.
        fs::path target = outDir;
        // Takes off the five characters of ".java", so "p/Plain.java" gives the parts "p" and
        // "Plain"; the suffix goes back on after the last part is made safe.
        for (const fs::path& part : fs::path(unit.path.substr(0, unit.path.size() - 5)))
            target /= CSourceNames::SafeName(part.string());
        target += ".java";
        fs::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        out << unit.text;
        if (!out) {
            error = target.string() + ": cannot be written";
            return false;
        }
        notDecompiled.insert(notDecompiled.end(), unit.notDecompiled.begin(), unit.notDecompiled.end());
    }
    return true;
}
