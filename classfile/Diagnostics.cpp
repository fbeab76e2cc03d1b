/*
 * Routes diagnostic text to one process-wide sink. Every replacement goes through Install, which
 * keeps the Enabled flag in step with the sink, and every text goes through Send, which tracks
 * whether a line was left open. Nothing here locks, so the sink and the flags are plain shared
 * state.
 */
#include "Diagnostics.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

namespace {

void WriteStdout(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void WriteStderr(std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), stderr);
}

CDiagnostics::Sink& CurrentSink()
{
    // A local static is built on first use, so a diagnostic from another file's static initializer
    // already finds a sink.
    static CDiagnostics::Sink sink = WriteStdout;
    return sink;
}

} // namespace

void CDiagnostics::Install(Sink sink)
{
    CurrentSink() = std::move(sink);
    s_bEnabled = static_cast<bool>(CurrentSink());
}

void CDiagnostics::SetSink(Sink sink)
{
    Install(std::move(sink));
}

void CDiagnostics::SetStderr()
{
    Install(WriteStderr);
}

void CDiagnostics::Send(Sink& sink, std::string_view text)
{
    // back() needs a character, and an empty text leaves the line state as it was.
    if (text.empty())
        return;
    sink(text);
    s_bAtLineStart = text.back() == '\n';
}

void CDiagnostics::Write(std::string_view text)
{
    if (auto& sink = CurrentSink())
        Send(sink, text);
}

void CDiagnostics::Printf(const char* format, ...)
{
    auto& sink = CurrentSink();
    if (!sink)
        return;
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the real
    // formatting.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length), '\0');
        // The extra byte is the terminator, which lands on the string's own.
        std::vsnprintf(text.data(), text.size() + 1, format, args);
        Send(sink, text);
    }
    va_end(args);
}

void CDiagnostics::WriteText(std::string_view before, std::string_view text, std::string_view after)
{
    auto& sink = CurrentSink();
    if (!sink)
        return;
    std::string line(before);
    if (s_textForm)
        s_textForm(line, text);
    else
        line += text.substr(0, text.find('\0'));
    line += after;
    Send(sink, line);
}

CDiagnostics::CScope::CScope(Sink sink) : m_previous(CurrentSink())
{
    Install(std::move(sink));
}

CDiagnostics::CScope::~CScope()
{
    // Scopes must end in reverse order of creation, or an older sink comes back too early.
    Install(std::move(m_previous));
}
