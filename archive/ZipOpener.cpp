/*
 * Passes the path and the open file straight to CClassArchive and returns the source it makes.
 */
#include "ZipOpener.h"

#include "ClassArchive.h"

std::unique_ptr<CEntrySource> CZipOpener::Open(const std::string& path, const CRegularFile& file,
                                               std::string* pReason)
{
    return CClassArchive::Opened(path, file, pReason);
}
