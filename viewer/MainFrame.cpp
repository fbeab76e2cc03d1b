#include "MainFrame.h"

#include "CommandId.h"
#include "CommandTable.h"
#include "FindPane.h"
#include "FormClassView.h"
#include "IconStrip.h"
#include "KeyboardLocks.h"
#include "RecentFileList.h"
#include "ResourceId.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QWindow>
#include <algorithm>

namespace {

constexpr int kWidth = 550;
constexpr int kHeight = 500;
// So many member rows stay in sight when a pane opens below the form.
constexpr int kRowsKept = 8;
// The message pane's text while there is no message.
QString IdleText()
{
    return CMainFrame::tr("Ready");
}

// In action text a single ampersand marks the next letter as the mnemonic, so "R&D" has to become
// "R&&D" to be shown as written.
QString EscapeMnemonic(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace

CMainFrame::CMainFrame(QWidget* parent) : CBaseFrame(parent)
{
    setObjectName(QStringLiteral("CMainFrame"));
    resize(kWidth, kHeight);
    // The panes at the sides stand the window's whole height; one below stands under the form alone.
    setCorner(Qt::BottomLeftCorner, Qt::LeftDockWidgetArea);
    setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    setWindowIcon(CIconStrip::AppIcon());
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    FollowPalette();
    UpdateIndicators();
    qApp->installEventFilter(this);
}

CMainFrame::~CMainFrame()
{
    // The panes hide as the window goes away, when the frame can no longer update its commands.
    for (const auto& [id, pane] : m_panes)
        pane->disconnect(this);
}

void CMainFrame::AddPane(int id, QDockWidget* pane, Qt::DockWidgetArea area, int share)
{
    m_panes[id] = pane;
    if (share > 0)
        m_shares[pane] = share;
    addDockWidget(area, pane);
    pane->hide();
    Handle(
        id,
        [this, pane, area] {
            if (pane->isHidden())
                DockPane(pane, area);
            else
                pane->hide();
        },
        {}, [pane] { return !pane->isHidden(); });
    // The check marks follow the panes, also when one is closed by its own button.
    connect(pane, &QDockWidget::visibilityChanged, this, &CMainFrame::UpdateCommandStates);
}

void CMainFrame::MakeRoomFor(QDockWidget* pane)
{
    // A pane made since the palette was followed has fields of its own.
    FollowPalette();
    auto* form = dynamic_cast<CFormClassView*>(GetView());
    if (!form || pane->isFloating() || isMaximized() || isFullScreen() || !centralWidget())
        return;
    const Qt::DockWidgetArea area = dockWidgetArea(pane);
    const bool beside = area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea;
    const int share = m_shares.count(pane) ? m_shares.at(pane) : 0;
    layout()->activate();
    // Shown for the first time with no layout kept, a pane without a share is as wide as it asks.
    if (beside && share == 0 && !PaneLayoutRestored() && m_sized.insert(pane).second) {
        resizeDocks({pane}, {pane->sizeHint().width()}, Qt::Horizontal);
        layout()->activate();
    }
    // The form keeps its first width and the member list its first rows, as far as the screen has room.
    const QSize wanted(form->FormSize().width(), form->HeightForRows(kRowsKept));
    const QSize central = centralWidget()->size();
    QSize target = size();
    if (beside) {
        const int others = width() - central.width() - pane->width();
        target.setWidth(std::max({width(), wanted.width() + pane->width() + others,
                                  (wanted.width() + others) * 100 / qMax(1, 100 - share)}));
    } else {
        target.setHeight(qMax(height(), height() + wanted.height() - central.height()));
    }
    if (const QScreen* shown = screen()) {
        const QSize frame = frameGeometry().size() - size();
        target = target.boundedTo(shown->availableGeometry().size() - frame);
    }
    if (target.width() > width() || target.height() > height()) {
        resize(target.expandedTo(size()));
        layout()->activate();
    }
    if (beside) {
        if (share > 0 && pane->width() * 100 < width() * share)
            resizeDocks({pane}, {width() * share / 100}, Qt::Horizontal);
    } else if (const int missing = wanted.height() - centralWidget()->height(); missing > 0) {
        // No more room on the screen: the pane gives way, so the list a result opens into stays in sight.
        resizeDocks({pane}, {qMax(pane->minimumSizeHint().height(), pane->height() - missing)}, Qt::Vertical);
    }
    layout()->activate();
}

QDockWidget* CMainFrame::Pane(int id) const
{
    const auto found = m_panes.find(id);
    return found == m_panes.end() ? nullptr : found->second;
}

void CMainFrame::CreateActions()
{
    // Has to run first, since the icon code further down calls FindCommand for actions that must
    // exist by then.
    CreateCommands();
    Handle(ID_EDIT_FIND, [this] { OnEditFind(); });
    // m_pToolBar is still null here. The lambdas read it when they run, which must not be before
    // CreateToolBar.
    Handle(
        ID_VIEW_TOOLBAR, [this] { m_pToolBar->setVisible(m_pToolBar->isHidden()); }, {},
        [this] { return !m_pToolBar->isHidden(); });
    Handle(
        ID_VIEW_STATUS_BAR, [this] { statusBar()->setVisible(statusBar()->isHidden()); }, {},
        [this] { return !statusBar()->isHidden(); });
    Handle(ID_EDIT_FIND_ARCHIVE, [this] { OnEditFindArchive(); });

    const QList<QIcon> buttons =
        CIconStrip::Cut(QStringLiteral("toolbar"), 2, {16, 15}, CIconStrip::maskWhite);
    // When the strip does not yield both pictures, the two actions simply stay without an icon.
    if (buttons.size() == 2) {
        FindCommand(ID_FILE_OPEN)->setIcon(buttons.at(0));
        FindCommand(ID_APP_ABOUT)->setIcon(buttons.at(1));
    }
    // The pictures belong to the toolbar; the menus show text only.
    FindCommand(ID_FILE_OPEN)->setIconVisibleInMenu(false);
    FindCommand(ID_APP_ABOUT)->setIconVisibleInMenu(false);
}

void CMainFrame::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(FindCommand(ID_FILE_OPEN));
    file->addAction(FindCommand(ID_FILE_RELOAD));
    file->addAction(FindCommand(ID_FILE_COMPARE));
    file->addAction(FindCommand(ID_FILE_END_COMPARISON));
    file->addSeparator();
    file->addAction(FindCommand(ID_FILE_PRINT));
    file->addAction(FindCommand(ID_FILE_PRINT_PREVIEW));
    file->addAction(FindCommand(ID_FILE_PRINT_SETUP));
    file->addSeparator();
    for (const int id : kRecentFileIds)
        file->addAction(FindCommand(id));
    file->addSeparator();
    file->addAction(FindCommand(ID_APP_EXIT));

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(FindCommand(ID_EDIT_COPY));
    edit->addAction(FindCommand(ID_EDIT_COPY_DECLARATION));
    edit->addSeparator();
    edit->addAction(FindCommand(ID_EDIT_FIND));
    edit->addAction(FindCommand(ID_EDIT_FIND_ARCHIVE));

    QMenu* view = menuBar()->addMenu(tr("&View"));
    view->addAction(FindCommand(ID_VIEW_TOOLBAR));
    view->addAction(FindCommand(ID_VIEW_STATUS_BAR));
    view->addSeparator();
    view->addAction(FindCommand(ID_VIEW_FULLNAMES));
    view->addAction(FindCommand(ID_VIEW_CLASSES));
    view->addAction(FindCommand(ID_VIEW_CODE));
    view->addAction(FindCommand(ID_VIEW_CONSTANT_POOL));
    view->addAction(FindCommand(ID_VIEW_CLASS_FILE));
    view->addAction(FindCommand(ID_VIEW_SOURCE));
    view->addAction(FindCommand(ID_VIEW_DETAILS));
    view->addAction(FindCommand(ID_VIEW_HIDE_GENERATED));
    view->addAction(FindCommand(ID_VIEW_DIFFERENCES_ONLY));
    view->addSeparator();
    view->addAction(FindCommand(ID_VIEW_ZOOM_IN));
    view->addAction(FindCommand(ID_VIEW_ZOOM_OUT));
    view->addAction(FindCommand(ID_VIEW_ZOOM_RESET));

    QMenu* go = menuBar()->addMenu(tr("&Go"));
    go->addAction(FindCommand(ID_GO_BACK));
    go->addAction(FindCommand(ID_GO_FORWARD));
    go->addAction(FindCommand(ID_GO_SUPER_CLASS));

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(FindCommand(ID_APP_ABOUT));

    for (QMenu* menu : {file, edit, view, go, help})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
}

void CMainFrame::CreateToolBar()
{
    m_pToolBar = new QToolBar(this);
    m_pToolBar->setObjectName(QStringLiteral("AFX_IDW_TOOLBAR"));
    m_pToolBar->setWindowTitle(tr("Toolbar"));
    m_pToolBar->setIconSize(QSize(16, 15));
    m_pToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    m_pToolBar->setMovable(true);
    m_pToolBar->setFloatable(true);
    m_pToolBar->setAllowedAreas(Qt::AllToolBarAreas);
    m_pToolBar->addAction(FindCommand(ID_FILE_OPEN));
    m_pToolBar->addSeparator();
    m_pToolBar->addAction(FindCommand(ID_APP_ABOUT));
    // Named as their tooltips: the menu text would read "Open⇥Ctrl+O".
    for (const int id : {ID_FILE_OPEN, ID_APP_ABOUT})
        m_pToolBar->widgetForAction(FindCommand(id))->setAccessibleName(CCommandTable::ToolTip(id));

    auto* gap = new QWidget(m_pToolBar);
    gap->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pToolBar->addWidget(gap);
    m_pFilter = new QLineEdit(m_pToolBar);
    m_pFilter->setObjectName(ResourceName(IDC_FILTER));
    const QString filterName = CCommandTable::ToolTip(ID_EDIT_FIND);
    m_pFilter->setPlaceholderText(filterName);
    m_pFilter->setAccessibleName(filterName);
    m_pFilter->setToolTip(
        tr("%1 (%2)").arg(filterName, FindCommand(ID_EDIT_FIND)->shortcut().toString(QKeySequence::NativeText)));
    m_pFilter->setStatusTip(CCommandTable::StatusTip(ID_EDIT_FIND));
    m_pFilter->setClearButtonEnabled(true);
    m_pFilter->setMaximumWidth(m_pFilter->fontMetrics().averageCharWidth() * 28);
    // A file dropped on the field opens like one dropped anywhere else.
    m_pFilter->setAcceptDrops(false);
    QAction* field = m_pToolBar->addWidget(m_pFilter);
    // Standing at a side, the bar is as narrow as its buttons: the field would make it as wide as itself.
    connect(m_pToolBar, &QToolBar::orientationChanged, this,
            [field](Qt::Orientation orientation) { field->setVisible(orientation == Qt::Horizontal); });
    connect(m_pFilter, &QLineEdit::textChanged, this, &CMainFrame::OnFilterChanged);
    m_pClearFilter = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    m_pClearFilter->setEnabled(false);
    connect(m_pClearFilter, &QShortcut::activated, m_pFilter, &QLineEdit::clear);
    // The View menu's check mark follows the toolbar, also when it is closed while floating.
    connect(m_pToolBar, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommandStates);
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
}

void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("AFX_IDW_STATUS_BAR"));
    m_pMessagePane = new QLabel(IdleText(), bar);
    m_pMessagePane->setObjectName(QStringLiteral("AFX_IDW_PANE_MESSAGE"));
    m_pMessagePane->setTextFormat(Qt::PlainText);
    // It takes the width left of the indicators, whatever the text: a long text is fitted, not widening the window.
    m_pMessagePane->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pMessagePane->setMinimumWidth(1);
    bar->addWidget(m_pMessagePane, 1);
    // A menu or button prompt takes the message's place; after it the idle text shows.
    connect(bar, &QStatusBar::messageChanged, this, [this](const QString& prompt) {
        if (!prompt.isEmpty() && !m_strMessage.isEmpty())
            SetMessageText({});
    });
    const char* names[] = {"CAP", "NUM", "SCRL"};
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        auto* pane = new QLabel(QString::fromLatin1(names[i]), bar);
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(QStringLiteral("SCRL")) + 10);
        bar->addPermanentWidget(pane);
        m_indicators[i] = pane;
    }
}

