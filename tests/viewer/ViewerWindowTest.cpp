/*
 * Drives the viewer's main window in-process with Qt Test and checks what a user would see: texts,
 * geometry, colours, focus, clipboard and stored settings. Apart from the About box test, the
 * tests build a CTestApp, start it through InitInstance with a path or with nothing, then act
 * through commands, key events or direct view calls and read the result back from the widgets and
 * models. Settings are the state that outlives an app: init() opens a fresh CTestSettings before
 * each test and cleanup() drops it after. Tests of persistence therefore end one app in an inner
 * scope before they start the next or read QSettings. Steps that depend on layout or focus first
 * wait for the window to be exposed or active.
 */
#include "AboutDlg.h"
#include "ClassBuilder.h"
#include "CommandId.h"
#include "DialogUnits.h"
#include "Diagnostics.h"
#include "FormClassView.h"
#include "InterfaceListModel.h"
#include "JavaClass.h"
#include "MainFrame.h"
#include "MemberListModel.h"
#include "OneDocumentTemplate.h"
#include "RecentFileList.h"
#include "TessarinApp.h"
#include "TessarinDoc.h"
#include "ViewerTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QGroupBox>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeView>
#include <QScopeGuard>
#include <memory>

namespace {

// Expected interface rows for Simple.class, top to bottom. QCOMPARE on string lists checks the
// order as well as the content.
const QStringList kSimpleInterfaces{"java.io.Serializable", "java.lang.Cloneable", "java.lang.Runnable"};
// Expected member lines for Simple.class before a header click: methods first, then fields. This
// order differs from the sorted one, so a test can tell whether a sort took place.
const QStringList kSimpleMembers{"public void run ()", "public void <init> ()", "java.lang.String b", "int a"};

} // namespace

// Qt Test runs the private slots in the order they are declared, with init() and cleanup() around
// each test and initTestCase() once before them all. A failing QVERIFY or QCOMPARE returns from
// the function it stands in, so whatever must be undone has to hang on a destructor or on
// cleanup(), not on the last lines of a test.
class ViewerWindowTest : public QObject
{
    Q_OBJECT

private slots:
    // The decoder's diagnostic lines are not what these tests look at.
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    // Gives each test its own settings, which is what lets a test expect first-run defaults
    // whatever the test before it stored.
    void init() { m_settings = std::make_unique<CTestSettings>(); }
    // Ends the old settings scope before init() makes the next one. Without the reset, the
    // assignment in init() would construct the new scope while the old one was still alive.
    void cleanup() { m_settings.reset(); }

    // Pins down the first-run state: an empty document still gets a visible frame, a titled column
    // and a default width, and the settings are blank.
    void startsEmptyWithoutFile()
    {
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        QVERIFY(app.Frame()->isVisible());
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Untitled - tessarin"));
        QCOMPARE(app.Frame()->size(), QSize(550, 500));
        // The five header texts come in a fixed order that later tests index: 0 is the class name,
        // 1 the super class, 2 the file size.
        QCOMPARE(app.HeaderTexts(), QStringList(5, QString()));
        QCOMPARE(app.View()->m_pInterfaceModel->rowCount(), 0);
        QCOMPARE(app.View()->m_pMemberModel->rowCount(), 0);
        QCOMPARE(app.View()->m_pMemberModel->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("Name"));
        QCOMPARE(app.ColumnWidth(), 450);
        QCOMPARE(app.Message(), QStringLiteral("Ready"));
        // First run: Full names on, no recent file, so the placeholder is shown disabled.
        QVERIFY(app.Action(ID_VIEW_FULLNAMES)->isChecked());
        // With no recent files the first menu slot is reused as a disabled placeholder, while the
        // second slot is hidden.
        QAction* placeholder = app.Action(ID_FILE_MRU_FILE1);
        QVERIFY(placeholder->isVisible());
        QCOMPARE(placeholder->text(), QStringLiteral("Recent File"));
        QVERIFY(!placeholder->isEnabled());
        QVERIFY(!app.Action(ID_FILE_MRU_FILE2)->isVisible());
    }

    void startsWithFileShowingIt()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Simple.class - tessarin"));
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        QCOMPARE(app.Interfaces(), kSimpleInterfaces);
        QCOMPARE(app.MemberTexts(), kSimpleMembers);
        // One image index per row, in row order: the two methods carry 3 and the two fields 4.
        QCOMPARE(app.MemberImages(), (QList<int>{3, 3, 4, 4}));
        // The first update's width is not kept.
        QCOMPARE(app.ColumnWidth(), 450);

