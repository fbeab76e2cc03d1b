#pragma once

#include "JdkTools.h"
#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

// JDK 17, which compiles what the decompiler tests read and write; null when it is not installed.
const SJdk* Jdk17();
// True when JDK 17 is there; else false, and with CI=true a failure of the running test.
bool RequireJdk17();
// The .java files under dir, sorted.
std::vector<std::string> JavaSources(const std::filesystem::path& dir);
// A folder under the scratch folder, made.
std::filesystem::path SubFolder(const CScratchFolder& scratch, const std::string& name);
// CorpusRunner, which runs the programs' mains one after the other, compiled into the folder into.
SProgramRun CompileCorpusRunner(const SJdk& jdk, const std::filesystem::path& into);
// A file's bytes as text; empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);
// Decompiles the class tree classes into source, as DecompileClassTree does: each method not
// decompiled is a failure of the running test, told after label. False, with the reason in
// error, when a file cannot be read or written.
bool DecompileWhole(const std::filesystem::path& classes, const std::filesystem::path& source,
                    const std::string& label, std::string& error);
// The output of one CorpusRunner run by class: its lines after "=== NAME" until the next such line.
std::map<std::string, std::string> RunnerOutputs(const std::string& text);
