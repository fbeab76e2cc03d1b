#pragma once

#include "MethodDecompiler.h"
#include "SourceUnit.h"

#include <string>
#include <vector>

// Decompiles every top-level class under classDir (nested classes go inside
// theirs) into outDir/<package path>/<Name>.java; what fell back is appended to
// notDecompiled. False, with the reason, when a file cannot be read or written.
bool DecompileClassTree(const std::string& classDir, const std::string& outDir,
                        std::vector<SNotDecompiled>& notDecompiled, std::string& error,
                        SDecompileLimits limits = {});
