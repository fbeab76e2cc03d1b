/*
 * Looks a code point up by binary search in a sorted table and appends its mapping, or itself, as
 * UTF-8.
 */
#include "CaseFolding.h"

#include "ModifiedUtf8.h"

#include <algorithm>

namespace {

struct SFold {
    std::uint32_t from;
    std::uint32_t to[3];  // unused places are 0
};

#include "CaseFolding.inc"

static_assert(std::ranges::is_sorted(kFolds, {}, &SFold::from), "looked up by binary search");

} // namespace

int AppendCaseFolded(std::string& out, std::uint32_t cp)
{
    const SFold* const it = std::ranges::lower_bound(kFolds, cp, {}, &SFold::from);
    if (it == std::end(kFolds) || it->from != cp) {
        AppendUtf8CodePoint(out, cp);
        return 1;
    }
    int count = 0;
    // A mapping of three characters has no closing 0, so count is tested before to[count] is read.
    while (count < 3 && it->to[count] != 0)
        AppendUtf8CodePoint(out, it->to[count++]);
    return count;
}
