#include "DiagnosticsCapture.h"

// m_text is declared before m_scope, so it exists before the sink can write to it.
CDiagnosticsCapture::CDiagnosticsCapture()
    : m_scope([this](std::string_view text) { m_text.append(text); })
{
}

std::size_t CDiagnosticsCapture::Count(std::string_view needle) const
{
    if (needle.empty())
        return 0;
    std::size_t count = 0;
    for (std::size_t pos = m_text.find(needle); pos != std::string::npos; pos = m_text.find(needle, pos + needle.size()))
        ++count;
    return count;
}