void CMainFrame::SetMessageText(const QString& text, const QString& elidable, bool quiet)
{
    m_strMessage = text;
    m_strElidable = text.contains(elidable) ? elidable : QString();
    if (!text.isEmpty())
        statusBar()->clearMessage();
    m_pMessagePane->setToolTip(text);
    FitMessage();
    if (text.isEmpty() || quiet || !statusBar()->isHidden())
        return;
    if (!m_pMessageBox) {
        m_pMessageBox = new QMessageBox(QMessageBox::Warning, windowTitle(), {}, QMessageBox::Ok, this);
        m_pMessageBox->setAttribute(Qt::WA_DeleteOnClose);
        m_pMessageBox->setTextFormat(Qt::PlainText);
    }
    m_pMessageBox->setText(text);
    m_pMessageBox->open();
}

void CMainFrame::FitMessage()
{
    const QString text = m_strMessage.isEmpty() ? IdleText() : m_strMessage;
    const QFontMetrics metrics = m_pMessagePane->fontMetrics();
    const int room = m_pMessagePane->contentsRect().width() - 2 * m_pMessagePane->margin();
    QString shown = text;
    // Only the folders of a path give way, in their middle: the file name and the
    // reason are what the message is for.
    const qsizetype slash = m_strElidable.lastIndexOf(QDir::separator());
    if (slash > 0 && metrics.horizontalAdvance(text) > room) {
        const qsizetype at = text.indexOf(m_strElidable);
        const QString before = text.left(at);
        const QString after = text.mid(at + m_strElidable.size());
        const QString name = m_strElidable.mid(slash);
        const QString folders = m_strElidable.left(slash);
        const int left = qMax(room - metrics.horizontalAdvance(before + name + after),
                              metrics.horizontalAdvance(QChar(0x2026)));
        shown = before + metrics.elidedText(folders, Qt::ElideMiddle, left) + name + after;
    }
    // What still does not fit takes the lines it needs: a reason is never cut.
    const bool wrap = room > 0 && metrics.horizontalAdvance(shown) > room;
    m_pMessagePane->setWordWrap(wrap);
    m_pMessagePane->setText(shown);
    const int height =
        wrap ? metrics.boundingRect(QRect(0, 0, room, 1 << 20), Qt::TextWordWrap, shown).height() : 0;
    m_pMessagePane->setMinimumHeight(wrap ? height + m_pMessagePane->height() - m_pMessagePane->contentsRect().height()
                                          : 0);
}

