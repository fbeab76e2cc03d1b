#pragma once

#include <string>

// A JSON array written an element at a time, for lists that are not held whole:
// Next() gives the output after the comma that separates the element from the one before.
class CJsonArray
{
public:
    explicit CJsonArray(std::string& out) : m_out(out) { m_out += '['; }
    ~CJsonArray() { m_out += ']'; }
    CJsonArray(const CJsonArray&) = delete;
    CJsonArray& operator=(const CJsonArray&) = delete;

    std::string& Next()
    {
        if (!m_first)
            m_out += ',';
        m_first = false;
        return m_out;
    }

private:
    std::string& m_out;
    bool m_first = true;
};
