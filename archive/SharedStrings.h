#pragma once

#include "ImageStrings.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Rebuilds a class file that jlink's string sharing ("compact-cp") stored with
// its constant-pool texts moved into the image's string table: each moved text,
// and each descriptor stored apart from the class names in it, becomes a Utf8
// constant again; everything else is copied. out receives at most limit bytes.
// False, with pReason set ("the bytes end inside constant 12", "it restores to
// more than 900 bytes"), when the bytes or a reference into strings are broken;
// out then holds what was restored before it stopped.
bool RestoreSharedStrings(std::span<const std::uint8_t> packed, const CImageStrings& strings, std::uint64_t limit,
                          std::vector<std::uint8_t>& out, std::string* pReason);
