#pragma once

#include "BaseFrame.h"

#include <QPointer>
#include <array>
#include <map>
#include <set>

class CFindPane;
class QDockWidget;
class QLabel;
class QLineEdit;
class QMenu;
class QMessageBox;
class QShortcut;
class QToolBar;

// The frame window: menu bar, a dockable toolbar and the status bar around the class view.
class CMainFrame : public CBaseFrame
{
    Q_OBJECT

public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The whole message in the pane's tooltip; in the pane, elidable shortened in
    // the middle where the whole does not fit. With the status bar hidden, a message
    // shows in a message box instead, so that no failure goes unseen; a quiet one (what a
    // pane shows itself) only waits in the pane for the status bar to be shown again.
    void SetMessageText(const QString& text, const QString& elidable = {}, bool quiet = false) override;
    QString MessageText() const override;
    void SetView(CBaseView* view) override;
    void OnRecentFilesChanged(const QStringList& paths) override;
    // Edit > Filter Members: the filter field takes the keys, its text selected.
    void OnEditFind();
    // Shows the find pane, made on first use.
    void OnEditFindArchive();

    // Lights the lock-key indicators from the keyboard, or dims them all where it cannot be read.
    void UpdateIndicators();
    // Docks pane in area, hidden until its View command (id) shows it; the
    // command shows and hides it and its check mark follows the pane.
    // Beside the form, a pane with a share takes at least so many percent of the window's width.
    void AddPane(int id, QDockWidget* pane, Qt::DockWidgetArea area, int share = 0);
    // The pane of View command id; null when there is none.
    QDockWidget* Pane(int id) const;

    QToolBar* m_pToolBar = nullptr;
    // At the right of the toolbar: narrows the member list to what was typed.
    QLineEdit* m_pFilter = nullptr;
    QShortcut* m_pClearFilter = nullptr;  // Escape, while there is something to clear
    QLabel* m_pMessagePane = nullptr;
    QPointer<QMessageBox> m_pMessageBox;  // while one is open
    CFindPane* m_pFindPane = nullptr;  // made on first use
    std::array<QLabel*, 3> m_indicators{};  // Caps Lock, Num Lock, Scroll Lock

protected:
    // At the window's first size a pane would crowd out the form: the window grows
    // where the screen has room, else a pane below gives way to the member list.
    void MakeRoomFor(QDockWidget* pane) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void OnFilterChanged(const QString& text);
    // Puts the message into the pane's width.
    void FitMessage();
    // The fields' hints in the text colour of the palette on show: a palette that
    // leaves it out (as a dark one often does) would keep a dark hint on a dark field.
    void FollowPalette();

    std::map<int, QDockWidget*> m_panes;  // by View command
    std::map<QDockWidget*, int> m_shares;  // the least share of the window's width, in percent
    std::set<QDockWidget*> m_sized;         // given their own width once
    QString m_strMessage;  // empty: the idle text
    QString m_strElidable;
};
