#pragma once

#include <string>
#include <string_view>

// What a test needs of the machine and may not find there: Debian's JDK 17 (its
// javap, jmods and runtime image) and python3, which `scripts/deps.sh test`
// installs. Under CI (CI=true) a test that lacks one fails, so that no machine
// passes by skipping what it cannot check; elsewhere the test is skipped, and
// its reason says how to get what was missing.

// True when a missing requirement fails the test (CI=true).
bool MissingRequirementFails();
// The reason to give: "no javap found: ...".
std::string MissingRequirement(std::string_view what);

// In a GoogleTest test or fixture's SetUp: ends it, failed under CI, skipped elsewhere.
#define TESSARIN_REQUIREMENT_MISSING(what)                          \
    do {                                                            \
        if (MissingRequirementFails())                              \
            GTEST_FAIL() << MissingRequirement(what);               \
        GTEST_SKIP() << MissingRequirement(what);                   \
    } while (false)
