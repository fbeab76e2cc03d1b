#pragma once

#include "EntrySource.h"

#include <memory>
#include <string>

class CRegularFile;

// Opens zip archives and jmods as sources of classes. The program itself
// defines Open anew (cli/ZipLibraryLoader.cpp), loading the archive library only
// when an archive is opened, so that a plain class file costs no loading of it;
// everything else links the library and the definition beside this header.
class CZipOpener
{
public:
    // The archive at path, open as file; null with pReason set when it cannot be read.
    static std::unique_ptr<CEntrySource> Open(const std::string& path, const CRegularFile& file, std::string* pReason);
};
