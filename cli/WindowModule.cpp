#include "WindowModule.h"

#include "Messages.h"
#include "ProgramModule.h"

#include <cstdio>
#include <string>

int CWindowModule::Run(int argc, char** argv, const char* path)
{
    std::string error;
    using Entry = int (*)(int, char**, const char*);
    const auto entry = reinterpret_cast<Entry>(CProgramModule::Entry(kFileName, kEntryName, &error));
    if (!entry) {
        std::fputs(CMessages::CannotLoadWindowLine(error).c_str(), stderr);
        return 1;
    }
    // The module stays loaded until the process ends: Qt registers exit handlers in it.
    return entry(argc, argv, path);
}
