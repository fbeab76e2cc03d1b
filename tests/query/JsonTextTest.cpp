#include "JsonText.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

TEST(JsonText, ClassTextsDecodedAndEscaped)
{
    const struct {
        std::string text;  // modified UTF-8
        const char* json;
    } kRows[] = {
        {"java/lang/Object", "\"java/lang/Object\""},
        {"a long plain name of more than eight bytes", "\"a long plain name of more than eight bytes\""},
        {"say \"hi\" \\ now", "\"say \\\"hi\\\" \\\\ now\""},
        {"tab\tnew\nline\x01\x7f", "\"tab\\tnew\\nline\\u0001\x7f\""},
        {std::string("nul\xC0\x80", 5), "\"nul\\u0000\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        // U+1D465 stored as two surrogates becomes one character; a lone one stays escaped.
        {"\xED\xA0\xB5\xED\xB1\xA5", "\"\xF0\x9D\x91\xA5\""},
        {"lone \xED\xA0\xB5!", "\"lone \\ud835!\""},
        {"bad \xFF byte", "\"bad \xEF\xBF\xBD byte\""},
        // Valid JSON raw, but readers that split lines on them would break.
        {"line\xE2\x80\xA8para\xE2\x80\xA9", "\"line\\u2028para\\u2029\""},
        // Texts are looked at a word at a time: an escape in a short text, and in the
        // last bytes of a long one, which the word before overlaps.
        {"", "\"\""},
        {"a\"b", "\"a\\\"b\""},
        {"0123456789\\", "\"0123456789\\\\\""},
        {"01234567\n", "\"01234567\\n\""},
    };
    for (const auto& row : kRows) {
        std::string out;
        CJsonText::AppendClassText(out, row.text);
        EXPECT_EQ(out, row.json) << row.text;
    }
    std::string name;
    CJsonText::AppendClassName(name, "java/util/Map$Entry");
    CJsonText::AppendClassNameOrNull(name, "");
    EXPECT_EQ(name, "\"java.util.Map$Entry\"null");
}

TEST(JsonText, PathsKeepBadBytesAsText)
{
    std::string out;
    CJsonText::AppendPath(out, "dir/caf\xC3\xA9\xFF\n\xE2\x80\xA8.class");
    EXPECT_EQ(out, "\"dir/caf\xC3\xA9\\\\xff\\n\\u2028.class\"");
}

// Long plain runs are taken a word at a time: what follows them, and what ends the text, is still escaped.
TEST(JsonText, PathsEscapeAfterLongPlainRuns)
{
    const struct {
        std::string_view path;
        std::string_view json;
    } kCases[] = {
        {"/work/coord/jb/java.base-classes/java/lang/Object.class", "\"/work/coord/jb/java.base-classes/java/lang/Object.class\""},
        {"0: aload_0\t1: invokespecial #1 // Method \"<init>\"", "\"0: aload_0\\t1: invokespecial #1 // Method \\\"<init>\\\"\""},
        {"ldc #7 // String C:\\temp\\x", "\"ldc #7 // String C:\\\\temp\\\\x\""},
        {"12345678\x80" "abcdefgh\x7f", "\"12345678\\\\x80abcdefgh\x7f\""},
        {"caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9\x01", "\"caf\xC3\xA9 caf\xC3\xA9 caf\xC3\xA9\\u0001\""},
    };
    for (const auto& c : kCases) {
        std::string out = "x";
        CJsonText::AppendPath(out, c.path);
        EXPECT_EQ(out, "x" + std::string(c.json)) << c.path;
    }
}

} // namespace
