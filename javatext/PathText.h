#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// A path (or any text of unknown encoding) as a message shows it: valid UTF-8
// passes, a byte that is not valid UTF-8 becomes \xNN (two lowercase hex
// digits), and U+0000-U+001F and U+007F-U+009F become \uXXXX, so a file's name
// cannot break a message's line or drive the terminal.
std::string PathText(std::string_view path);
void AppendPathText(std::string& out, std::string_view path);
// The length of the valid UTF-8 sequence at s[i] (1 to 4), its code point in cp;
// 0 when none starts there (overlong forms and surrogates are not UTF-8). i must be inside s.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, std::uint32_t& cp);
