// libFuzzer entry: every input is opened as a runtime image, and each class
// entry it lists is read (unpacked where stored compressed) and decoded.
#include "Diagnostics.h"
#include "JavaClass.h"
#include "RuntimeImage.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDiagnostics::SetSink({});
    CRuntimeImage image;
    if (!image.OpenBuffer(std::vector<std::uint8_t>(data, data + size)))
        return 0;
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < image.Entries().size() && !image.BudgetSpent(); ++i) {
        if (!image.Read(i, bytes))
            continue;
        CJavaClass javaClass;
        if (javaClass.LoadBuffer(std::move(bytes)))
            javaClass.Parse();
    }
    return 0;
}
