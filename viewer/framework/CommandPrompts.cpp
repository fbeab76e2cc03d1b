/*
 * Finds a command's prompt in a fixed table and splits it at the first line break into status text
 * and tooltip. Prompt does the search; StatusTip and ToolTip only cut its result, so an id outside
 * the table gives empty text from all three.
 */
#include "CommandPrompts.h"

#include "CommandId.h"

namespace {

struct PromptEntry {
    int id;
    const char* text;
};

constexpr PromptEntry kPrompts[] = {
    {ID_VIEW_FULLNAMES, "View/Hide the full class names\nHide names"},
    {ID_FILE_RELOAD, "Reload the current class\nReload"},
    {ID_VIEW_ZOOM_IN, "Show the form larger\nZoom In"},
    {ID_VIEW_ZOOM_OUT, "Show the form smaller\nZoom Out"},
    {ID_VIEW_ZOOM_RESET, "Show the form at its own size\nActual Size"},
    {ID_FILE_MRU_FILE1, "Open this class"},
    {ID_FILE_MRU_FILE2, "Open this class"},
    {ID_FILE_MRU_FILE3, "Open this class"},
    {ID_FILE_MRU_FILE4, "Open this class"},
    {ID_FILE_OPEN, "Open an existing document\nOpen"},
    {ID_FILE_PRINT, "Print the active document\nPrint"},
    {ID_FILE_PRINT_PREVIEW, "Display full pages\nPrint Preview"},
    {ID_FILE_PRINT_SETUP, "Change the printer and printing options\nPrint Setup"},
    {ID_EDIT_COPY, "Copy the selected member or header text to the clipboard\nCopy"},
    {ID_EDIT_FIND, "Show only the members that contain the text typed\nFilter members"},
    {ID_APP_EXIT, "Quit the application\nExit"},
    {ID_VIEW_TOOLBAR, "Show or hide the toolbar\nToggle ToolBar"},
    {ID_VIEW_STATUS_BAR, "Show or hide the status bar\nToggle StatusBar"},
    {ID_APP_ABOUT, "Display program information, version number and copyright\nAbout"},
};

} // namespace

QString CCommandPrompts::Prompt(int id)
{
    for (const auto& entry : kPrompts) {
        if (entry.id == id)
            return QString::fromUtf8(entry.text);
    }
    return {};
}

QString CCommandPrompts::StatusTip(int id)
{
    const QString prompt = Prompt(id);
    // Without a line break indexOf gives -1, and left with a negative count returns the whole
    // string: "Open this class" comes back uncut.
    return prompt.left(prompt.indexOf(u'\n'));
}

QString CCommandPrompts::ToolTip(int id)
{
    const QString prompt = Prompt(id);
    const qsizetype cut = prompt.indexOf(u'\n');
    // In "Reload the current class\nReload" the break is at 24, so mid(25) gives "Reload". Without
    // the test, a cut of -1 would become mid(0) and return the whole prompt as the tooltip.
    return cut < 0 ? QString() : prompt.mid(cut + 1);
}