QString CMainFrame::MessageText() const
{
    const QString prompt = statusBar()->currentMessage();
    if (!prompt.isEmpty())
        return prompt;
    return m_strMessage.isEmpty() ? IdleText() : m_strMessage;
}

void CMainFrame::SetView(CBaseView* view)
{
    CBaseFrame::SetView(view);
    auto* form = dynamic_cast<CFormClassView*>(view);
    if (!form)
        return;
    // Keys work in the member list from the start; Tab goes on to the interfaces, then the filter.
    QList<QWidget*> chain = form->FocusChain();
    chain.append(m_pFilter);
    for (qsizetype i = 0; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i), chain.at((i + 1) % chain.size()));
    chain.constFirst()->setFocus();
    RestorePaneLayout();
    form->SetBaseWindowSize({kWidth, kHeight});
}

void CMainFrame::OnRecentFilesChanged(const QStringList& paths)
{
    for (std::size_t i = 0; i < std::size(kRecentFileIds); ++i) {
        QAction* action = FindCommand(kRecentFileIds[i]);
        const auto index = static_cast<qsizetype>(i);
        if (index < paths.size()) {
            const QString path = QDir::toNativeSeparators(paths.at(index));
            action->setText(
                QStringLiteral("&%1 %2").arg(index + 1).arg(EscapeMnemonic(CRecentFileList::MenuText(path))));
            // The menu may shorten the path; the prompt gives it whole.
            action->setStatusTip(path);
            action->setVisible(true);
        } else {
            // With no recent file the first entry stays as a disabled placeholder.
            action->setText(tr("Recent File"));
            action->setStatusTip(CCommandTable::StatusTip(kRecentFileIds[i]));
            action->setVisible(i == 0 && paths.isEmpty());
        }
    }
    UpdateCommandStates();
}

