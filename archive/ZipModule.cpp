#include "ZipOpener.h"

// The archive reader as a module of its own, loaded by the program on its first archive.
extern "C" __attribute__((visibility("default"))) CEntrySource* TessarinOpenZipArchive(const std::string& path,
                                                                                    const CRegularFile& file,
                                                                                    std::string* pReason)
{
    return CZipOpener::Open(path, file, pReason).release();
}
