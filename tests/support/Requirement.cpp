#include "Requirement.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

bool MissingRequirementFails()
{
    const char* ci = std::getenv("CI");
    return ci && std::strcmp(ci, "true") == 0;
}

std::string MissingRequirement(std::string_view what)
{
    std::string reason(what);
    reason += MissingRequirementFails() ? ": CI=true, so a test that needs it fails"
                                        : ": this test is skipped";
    reason += " (scripts/deps.sh test installs Debian's JDK 17 and python3)";
    // Said on standard error too, where a skipped test's own output is not shown.
    std::cerr << "tessarin tests: " << reason << '\n';
    return reason;
}
