// libFuzzer entry: every input is opened as an archive (a jar, or a jmod when
// it starts with the jmod header), every class entry is read within the
// archive's bounds, and each is decoded as a class file.
#include "ClassArchive.h"
#include "Diagnostics.h"
#include "JavaClass.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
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
            std::vector<std::uint8_t> bytes;
            for (std::size_t i = 0; i < archive.Entries().size() && !archive.BudgetSpent(); ++i) {
                if (!archive.Read(i, bytes, nullptr))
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
