#include "ProgramModule.h"
#include "ZipOpener.h"

#include <mutex>

// The program's own definition: the archive library (and what it pulls in) is
// loaded on the first archive opened, never for plain class files.
std::unique_ptr<CEntrySource> CZipOpener::Open(const std::string& path, const CRegularFile& file, std::string* pReason)
{
    static std::once_flag loaded;
    static ModuleEntry entry = nullptr;
    static std::string error;
    std::call_once(loaded, [] {
        entry = reinterpret_cast<ModuleEntry>(CProgramModule::Entry(kModuleFileName, kModuleEntryName, &error));
    });
    if (!entry) {
        if (pReason)
            *pReason = "cannot load the archive reader: " + error;
        return nullptr;
    }
    return std::unique_ptr<CEntrySource>(entry(path, file, pReason));
}
