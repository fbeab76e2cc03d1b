#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Strings as JSON writes them, quotes included: '"', '\\', U+0000-U+001F and the
// line and paragraph separators U+2028 and U+2029 escaped, everything else as
// UTF-8. Shared by every mode's --format=json.
class CJsonText
{
public:
    // A text from a class file (modified UTF-8), decoded to Unicode; an unpaired
    // surrogate is written as \udXXX.
    static void AppendClassText(std::string& out, std::string_view text);
    // An internal class or package name (java/lang/Object) as AppendClassText, dotted.
    static void AppendClassName(std::string& out, std::string_view name);
    static void AppendClassNameOrNull(std::string& out, std::string_view name);
    // A path or message of unknown encoding: a byte that is not valid UTF-8 is
    // written as the text \xNN.
    static void AppendPath(std::string& out, std::string_view path);
    // AppendClassText, or null for an empty text.
    static void AppendClassTextOrNull(std::string& out, std::string_view text);
    // AppendClassText of a text written into out itself, after a '"' at quote: it stays
    // where it is when it needs no escape, which saves writing it elsewhere first.
    static void CloseClassText(std::string& out, std::size_t quote);

private:
    static void AppendUnit(std::string& out, std::uint32_t cp);
};
