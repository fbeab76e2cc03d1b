#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// Every command of the window in one table: its menu text, shortcuts, status
// prompt and tooltip. The frame makes its actions from it; a new command is one
// row here and one CCommandHandler::Handle where it runs.
class CCommandTable
{
public:
    struct SRow {
        int m_id;
        const char* m_text;      // menu text with its mnemonic; the shortcut is shown after a tab
        const char* m_shortcut;  // as Qt writes it ("Ctrl+O"); empty for none
        const char* m_alternate; // a second shortcut; empty for none
        const char* m_prompt;    // the status-bar text
        const char* m_toolTip;   // empty for none
        bool m_bCheckable;
    };

    // The row of id; null for an id not in the table.
    static const SRow* Find(int id);
    static QString StatusTip(int id);
    static QString ToolTip(int id);
    // The menu text with the first shortcut after a tab: "&Open...\tCtrl+O".
    static QString MenuText(int id);
    static QList<QKeySequence> Shortcuts(int id);
    // Every id, in table order.
    static QList<int> Ids();
};
