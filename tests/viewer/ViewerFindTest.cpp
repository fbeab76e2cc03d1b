/*
 * Searches jars built for the purpose through the viewer's find pane and checks the rows, the
 * progress, the summary and its tooltip, and that a result opens its class at the right member. A
 * search is started by Enter or OnFind() and goes on from the event loop, so the tests wait until
 * IsSearching() turns false before they read results. OpenPane() fetches the pane and Rows() turns
 * its model into lines to compare. One test also runs the command-line program on the same jar and
 * expects the same complaints from it.
 */
#include "BuiltClasses.h"
#include "CommandId.h"
#include "Diagnostics.h"
#include "FindPane.h"
#include "FindResultModel.h"
#include "SourceSearch.h"
#include "ViewerTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <memory>

namespace {

const QString kBroken = QStringLiteral("org/example/Broken.class");

// Derived extends Base and has toBase(); Base has baseCount, resetBase() and the
// string "hello base"; Broken ends before its attribute count.
void WriteFindJar(const QString& path)
{
    CClassBuilder derived;
    // Naming Base as the super class puts it into Derived's constant pool, which is why a search
    // for references to org.example.Base finds Derived.
    derived.This(derived.Class("org/example/Derived")).Super(derived.Class("org/example/Base"));
    derived.Method(0x0001, "toBase", "()V");
    CClassBuilder base;
    base.This(base.Class("org/example/Base")).Super(base.Class("java/lang/Object"));
    // A String constant that no member uses: the string search must find it in the pool.
    base.String(base.Utf8("hello base"));
    base.Field(0x0002, "baseCount", "I");
    base.Method(0x0001, "resetBase", "()V");
    CClassBuilder broken;
    broken.This(broken.Class("org/example/Broken")).Super(broken.Class("java/lang/Object"));
    broken.Method(0x0001, "baseless", "()V");
    QByteArray cut = Bytes(broken.Build());
    cut.chop(2);  // its attributes_count: every member is decoded before it stops
    // The order of the entries is the order of the expected results: Derived, Base, Broken.
    // notes.txt is no class and must count neither in the progress nor in the summary, which speak
    // of 3 classes.
    WriteZip(path, {{kDerived, Bytes(derived.Build())},
                    {QStringLiteral("org/example/notes.txt"), "not a class"},
                    {kBase, Bytes(base.Build())},
                    {kBroken, cut}});
}

} // namespace

