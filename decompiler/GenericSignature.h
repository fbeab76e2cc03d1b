#pragma once

#include <string>
#include <string_view>
#include <vector>

class CSourceNames;

// A Signature attribute read as source types (java.util.List<java.lang.String>,
// T[], ? extends K), with class names written by CSourceNames. Reads only inside
// the text, nests a bounded depth; false for anything malformed, and then the
// caller writes the erased types of the descriptor instead.
class CGenericSignature
{
public:
    CGenericSignature(std::string_view text, const CSourceNames& names) : m_text(text), m_names(names) {}

    // <T extends X> and the supertypes.
    bool ReadClass(std::string& typeParameters, std::string& superclass, std::vector<std::string>& interfaces);
    bool ReadMethod(std::string& typeParameters, std::vector<std::string>& parameters, std::string& returnType,
                    std::vector<std::string>& throws);
    bool ReadField(std::string& type);

    // The names of the type variables the last ReadClass or ReadMethod declared.
    const std::vector<std::string>& TypeVariables() const { return m_variables; }

private:
    bool TypeParameters(std::string& out);
    bool ReferenceType(std::string& out);
    bool JavaType(std::string& out);
    bool ClassType(std::string& out);
    bool TypeArguments(std::string& out);
    bool Identifier(std::string& out);
    bool Expect(char c);
    char Peek() const { return m_pos < m_text.size() ? m_text[m_pos] : '\0'; }

    std::string_view m_text;
    const CSourceNames& m_names;
    std::size_t m_pos = 0;
    int m_depth = 0;
    std::vector<std::string> m_variables;
};
