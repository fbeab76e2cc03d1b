/*
 * Starts the viewer in-process and checks its window from outside: menu letters, pane sizes and
 * docking, status messages, archive search, and the settings carried from one start to the next. A
 * typical test builds a CTestApp, opens a fixture with InitInstance, sends command ids through Run
 * and then measures the widgets. Layout and searches finish in the event loop, so such results are
 * polled with QTRY macros rather than read once. The settings folder made in init is shared by the
 * apps a test creates, and a stored value has to be written before the app that should read it
 * starts.
 */
#include "BuiltClasses.h"
#include "CodePane.h"
#include "CommandId.h"
#include "DetailsPane.h"
#include "Diagnostics.h"
#include "FindPane.h"
#include "FindResultModel.h"
#include "PoolPane.h"
#include "ViewerTestSupport.h"
#include "WindowDiagnostics.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QProcess>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>
#include <QToolBar>
#include <cstdio>
#include <memory>

// The window as a workspace: the panes beside and below the form get the room
// their content needs, and the form keeps its own at the window's first size.
class ViewerWorkspaceTest : public QObject
{
    Q_OBJECT

private slots:
    // Kept in a member so that the scope outlives this function and covers the tests that follow.
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    // QtTest calls this before each test and each data row. QSettings::setPath does not reach
    // QSettings objects that already exist, so the folder has to be set before a test makes its
    // first one.
    void init() { m_settings = std::make_unique<CTestSettings>(); }
    // A test's local CTestApp is gone by the time this runs, so whatever it stores while closing
    // still finds the folder. QTemporaryDir then deletes it.
    void cleanup() { m_settings.reset(); }

