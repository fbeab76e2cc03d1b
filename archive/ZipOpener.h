#pragma once

#include "EntrySource.h"

#include <memory>
#include <string>

class CRegularFile;

// Opens zip archives and jmods as sources of classes. The program itself
// defines Open anew (cli/ZipModuleLoader.cpp), loading the archive library only
// when an archive is opened, so that a plain class file costs no loading of it;
// everything else links the definition beside this header, which opens them directly.
class CZipOpener
{
public:
    // The archive at path, open as file; null with pReason set when it cannot be read.
    static std::unique_ptr<CEntrySource> Open(const std::string& path, const CRegularFile& file, std::string* pReason);

    // The entry point of the module the program loads: the same as Open.
    static constexpr const char* kModuleFileName = "tessarin-zip.so";
    static constexpr const char* kModuleEntryName = "TessarinOpenZipArchive";
    using ModuleEntry = CEntrySource* (*)(const std::string& path, const CRegularFile& file, std::string* pReason);
};
