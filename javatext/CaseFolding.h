#pragma once

#include <cstdint>
#include <string>

// Unicode's full case folding of one character: the mappings of CaseFolding.txt
// with status C or F (the Turkic T ones left out), so that "MASSE" and "Maße" fold
// alike, and "Σ", "σ" and "ς". Appends cp's folded form to out as UTF-8 and returns
// how many characters it is (1 to 3); a character the table does not name folds to
// itself. cp must be a Unicode scalar value.
int AppendCaseFolded(std::string& out, std::uint32_t cp);
