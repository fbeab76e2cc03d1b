#pragma once

#include <string>
#include <string_view>

// Class files store text in modified UTF-8: NUL as C0 80, and characters beyond
// U+FFFF as two encoded surrogates. Returns standard UTF-8; a byte that starts no
// valid sequence becomes U+FFFD.
std::string ModifiedUtf8ToUtf8(std::string_view text);
// The same, appended to out.
void AppendModifiedUtf8(std::string& out, std::string_view text);
