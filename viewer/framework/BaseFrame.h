#pragma once

#include "CommandHandler.h"

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class CBaseView;
class QAction;
class QCloseEvent;
class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;

// The main window around one view. It owns one action per command id and sends
// every triggered command along the handler chain; before a menu opens and
// after every command it asks the chain which commands are enabled and checked.
class CBaseFrame : public QMainWindow, public CCommandHandler
{
    Q_OBJECT

public:
    explicit CBaseFrame(QWidget* parent = nullptr);

    // Makes the view's widget the client area and puts the view first in the chain.
    virtual void SetView(CBaseView* view);
    CBaseView* GetView() const { return m_pView; }
    // The handlers after the view, in the order they are asked.
    void SetHandlers(std::vector<CCommandHandler*> handlers) { m_handlers = std::move(handlers); }

    // The action of id, made from its row of the command table (text, keys,
    // prompt, tooltip) on first use.
    QAction* Command(int id);
    // An action for every command of the table.
    void CreateCommands();
    // Null when the frame has no action for id.
    QAction* FindCommand(int id) const;

    // False when no handler claims id.
    bool RouteCommand(int id);
    // Sets every action enabled and checked as the handlers say; unclaimed ones are disabled.
    void UpdateCommandStates();

    // The message pane: text stays until the next command, prompt or message; empty
    // text shows the idle text. elidable is a part of text (a path) that may be shortened to fit.
    // quiet: the pane alone shows it, even where the frame would make more of a message.
    virtual void SetMessageText(const QString& text, const QString& elidable = {}, bool quiet = false);
    virtual QString MessageText() const;
    // "Title - Application".
    virtual void UpdateFrameTitle(const QString& documentTitle, const QString& appTitle);
    // Shows the window and brings it forward.
    virtual void ActivateFrame();
    virtual void OnRecentFilesChanged(const QStringList& paths) { (void)paths; }

    // Shows pane docked in area, where the last layout kept it when it has one (its first
    // show only), and gives it room (MakeRoomFor).
    void DockPane(QDockWidget* pane, Qt::DockWidgetArea area);
    // Puts back where the panes were docked and their sizes, as the window last closed.
    void RestorePaneLayout();
    bool PaneLayoutRestored() const { return m_bLayoutRestored; }

    // The first local file among the dropped URLs; empty when there is none.
    static QString DroppedFile(const QMimeData* data);

protected:
    // After pane was shown: a frame may grow, or size the pane, so both fit.
    virtual void MakeRoomFor(QDockWidget* pane) { (void)pane; }
    // Keeps the pane layout for the next start.
    void closeEvent(QCloseEvent* event) override;
    // A file dropped on the window opens as File > Open would open it.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    CBaseView* m_pView = nullptr;
    std::vector<CCommandHandler*> m_handlers;
    std::map<int, QAction*> m_commands;
    bool m_bLayoutRestored = false;
};
