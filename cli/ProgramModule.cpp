#include "ProgramModule.h"

#include "PathText.h"

#include <dlfcn.h>
#include <filesystem>
#include <system_error>

namespace {

// The first place fileName is in, beside the program or installed; empty, with
// why in error, when it is in neither or the program's own path is unknown.
std::filesystem::path FindModule(const char* fileName, std::string& error)
{
    std::error_code ec;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        error = "the program's own path is unknown";
        return {};
    }
    const auto folder = program.parent_path();
    const std::filesystem::path places[] = {
        folder / fileName, (folder / TESSARIN_MODULE_DIR_FROM_PROGRAM / fileName).lexically_normal()};
    for (const auto& place : places)
        if (std::filesystem::exists(place, ec))
            return place;
    error = "neither " + PathText(places[0].string()) + " nor " + PathText(places[1].string()) + " exists";
    return {};
}

} // namespace

void* CProgramModule::Entry(const char* fileName, const char* entry, std::string* pError)
{
    std::string error;
    const auto path = FindModule(fileName, error);
    if (path.empty()) {
        if (pError)
            *pError = error;
        return nullptr;
    }
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    void* symbol = module ? dlsym(module, entry) : nullptr;
    if (!symbol && pError) {
        const char* reason = dlerror();
        *pError = reason ? reason : "no entry point";
    }
    return symbol;
}
