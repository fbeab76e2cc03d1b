/*
 * Parses class-file type descriptors with a cursor. ReadFieldDescriptor takes one type and moves
 * the position past it, ReadMethodDescriptor calls it for each parameter and then for the return
 * type, and the whole-text checks also demand that the position ends at the text's end.
 */
#include "Descriptors.h"

bool ReadFieldDescriptor(std::string_view text, std::size_t& pos, std::string& out)
{
    std::size_t p = pos;
    std::size_t dims = 0;
    while (p < text.size() && text[p] == '[') {
        ++p;
        if (++dims > 255)
            return false;
    }
    if (p >= text.size())
        return false;
    const char c = text[p];
    if (c == 'L') {
        // An object type runs to its semicolon. "L;" is refused for its empty name, and a '.' or
        // '[' inside the name is refused too.
        const std::size_t semi = text.find(';', p);
        if (semi == std::string_view::npos || semi == p + 1)
            return false;
        const std::string_view name = text.substr(p + 1, semi - p - 1);
        if (name.find_first_of(".[") != std::string_view::npos)
            return false;
        p = semi + 1;
    } else if (std::string_view("BCDFIJSZ").find(c) != std::string_view::npos) {
        ++p;
    } else {
        return false;
    }
    // Written only on success, so a failed read leaves pos and out as they were. "[[I" at 0 gives
    // "[[I" and pos 3.
    out = std::string(text.substr(pos, p - pos));
    pos = p;
    return true;
}

bool IsFieldDescriptor(std::string_view text)
{
    std::size_t pos = 0;
    std::string type;
    return ReadFieldDescriptor(text, pos, type) && pos == text.size();
}

bool ReadMethodDescriptor(std::string_view text, std::vector<std::string>& parameters, std::string& returnType)
{
    parameters.clear();
    if (text.empty() || text[0] != '(')
        return false;
    std::size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        std::string type;
        if (!ReadFieldDescriptor(text, pos, type))
            return false;
        parameters.push_back(std::move(type));
    }
    if (pos >= text.size())
        return false;
    ++pos;
    // V is accepted only here, as the last character.
    if (pos < text.size() && text[pos] == 'V' && pos + 1 == text.size()) {
        returnType = "V";
        return true;
    }
    return ReadFieldDescriptor(text, pos, returnType) && pos == text.size();
}

std::string ClassDescriptor(std::string_view slashed)
{
    if (!slashed.empty() && slashed[0] == '[')
        return std::string(slashed);
    return "L" + std::string(slashed) + ";";
}
