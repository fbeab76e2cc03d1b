#include "Complaint.h"

#include "Diagnostics.h"
#include "PathText.h"

void CComplaint::Write(std::FILE* err, const std::string& path, const std::string& message)
{
    std::string line;
    // A diagnostic may have left its line open ("Method = x"); the complaint starts its own.
    if (CDiagnostics::Enabled() && !CDiagnostics::AtLineStart())
        line += '\n';
    line += Line(path, message);
    // The length is passed along, so a NUL byte in the message does not cut the line short.
    std::fwrite(line.data(), 1, line.size(), err);
    std::fflush(err);
}

std::string CComplaint::Line(const std::string& path, const std::string& message)
{
    std::string line = "tessarin: ";
    AppendPathText(line, path);
    line += ": ";
    line += message;
    line += '\n';
    return line;
}
