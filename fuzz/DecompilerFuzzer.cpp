// libFuzzer entry: every input is decoded as a class file and decompiled with
// small limits, as --source would, nested classes included when the input names
// itself as one: hostile code must fall back within its bounds, never hang,
// crash or read outside the bytes.
#include "ClassDecompiler.h"
#include "Diagnostics.h"
#include "FuzzSink.h"
#include "JavaClass.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CDiagnostics::SetSink({});
    CJavaClass javaClass;
    if (!javaClass.LoadBuffer(std::vector<std::uint8_t>(data, data + size)))
        return 0;
    javaClass.Parse();
    // The input is its own nested class too, so that member classes are walked (to the nesting bound).
    SDecompileLimits limits;
    limits.steps = 200'000;
    CClassDecompiler decompiler(javaClass, [&](std::string_view) { return &javaClass; }, limits);
    const SSourceUnit unit = decompiler.Decompile();
    Use(unit.text);
    Use(unit.path);
    for (const SNotDecompiled& n : unit.notDecompiled)
        Use(n.method + n.reason);
    return 0;
}
