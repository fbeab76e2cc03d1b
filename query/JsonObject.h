#pragma once

#include "JsonSpill.h"
#include "JsonText.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>

// The one writer of the program's JSON objects: it writes "key": before each
// value, with the comma that separates it from the one before, between the
// braces it opens and closes. Compact, as JSON Lines usually are: no blank after
// a comma or colon. Keys are literals that need no escape.
class CJsonObject
{
public:
    explicit CJsonObject(std::string& out) : m_out(out) { m_out += '{'; }
    ~CJsonObject() { m_out += '}'; }
    CJsonObject(const CJsonObject&) = delete;
    CJsonObject& operator=(const CJsonObject&) = delete;

    // The output, after "key":, for a value the caller writes.
    template <std::size_t N>
    std::string& Key(const char (&key)[N])
    {
        // ,"key": in one piece.
        char text[N + 3];
        text[0] = ',';
        text[1] = '"';
        std::memcpy(text + 2, key, N - 1);
        text[N + 1] = '"';
        text[N + 2] = ':';
        m_out.append(m_first ? text + 1 : text, m_first ? N + 2 : N + 3);
        m_first = false;
        return m_out;
    }
    // A text from a class file (CJsonText::AppendClassText).
    template <std::size_t N>
    void Text(const char (&key)[N], std::string_view text)
    {
        CJsonText::AppendClassText(Key(key), text);
    }
    template <std::size_t N>
    void TextOrNull(const char (&key)[N], std::string_view text)
    {
        CJsonText::AppendClassTextOrNull(Key(key), text);
    }
    // A path or message of unknown encoding (CJsonText::AppendPath).
    template <std::size_t N>
    void Path(const char (&key)[N], std::string_view path)
    {
        CJsonText::AppendPath(Key(key), path);
    }
    template <std::size_t N>
    void Number(const char (&key)[N], std::uint64_t value)
    {
        AppendNumber(Key(key), value);
    }
    template <std::size_t N>
    void Bool(const char (&key)[N], bool value)
    {
        if (value)
            Key(key).append("true", 4);
        else
            Key(key).append("false", 5);
    }
    template <std::size_t N>
    void Null(const char (&key)[N])
    {
        Key(key).append("null", 4);
    }
    // An array of texts; dotted, each '/' written as '.', for internal class names.
    template <std::size_t N, class List>
    void Texts(const char (&key)[N], const List& texts, CJsonSpill& spill, bool dotted = false)
    {
        std::string& out = Key(key);
        Array(out, texts, spill, [&](const auto& text) {
            if (dotted)
                CJsonText::AppendClassName(out, text);
            else
                CJsonText::AppendClassText(out, text);
        });
    }

    static void AppendNumber(std::string& out, std::uint64_t value)
    {
        char digits[20];
        const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
        out.append(digits, static_cast<std::size_t>(end - digits));
    }

    // Calls item(element) for each element of list, between brackets and commas,
    // and spill() before each; the array ends where spill() says stop.
    template <class List, class Item>
    static void Array(std::string& out, const List& list, CJsonSpill& spill, Item item)
    {
        if (list.empty()) {
            out.append("[]", 2);
            return;
        }
        out += '[';
        bool first = true;
        for (const auto& element : list) {
            if (!spill())
                break;
            if (!first)
                out += ',';
            first = false;
            item(element);
        }
        out += ']';
    }

    // The same for a list short by nature, which needs no spilling between its elements.
    template <class List, class Item>
    static void Array(std::string& out, const List& list, Item item)
    {
        static const std::function<bool()> kGoOn = [] { return true; };
        CJsonSpill goOn(kGoOn);
        Array(out, list, goOn, item);
    }

private:
    std::string& m_out;
    bool m_first = true;
};
