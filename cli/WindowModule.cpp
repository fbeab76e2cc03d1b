#include "WindowModule.h"

#include <cstdio>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace {

// The module is looked for beside the program itself, not on a search path, so
// that no other file of that name can stand in for it.
std::filesystem::path ModulePath()
{
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec)
        return {};
    return program.parent_path() / CWindowModule::kFileName;
}

} // namespace

int CWindowModule::Run(int argc, char** argv)
{
    const auto path = ModulePath();
    void* module = path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* reason = dlerror();
        std::fprintf(stderr, "tessarin: cannot load the window: %s\n",
                     reason ? reason : "the program's own path is unknown");
        return 1;
    }
    using Entry = int (*)(int, char**);
    const auto entry = reinterpret_cast<Entry>(dlsym(module, kEntryName));
    if (!entry) {
        std::fprintf(stderr, "tessarin: cannot load the window: %s\n", dlerror());
        return 1;
    }
    // The module stays loaded until the process ends: Qt registers exit handlers in it.
    return entry(argc, argv);
}
