#pragma once

#include <string>
#include <string_view>

#include <cstdint>

// Class files store text in modified UTF-8: NUL as C0 80, and characters beyond
// U+FFFF as two encoded surrogates. Returns standard UTF-8, safe to write to a
// terminal and one line long: U+0000-U+001F, U+007F-U+009F and unpaired
// surrogates are written as \uXXXX (a newline as \u000a), so a name cannot
// forge a line of output or drive the terminal. A byte that starts no valid
// sequence becomes U+FFFD.
std::string ModifiedUtf8ToUtf8(std::string_view text);
// The same, appended to out.
void AppendModifiedUtf8(std::string& out, std::string_view text);
// The text as Unicode in UTF-8, nothing escaped, for matching what the user typed:
// a control character stays itself, an unpaired surrogate its three bytes (so it
// is no valid UTF-8 and matches no typed character), and a byte that starts no
// valid sequence becomes U+FFFD, as in the escaped form.
void AppendDecodedModifiedUtf8(std::string& out, std::string_view text);
// \uXXXX with four lowercase hex digits.
void AppendEscapedCodeUnit(std::string& out, std::uint32_t unit);
// The text between quote characters as the JDK's javap writes constants: \b \t \n
// \f \r \\ and the quote escaped, other characters outside printable ASCII as
// \uXXXX per UTF-16 unit (lowercase hex). A byte that starts no valid sequence is
// \ufffd. The result is plain ASCII.
void AppendJavaQuoted(std::string& out, std::string_view text, char quote);
// The UTF-16 unit stored at i, in unit, and how many bytes it takes (1 to 3); a
// byte that starts no valid sequence is one byte of 0xFFFD.
std::size_t DecodeModifiedUtf8Unit(std::string_view text, std::size_t i, std::uint32_t& unit);
// cp as UTF-8.
void AppendUtf8CodePoint(std::string& out, std::uint32_t cp);
