#include "CommandTable.h"

#include "CommandId.h"

namespace {

using SRow = CCommandTable::SRow;

constexpr SRow kCommands[] = {
    {ID_FILE_NEW, "&New", "Ctrl+N", "", "", "", false},
    {ID_FILE_OPEN, "&Open...", "Ctrl+O", "", "Open an existing document", "Open", false},
    {ID_FILE_RELOAD, "&Reload", "Ctrl+R", "", "Reload the current class", "Reload", false},
    {ID_FILE_COMPARE, "Co&mpare With...", "Ctrl+Shift+O", "",
     "Compare the class shown with an older one: what was removed, added or changed", "Compare With", false},
    {ID_FILE_END_COMPARISON, "&End Comparison", "", "", "Show the class on its own again", "End Comparison", false},
    {ID_FILE_PRINT, "&Print...", "Ctrl+P", "", "Print the active document", "Print", false},
    {ID_FILE_PRINT_PREVIEW, "Print Pre&view", "", "", "Display full pages", "Print Preview", false},
    {ID_FILE_PRINT_SETUP, "P&rint Setup...", "", "", "Change the printer and printing options", "Print Setup", false},
    {ID_FILE_MRU_FILE1, "Recent File", "", "", "Open this class", "", false},
    {ID_FILE_MRU_FILE2, "Recent File", "", "", "Open this class", "", false},
    {ID_FILE_MRU_FILE3, "Recent File", "", "", "Open this class", "", false},
    {ID_FILE_MRU_FILE4, "Recent File", "", "", "Open this class", "", false},
    {ID_APP_EXIT, "E&xit", "", "", "Quit the application", "Exit", false},
    {ID_EDIT_COPY, "&Copy", "Ctrl+C", "", "Copy the selected member or header text to the clipboard", "Copy", false},
    {ID_EDIT_COPY_DECLARATION, "Copy &Declaration", "Ctrl+Shift+C", "",
     "Copy the declaration of the selected member or the class", "Copy Declaration", false},
    {ID_EDIT_FIND, "&Filter Members", "Ctrl+F", "", "Show only the members that contain the text typed",
     "Filter members", false},
    {ID_EDIT_FIND_ARCHIVE, "Find in &Archive...", "Ctrl+Shift+F", "",
     "Find names, strings or references in every class of the archive or folder of this class", "Find in Archive",
     false},
    {ID_VIEW_TOOLBAR, "&Toolbar", "", "", "Show or hide the toolbar", "Toggle ToolBar", true},
    {ID_VIEW_STATUS_BAR, "&Status Bar", "", "", "Show or hide the status bar", "Toggle StatusBar", true},
    {ID_VIEW_FULLNAMES, "&Full names", "", "", "View/Hide the full class names", "Hide names", true},
    {ID_VIEW_DETAILS, "&Details", "Ctrl+D", "", "Show or hide what the class or the selected member declares",
     "Details", true},
    {ID_VIEW_HIDE_GENERATED, "&Hide Generated Members", "", "", "Show or hide the members the compiler generated",
     "Hide generated members", true},
    {ID_VIEW_DIFFERENCES_ONLY, "Differences O&nly", "", "", "Show or hide the rows a comparison finds the same",
     "Differences only", true},
    {ID_VIEW_ZOOM_IN, "Zoom &In", "Ctrl++", "Ctrl+=", "Show the form larger", "Zoom In", false},
    {ID_VIEW_ZOOM_OUT, "Zoom &Out", "Ctrl+-", "", "Show the form smaller", "Zoom Out", false},
    {ID_VIEW_ZOOM_RESET, "&Actual Size", "Ctrl+0", "", "Show the form at its own size", "Actual Size", false},
    {ID_VIEW_CLASSES, "C&lasses", "Ctrl+Shift+L", "",
     "Show or hide the classes of the archive, image or folder opened", "Classes", true},
    {ID_VIEW_CODE, "Cod&e", "", "", "Show or hide the code of the current method", "Code", true},
    {ID_VIEW_CONSTANT_POOL, "&Constant Pool", "", "", "Show or hide the constant pool of the class", "Constant Pool",
     true},
    {ID_GO_BACK, "&Back", "Alt+Left", "", "Show the class shown before this one", "Back", false},
    {ID_GO_FORWARD, "&Forward", "Alt+Right", "", "Show the class shown after this one", "Forward", false},
    {ID_GO_SUPER_CLASS, "&Super Class", "Alt+Up", "", "Show the super class of the class shown", "Super Class", false},
    {ID_APP_ABOUT, "&About tessarin...", "", "", "Display program information, version number and copyright", "About",
     false},
};

} // namespace

const CCommandTable::SRow* CCommandTable::Find(int id)
{
    for (const SRow& row : kCommands) {
        if (row.m_id == id)
            return &row;
    }
    return nullptr;
}

QString CCommandTable::StatusTip(int id)
{
    const SRow* row = Find(id);
    return row ? QString::fromUtf8(row->m_prompt) : QString();
}

QString CCommandTable::ToolTip(int id)
{
    const SRow* row = Find(id);
    return row ? QString::fromUtf8(row->m_toolTip) : QString();
}

QString CCommandTable::MenuText(int id)
{
    const SRow* row = Find(id);
    if (!row)
        return {};
    const QString text = QString::fromUtf8(row->m_text);
    return *row->m_shortcut ? text + u'\t' + QString::fromUtf8(row->m_shortcut) : text;
}

QList<QKeySequence> CCommandTable::Shortcuts(int id)
{
    QList<QKeySequence> keys;
    if (const SRow* row = Find(id)) {
        for (const char* key : {row->m_shortcut, row->m_alternate}) {
            if (*key)
                keys.append(QKeySequence(QString::fromUtf8(key), QKeySequence::PortableText));
        }
    }
    return keys;
}

QList<int> CCommandTable::Ids()
{
    QList<int> ids;
    for (const SRow& row : kCommands)
        ids.append(row.m_id);
    return ids;
}
