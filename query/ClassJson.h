#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ClassAttributes.h"

class CClassDetails;
class CJavaClass;

// One class as one line of JSON for --format=json (docs/json.md): the block's
// texts, what the class declares, and its problems, ending in a line end.
// What --code (with --lines) and --pool add to a class's JSON: each member's "code", the "pool".
struct SJsonExtras {
    bool code = false;
    bool lines = false;
    bool pool = false;
    bool verbose = false;  // with all three: what javap -v adds (docs/json.md)
};

class CClassJson
{
public:
    // Between elements it calls spill(), which may write out what was appended;
    // once spill() returns false the line stops early, and so does this (false).
    // The name of the first method whose code could not be decoded to its end goes
    // to *pDamagedCode, when given and still empty. What the code and the pool
    // name that the pool does not hold goes to *pDangling (the object itself
    // writes it as the text does).
    static bool Append(std::string& out, const std::string& path, const CJavaClass& javaClass,
                       const CClassDetails& details, bool fullNames, const std::function<bool()>& spill,
                       const SJsonExtras& extras = {}, std::string* pDamagedCode = nullptr,
                       std::vector<SProblem>* pDangling = nullptr);
    // N for a path whose entry lies under META-INF/versions/N/, else 0.
    static unsigned Release(const std::string& path);
};
