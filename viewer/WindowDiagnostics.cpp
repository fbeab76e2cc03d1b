#include "WindowDiagnostics.h"

#include "Diagnostics.h"
#include "ModifiedUtf8.h"

#include <QStringList>
#include <string_view>

void CWindowDiagnostics::Install(bool wanted, std::FILE* out)
{
    if (!wanted) {
        CDiagnostics::SetSink({});
        return;
    }
    CDiagnostics::SetTextForm(AppendModifiedUtf8);
    CDiagnostics::SetSink([out](std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fflush(out);
    });
}

bool CWindowDiagnostics::Wanted(const QStringList& args)
{
    // The program has checked the arguments; only whether the switch is among the options is asked here.
    for (qsizetype i = 1; i < args.size() && args.at(i) != QStringLiteral("--"); ++i)
        if (args.at(i) == QStringLiteral("--diagnostics"))
            return true;
    return false;
}
