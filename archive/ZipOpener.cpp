#include "ZipOpener.h"

#include "ClassArchive.h"

std::unique_ptr<CEntrySource> CZipOpener::Open(const std::string& path, const CRegularFile& file,
                                               std::string* pReason)
{
    auto archive = std::make_unique<CClassArchive>();
    if (!archive->Open(path, file, pReason))
        return nullptr;
    return archive;
}
