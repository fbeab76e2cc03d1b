/*
 * Builds the main window around one view and turns each triggered action into a command id.
 * RouteCommand offers the id to the view first and then to the handlers until one takes it, and
 * UpdateCommandStates asks the same chain in the same order. Dropped files go to the document's
 * template, which is reached through the view. The pane layout is written to the profile when the
 * window closes; RestorePaneLayout reads it back, and DockPane draws on it for panes created
 * later.
 */
#include "BaseFrame.h"

#include "BaseDocument.h"
#include "BaseView.h"
#include "CommandTable.h"
#include "OneDocumentTemplate.h"
#include "Profile.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDropEvent>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

CBaseFrame::CBaseFrame(QWidget* parent) : QMainWindow(parent)
{
    setAcceptDrops(true);
}

QString CBaseFrame::DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

void CBaseFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // Qt delivers the drop only when the drag was accepted on entering.
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CBaseFrame::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    COneDocumentTemplate* docTemplate =
        m_pView && m_pView->GetDocument() ? m_pView->GetDocument()->GetDocTemplate() : nullptr;
    if (path.isEmpty() || !docTemplate)
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: an archive's chooser must not keep the dragging program waiting.
    QTimer::singleShot(0, this, [docTemplate, path] { docTemplate->OpenDocumentFile(path); });
}

void CBaseFrame::DockPane(QDockWidget* pane, Qt::DockWidgetArea area)
{
    if (pane->parentWidget() != this || dockWidgetArea(pane) == Qt::NoDockWidgetArea) {
        pane->setParent(this);
        // False when no restored layout knows this pane; area then decides.
        if (!restoreDockWidget(pane))
            addDockWidget(area, pane);
    }
    pane->show();
    MakeRoomFor(pane);
}

void CBaseFrame::RestorePaneLayout()
{
    const QByteArray layout = CProfile::GetBytes(Settings::kPaneLayoutSection, Settings::kPaneLayout);
    if (layout.isEmpty())
        return;
    // Which panes and bars show is each one's own setting: only places and sizes are taken.
    QList<QWidget*> shown;
    // isHidden, not isVisible: until the window itself is shown, isVisible is false for every
    // child, even those meant to show.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isHidden())
            shown.append(child);
    QList<QDockWidget*> panes = findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly);
    QList<bool> visible;
    for (QDockWidget* pane : panes)
        visible.append(!pane->isHidden());
    // restoreState also changes what is visible, so the visibility noted above is put back
    // afterwards, whether or not the layout could be applied.
    m_bLayoutRestored = restoreState(layout);
    for (qsizetype i = 0; i < panes.size(); ++i)
        panes[i]->setVisible(visible[i]);
    for (QWidget* child : shown)
        child->show();
}

void CBaseFrame::closeEvent(QCloseEvent* event)
{
    // Qt matches panes and bars to the saved state by object name, so renaming one loses its saved
    // place.
    CProfile::WriteBytes(Settings::kPaneLayoutSection, Settings::kPaneLayout, saveState());
    QMainWindow::closeEvent(event);
}

void CBaseFrame::SetView(CBaseView* view)
{
    m_pView = view;
    view->SetParentFrame(this);
    // The window takes ownership of the widget and deletes the central widget set before it.
    setCentralWidget(view->Widget());
}

QAction* CBaseFrame::Command(int id)
{
    if (QAction* existing = FindCommand(id))
        return existing;
    auto* action = new QAction(CCommandTable::MenuText(id), this);
    action->setStatusTip(CCommandTable::StatusTip(id));
    const QString tip = CCommandTable::ToolTip(id);
    if (!tip.isEmpty())
        action->setToolTip(tip);
    action->setShortcuts(CCommandTable::Shortcuts(id));
    // An id without a row in the table gets an action that cannot be checked.
    if (const CCommandTable::SRow* row = CCommandTable::Find(id))
        action->setCheckable(row->m_bCheckable);
    connect(action, &QAction::triggered, this, [this, id] { RouteCommand(id); });
    // A shortcut works only once its action belongs to a widget; added to the window, it works
    // even when no menu holds the action.
    addAction(action);
    m_commands.emplace(id, action);
    return action;
}

void CBaseFrame::CreateCommands()
{
    for (const int id : CCommandTable::Ids())
        Command(id);
}

QAction* CBaseFrame::FindCommand(int id) const
{
    const auto found = m_commands.find(id);
    return found == m_commands.end() ? nullptr : found->second;
}

// Also false when the command's action is disabled. An id without an action skips that check and
// still goes to the chain.
bool CBaseFrame::RouteCommand(int id)
{
    // A command disabled since its menu was drawn does not run.
    if (QAction* action = FindCommand(id)) {
        UpdateCommandStates();
        if (!action->isEnabled())
            return false;
    }
    // What the last command said gives way to what this one says.
    SetMessageText({});
    // A copy of the chain, so a handler that replaces the view or the handlers while it runs does
    // not disturb the loop.
    std::vector<CCommandHandler*> chain;
    if (m_pView)
        chain.push_back(m_pView);
    chain.insert(chain.end(), m_handlers.begin(), m_handlers.end());
    bool handled = false;
    for (CCommandHandler* handler : chain) {
        if (handler->OnCommand(id)) {
            handled = true;
            break;
        }
    }
    // The command may have changed what is possible now, so the actions are set again even when
    // nobody took it.
    UpdateCommandStates();
    return handled;
}

void CBaseFrame::UpdateCommandStates()
{
    std::vector<CCommandHandler*> chain;
    if (m_pView)
        chain.push_back(m_pView);
    chain.insert(chain.end(), m_handlers.begin(), m_handlers.end());
    for (const auto& [id, action] : m_commands) {
        // A fresh state for each command, so nothing set for one carries over to the next.
        CCommandState state;
        bool claimed = false;
        for (CCommandHandler* handler : chain) {
            if (handler->OnUpdateCommand(id, state)) {
                claimed = true;
                break;
            }
        }
        action->setEnabled(claimed && state.m_bEnabled);
        // setChecked emits toggled but not triggered, so refreshing a check mark does not run the
        // command.
        if (action->isCheckable())
            action->setChecked(claimed && state.m_bChecked);
    }
}

void CBaseFrame::SetMessageText(const QString& text, const QString& elidable, bool quiet)
{
    (void)elidable;
    (void)quiet;
    if (text.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(text);
}

QString CBaseFrame::MessageText() const
{
    return statusBar()->currentMessage();
}

void CBaseFrame::UpdateFrameTitle(const QString& documentTitle, const QString& appTitle)
{
    // The titles "C.class" and "App" give "C.class - App"; with no document title it is "App"
    // alone.
    setWindowTitle(documentTitle.isEmpty() ? appTitle : documentTitle + QStringLiteral(" - ") + appTitle);
}

void CBaseFrame::ActivateFrame()
{
    // show alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}