void CMainFrame::OnFilterChanged(const QString& text)
{
    // Done whatever the view is, so that Escape can clear the field even without a class view.
    m_pClearFilter->setEnabled(!text.isEmpty());
    if (auto* view = dynamic_cast<CFormClassView*>(GetView()))
        view->SetMemberFilter(text);
}

void CMainFrame::OnEditFindArchive()
{
    if (auto* view = dynamic_cast<CFormClassView*>(GetView()); view && !m_pFindPane)
        m_pFindPane = new CFindPane(view->GetDocument(), this);
    if (!m_pFindPane)
        return;
    DockPane(m_pFindPane, Qt::BottomDockWidgetArea);
    m_pFindPane->Activate();
}

void CMainFrame::OnEditFind()
{
    if (m_pToolBar->isHidden())
        m_pToolBar->show();
    // Docked at a side the bar leaves the field out; the command brings the bar back to the top.
    if (m_pToolBar->orientation() == Qt::Vertical)
        addToolBar(Qt::TopToolBarArea, m_pToolBar);
    m_pFilter->setFocus(Qt::ShortcutFocusReason);
    m_pFilter->selectAll();
}

void CMainFrame::UpdateIndicators()
{
    const std::optional<CKeyboardLocks> locks = CKeyboardLocks::Read();
    // When nothing could be read, all three are false and every indicator is dimmed.
    const bool on[] = {locks && locks->m_bCapsLock, locks && locks->m_bNumLock, locks && locks->m_bScrollLock};
    for (std::size_t i = 0; i < m_indicators.size(); ++i)
        m_indicators[i]->setEnabled(on[i]);
}

