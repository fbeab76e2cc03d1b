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
            // Another reader, with a budget of its own as large, inflates what it can without
            // libzip: whatever it reads must be what the archive reads, word for word.
            const auto another = archive.OpenAnother(std::make_shared<CInflateBudget>(archive.TotalBudget()));
            std::vector<std::uint8_t> bytes;
            std::vector<std::uint8_t> again;
            for (std::size_t i = 0; i < archive.Entries().size() && !archive.BudgetSpent(); ++i) {
                std::string reason;
                const bool read = archive.Read(i, bytes, &reason);
                if (another) {
                    std::string otherReason;
                    if (another->Read(i, again, &otherReason) != read || again != bytes || otherReason != reason ||
                        another->LastCharge() != archive.LastCharge())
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
