#pragma once

#include <string>

// A module of the program's own (the window), loaded only
// when it is needed. It is looked for beside the program itself (the build
// tree), then where an installation puts it relative to the program (the
// library folder's tessarin/), never on a search path, so that no other file of
// that name can stand in for it. Modules stay loaded until the process ends.
class CProgramModule
{
public:
    // The entry point called entry of the module fileName; null, with pError set, when it cannot be loaded.
    static void* Entry(const char* fileName, const char* entry, std::string* pError);
};
