#pragma once

#include <QString>

// The prompt of each command: the status-bar text, then after "\n" the tooltip.
class CCommandPrompts
{
public:
    // The whole prompt; empty for a command without one.
    static QString Prompt(int id);
    // The text before "\n".
    static QString StatusTip(int id);
    // The text after "\n"; empty when the prompt has none.
    static QString ToolTip(int id);
};
