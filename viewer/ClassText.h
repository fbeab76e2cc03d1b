#pragma once

#include <QString>
#include <string_view>

// Texts of a class file as the window shows them. A class may name one text of
// 65,535 bytes from thousands of places, so a row or label shows at most
// kShownLength characters of it; the whole text is in the tooltip and in Copy.
class CClassText
{
public:
    static constexpr qsizetype kShownLength = 4096;

    // Modified UTF-8 as standard text, control characters written as \uXXXX so a text stays one line.
    static QString FromClass(std::string_view text);
    // text itself, or its first kShownLength characters followed by "…".
    static QString Shown(const QString& text);
    static bool IsCut(const QString& text) { return text.size() > kShownLength; }
    // The whole of a cut text as a tooltip that wraps; empty for a text shown whole.
    static QString ToolTip(const QString& text);
};
