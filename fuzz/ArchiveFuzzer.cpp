// libFuzzer entry: every input is opened as an archive (a jar, or a jmod when
// it starts with the jmod header), every class entry is read within the
// archive's bounds, and each is decoded as a class file.
#include "ClassArchive.h"
#include "Diagnostics.h"
#include "InflateBudget.h"
#include "JavaClass.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDiagnostics::SetSink({});
    // The archive reader reads files; a file in memory is one without a disk.
    const int fd = ::memfd_create("archive", MFD_CLOEXEC);
    if (fd < 0)
        return 0;
    if (size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size)) {
        CClassArchive archive;
        if (archive.Open("/proc/self/fd/" + std::to_string(fd))) {
            // The archive and another reader, with a budget of its own as large, inflate what they
            // can without libzip: whatever they read must be what libzip reads, word for word.
            const auto another = archive.OpenAnother(std::make_shared<CInflateBudget>(archive.TotalBudget()));
            CClassArchive library;
            if (!library.Open("/proc/self/fd/" + std::to_string(fd)))
                __builtin_trap();
            std::vector<std::uint8_t> bytes;
            std::vector<std::uint8_t> again;
            for (std::size_t i = 0; i < archive.Entries().size() && !library.BudgetSpent(); ++i) {
                std::string reason;
                const bool read = library.ReadThroughLibrary(i, bytes, &reason);
                for (CEntrySource* reader : {static_cast<CEntrySource*>(&archive), another.get()}) {
                    std::string otherReason;
                    if (reader && (reader->Read(i, again, &otherReason) != read || again != bytes ||
                                   otherReason != reason || reader->LastCharge() != library.LastCharge()))
                        __builtin_trap();
                }
                if (!read)
                    continue;
                CJavaClass javaClass;
                javaClass.LoadBuffer(std::move(bytes));
                javaClass.Parse();
            }
        }
    }
    ::close(fd);
    return 0;
}