void CMainFrame::FollowPalette()
{
    QColor hint = QApplication::palette().color(QPalette::Text);
    hint.setAlpha(128);
    // Every field of the window: the toolbar's and the panes'.
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        QPalette palette = field->palette();
        if (palette.color(QPalette::PlaceholderText) == hint)
            continue;
        palette.setColor(QPalette::PlaceholderText, hint);
        field->setPalette(palette);
    }
}

void CMainFrame::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::PaletteChange)
        FollowPalette();
    CBaseFrame::changeEvent(event);
}

// Sees the events of every object in the program, so it has to stay cheap. It consumes nothing
// itself and leaves the result to the base class.
bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, the filter sees the pane's resizing too.
    if (watched == m_pMessagePane && event->type() == QEvent::Resize)
        FitMessage();
    // The lock keys change with key presses; another program may have changed them while we were away.
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // One key press passes through here for the window and again for each widget it is offered
        // to. Reacting only to the window and the frame avoids asking the X server at every step.
        if (watched == static_cast<QObject*>(windowHandle()) || watched == this)
            UpdateIndicators();
        break;
    case QEvent::ApplicationActivate:
    case QEvent::WindowActivate:
        UpdateIndicators();
        break;
    default:
        break;
    }
    return CBaseFrame::eventFilter(watched, event);
}
