#include "ProgramModule.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

void* CProgramModule::Entry(const char* fileName, const char* entry, std::string* pError)
{
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        if (pError)
            *pError = "the program's own path is unknown";
        return nullptr;
    }
    const auto path = program.parent_path() / fileName;
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* symbol = module ? dlsym(module, entry) : nullptr;
    if (!symbol && pError) {
        const char* reason = dlerror();
        *pError = reason ? reason : "no entry point";
    }
    return symbol;
}