        // The sort goes by member name, not by the line as shown: the names are <init>, a, b, run,
        // and '<' comes before the letters. Sorting the whole lines would have put "int a" first.
        app.View()->OnColumnClick(0);
        QCOMPARE(app.MemberTexts(),
                 (QStringList{"public void <init> ()", "int a", "java.lang.String b", "public void run ()"}));
        // Only one order: a second click sorts the same way.
        app.View()->OnColumnClick(0);
        QCOMPARE(app.MemberTexts().first(), QStringLiteral("public void <init> ()"));
    }

    // Takes the same sort through a real mouse click, which also covers the connection between the
    // header and the view that a direct call to OnColumnClick skips.
    void headerClickSortsThroughTheList()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        QHeaderView* header = app.View()->m_ctlMembers->header();
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        // The click lands in the middle of the first section, away from its edge, where a press
        // would start a column resize instead of a sort. The section has its final size only once
        // the window is exposed, hence the wait above.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionSize(0) / 2, header->height() / 2));
        QCOMPARE(app.MemberTexts().first(), QStringLiteral("public void <init> ()"));
        QCOMPARE(app.MemberTexts().last(), QStringLiteral("public void run ()"));
    }

    // A file named at startup that cannot be read ends the start: InitInstance returns false, the
    // reason goes to m_failure and the frame stays hidden. The frame object still has to exist at
    // that point, since the test asks it for its visibility. Contrast this with a failed open
    // later on, which leaves the running window as it was.
    void startupWithMissingFileEndsWithReason()
    {
        CScratch scratch;
        CTestApp app;
        const QString missing = scratch.Path("Gone.class");
        QVERIFY(!app.InitInstance(missing));
        QCOMPARE(app.m_failure, QStringLiteral("tessarin: %1: No such file or directory").arg(missing));
        QVERIFY(!app.Frame()->isVisible());
    }

    void columnWidthRule()
    {
        CTestApp app;
        // Starts empty on purpose: the first update leaves the column at 450, so the width rule
        // can be seen only from the next document on.
        QVERIFY(app.InitInstance({}));
        QVERIFY(app.Open(Fixture("Members.class")));
        const QFontMetrics metrics(app.View()->m_ctlMembers->font());
        int widest = 0;
        for (const QString& text : app.MemberTexts())
            widest = qMax(widest, metrics.horizontalAdvance(text));
        // The column takes the widest line plus 28 pixels, but at least 200. A widest line of 300
        // gives 328, and one of 150 gives 178, which is raised to 200.
        QCOMPARE(app.ColumnWidth(), qMax(widest + 28, 200));
        // Short signatures never give less than 200.
        QVERIFY(app.Open(Fixture("Outer$Nested.class")));
        // Opened after a wider class, so this also shows that the width is worked out anew for
        // each document and can shrink again.
        QCOMPARE(app.ColumnWidth(), 200);
    }

    void interfaceListScrollsToEveryName()
    {
        // The longest name sorts in the middle, where the first row's width says nothing of it.
        CClassBuilder builder;
        // Names are written with slashes, as a class file stores them, and come back with dots in
        // the list. The two short names put the long one at row 1.
        for (const char* name : {"a/B", "java/util/concurrent/ScheduledExecutorService", "z/Y"})
            builder.Interface(builder.Class(name));
        const std::vector<std::uint8_t> image = builder.Build();
        CScratch scratch;
        QFile file(scratch.Path("Wide.class"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
        // Closing flushes the buffered bytes to disk, which must happen before the app reads the
        // file.
        file.close();

        CTestApp app;
        QVERIFY(app.InitInstance(file.fileName()));
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        QListView* list = app.View()->m_ctlInterfaces;
        const CInterfaceListModel* model = app.View()->m_pInterfaceModel;
        QCOMPARE(app.Interfaces().at(1), QStringLiteral("java.util.concurrent.ScheduledExecutorService"));
        QCOMPARE(list->textElideMode(), Qt::ElideNone);
        const int widest = list->fontMetrics().horizontalAdvance(app.Interfaces().at(1));
        // Each row has to be as wide as the longest name, the short ones too, because the list's
        // scroll range follows from the row widths.
        for (int row = 0; row < model->rowCount(); ++row)
            QVERIFY2(list->visualRect(model->index(row)).width() >= widest, qPrintable(QString::number(row)));
        QScrollBar* bar = list->horizontalScrollBar();
        QVERIFY(bar->isVisible());
        // A scroll bar's maximum plus the viewport width is the full width that can be reached.
        // With a name of 400 pixels and a viewport of 150, the maximum must be at least 250 or the
        // end of the name stays out of reach.
        QVERIFY(bar->maximum() + list->viewport()->width() >= widest);
    }

    // Follows one failure text through its life in the status bar: shortened to fit, widened with
    // the window, displaced by a prompt and cleared by a command. Message() and the tooltip hold
    // the whole text, while the pane's own text is the shortened form.
    void failureMessageFitsLeftOfTheIndicators()
    {
        CScratch scratch;
        // The folder name makes the whole message too long for the pane at the default window
        // width. With a short path nothing would be cut and the checks on the ellipsis would fail.
        const QString folder = scratch.Path(QStringLiteral("a-folder-whose-name-is-long-enough-to-fill-the-bar"));
        QVERIFY(QDir().mkpath(folder));
        const QString missing = folder + QStringLiteral("/Shape.class");
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        QVERIFY(!app.Open(missing));

        const QString whole = QStringLiteral("Cannot open %1: No such file or directory").arg(missing);
        QLabel* pane = app.Frame()->m_pMessagePane;
        QCOMPARE(app.Message(), whole);
        QCOMPARE(pane->toolTip(), whole);
        // The path gives way in its middle; the reason and the file name are whole, and all of it is left of CAP.
        QVERIFY2(pane->text().startsWith(QStringLiteral("Cannot open /")), qPrintable(pane->text()));
        QVERIFY(pane->text().contains(QChar(0x2026)));
        QVERIFY(pane->text().endsWith(QStringLiteral("Shape.class: No such file or directory")));
        QVERIFY(pane->fontMetrics().horizontalAdvance(pane->text()) <= pane->contentsRect().width());
        QVERIFY(pane->geometry().right() < app.Frame()->m_indicators[0]->geometry().left());
        // Wider, more of the path shows.
        const int cut = pane->text().size();
        app.Frame()->resize(1000, 500);
        QTRY_VERIFY(pane->text().size() > cut);

        // A prompt takes its place, and after the prompt the idle text returns.
        app.Frame()->statusBar()->showMessage(QStringLiteral("Open an existing document"));
        QCOMPARE(app.Message(), QStringLiteral("Open an existing document"));
        app.Frame()->statusBar()->clearMessage();
        QCOMPARE(app.Message(), QStringLiteral("Ready"));
        // So does the next command.
        QVERIFY(!app.Open(missing));
        // Running a command drops the failure together with its tooltip, so a stale reason does
        // not hang over an idle bar.
        QVERIFY(app.Run(ID_VIEW_FULLNAMES));
        QCOMPARE(app.Message(), QStringLiteral("Ready"));
        QCOMPARE(pane->toolTip(), QString());
    }

    // With the status bar hidden there is no place for the reason, so it has to go into a message
    // box owned by the frame.
    void failureWithTheStatusBarHiddenShowsABox()
    {
        CScratch scratch;
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        QVERIFY(app.Run(ID_VIEW_STATUS_BAR));
        // Shows that no box exists beforehand, so the one found below can only come from the
        // failed open.
        QVERIFY(app.Frame()->findChildren<QMessageBox*>().isEmpty());
        QVERIFY(!app.Open(scratch.Path("Gone.class")));
        QMessageBox* box = app.Frame()->findChild<QMessageBox*>();
        QVERIFY(box);
        // Open has already returned while the box is still up, so the box must be shown without
        // waiting for an answer. A box that ran its own event loop would hold the test here until
        // someone closed it.
        QVERIFY(box->isVisible());
        QCOMPARE(box->text(), QStringLiteral("Cannot open %1: No such file or directory").arg(scratch.Path("Gone.class")));
        box->accept();
    }

    void keyboardStartsInTheMembersAndTabsThroughTheForm()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        app.Frame()->activateWindow();
        // Keyboard focus exists only in an active window. Without this wait, focusWidget() could
        // still be null and the key events below would have no target.
        QVERIFY(QTest::qWaitForWindowActive(app.Frame()));
        CFormClassView* view = app.View();
        QCOMPARE(QApplication::focusWidget(), view->m_ctlMembers);
        QTest::keyClick(view->m_ctlMembers, Qt::Key_Down);
        QVERIFY(view->m_ctlMembers->currentIndex().isValid());

        // The Tab cycle starting from the members list: interfaces, super class, filter field in
        // the toolbar, then members again. It crosses from the form into the toolbar and back, so
        // a change to either one's focus chain can break it.
        const QList<QWidget*> order{view->m_ctlInterfaces, view->m_ctlSuperClass, app.Frame()->m_pFilter,
                                    view->m_ctlMembers};
        for (QWidget* next : order) {
            // The key goes to whichever widget has focus now, so each step starts where the one
            // before it landed and a single wrong stop shows at once.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        // Backtab starts from the members list, where the first loop ended, and walks the same
        // cycle in reverse.
        for (QWidget* back : QList<QWidget*>{app.Frame()->m_pFilter, view->m_ctlSuperClass, view->m_ctlInterfaces}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), back);
        }

        QCOMPARE(view->m_ctlMembers->accessibleName(), QStringLiteral("Members"));
        QCOMPARE(view->m_ctlInterfaces->accessibleName(), QStringLiteral("Interfaces"));
        QCOMPARE(view->m_ctlClassName->accessibleName(), QStringLiteral("Class Name"));
        QCOMPARE(app.Frame()->m_pFilter->accessibleName(), QStringLiteral("Filter members"));
        QToolBar* toolBar = app.Frame()->m_pToolBar;
        QCOMPARE(toolBar->widgetForAction(app.Frame()->FindCommand(ID_FILE_OPEN))->accessibleName(), QStringLiteral("Open"));
        QCOMPARE(toolBar->widgetForAction(app.Frame()->FindCommand(ID_APP_ABOUT))->accessibleName(), QStringLiteral("About"));
    }

    void longRecentPathsAreShortenedInTheMenu()
    {
        const QString deep = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod!/classes/java/lang/String.class");
        // The list is seeded through QSettings before the app exists, since the app reads it while
        // starting. File2 repeats File1, so three stored entries must come out as two and the
        // third path moves up to slot 2. The test creates none of these files, so an entry must
        // not depend on its file being there.
        QSettings stored("Vantrel", "tessarin");
        stored.setValue("Recent File List/File1", deep);
        stored.setValue("Recent File List/File2", deep);
        stored.setValue("Recent File List/File3", QStringLiteral("/b/B.class"));
        stored.sync();
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        QCOMPARE(app.DocTemplate()->RecentFiles().Paths(), (QStringList{deep, "/b/B.class"}));
        QAction* first = app.Action(ID_FILE_MRU_FILE1);
        QCOMPARE(first->text(), QStringLiteral("&1 ") + CRecentFileList::MenuText(deep));
        // The 3 is the length of the "&1 " prefix. The length limit applies to the path text after
        // it, while the status tip and the list itself keep the whole path.
        QVERIFY(first->text().size() <= 3 + CRecentFileList::kMenuTextLength);
        QCOMPARE(first->statusTip(), deep);
        QCOMPARE(app.Action(ID_FILE_MRU_FILE2)->text(), QStringLiteral("&2 /b/B.class"));
        QVERIFY(!app.Action(ID_FILE_MRU_FILE3)->isVisible());
    }

    // Checks the form at three window sizes. Above the design size, only the lists and the
    // interfaces box take the extra room; below it, the form stays as designed and scroll bars
    // appear. Positions are given in dialog units and turned into pixels from the form's own font,
    // so the numbers hold on a machine with other font metrics.
    void memberListGrowsAboveTheDesignSizeOnly()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        CFormClassView* view = app.View();
        QWidget* form = view->widget();
        const CDialogUnits du(form->font());
        QGroupBox* thisClass = nullptr;
        QGroupBox* interfacesBox = nullptr;
        // The conditional picks which of the two pointers is assigned: the box titled "This class"
        // goes to one and a box with another title goes to the other.
        for (QGroupBox* box : form->findChildren<QGroupBox*>())
            (box->title() == QStringLiteral("This class") ? thisClass : interfacesBox) = box;
        QVERIFY(thisClass && interfacesBox);
        // A failing QCOMPARE in this lambda leaves only the lambda. The failure is recorded, but
        // the test function goes on after the call.
        const auto checkDesign = [&] {
            QCOMPARE(form->size(), QSize(du.X(353), du.Y(241)));
            QCOMPARE(view->m_ctlMembers->geometry(), du.Rect(7, 75, 342, 164));
            QCOMPARE(view->m_ctlInterfaces->geometry(), du.Rect(224, 19, 118, 46));
            QCOMPARE(interfacesBox->geometry(), du.Rect(219, 7, 128, 64));
            QCOMPARE(thisClass->geometry(), du.Rect(8, 7, 204, 64));
        };
        checkDesign();

        app.Frame()->resize(1000, 800);
        QTRY_VERIFY(view->m_ctlMembers->width() > du.X(342));
        const QSize room = view->maximumViewportSize();
        // Growth is the room beyond the design size, capped at 450 pixels across and 300 down. If
        // the viewport is 520 pixels wider than the design, the lists grow by 450; if it is 430
        // wider, by 430.
        const int wider = qMin(room.width() - du.X(353), 450);
        const int taller = qMin(room.height() - du.Y(241), 300);
        // Guards the test itself: with too little extra room the geometry checks below would
        // hardly tell growth from none.
        QVERIFY(wider > 400 && taller > 200);
        // adjusted() moves just the right and bottom edges, so all origins stay put. The members
        // list grows both ways, the interfaces box and its list grow in width alone, and the "This
        // class" box keeps its size.
        QCOMPARE(view->m_ctlMembers->geometry(), du.Rect(7, 75, 342, 164).adjusted(0, 0, wider, taller));
        QCOMPARE(view->m_ctlInterfaces->geometry(), du.Rect(224, 19, 118, 46).adjusted(0, 0, wider, 0));
        QCOMPARE(interfacesBox->geometry(), du.Rect(219, 7, 128, 64).adjusted(0, 0, wider, 0));
        QCOMPARE(thisClass->geometry(), du.Rect(8, 7, 204, 64));

        // Smaller than the design, the form keeps its size and scrolls.
        app.Frame()->resize(400, 300);
        QTRY_COMPARE(form->size(), QSize(du.X(353), du.Y(241)));
        checkDesign();
        QVERIFY(view->horizontalScrollBar()->maximum() > 0);
        QVERIFY(view->verticalScrollBar()->maximum() > 0);
        // Back at the starting size the form must match the design again, with nothing left over
        // from having been larger or smaller.
        app.Frame()->resize(550, 500);
        QTRY_COMPARE(form->size(), QSize(du.X(353), du.Y(241)));
        checkDesign();
    }

    // Walks the zoom range in both directions through keys and commands, then starts a second app
    // to see the level restored. The levels met on the way are 50, 67, 75, 80, 90, 100, 110, 125,
    // 150, 175, 200, 250 and 300.
    void zoomStepsScaleTheFormAndAreKept()
    {
        {
            CTestApp app;
            QVERIFY(app.InitInstance(Fixture("Simple.class")));
            app.Frame()->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(app.Frame()));
            CFormClassView* view = app.View();
            QCOMPARE(view->Zoom(), 100);
            QVERIFY(!app.Action(ID_VIEW_ZOOM_RESET)->isEnabled());
            // Two shortcuts for one command, because on many keyboards the plus sign shares a key
            // with the equals sign and would otherwise need Shift as well.
            QCOMPARE(app.Action(ID_VIEW_ZOOM_IN)->shortcuts(),
                     (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
            const int rowHeight = view->m_ctlMembers->sizeHintForRow(0);
            const int column = app.ColumnWidth();

            QTest::keyClick(view->m_ctlMembers, Qt::Key_Equal, Qt::ControlModifier);
            QCOMPARE(view->Zoom(), 110);
            QTest::keyClick(view->m_ctlMembers, Qt::Key_Plus, Qt::ControlModifier);
            QCOMPARE(view->Zoom(), 125);
            // Read while the app is still running, so the level must be stored when it changes and
            // not at exit.
            QCOMPARE(QSettings("Vantrel", "tessarin").value("Settings/Zoom").toInt(), 125);
            // 10 points at 125% means 8 points at 100%. The icons follow the same factor: 16
            // pixels times 1.25 is 20.
            QCOMPARE(view->widget()->font().pointSizeF(), 10.0);
            QCOMPARE(view->m_ctlMembers->iconSize(), QSize(20, 20));
            QVERIFY(view->m_ctlMembers->sizeHintForRow(0) > rowHeight);
            // Integer arithmetic that drops the fraction: the starting width of 450 becomes 450 *
            // 125 / 100 = 562.
            QCOMPARE(app.ColumnWidth(), column * 125 / 100);
            // Built from the font after zooming, so the same design numbers must hold in the
            // larger units. A converter made before the zoom would give the old pixel sizes.
            const CDialogUnits du(view->widget()->font());
            QCOMPARE(view->m_ctlMembers->geometry(), du.Rect(7, 75, 342, 164));

            const QList<int> steps{150, 175, 200, 250, 300};
            for (const int step : steps) {
                QVERIFY(app.Run(ID_VIEW_ZOOM_IN));
                QCOMPARE(view->Zoom(), step);
            }
            // At either end of the range the matching command is disabled, here at 300 and further
            // down at 50. Ctrl+0 then returns to 100 in one step.
            QVERIFY(!app.Action(ID_VIEW_ZOOM_IN)->isEnabled());
            QTest::keyClick(view->m_ctlMembers, Qt::Key_0, Qt::ControlModifier);
            QCOMPARE(view->Zoom(), 100);
            for (const int step : {90, 80, 75, 67, 50}) {
                QTest::keyClick(view->m_ctlMembers, Qt::Key_Minus, Qt::ControlModifier);
                QCOMPARE(view->Zoom(), step);
            }
            QVERIFY(!app.Action(ID_VIEW_ZOOM_OUT)->isEnabled());
            view->SetZoom(200);
            // The icons at 200% are the ones drawn at twice the size.
            QCOMPARE(view->m_ctlMembers->iconSize(), QSize(32, 32));
            QCOMPARE(view->m_imageList.Icon(3).availableSizes(), (QList<QSize>{{16, 16}, {32, 32}}));
        }
        // The first app is gone by now, so the 200 it was left at can reach this one only through
        // the settings.
        CTestApp again;
        QVERIFY(again.InitInstance({}));
        QCOMPARE(again.View()->Zoom(), 200);
        // 133 is 8 away from 125 and 17 away from 150, so 125 wins. Values outside the range land
        // on its ends, which keeps a nonsensical stored number from producing an unusable form.
        QCOMPARE(CFormClassView::NearestZoom(133), 125);
        QCOMPARE(CFormClassView::NearestZoom(-5), 50);
        QCOMPARE(CFormClassView::NearestZoom(100000), 300);
    }

    void darkPaletteKeepsEveryTextReadable()
    {
        // The palette belongs to the whole application, so the guard below has to put it back even
        // when a check fails and returns early. Otherwise the tests that follow would run in dark
        // colours.
        const QPalette before = QApplication::palette();
        QPalette dark;
        for (const auto& [role, color] : {std::pair{QPalette::Window, QColor(0x30, 0x30, 0x30)},
                                           {QPalette::WindowText, QColor(0xee, 0xee, 0xee)},
                                           {QPalette::Base, QColor(0x20, 0x20, 0x20)},
                                           {QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a)},
                                           {QPalette::Text, QColor(0xee, 0xee, 0xee)},
                                           {QPalette::Button, QColor(0x35, 0x35, 0x35)},
                                           {QPalette::ButtonText, QColor(0xee, 0xee, 0xee)},
                                           {QPalette::Highlight, QColor(0x2a, 0x82, 0xda)},
                                           {QPalette::HighlightedText, QColor(0xff, 0xff, 0xff)},
                                           {QPalette::ToolTipBase, QColor(0x30, 0x30, 0x30)},
                                           {QPalette::ToolTipText, QColor(0xee, 0xee, 0xee)}})
            dark.setColor(role, color);
        // Set before the app is built, so its widgets and icons are created under the dark
        // palette.
        QApplication::setPalette(dark);
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });

        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        CFormClassView* view = app.View();
        // Selects row 1 and leaves row 0 alone, so the loop below covers a plain row and a
        // highlighted one.
        view->m_ctlMembers->setCurrentIndex(view->m_pMemberModel->index(1));
        QApplication::processEvents();

        // Light on dark wherever there is text: the brightest pixel of each is far from its ground.
        const auto contrast = [](QWidget* widget, const QRect& area) {
            const QImage image = widget->grab(area).toImage();
            int darkest = 255;
            int lightest = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const int gray = qGray(image.pixel(x, y));
                    darkest = qMin(darkest, gray);
                    lightest = qMax(lightest, gray);
                }
            }
            return std::pair{darkest, lightest};
        };
        QTreeView* members = view->m_ctlMembers;
        for (const int row : {0, 1}) {
            const QRect rect = members->visualRect(view->m_pMemberModel->index(row));
            const auto [ground, text] = contrast(members->viewport(), rect);
            // A difference is tested here because the highlight is not very dark. A plain row
            // should give about 32 against 238; the highlight's gray is about 113 against white
            // text at 255, a gap of 142. The fixed limit of 80 used for the other widgets would
            // reject that row.
            QVERIFY2(text - ground > 120, qPrintable(QStringLiteral("row %1: %2 to %3").arg(row).arg(ground).arg(text)));
        }
        // The selected row is drawn in the palette's highlight.
        const QRect selected = members->visualRect(view->m_pMemberModel->index(1));
        // Samples a pixel near the right end and just below the top of the row, clear of the text.
        // The highlight has far more blue than red (218 against 42), while the plain dark ground
        // has equal parts and would fail.
        const QColor ground = members->viewport()->grab().toImage().pixelColor(selected.right() - 2, selected.top() + 1);
        QVERIFY2(ground.blue() > ground.red() + 60, qPrintable(ground.name()));
        for (QWidget* widget : QList<QWidget*>{view->m_ctlClassName, view->m_ctlInterfaces->viewport(),
                                                app.Frame()->m_pMessagePane, members->header()}) {
            const auto [ground, text] = contrast(widget, widget->rect());
            QVERIFY2(ground < 80 && text > 180, qPrintable(widget->objectName()));
        }
        // The filter's hint is as light as the text, only fainter.
        const QPalette field = app.Frame()->m_pFilter->palette();
        // rgb() leaves out the alpha, so this compares the colour alone. The fainter look has to
        // come from the alpha checked next, which must not fall so low that the hint disappears.
        QCOMPARE(field.color(QPalette::PlaceholderText).rgb(), dark.color(QPalette::Text).rgb());
        QVERIFY(field.color(QPalette::PlaceholderText).alpha() >= 96);
        // The icons keep their colours: the program icon's white page, the diamonds' magenta.
        const QImage icon = view->widget()->findChild<QLabel*>(QStringLiteral("IDR_MAINFRAME"))->grab().toImage();
        QCOMPARE(icon.pixelColor(10, 4), QColor(Qt::white));
        // The corner shows the window colour behind the label, so that part of the icon is
        // transparent and not filled with a light box.
        QCOMPARE(icon.pixelColor(0, 0), dark.color(QPalette::Window));
    }

    void controlCharactersShowEscapedSoEachRowIsOneLine()
    {
        CClassBuilder builder;
        builder.Interface(builder.Class("a/B\x1b]0;title"));
        // Access flag 0x0001 is public and descriptor "I" is int, which gives the "public int" in
        // front of the name.
        builder.Field(0x0001, "x\nClass Name: Forged", "I");
        const std::vector<std::uint8_t> image = builder.Build();
        CScratch scratch;
        QFile file(scratch.Path("Forged.class"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
        file.close();

        CTestApp app;
        QVERIFY(app.InitInstance(file.fileName()));
        QCOMPARE(app.ShownTexts(), QStringList{"public int x\\u000aClass Name: Forged"});
        QCOMPARE(app.Interfaces(), QStringList{"a.B\\u001b]0;title"});
    }

    // Covers three kinds of name: Latin letters with marks, Japanese, and a mathematical letter
    // beyond the 16-bit range. Class files store that last kind as two surrogates of three bytes
    // each, not as ordinary four-byte UTF-8, so a plain UTF-8 decoder would not give the right
    // character.
    void namesShowAsWritten()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Unicode.class")));
        const QStringList texts = app.MemberTexts();
        QVERIFY2(texts.contains(QStringLiteral("public int größe")), qPrintable(texts.join(" | ")));
        QVERIFY(texts.contains(QStringLiteral("public java.lang.String 名前")));
        QVERIFY(texts.contains(QStringLiteral("public double 𝑥")));
    }

    void fullNamesToggleIsSavedAndRestored()
    {
        {
            CTestApp app;
            QVERIFY(app.InitInstance(Fixture("Simple.class")));
            // Turning the option off shortens the types within member lines: "java.lang.String b"
            // becomes "String b". The stored value is a number, 0 or 1, and is written when the
            // command runs.
            QVERIFY(app.Run(ID_VIEW_FULLNAMES));
            QVERIFY(!app.Action(ID_VIEW_FULLNAMES)->isChecked());
            QCOMPARE(app.MemberTexts(),
                     (QStringList{"public void run ()", "public void <init> ()", "String b", "int a"}));
            // The super class is a name, not a type text: it stays in full.
            QCOMPARE(app.HeaderTexts().at(1), QStringLiteral("java.lang.Object"));
            QCOMPARE(QSettings("Vantrel", "tessarin").value("Settings/FullNames").toInt(), 0);
        }
        CTestApp again;
        QVERIFY(again.InitInstance(Fixture("Simple.class")));
        QCOMPARE(again.View()->m_bFullNames, 0);
        QVERIFY(again.MemberTexts().contains(QStringLiteral("String b")));
        QVERIFY(again.Run(ID_VIEW_FULLNAMES));
        QCOMPARE(QSettings("Vantrel", "tessarin").value("Settings/FullNames").toInt(), 1);
        QVERIFY(again.MemberTexts().contains(QStringLiteral("java.lang.String b")));
    }

    void reloadShowsTheFileAsItIsNow()
    {
        CScratch scratch;
        const QString path = scratch.Copy("Simple.class", "Swap.class");
        CTestApp app;
        QVERIFY(app.InitInstance(path));
        // Puts other content under the same path, which makes a real reload visible: the class
        // name changes while the window title keeps the file name.
        scratch.Copy("Point.class", "Swap.class");
        QVERIFY(app.Run(ID_FILE_RELOAD));

        // The expected values come from decoding the same fixture directly, without the window.
        // LoadImage has to succeed before Parse has anything to work on. Taking the counts from
        // here keeps the test valid if the fixture is rebuilt.
        CJavaClass point;
        QVERIFY(point.LoadImage(Fixture("Point.class").toStdString()));
        point.Parse();
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Point"));
        QCOMPARE(app.HeaderTexts().at(2), QStringLiteral("%1 bytes").arg(point.m_fileSize));
        QCOMPARE(app.MemberTexts().size(), static_cast<qsizetype>(point.m_members.size()));
        QCOMPARE(app.Interfaces().size(), static_cast<qsizetype>(point.m_interfaces.size()));
        QCOMPARE(app.Message(), QStringLiteral("Ready"));
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Swap.class - tessarin"));
    }

    void failedReloadKeepsEverything()
    {
        CScratch scratch;
        const QString path = scratch.Copy("Simple.class", "Gone.class");
        CTestApp app;
        QVERIFY(app.InitInstance(path));
        // The address of the current record, kept to prove below that a failed reload leaves this
        // very object in place and does not swap in an equal or empty one.
        const CJavaClass* record = app.Doc()->m_pClass.get();
        QVERIFY(QFile::remove(path));
        // Run is true even though the reload fails: it tells whether the command could be run, not
        // how it ended. The outcome shows in the message.
        QVERIFY(app.Run(ID_FILE_RELOAD));

        QCOMPARE(app.Doc()->m_pClass.get(), record);
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        QCOMPARE(app.Interfaces(), kSimpleInterfaces);
        QCOMPARE(app.MemberTexts(), kSimpleMembers);
        QCOMPARE(app.Message(), QStringLiteral("Cannot open %1: No such file or directory").arg(path));
        // The entries still belong to the record on show, so sorting is safe.
        app.View()->OnColumnClick(0);
        QCOMPARE(app.MemberTexts().first(), QStringLiteral("public void <init> ()"));
    }

    void failedOpenKeepsEverything()
    {
        CScratch scratch;
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        const QStringList recent = app.DocTemplate()->RecentFiles().Paths();
        // Supplies the path that the Open command receives, so no file dialog has to be operated.
        app.m_openAnswers = {scratch.Path("Missing.class")};
        QVERIFY(app.Run(ID_FILE_OPEN));

        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Simple.class - tessarin"));
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        QCOMPARE(app.MemberTexts(), kSimpleMembers);
        // A path that could not be opened must not enter the recent list or change its order.
        QCOMPARE(app.DocTemplate()->RecentFiles().Paths(), recent);
        QCOMPARE(app.Message(),
                 QStringLiteral("Cannot open %1: No such file or directory").arg(scratch.Path("Missing.class")));
    }

    // A readable file with bad content is not a failed open: both calls succeed and the header
    // shows the real size. A damaged class keeps what was decoded before the break, whereas a file
    // of another kind empties the member list.
    void damagedAndForeignFilesSayWhatTheyAre()
    {
        CScratch scratch;
        QFile members(Fixture("Members.class"));
        QVERIFY(members.open(QIODevice::ReadOnly));
        QFile cut(scratch.Path("Cut.class"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        const QByteArray whole = members.readAll();
        // Cut inside the methods: the header and the pool are whole.
        cut.write(whole.left(whole.size() - 30));
        cut.close();
        QFile text(scratch.Path("Notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a class\n");
        text.close();

        CTestApp app;
        QVERIFY(app.InitInstance(cut.fileName()));
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Members"));
        QCOMPARE(app.HeaderTexts().at(2), QStringLiteral("%1 bytes").arg(whole.size() - 30));
        QVERIFY(!app.MemberTexts().isEmpty());
        QVERIFY2(app.Message().startsWith(QStringLiteral("Cut.class is damaged: showing what was decoded before byte ")),
                 qPrintable(app.Message()));

        QVERIFY(app.Open(text.fileName()));
        // "not a class" is 11 characters and the line feed makes 12. The file is written without
        // the text flag, so the line feed stays a single byte on every platform.
        QCOMPARE(app.HeaderTexts().at(2), QStringLiteral("12 bytes"));
        QCOMPARE(app.MemberTexts(), QStringList());
        QCOMPARE(app.Message(), QStringLiteral("Notes.txt is not a class file"));
    }

    // Five files go through a list of four. After the opens, slots 1 to 4 hold paths 4, 3, 2 and
    // 1, and path 0 has dropped out. Choosing slot 4 opens path 1 and moves it up, so the stored
    // order becomes 1, 4, 3, 2.
    void recentFilesAfterFiveOpens()
    {
        CScratch scratch;
        QStringList paths;
        for (const char* name : {"Simple.class", "Point.class", "Color.class", "Shape.class", "Lambdas.class"})
            paths.append(scratch.Copy(name, QString::fromUtf8(name)));
        {
            CTestApp app;
            QVERIFY(app.InitInstance({}));
            for (const QString& path : paths)
                QVERIFY(app.Open(path));
            const int ids[] = {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4};
            for (int i = 0; i < 4; ++i) {
                QAction* entry = app.Action(ids[i]);
                QVERIFY(entry->isVisible());
                QVERIFY(entry->isEnabled());
                QCOMPARE(entry->text(), QStringLiteral("&%1 %2").arg(i + 1).arg(paths.at(4 - i)));
                // The prompt is the whole path.
                QCOMPARE(entry->statusTip(), paths.at(4 - i));
            }
            // An entry opens its file and moves to the top.
            QVERIFY(app.Run(ID_FILE_MRU_FILE4));
            QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Point"));
        }
        // Read after the app has ended, so the check does not depend on when the list is written.
        QSettings stored("Vantrel", "tessarin");
        stored.beginGroup("Recent File List");
        QCOMPARE(stored.childKeys(), (QStringList{"File1", "File2", "File3", "File4"}));
        QCOMPARE(stored.value("File1").toString(), paths.at(1));
        QCOMPARE(stored.value("File2").toString(), paths.at(4));
        QCOMPARE(stored.value("File4").toString(), paths.at(2));
    }

    void samePathOpenedTwiceReadsNothing()
    {
        CScratch scratch;
        const QString path = scratch.Copy("Simple.class", "Same.class");
        CTestApp app;
        QVERIFY(app.InitInstance(path));
        // The file now holds another class, so if the second open read it again, the header would
        // say Point. Showing the new content is the job of Reload.
        scratch.Copy("Point.class", "Same.class");
        // Another spelling of the same file is the same document.
        QVERIFY(app.Open(QFileInfo(path).absolutePath() + QStringLiteral("/./Same.class")));
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        QCOMPARE(app.MemberTexts(), kSimpleMembers);
        QCOMPARE(app.DocTemplate()->RecentFiles().Paths().size(), 1);
    }

    // Run refuses a disabled command and returns false, so each state can be checked both on the
    // menu action and by trying it. Reload needs a document with a file behind it: it is off at
    // the start, on after an open and off again after New.
    void commandAvailability()
    {
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        QVERIFY(!app.Action(ID_FILE_RELOAD)->isEnabled());
        QVERIFY(!app.Run(ID_FILE_RELOAD));
        QVERIFY(app.Open(Fixture("Simple.class")));
        QVERIFY(app.Action(ID_FILE_RELOAD)->isEnabled());
        QCOMPARE(app.Action(ID_FILE_RELOAD)->toolTip(), QStringLiteral("Reload"));
        QCOMPARE(app.Action(ID_FILE_RELOAD)->statusTip(), QStringLiteral("Reload the current class"));
        for (const int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW}) {
            QVERIFY(!app.Action(id)->isEnabled());
            QVERIFY(!app.Run(id));
        }
        QCOMPARE(app.Action(ID_FILE_PRINT)->text(), QStringLiteral("&Print...\tCtrl+P"));
        for (const int id : {ID_FILE_OPEN, ID_FILE_PRINT_SETUP, ID_APP_EXIT, ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR,
                             ID_VIEW_FULLNAMES, ID_APP_ABOUT, ID_FILE_NEW})
            QVERIFY2(app.Action(id)->isEnabled(), qPrintable(QString::number(id)));
        QCOMPARE(app.Action(ID_FILE_NEW)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));

        QVERIFY(app.Run(ID_FILE_PRINT_SETUP));
        QVERIFY(app.Run(ID_APP_ABOUT));
        // The test app counts these dialogs, so the commands can be run without a person to close
        // them.
        QCOMPARE(app.m_printSetupShown, 1);
        QCOMPARE(app.m_aboutShown, 1);

        // New keeps the class on show, under "Untitled", with nothing to reload.
        QVERIFY(app.Run(ID_FILE_NEW));
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Untitled - tessarin"));
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        QVERIFY(!app.Action(ID_FILE_RELOAD)->isEnabled());
    }

    void toolbarAndStatusBarToggles()
    {
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        for (const int id : {ID_VIEW_TOOLBAR, ID_VIEW_STATUS_BAR}) {
            QVERIFY(app.Action(id)->isChecked());
            app.Action(id)->trigger();
            QVERIFY(!app.Action(id)->isChecked());
        }
        // isHidden() tells whether the bar itself was hidden, independent of whether its parent
        // window is on screen.
        QVERIFY(app.Frame()->m_pToolBar->isHidden());
        QVERIFY(app.Frame()->statusBar()->isHidden());
        app.Action(ID_VIEW_TOOLBAR)->trigger();
        QVERIFY(app.Action(ID_VIEW_TOOLBAR)->isChecked());
        QVERIFY(!app.Frame()->m_pToolBar->isHidden());

        const QList<QAction*> buttons = app.Frame()->m_pToolBar->actions();
        // Five actions: Open, a separator, About, the gap and the filter field. The gap and the
        // field count as actions because a toolbar wraps each added widget in one.
        QCOMPARE(buttons.size(), 5);
        QCOMPARE(buttons.at(0), app.Frame()->FindCommand(ID_FILE_OPEN));
        QVERIFY(buttons.at(1)->isSeparator());
        QCOMPARE(buttons.at(2), app.Frame()->FindCommand(ID_APP_ABOUT));
        // Then a gap that pushes the filter field to the right end.
        QCOMPARE(app.Frame()->m_pToolBar->widgetForAction(buttons.at(4)), app.Frame()->m_pFilter);
    }

    // Copy takes its text from wherever the user is working: the current row, the row under the
    // mouse or a selected piece of a header label.
    void copyPutsTheLineAsShownOnTheClipboard()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        app.Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.Frame()));
        QTreeView* members = app.View()->m_ctlMembers;
        QClipboard* clipboard = QGuiApplication::clipboard();
        // A known text to start from, so a copy that did nothing would leave "before" and be
        // noticed.
        clipboard->setText(QStringLiteral("before"));
        // Nothing selected: nothing to copy.
        QVERIFY(!app.Action(ID_EDIT_COPY)->isEnabled());
        QCOMPARE(app.Action(ID_EDIT_COPY)->text(), QStringLiteral("&Copy\tCtrl+C"));

        members->setFocus();
        members->setCurrentIndex(app.View()->m_pMemberModel->index(2));
        QTest::keyClick(members, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(clipboard->text(), QStringLiteral("java.lang.String b"));

        // The context menu copies the member under the mouse, as the list shows it now.
        QVERIFY(app.Run(ID_VIEW_FULLNAMES));
        const QRect row = members->visualRect(app.View()->m_pMemberModel->index(2));
        // The event carries the row's centre in viewport coordinates, to find the member, and in
        // screen coordinates, to place the menu. It is sent to the viewport because that is the
        // widget the rows are drawn on.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, row.center(), members->viewport()->mapToGlobal(row.center()));
        QApplication::sendEvent(members->viewport(), &menuEvent);
        // sendEvent has returned and the menu is still open, so it must be shown without blocking.
        // Triggering an item from code does not close the menu, which is why it is hidden by hand
        // afterwards.
        QVERIFY(app.View()->m_pMemberMenu && app.View()->m_pMemberMenu->isVisible());
        const QList<QAction*> items = app.View()->m_pMemberMenu->actions();
        QCOMPARE(items.size(), 1);
        QVERIFY(items.first()->isEnabled());
        items.first()->trigger();
        app.View()->m_pMemberMenu->hide();
        QCOMPARE(clipboard->text(), QStringLiteral("String b"));

        // A header text selected with the mouse is what Copy takes.
        QLabel* name = app.View()->m_ctlClassName;
        QVERIFY(name->textInteractionFlags() & Qt::TextSelectableByMouse);
        // The click gives the label the focus, so that Copy looks there and not at the member
        // list. The selection is set afterwards because a click clears it.
        QTest::mouseClick(name, Qt::LeftButton);
        name->setSelection(0, 3);
        QVERIFY(app.Run(ID_EDIT_COPY));
        QCOMPARE(clipboard->text(), QStringLiteral("Sim"));
    }

    void filterNarrowsTheListAndKeepsSortingAndFullNames()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        app.Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.Frame()));
        QLineEdit* filter = app.Frame()->m_pFilter;
        QCOMPARE(filter->placeholderText(), QStringLiteral("Filter members"));

        QTest::keyClick(app.View()->m_ctlMembers, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(filter->hasFocus());
        // Typed in capitals to show that the match ignores case: "VOID" finds both lines with
        // "void".
        QTest::keyClicks(filter, QStringLiteral("VOID"));
        QCOMPARE(app.ShownTexts(), (QStringList{"public void run ()", "public void <init> ()"}));
        // Sorting works on a filtered list and leaves the filter in force: the two lines swap and
        // no hidden one reappears.
        app.View()->OnColumnClick(0);
        QCOMPARE(app.ShownTexts(), (QStringList{"public void <init> ()", "public void run ()"}));

        // The filter reads the lines as shown: with short names "java.lang" is in none of them.
        filter->setText(QStringLiteral("java.lang"));
        QCOMPARE(app.ShownTexts(), QStringList{"java.lang.String b"});
        QVERIFY(app.Run(ID_VIEW_FULLNAMES));
        QCOMPARE(app.ShownTexts(), QStringList());
        QVERIFY(app.Run(ID_VIEW_FULLNAMES));
        QCOMPARE(app.ShownTexts(), QStringList{"java.lang.String b"});

        // Escape clears it, and every member shows again.
        QTest::keyClick(filter, Qt::Key_Escape);
        QCOMPARE(filter->text(), QString());
        // This is the unsorted order, although the list was sorted above. Full names was toggled
        // twice since then, and the lines are back in their original order.
        QCOMPARE(app.ShownTexts(), kSimpleMembers);
        // Sorted while filtered, the whole list is sorted.
        filter->setText(QStringLiteral("a"));
        app.View()->OnColumnClick(0);
        filter->clear();
        QCOMPARE(app.ShownTexts(),
                 (QStringList{"public void <init> ()", "int a", "java.lang.String b", "public void run ()"}));
    }

    // Tests the dialog by itself, without an app. It is opened with show(), not exec(), so the
    // test keeps control and can press the button itself.
    void aboutBoxTexts()
    {
        CAboutDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About tessarin"));
        QStringList texts;
        // Gathers the text of all labels, so the checks do not depend on which label holds which
        // line.
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("tessarin Version 1.0")));
        QVERIFY(texts.join('\n').contains(QStringLiteral("Vantrel")));
        QVERIFY(texts.join('\n').contains(QStringLiteral("https://tessarin.example.com/")));
        // The address is a link the browser opens.
        QVERIFY(dialog.m_pLink->text().contains(QStringLiteral("<a href=\"https://tessarin.example.com/\">")));
        QVERIFY(dialog.m_pLink->openExternalLinks());
        QVERIFY(dialog.m_pLink->textInteractionFlags() & Qt::LinksAccessibleByMouse);
        QVERIFY(dialog.m_pOk->isDefault());
        dialog.show();
        dialog.m_pOk->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

private:
    // Held from initTestCase() until the test object is destroyed, so the diagnostics stay
    // redirected for the whole run.
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    // Set only between init() and cleanup(). The apps are local to the test functions and so are
    // gone before this is reset.
    std::unique_ptr<CTestSettings> m_settings;
};

// Supplies main() with the application object the widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ViewerWindowTest)
#include "ViewerWindowTest.moc"
