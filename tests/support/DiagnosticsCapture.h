#pragma once

#include "Diagnostics.h"

#include <cstddef>
#include <string>
#include <string_view>

// Collects every diagnostic the decoder writes while the object lives, then
// gives the sink back. Captures nest; the innermost one receives the text.
class CDiagnosticsCapture
{
public:
    CDiagnosticsCapture();

    // Everything written so far, exactly as formatted.
    const std::string& Text() const { return m_text; }
    // How often needle occurs in Text() (non-overlapping).
    std::size_t Count(std::string_view needle) const;
    void Clear() { m_text.clear(); }

private:
    std::string m_text;
    CDiagnostics::CScope m_scope;
};
