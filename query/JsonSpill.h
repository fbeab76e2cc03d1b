#pragma once

#include <functional>

// Lets the caller of a JSON writer write out what was appended between elements;
// once it says stop, every list ends where it is, so a line that names one long
// text thousands of times is never held whole.
class CJsonSpill
{
public:
    explicit CJsonSpill(const std::function<bool()>& spill) : m_spill(spill) {}
    bool operator()()
    {
        if (m_bOk)
            m_bOk = m_spill();
        return m_bOk;
    }
    bool Ok() const { return m_bOk; }

private:
    const std::function<bool()>& m_spill;
    bool m_bOk = true;
};
