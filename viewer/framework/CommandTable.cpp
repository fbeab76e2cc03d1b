/*
 * Keeps the window's commands as constant rows and answers questions about one command by its id.
 * A lookup goes through Find, and the text found is translated, or the key string parsed, at the
 * time of the call. No result is cached, so a text follows the translator installed at that
 * moment, and one fetched earlier keeps its old language. An id without a row is no error: the
 * lookups give an empty text or an empty list for it.
 */
#include "CommandTable.h"

#include "CommandId.h"

#include <QCoreApplication>

namespace {

using SRow = CCommandTable::SRow;

// Fields follow SRow: id, menu text, shortcut, alternate, prompt, tooltip, checkable.
// QT_TRANSLATE_NOOP leaves the literal as it is and only marks it for Qt's lupdate, so its context
// must stay the "CCommandTable" that Translated looks up, or the text shows untranslated.
// Shortcuts are not marked, because they are parsed as portable key names. A field without a value
// is "", not null, since the readers look at its first character. Each id has one row; Find would
// not reach a second one, though Ids would list it.
constexpr SRow kCommands[] = {
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("CCommandTable", "&New"), "Ctrl+N", "", "", "", false},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("CCommandTable", "&Open..."), "Ctrl+O", "", QT_TRANSLATE_NOOP("CCommandTable", "Open an existing document"), QT_TRANSLATE_NOOP("CCommandTable", "Open"), false},
    {ID_FILE_RELOAD, QT_TRANSLATE_NOOP("CCommandTable", "&Reload"), "Ctrl+R", "", QT_TRANSLATE_NOOP("CCommandTable", "Reload the current class"), QT_TRANSLATE_NOOP("CCommandTable", "Reload"), false},
    {ID_FILE_COMPARE, QT_TRANSLATE_NOOP("CCommandTable", "Co&mpare With..."), "Ctrl+Shift+O", "",
     QT_TRANSLATE_NOOP("CCommandTable", "Compare the class shown with an older one: what was removed, added or changed"), QT_TRANSLATE_NOOP("CCommandTable", "Compare With"), false},
    {ID_FILE_END_COMPARISON, QT_TRANSLATE_NOOP("CCommandTable", "&End Comparison"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Show the class on its own again"), QT_TRANSLATE_NOOP("CCommandTable", "End Comparison"), false},
    {ID_FILE_PRINT, QT_TRANSLATE_NOOP("CCommandTable", "&Print..."), "Ctrl+P", "", QT_TRANSLATE_NOOP("CCommandTable", "Print the active document"), QT_TRANSLATE_NOOP("CCommandTable", "Print"), false},
    {ID_FILE_PRINT_PREVIEW, QT_TRANSLATE_NOOP("CCommandTable", "Print Pre&view"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Display full pages"), QT_TRANSLATE_NOOP("CCommandTable", "Print Preview"), false},
    {ID_FILE_PRINT_SETUP, QT_TRANSLATE_NOOP("CCommandTable", "P&rint Setup..."), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Change the printer and printing options"), QT_TRANSLATE_NOOP("CCommandTable", "Print Setup"), false},
    {ID_FILE_MRU_FILE1, QT_TRANSLATE_NOOP("CCommandTable", "Recent File"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Open this class"), "", false},
    {ID_FILE_MRU_FILE2, QT_TRANSLATE_NOOP("CCommandTable", "Recent File"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Open this class"), "", false},
    {ID_FILE_MRU_FILE3, QT_TRANSLATE_NOOP("CCommandTable", "Recent File"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Open this class"), "", false},
    {ID_FILE_MRU_FILE4, QT_TRANSLATE_NOOP("CCommandTable", "Recent File"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Open this class"), "", false},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("CCommandTable", "E&xit"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Quit the application"), QT_TRANSLATE_NOOP("CCommandTable", "Exit"), false},
    {ID_EDIT_COPY, QT_TRANSLATE_NOOP("CCommandTable", "&Copy"), "Ctrl+C", "", QT_TRANSLATE_NOOP("CCommandTable", "Copy the selected member or header text to the clipboard"), QT_TRANSLATE_NOOP("CCommandTable", "Copy"), false},
    {ID_EDIT_COPY_DECLARATION, QT_TRANSLATE_NOOP("CCommandTable", "Copy &Declaration"), "Ctrl+Shift+C", "",
     QT_TRANSLATE_NOOP("CCommandTable", "Copy the declaration of the selected member or the class"), QT_TRANSLATE_NOOP("CCommandTable", "Copy Declaration"), false},
    {ID_EDIT_FIND, QT_TRANSLATE_NOOP("CCommandTable", "&Filter Members"), "Ctrl+F", "", QT_TRANSLATE_NOOP("CCommandTable", "Show only the members that contain the text typed"),
     QT_TRANSLATE_NOOP("CCommandTable", "Filter members"), false},
    {ID_EDIT_FIND_ARCHIVE, QT_TRANSLATE_NOOP("CCommandTable", "Find in &Archive..."), "Ctrl+Shift+F", "",
     QT_TRANSLATE_NOOP("CCommandTable", "Find names, strings or references in every class of the archive or folder of this class"), QT_TRANSLATE_NOOP("CCommandTable", "Find in Archive"),
     false},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("CCommandTable", "&Toolbar"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Show or hide the toolbar"), QT_TRANSLATE_NOOP("CCommandTable", "Toggle ToolBar"), true},
    {ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("CCommandTable", "&Status Bar"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Show or hide the status bar"), QT_TRANSLATE_NOOP("CCommandTable", "Toggle StatusBar"), true},
    {ID_VIEW_FULLNAMES, QT_TRANSLATE_NOOP("CCommandTable", "&Full names"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "View/Hide the full class names"), QT_TRANSLATE_NOOP("CCommandTable", "Hide names"), true},
    {ID_VIEW_DETAILS, QT_TRANSLATE_NOOP("CCommandTable", "&Details"), "Ctrl+D", "", QT_TRANSLATE_NOOP("CCommandTable", "Show or hide what the class or the selected member declares"),
     QT_TRANSLATE_NOOP("CCommandTable", "Details"), true},
    {ID_VIEW_HIDE_GENERATED, QT_TRANSLATE_NOOP("CCommandTable", "&Hide Generated Members"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Show or hide the members the compiler generated"),
     QT_TRANSLATE_NOOP("CCommandTable", "Hide generated members"), true},
    {ID_VIEW_DIFFERENCES_ONLY, QT_TRANSLATE_NOOP("CCommandTable", "Differences O&nly"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Show or hide the rows a comparison finds the same"),
     QT_TRANSLATE_NOOP("CCommandTable", "Differences only"), true},
    {ID_VIEW_ZOOM_IN, QT_TRANSLATE_NOOP("CCommandTable", "Zoom &In"), "Ctrl++", "Ctrl+=", QT_TRANSLATE_NOOP("CCommandTable", "Show the form larger"), QT_TRANSLATE_NOOP("CCommandTable", "Zoom In"), false},
    {ID_VIEW_ZOOM_OUT, QT_TRANSLATE_NOOP("CCommandTable", "Zoom &Out"), "Ctrl+-", "", QT_TRANSLATE_NOOP("CCommandTable", "Show the form smaller"), QT_TRANSLATE_NOOP("CCommandTable", "Zoom Out"), false},
    {ID_VIEW_ZOOM_RESET, QT_TRANSLATE_NOOP("CCommandTable", "&Actual Size"), "Ctrl+0", "", QT_TRANSLATE_NOOP("CCommandTable", "Show the form at its own size"), QT_TRANSLATE_NOOP("CCommandTable", "Actual Size"), false},
    {ID_VIEW_CLASSES, QT_TRANSLATE_NOOP("CCommandTable", "C&lasses"), "Ctrl+Shift+L", "",
     QT_TRANSLATE_NOOP("CCommandTable", "Show or hide the classes of the archive, image or folder opened"), QT_TRANSLATE_NOOP("CCommandTable", "Classes"), true},
    {ID_VIEW_CODE, QT_TRANSLATE_NOOP("CCommandTable", "Cod&e"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Show or hide the code of the current method"), QT_TRANSLATE_NOOP("CCommandTable", "Code"), true},
    {ID_VIEW_SOURCE, QT_TRANSLATE_NOOP("CCommandTable", "So&urce"), "Ctrl+U", "", QT_TRANSLATE_NOOP("CCommandTable", "Show or hide the class as Java source"), QT_TRANSLATE_NOOP("CCommandTable", "Source"), true},
    {ID_VIEW_CONSTANT_POOL, QT_TRANSLATE_NOOP("CCommandTable", "&Constant Pool"), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Show or hide the constant pool of the class"), QT_TRANSLATE_NOOP("CCommandTable", "Constant Pool"),
     true},
    {ID_VIEW_CLASS_FILE, QT_TRANSLATE_NOOP("CCommandTable", "Class File"), "", "",
     QT_TRANSLATE_NOOP("CCommandTable", "Show or hide the whole class file as javap -v writes it"),
     QT_TRANSLATE_NOOP("CCommandTable", "Class File"), true},
    {ID_GO_BACK, QT_TRANSLATE_NOOP("CCommandTable", "&Back"), "Alt+Left", "", QT_TRANSLATE_NOOP("CCommandTable", "Show the class shown before this one"), QT_TRANSLATE_NOOP("CCommandTable", "Back"), false},
    {ID_GO_FORWARD, QT_TRANSLATE_NOOP("CCommandTable", "&Forward"), "Alt+Right", "", QT_TRANSLATE_NOOP("CCommandTable", "Show the class shown after this one"), QT_TRANSLATE_NOOP("CCommandTable", "Forward"), false},
    {ID_GO_SUPER_CLASS, QT_TRANSLATE_NOOP("CCommandTable", "&Super Class"), "Alt+Up", "", QT_TRANSLATE_NOOP("CCommandTable", "Show the super class of the class shown"), QT_TRANSLATE_NOOP("CCommandTable", "Super Class"), false},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("CCommandTable", "&About tessarin..."), "", "", QT_TRANSLATE_NOOP("CCommandTable", "Display program information, version number and copyright"), QT_TRANSLATE_NOOP("CCommandTable", "About"),
     false},
};

// Empty stays empty: Qt's translation of "" is the translation file's header.
QString Translated(const char* text)
{
    // Reads the first character, so text must point to a string, if only an empty one. With no
    // translation for the exact source words, translate returns them unchanged, so the English
    // text shows.
    return *text ? QCoreApplication::translate("CCommandTable", text) : QString();
}

} // namespace

// Walks the rows from the top and returns the first match. The pointer leads into the constant
// table, so it stays valid for the whole run and the caller must not free it.
const CCommandTable::SRow* CCommandTable::Find(int id)
{
    for (const SRow& row : kCommands) {
        if (row.m_id == id)
            return &row;
    }
    return nullptr;
}

// An empty result has two causes that a caller cannot tell apart: no row for id, or a row with an
// empty prompt, as ID_FILE_NEW has.
QString CCommandTable::StatusTip(int id)
{
    const SRow* row = Find(id);
    return row ? Translated(row->m_prompt) : QString();
}

// Works as StatusTip does, from the tooltip field. The recent-file rows have a prompt but no
// tooltip, so for ID_FILE_MRU_FILE1 this is empty while StatusTip gives "Open this class".
QString CCommandTable::ToolTip(int id)
{
    const SRow* row = Find(id);
    return row ? Translated(row->m_toolTip) : QString();
}

// Joins the translated text and the first shortcut; an alternate is not shown. Zoom In has Ctrl++
// and Ctrl+=, and its menu text names just the first. The mnemonic's "&" stays in the result.
QString CCommandTable::MenuText(int id)
{
    const SRow* row = Find(id);
    if (!row)
        return {};
    const QString text = Translated(row->m_text);
    // The keys as the user's language writes them ("Strg+O" in German).
    const QKeySequence keys(QString::fromUtf8(row->m_shortcut), QKeySequence::PortableText);
    // The tab is added only when there is a shortcut, so Print Preview comes back as "Print
    // Pre&view" with no trailing tab; keys is then an empty sequence and goes unused.
    return *row->m_shortcut ? text + u'\t' + keys.toString(QKeySequence::NativeText) : text;
}

// Order counts: the main shortcut comes first, the one MenuText shows, then the alternate.
// ID_VIEW_ZOOM_IN gives Ctrl++ and Ctrl+=, ID_FILE_RELOAD gives Ctrl+R alone, and ID_APP_EXIT
// gives an empty list.
QList<QKeySequence> CCommandTable::Shortcuts(int id)
{
    QList<QKeySequence> keys;
    if (const SRow* row = Find(id)) {
        for (const char* key : {row->m_shortcut, row->m_alternate}) {
            // Parsing "" would put an empty key sequence in the list, and a caller would count a
            // shortcut that no key press can trigger.
            if (*key)
                keys.append(QKeySequence(QString::fromUtf8(key), QKeySequence::PortableText));
        }
    }
    return keys;
}

// Builds a new list on each call, in the order of the rows and not of the numbers: 57600
// (ID_FILE_NEW) comes first and 57664 (ID_APP_ABOUT) last, with 32771 (ID_VIEW_FULLNAMES) in
// between. Moving a row changes the order a caller sees.
QList<int> CCommandTable::Ids()
{
    QList<int> ids;
    for (const SRow& row : kCommands)
        ids.append(row.m_id);
    return ids;
}