    // Each menu's items have letters of their own (File's Reload and Print Setup share R, as they always have).
    void everyMenuHasItsOwnMnemonics()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        // Gives the lower-case letter after the first single ampersand, or a null QChar when there
        // is none: "P&rint Setup..." gives r.
        const auto mnemonic = [](const QString& text) {
            // A doubled ampersand is a literal one, so the search goes on two characters later,
            // past both. In "Find && Go &to" it skips the pair at 5 and stops at 11, giving t. An
            // ampersand at the very end has no letter and ends the loop.
            for (qsizetype at = text.indexOf(u'&'); at >= 0 && at + 1 < text.size(); at = text.indexOf(u'&', at + 2))
                if (text.at(at + 1) != u'&')
                    return text.at(at + 1).toLower();
            return QChar();
        };
        QStringList titles;
        for (QAction* menu : app.Frame()->menuBar()->actions()) {
            // A title without a letter adds a null character, so two such titles would count as
            // duplicates below.
            titles.append(mnemonic(menu->text()));
            QMap<QChar, QStringList> used;
            for (QAction* item : menu->menu()->actions())
                if (!item->isSeparator() && !mnemonic(item->text()).isNull())
                    used[mnemonic(item->text())].append(item->text());
            for (auto letter = used.cbegin(); letter != used.cend(); ++letter) {
                // The whole list is compared, order included, so a third File item on R, or the
                // same two the other way round, fails.
                const bool fileMenuPair = letter.value() == QStringList{"&Reload\tCtrl+R", "P&rint Setup..."};
                QVERIFY2(letter.value().size() == 1 || fileMenuPair, qPrintable(letter.value().join(" | ")));
            }
        }
        // removeDuplicates returns how many entries it dropped; 0 means no two menu titles share a
        // letter.
        QCOMPARE(titles.removeDuplicates(), 0);
    }

    void detailsLeaveOutLinesTheClassFileHasNothingFor()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        QVERIFY(app.Run(ID_VIEW_DETAILS));
        const QString text = app.View()->DetailsPane()->Text();
        QVERIFY2(!text.contains(QStringLiteral("Signature:")), qPrintable(text));
        // A line ending in a colon is taken as a heading and must have a line indented by two
        // spaces right after it, so a heading with nothing below fails.
        for (const QString& line : text.split(u'\n', Qt::SkipEmptyParts))
            QVERIFY2(!line.endsWith(u':') || text.contains(line + QStringLiteral("\n  ")), qPrintable(line));
    }

    // The zoom shown is the zoom kept: a value between steps or past them is written back as its step.
    void zoomIsKeptAsTheStepShown()
    {
        // Written before the app exists, so that start-up finds 1000. The two checks below then
        // cover both the zoom in use and the number put back in the settings.
        QSettings("Vantrel", "tessarin").setValue("Settings/Zoom", 1000);
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        QCOMPARE(app.View()->Zoom(), 300);
        QCOMPARE(QSettings("Vantrel", "tessarin").value("Settings/Zoom").toInt(), 300);
    }

    // Each row gives two paths and the name expected for the first. Different file names need no
    // folder; equal ones take in parents until the two differ: v1 against v2 needs one folder,
    // while the archives share p and go up to old.jar. Identical paths never differ, so the full
    // path is expected.
    void comparisonTitleTellsTwoFilesOfOneName_data()
    {
        QTest::addColumn<QString>("oldPath");
        QTest::addColumn<QString>("newPath");
        QTest::addColumn<QString>("named");
        QTest::newRow("other names") << "/a/Old.class" << "/a/New.class" << "Old.class";
        QTest::newRow("other folders") << "/a/v1/Pair.class" << "/a/v2/Pair.class" << "v1/Pair.class";
        QTest::newRow("other archives") << "/j/old.jar!/p/Pair.class" << "/j/new.jar!/p/Pair.class"
                                        << "old.jar!/p/Pair.class";
        QTest::newRow("one path") << "/a/Pair.class" << "/a/Pair.class" << "/a/Pair.class";
    }
    void comparisonTitleTellsTwoFilesOfOneName()
    {
        QFETCH(QString, oldPath);
        QFETCH(QString, newPath);
        QFETCH(QString, named);
        // The rows are written with forward slashes, so the expected name is converted to the
        // platform's separators first.
        QCOMPARE(CTessarinDoc::DistinctName(oldPath, newPath), QDir::toNativeSeparators(named));
    }
    void comparisonTitleOfTwoFilesOfOneName()
    {
        CScratch scratch;
        // QFile::copy does not create folders, so both must exist before the fixtures are copied.
        QVERIFY(QDir().mkpath(scratch.Path("v1")) && QDir().mkpath(scratch.Path("v2")));
        const QString older = scratch.Copy("Simple.class", "v1/Simple.class");
        const QString newer = scratch.Copy("Simple.class", "v2/Simple.class");
        CTestApp app;
        QVERIFY(app.InitInstance(newer));
        // CTestApp answers the open dialog from this list, so the compare command gets the older
        // file without a dialog being shown.
        app.m_openAnswers = QStringList{older};
        QVERIFY(app.Run(ID_FILE_COMPARE));
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Simple.class (comparing with v1/Simple.class) - tessarin"));
    }

    // Standing at a side the toolbar is as narrow as its buttons; Edit > Filter Members brings it back to the top.
    void aToolbarAtTheSideLeavesTheFieldOut()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        app.Frame()->show();
        QToolBar* bar = app.Frame()->m_pToolBar;
        // A toolbar the window already has is moved by addToolBar, not added a second time.
        app.Frame()->addToolBar(Qt::LeftToolBarArea, bar);
        bar->setOrientation(Qt::Vertical);
        QTRY_VERIFY(app.Frame()->m_pFilter->isHidden());
        QTRY_VERIFY2(bar->width() < 50, qPrintable(QString::number(bar->width())));
        QVERIFY(app.Run(ID_EDIT_FIND));
        QCOMPARE(app.Frame()->toolBarArea(bar), Qt::TopToolBarArea);
        QTRY_VERIFY(app.Frame()->m_pFilter->isVisible());
        QCOMPARE(QApplication::focusWidget(), app.Frame()->m_pFilter);
    }

    // A class cut inside a method's attribute, at the window's first size: the file name
    // and the whole reason show without hovering, on as many lines as they need.
    void damageIsToldWholeAtTheFirstSize()
    {
        CScratch scratch;
        const QByteArray whole = ReadWhole(Fixture("Simple.class"));
        const QString cut = scratch.Path("Simple.class");
        // The fixture has 361 bytes, so the first 200 leave a file that starts properly and breaks
        // off midway.
        WriteWhole(cut, whole.left(200));
        CTestApp app;
        QVERIFY(app.InitInstance(cut));
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        // The size is checked with the message already up, so a long reason must not have widened
        // or heightened the window.
        QCOMPARE(app.Frame()->size(), QSize(550, 500));
        QLabel* pane = app.Frame()->m_pMessagePane;
        const QString message = app.Message();
        QVERIFY2(message.startsWith(QStringLiteral("Simple.class is damaged: showing what was decoded before byte ")),
                 qPrintable(message));
        QVERIFY(message.endsWith(u')'));
        QTRY_COMPARE(pane->text(), message);
        // Measures the message wrapped at the pane's present width. If that takes more height than
        // the pane has, its last lines would be cut off.
        const QRect needed = pane->fontMetrics().boundingRect(pane->contentsRect(), Qt::TextWordWrap, message);
        QTRY_VERIFY2(needed.height() <= pane->contentsRect().height(),
                     qPrintable(QStringLiteral("%1 > %2").arg(needed.height()).arg(pane->contentsRect().height())));
        // The growing pane must also end to the left of the first indicator and not run under it.
        QVERIFY(pane->geometry().right() < app.Frame()->m_indicators[0]->geometry().left());
        // The next message of one line takes one line again.
        QVERIFY(app.Open(Fixture("Simple.class")));
        QTRY_VERIFY(pane->height() < needed.height());
    }

    // At the first size the column keeps its first width; a wider list shows all of its width.
    void nameColumnFillsAWiderList()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Members.class")));
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        QCOMPARE(app.ColumnWidth(), 450);
        QTreeView* list = Members(app.View());
        app.Frame()->resize(1200, 700);
        QTRY_VERIFY(list->width() > 1000);
        QTRY_COMPARE(app.ColumnWidth(), list->viewport()->width());
        app.Frame()->resize(550, 500);
        QTRY_COMPARE(app.ColumnWidth(), 450);
        // Opened another way the rule gives widest + 28, and a wide window still shows the list's width.
        QVERIFY(app.Open(Fixture("Simple.class")));
        // Read while the window is still 550 wide, since after the resize the column may already
        // be stretched to the list's width. The larger of the two is what the wide window must
        // show.
        const int rule = app.ColumnWidth();
        app.Frame()->resize(1200, 700);
        QTRY_COMPARE(app.ColumnWidth(), qMax(rule, list->viewport()->width()));
    }

    // Pool rows are as tall as list rows; the code takes two fifths of a wide window.
    void panesFitWhatTheyHold()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Lambdas.class")));
        app.Frame()->resize(1000, 800);
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        QVERIFY(app.Run(ID_VIEW_CONSTANT_POOL));
        auto* entries = app.PoolPane()->findChild<QTableView*>();
        // A table without rows reports a height of 0 for row 0, which would pass the next check
        // without testing anything.
        QTRY_VERIFY(entries->model()->rowCount() > 0);
        QVERIFY2(entries->rowHeight(0) <= entries->fontMetrics().height() + 8,
                 qPrintable(QString::number(entries->rowHeight(0))));
        QVERIFY(app.Run(ID_VIEW_CONSTANT_POOL));
        QVERIFY(app.Run(ID_VIEW_CODE));
        // Two fifths written without a division, so nothing is rounded away: a window 1000 wide
        // needs a code pane of at least 400.
        QTRY_VERIFY2(app.CodePane()->width() * 5 >= app.Frame()->width() * 2,
                     qPrintable(QStringLiteral("%1 of %2").arg(app.CodePane()->width()).arg(app.Frame()->width())));
    }

    // At the first size a pane below grows the window, as far as the screen lets it, and
    // never leaves fewer than eight member rows in sight.
    void panesBelowLeaveTheMemberListInSight_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("details") << int(ID_VIEW_DETAILS);
        QTest::newRow("find in archive") << int(ID_EDIT_FIND_ARCHIVE);
    }
    void panesBelowLeaveTheMemberListInSight()
    {
        QFETCH(int, command);
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Members.class")));
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        QVERIFY(app.Run(command));
        // A screen with 520 pixels or less of usable height leaves no real room to grow, so there
        // the unchanged height is accepted.
        QTRY_VERIFY(app.Frame()->height() > 500 || app.Frame()->screen()->availableGeometry().height() <= 520);
        QTreeView* list = Members(app.View());
        // The form can scroll, so the list may reach beyond what is visible. Its viewport is
        // mapped into the form's and clipped to it, which leaves the part a user sees.
        const QRect inSight = QRect(list->viewport()->mapTo(app.View()->viewport(), QPoint(0, 0)),
                                    list->viewport()->size())
                                  .intersected(app.View()->viewport()->rect());
        // Integer division counts whole rows: 170 pixels at 20 a row are 8, not 8.5.
        const int rows = inSight.height() / list->sizeHintForRow(0);
        QVERIFY2(rows >= 8, qPrintable(QStringLiteral("%1 rows, window %2 high").arg(rows).arg(app.Frame()->height())));
        QCOMPARE(app.Frame()->width(), 550);
    }

    // Details kept on from the last run docks below the form, as View > Details docks it.
    void detailsOnAtStartAreDocked()
    {
        // Stored ahead of the app, so the pane is opened by start-up itself and not by a command.
        QSettings("Vantrel", "tessarin").setValue("Settings/Details", 1);
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Members.class")));
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        CDetailsPane* pane = app.View()->DetailsPane();
        QVERIFY(pane && pane->isVisible());
        QVERIFY(!pane->isFloating());
        QCOMPARE(app.Frame()->dockWidgetArea(pane), Qt::BottomDockWidgetArea);
    }

    // Where the panes were docked and how wide they were is kept for the next start; which show is not.
    void paneLayoutIsKept()
    {
        // Declared outside the block because the first app must be destroyed before the second
        // starts, while its pane width is still needed for the comparison.
        int width = 0;
        {
            CTestApp app;
            QVERIFY(app.InitInstance(Fixture("Lambdas.class")));
            app.Frame()->resize(1200, 800);
            QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
            QVERIFY(app.Run(ID_VIEW_CODE));
            QTRY_VERIFY(app.CodePane()->isVisible());
            // The 700 is a request that the layout may adjust, so the test waits for more than 600
            // and remembers the width actually reached.
            app.Frame()->resizeDocks({app.CodePane()}, {700}, Qt::Horizontal);
            QTRY_VERIFY(app.CodePane()->width() > 600);
            width = app.CodePane()->width();
            // Leaves through the exit command, as a user would; the layout has to be in the
            // settings after that.
            QVERIFY(app.Run(ID_APP_EXIT));
        }
        QVERIFY(!QSettings("Vantrel", "tessarin").value("Settings/Panes").toByteArray().isEmpty());
        CTestApp again;
        QVERIFY(again.InitInstance(Fixture("Lambdas.class")));
        again.Frame()->resize(1200, 800);
        QVERIFY(QTest::qWaitForWindowExposed(again.Frame()));
        QVERIFY(again.CodePane()->isHidden());
        QVERIFY(again.Run(ID_VIEW_CODE));
        QTRY_VERIFY(again.CodePane()->isVisible());
        // Allows 8 pixels either way: a pane left at 700 may come back between 692 and 708.
        QTRY_VERIFY2(qAbs(again.CodePane()->width() - width) <= 8,
                     qPrintable(QStringLiteral("%1, was %2").arg(again.CodePane()->width()).arg(width)));
    }

    void findCountsInWordsAndPathsShowWhole()
    {
        CScratch scratch;
        const QString jar = scratch.Path("one.jar");
        // The archive holds one class under a long path, which gives singular counts and a result
        // wide enough to test the column.
        WriteZip(jar, {{QStringLiteral("org/example/deeply/nested/package/name/Derived.class"),
                        BuiltClass("org/example/deeply/nested/package/name/Derived", "java/lang/Object")}});
        CTestApp app;
        QVERIFY(app.InitInstance(jar + "!/org/example/deeply/nested/package/name/Derived.class"));
        app.Frame()->resize(1000, 800);
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        QVERIFY(app.Run(ID_EDIT_FIND_ARCHIVE));
        CFindPane* pane = app.Frame()->m_pFindPane;
        QVERIFY(!pane->m_pProgress->isTextVisible());
        pane->m_pText->setText(QStringLiteral("Derived"));
        QTest::keyClick(pane->m_pText, Qt::Key_Return);
        QTRY_VERIFY(!pane->IsSearching());
        QCOMPARE(pane->m_pSummary->text(), QStringLiteral("1 match in 1 class"));
        QCOMPARE(pane->m_pProgress->text(), QStringLiteral("1 of 1 class"));
        const QModelIndex first = pane->m_pModel->index(0, 0);
        const QString path = first.data().toString();
        // The cell has to be at least as wide as its text in the list's font, or the path would be
        // elided.
        QCOMPARE(pane->m_pResults->visualRect(first).width() >=
                     pane->m_pResults->fontMetrics().horizontalAdvance(path),
                 true);
    }

    // Find in Archive over java.base.jmod ends within twice the command line's time, and 0.2 s.
    void findInArchiveKeepsPaceWithTheCommandLine()
    {
        // Timed on its own (a test of its own that runs alone): beside other suites the clock says little.
        if (qEnvironmentVariableIsSet("TESSARIN_UNTIMED"))
            QSKIP("timed in viewer.FindInArchivePace");
        const QString jmod = QStringLiteral("/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod");
        if (!QFileInfo::exists(jmod)) {
            // On the CI machine a missing JDK is a failure, so the timing cannot drop out
            // unnoticed; elsewhere the test is skipped.
            if (qgetenv("CI") == "true")
                QFAIL("no JDK 17 jmods");
            QSKIP("no JDK 17 jmods");
        }
        // The best of three runs of each: the machine may be busy with other work for one of them.
        qint64 commandLine = 0;
        int lines = 0;
        QElapsedTimer clock;
        for (int run = 0; run < 3; ++run) {
            // Started before the process is launched, so the command line's time includes its
            // start-up.
            clock.start();
            QProcess program;
            program.start(QStringLiteral(TESSARIN_PROGRAM), {"--find", "Stream", jmod});
            QVERIFY(program.waitForFinished(60000));
            commandLine = run == 0 ? clock.elapsed() : qMin(commandLine, clock.elapsed());
            // Overwritten on each run, so the count kept is that of the last one.
            lines = static_cast<int>(program.readAllStandardOutput().count('\n'));
        }

        CTestApp app;
        QVERIFY(app.InitInstance(jmod + "!/classes/java/lang/Object.class"));
        QVERIFY(app.Run(ID_EDIT_FIND_ARCHIVE));
        CFindPane* pane = app.Frame()->m_pFindPane;
        // Set once: each Return below repeats the search for the same text. Opening the window and
        // the archive stays outside the timed part.
        pane->m_pText->setText(QStringLiteral("Stream"));
        qint64 window = 0;
        for (int run = 0; run < 3; ++run) {
            clock.start();
            QTest::keyClick(pane->m_pText, Qt::Key_Return);
            // Relies on the search being under way when keyClick returns; otherwise the loop would
            // end at once. Events are processed here because the test blocks the window's thread,
            // and waiting stops after 60 seconds.
            while (pane->IsSearching() && clock.elapsed() < 60000)
                QCoreApplication::processEvents();
            window = run == 0 ? clock.elapsed() : qMin(window, clock.elapsed());
        }
        qInfo("command line %lld ms, window %lld ms, %d matches", commandLine, window, pane->m_pModel->rowCount());
        // The command line prints one line per match, so the counts must agree. As the window has
        // searched three times, this also shows that a new search replaces the old rows instead of
        // adding to them.
        QCOMPARE(pane->m_pModel->rowCount(), lines);
        // With 500 ms for the command line the window may take 1200 ms. The fixed 200 ms keeps the
        // bound from getting too tight when the command line is very fast.
        TIMED_VERIFY2(window <= 2 * commandLine + 200, qPrintable(QStringLiteral("%1 ms").arg(window)));
    }

    void diagnosticsOnlyWhenAskedAndOnStandardError()
    {
        QVERIFY(CWindowDiagnostics::Wanted({"tessarin", "--diagnostics", "A.class"}));
        QVERIFY(!CWindowDiagnostics::Wanted({"tessarin", "A.class"}));
        // A bare double dash ends the options, so what follows it is a file name even if it looks
        // like the switch.
        QVERIFY(!CWindowDiagnostics::Wanted({"tessarin", "--", "--diagnostics"}));
        {
            const CDiagnostics::CScope keep(CDiagnostics::Sink{});
            CWindowDiagnostics::Install(false);
            QVERIFY(!CDiagnostics::Enabled());
            // Takes the place of standard error so the output can be read back; the file
            // disappears when closed.
            std::FILE* out = std::tmpfile();
            QVERIFY(out);
            // Has to come before InitInstance, since the expected message arises while the class
            // is being opened.
            CWindowDiagnostics::Install(true, out);
            CTestApp app;
            QVERIFY(app.InitInstance(Fixture("Lambdas.class")));
            // C requires repositioning between writing to a stream and reading from it; this also
            // goes back to the first message.
            std::rewind(out);
            char buffer[4096] = {};
            // Reads at most 4095 bytes, so the expected line must come within that much output.
            const std::size_t read = std::fread(buffer, 1, sizeof buffer - 1, out);
            std::fclose(out);
            const QString written = QString::fromUtf8(buffer, static_cast<qsizetype>(read));
            QVERIFY2(written.contains(QStringLiteral("Unknown attribute \"Signature\"\n")), qPrintable(written));
            CDiagnostics::SetTextForm(nullptr);
        }
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    // Filled by init and emptied by cleanup, so it is null between tests.
    std::unique_ptr<CTestSettings> m_settings;
};

QTEST_MAIN(ViewerWorkspaceTest)
#include "ViewerWorkspaceTest.moc"