// Edit > Find in Archive: the pane over the archive of the class shown.
class ViewerFindTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    void init()
    {
        m_settings = std::make_unique<CTestSettings>();
        m_scratch = std::make_unique<CScratch>();
        const QString jar = m_scratch->Path(QStringLiteral("find.jar"));
        WriteFindJar(jar);
        // The pane shows the canonical path, which differs from the scratch path where a folder on
        // the way is a symbolic link. Taken after the jar is written, as canonicalFilePath() is
        // empty for a file that does not exist.
        m_jar = QFileInfo(jar).canonicalFilePath();
    }
    void cleanup()
    {
        m_scratch.reset();
        m_settings.reset();
    }

    void findsAsTheCommandLineFinds_data()
    {
        // what is the index in the pane's box: 0 for names, 1 for strings, 2 for references.
        QTest::addColumn<int>("what");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ignoreCase");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("names, ignoring case")
            << 0 << "BASE" << true
            << QStringList{"org/example/Derived.class: public void toBase ()",
                           "org/example/Base.class: class org.example.Base",
                           "org/example/Base.class: private int baseCount",
                           "org/example/Base.class: public void resetBase ()",
                           "org/example/Broken.class: public void baseless ()"};
        // By case toBase, resetBase and the class name Base drop out, for their B is a capital; of
        // the five rows above, baseCount and baseless() remain.
        QTest::newRow("names, by case") << 0 << "base" << false
                                        << QStringList{"org/example/Base.class: private int baseCount",
                                                       "org/example/Broken.class: public void baseless ()"};
        QTest::newRow("strings") << 1 << "hello" << false
                                 << QStringList{"org/example/Base.class: \"hello base\""};
        // A class's own pool counts.
        QTest::newRow("references") << 2 << "org.example.Base" << false
                                    << QStringList{"org/example/Derived.class: uses org.example.Base",
                                                   "org/example/Base.class: uses org.example.Base"};
        // Both org.example.Base and the other class names begin with this text, but a reference
        // must match the whole name.
        QTest::newRow("no match") << 2 << "org.example" << false << QStringList{};
    }
    void findsAsTheCommandLineFinds()
    {
        QFETCH(int, what);
        QFETCH(QString, text);
        QFETCH(bool, ignoreCase);
        QFETCH(QStringList, rows);
        CTestApp app;
        QVERIFY(app.InitInstance(m_jar + "!/" + kDerived));
        CFindPane* pane = OpenPane(app);
        pane->m_pText->setText(text);
        pane->m_pWhat->setCurrentIndex(what);
        pane->m_pIgnoreCase->setChecked(ignoreCase);
        QTest::keyClick(pane->m_pText, Qt::Key_Return);
        // Enter must only start the search. Were it done within the key press, the pane would
        // already be idle here; the slices run while QTRY_VERIFY turns the event loop.
        QVERIFY(pane->IsSearching());
        QTRY_VERIFY(!pane->IsSearching());
        QCOMPARE(Rows(pane), rows);
        QCOMPARE(pane->m_pScope->text(), m_jar);
        // Counts the classes gone through, the damaged one included.
        QCOMPARE(pane->m_pProgress->value(), 3);
        const QString matches = rows.size() == 1 ? QStringLiteral("1 match") : QStringLiteral("%1 matches").arg(rows.size());
        // The damaged class is told in each row of the data, even where nothing matched, so that
        // an empty result is not taken for a complete one.
        QCOMPARE(pane->m_pSummary->text(), matches + " in 3 classes; 1 class could not be searched in full");
        QVERIFY(pane->m_pSummary->toolTip().startsWith(kBroken + ": damaged"));
    }

    // The search keeps each class it could not search in full as its entry and the reason.
    void problemsNameTheEntryAndTheReason()
    {
        CSourceSearch search(m_jar.toStdString(), CClassMatcher(CClassMatcher::whatNames, "base", false, false));
        // The loop has no body: the matches are of no interest, and the callback returns true so
        // that the search goes on to the end, where the problems are complete.
        while (search.Next([](const std::string&, const std::string&, const CClassMatcher::SMatch&) { return true; })) {
        }
        QCOMPARE(search.Problems().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(search.Problems()[0].entry), kBroken);
        QVERIFY(search.Problems()[0].reason.starts_with("damaged, searched up to byte "));
    }

    // What the search reads that names what the pool does not hold is told as the command
    // line's find modes tell it, apart from the classes that could not be searched in full.
    void danglingReferencesAreToldAsTheCommandLineTellsThem()
    {
        CClassBuilder dangles;
        dangles.This(dangles.Class("org/example/Dangles")).Super(dangles.Class("java/lang/Object"));
        // No entry has the number 999 in so small a pool, so the String names nothing.
        const std::uint16_t string = dangles.String(999);
        // The class index points at a Utf8 entry instead of a Class. That entry is added just
        // before the Methodref, hence method - 1 in the expected reason: a Methodref at #12 would
        // name no class at #11.
        const std::uint16_t method = dangles.Methodref(dangles.Utf8("org/example/Base"), 998);
        const QString jar = m_scratch->Path(QStringLiteral("dangles.jar"));
        WriteZip(jar, {{QStringLiteral("org/example/Dangles.class"), Bytes(dangles.Build())},
                       {kBase, BuiltClass("org/example/Base", "java/lang/Object")}});
        const QString entry = QStringLiteral("org/example/Dangles.class: constant pool entry #");
        // Each mode complains of what it reads itself: strings of the String entry, references of
        // the Methodref. Neither may mention the other's, since the tooltip is compared whole.
        const struct {
            int what;
            const char* text;
            QString reason;
        } kCases[] = {
            {1, "x", entry + QString::number(string) + " (String) names no Utf8 entry"},
            {2, "org.example.Base",
             entry + QString::number(method) + " names no class at #" + QString::number(method - 1)},
        };
        CTestApp app;
        // Base is shown, not Dangles, so the complaint has to come from searching the rest of the
        // archive.
        QVERIFY(app.InitInstance(jar + "!/" + kBase));
        CFindPane* pane = OpenPane(app);
        for (const auto& c : kCases) {
            pane->m_pText->setText(QString::fromUtf8(c.text));
            pane->m_pWhat->setCurrentIndex(c.what);
            pane->OnFind();
            QTRY_VERIFY(!pane->IsSearching());
            QVERIFY2(pane->m_pSummary->text().endsWith(QStringLiteral(" in 2 classes; 1 class is damaged")),
                     qPrintable(pane->m_pSummary->text()));
            QCOMPARE(pane->m_pSummary->toolTip(), c.reason);
            // The command line says the same of the same entry.
            QProcess program;
            // Runs the same mode on the same jar: index 1 corresponds to --find-string, index 2 to
            // --find-refs.
            program.start(QStringLiteral(TESSARIN_PROGRAM),
                          {c.what == 1 ? "--find-string" : "--find-refs", QString::fromUtf8(c.text), jar});
            QVERIFY(program.waitForFinished(30000));
            // The complaint must show in the exit code as well as on the error output.
            QCOMPARE(program.exitCode(), 2);
            // c.reason already starts with the entry name, so the jar's path and "!/" in front of
            // it make up the whole location.
            QCOMPARE(QString::fromUtf8(program.readAllStandardError()),
                     QStringLiteral("tessarin: ") + QFileInfo(jar).canonicalFilePath() + "!/" + c.reason + "\n");
        }
        // A name search reads no pool: nothing to tell.
        pane->m_pText->setText(QStringLiteral("Dangles"));
        pane->m_pWhat->setCurrentIndex(0);
        pane->OnFind();
        QTRY_VERIFY(!pane->IsSearching());
        QCOMPARE(pane->m_pSummary->text(), QStringLiteral("1 match in 2 classes"));
    }

    void enterOnAResultOpensItsClassAtItsMember()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_jar + "!/" + kDerived));
        CFindPane* pane = OpenPane(app);
        pane->m_pText->setText(QStringLiteral("Base"));
        pane->OnFind();
        QTRY_VERIFY(!pane->IsSearching());
        // The pane starts out minding case: "Base" gives toBase(), the class Base and resetBase(),
        // so row 2 is resetBase(). If case were ignored, baseCount would stand there.
        QCOMPARE(Rows(pane).value(2), "org/example/Base.class: public void resetBase ()");
        pane->m_pResults->setCurrentIndex(pane->m_pModel->index(2, 0));
        QTest::keyClick(pane->m_pResults, Qt::Key_Return);
        // Derived was shown, so Enter has changed the document to another entry of the same jar,
        // and the current row below is the member found.
        QCOMPARE(app.Doc()->GetPathName(), m_jar + "!/" + kBase);
        const QModelIndex current = Members(app.View())->currentIndex();
        QCOMPARE(current.data().toString(), QStringLiteral("public void resetBase ()"));
        // A class line opens the class; a double click does what Enter does.
        const QRect row = pane->m_pResults->visualRect(pane->m_pModel->index(0, 1));
        QTest::mouseClick(pane->m_pResults->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(pane->m_pResults->viewport(), Qt::LeftButton, {}, row.center());
        // Row 0 is toBase() of Derived, so the double click leads back to the first class, at that
        // method.
        QCOMPARE(app.Doc()->GetPathName(), m_jar + "!/" + kDerived);
        QCOMPARE(Members(app.View())->currentIndex().data().toString(), QStringLiteral("public void toBase ()"));
    }

    void resultsShowWhileSearchingAndStopEndsIt()
    {
        // Enough classes that the search takes many slices of one class each.
        std::vector<std::pair<QString, QByteArray>> entries;
        for (int i = 0; i < 400; ++i) {
            // Each class name contains "many" and the classes have no members to match, so one
            // class searched gives one row. The checks below use this to compare rows with
            // classes.
            const std::string name = "many/C" + std::to_string(i);
            entries.emplace_back(QString::fromStdString(name + ".class"), BuiltClass(name, "java/lang/Object"));
        }
        const QString jar = m_scratch->Path(QStringLiteral("many.jar"));
        WriteZip(jar, entries);
        CTestApp app;
        QVERIFY(app.InitInstance(jar + "!/many/C0.class"));
        CFindPane* pane = OpenPane(app);
        // Must be set before OnFind(): with longer slices all 400 classes could be done before the
        // test gets to press Stop.
        pane->m_sliceMs = 0;
        pane->m_pText->setText(QStringLiteral("many"));
        pane->OnFind();
        QTRY_VERIFY(pane->m_pModel->rowCount() >= 3);
        QVERIFY(pane->IsSearching());
        QVERIFY(pane->m_pStop->isEnabled());
        QTest::mouseClick(pane->m_pStop, Qt::LeftButton);
        QVERIFY(!pane->IsSearching());
        const int found = pane->m_pModel->rowCount();
        QVERIFY(found < 400);
        // Holds because of the one match per class, and shows that the class counted last also has
        // its row in the list.
        QCOMPARE(pane->m_pProgress->value(), found);
        // Turns the event loop for a while, so that a slice still waiting after Stop would run and
        // add rows.
        QTest::qWait(50);
        QCOMPARE(pane->m_pModel->rowCount(), found);
        QCOMPARE(pane->m_pSummary->text(),
                 QStringLiteral("Stopped: %1 matches, after %1 of 400 classes").arg(found));

        // Closing the pane stops its search too.
        pane->OnFind();
        QTRY_VERIFY(pane->m_pModel->rowCount() >= 1);
        QVERIFY(pane->close());
        QVERIFY(!pane->IsSearching());
        QVERIFY(pane->m_pSummary->text().startsWith(QStringLiteral("Stopped: ")));
    }

    void findInArchiveCommand()
    {
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        QAction* action = app.Action(ID_EDIT_FIND_ARCHIVE);
        QCOMPARE(action->text(), QStringLiteral("Find in &Archive...\tCtrl+Shift+F"));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        // Enabled even with no class shown; the pane itself then says why it does not search.
        QVERIFY(action->isEnabled());
        CFindPane* pane = OpenPane(app);
        // With no class shown there is nowhere to search.
        pane->m_pText->setText(QStringLiteral("x"));
        pane->OnFind();
        QVERIFY(!pane->IsSearching());
        QCOMPARE(pane->m_pSummary->text(), QStringLiteral("Open a class to search where it is"));
        // A class file on its own is searched with the other classes of its folder.
        QCOMPARE(CFindPane::SourceOf(Fixture("Simple.class")), QFileInfo(Fixture("Simple.class")).absolutePath());
        // For an entry the part from "!/" on is dropped, which leaves the archive.
        QCOMPARE(CFindPane::SourceOf(m_jar + "!/" + kBase), m_jar);
    }

private:
    // Runs the command and looks the pane up among the frame's children, so the result is null if
    // there is none. A hidden pane is still returned, with a warning in the test log instead of a
    // failure.
    static CFindPane* OpenPane(CTestApp& app)
    {
        app.Run(ID_EDIT_FIND_ARCHIVE);
        auto* pane = app.Frame()->findChild<CFindPane*>();
        if (pane && !pane->isVisible())
            qWarning("the find pane is hidden");
        return pane;
    }
    // Joins the model's two columns, the entry and the match, as "entry: match", in the order of
    // the model's rows.
    static QStringList Rows(const CFindPane* pane)
    {
        QStringList rows;
        for (int row = 0; row < pane->m_pModel->rowCount(); ++row)
            rows.append(pane->m_pModel->index(row, 0).data().toString() + ": " +
                        pane->m_pModel->index(row, 1).data().toString());
        return rows;
    }

    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
    std::unique_ptr<CScratch> m_scratch;
    // The canonical path of find.jar, set by init(); "!/" and an entry name are appended to open a
    // class in it.
    QString m_jar;
};

QTEST_MAIN(ViewerFindTest)
#include "ViewerFindTest.moc"
