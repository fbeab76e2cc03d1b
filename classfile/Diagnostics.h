#pragma once

#include <functional>
#include <string>
#include <string_view>

// The one sink for the decoder's diagnostic lines. It starts out writing to
// standard output; tests capture it, and the command line silences it or sends
// it to standard error. Texts arrive as formatted, line ends included.
class CDiagnostics
{
public:
    using Sink = std::function<void(std::string_view text)>;
    // How a class-file text inside a diagnostic is put into words, appended to out.
    using TextForm = void (*)(std::string& out, std::string_view text);

    // An empty sink discards everything (and formatting is skipped).
    static void SetSink(Sink sink);
    static void SetStderr();
    // Class-file texts (a method's or an attribute's name) are written in this form;
    // null, the default, writes their bytes up to the first NUL, as printf's %s does.
    static void SetTextForm(TextForm form) { s_textForm = form; }
    // Asked before every text is built, so it costs no call.
    static bool Enabled() { return s_bEnabled; }

    // True unless the last text written left a line open ("Method = x" has no line end),
    // so that whoever writes to the same stream after it can start a line first.
    static bool AtLineStart() { return s_bAtLineStart; }

    static void Write(std::string_view text);
    static void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // before, the class-file text in the current form, then after, as one diagnostic.
    static void WriteText(std::string_view before, std::string_view text, std::string_view after);

    // Sends the diagnostics to a sink for the life of the object, then restores the previous one.
    class CScope
    {
    public:
        explicit CScope(Sink sink);
        ~CScope();
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;

    private:
        Sink m_previous;
    };

private:
    static void Install(Sink sink);
    static void Send(Sink& sink, std::string_view text);
    static inline bool s_bEnabled = true;
    static inline bool s_bAtLineStart = true;
    static inline TextForm s_textForm = nullptr;
};
