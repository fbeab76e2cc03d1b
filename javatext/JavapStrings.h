#pragma once

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Pool texts as the JDK's javap writes them, and the layout of its lines.
// Class-file texts are modified UTF-8 and are written as UTF-8.

// A Utf8 or String constant: \" \' \\ \n \t \r \b \f escaped, the other characters
// of U+0000-U+001F and U+007F-U+009F as \u00xx, an unpaired surrogate as ?.
void AppendJavapString(std::string& out, std::string_view text);
// A class, member, module or package name: as it is when every part between slashes
// is a Java identifier, else between double quotes ("<init>", "[I", "java.base");
// control characters and unpaired surrogates as \uxxxx, as in every class-file text.
void AppendJavapName(std::string& out, std::string_view text);

// An integer in decimal, as %d writes it, right-aligned in width columns as %5d does.
template <typename T>
void AppendDecimal(std::string& out, T value, std::size_t width = 0)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const auto length = static_cast<std::size_t>(result.ptr - buffer);
    if (length < width)
        out.append(width - length, ' ');
    out.append(buffer, length);
}
// Pads the line that starts at lineStart to column, with at least one blank: where javap's comments start.
void PadToColumn(std::string& out, std::size_t lineStart, std::size_t column);
// Drops the blanks at the end of the line that starts at lineStart, as javap does for every line.
void TrimLine(std::string& out, std::size_t lineStart);
