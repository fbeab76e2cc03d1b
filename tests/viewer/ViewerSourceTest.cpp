#include "CommandId.h"
#include "Diagnostics.h"
#include "JavaHighlighter.h"
#include "MainFrame.h"
#include "PaneFindBar.h"
#include "SourcePane.h"
#include "ViewerTestSupport.h"
#include "ZipWriter.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <memory>

// View > Source: the decompiler's text of the class, built away from the window's thread.
class ViewerSourceTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    void init() { m_settings = std::make_unique<CTestSettings>(); }

    // Ctrl+U shows the pane; the source comes from a worker while the window goes on.
    void sourceIsWrittenOffTheWindowsThread()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Members.class")));
        app.Frame()->show();
        QAction* command = app.Frame()->FindCommand(ID_VIEW_SOURCE);
        QCOMPARE(command->shortcut(), QKeySequence(QStringLiteral("Ctrl+U")));
        QVERIFY(app.Run(ID_VIEW_SOURCE));
        CSourcePane* pane = Pane(app);
        QVERIFY(pane->isVisible());
        // Asked for and not yet there: the call came back before the decompiler finished.
        QVERIFY(pane->IsBuilding());
        QVERIFY(pane->Text().isEmpty());
        QTRY_VERIFY(!pane->IsBuilding());
        QVERIFY2(pane->Text().contains(QStringLiteral("public class Members implements ")),
                 qPrintable(pane->Text()));
        QCOMPARE(pane->m_pText->font().family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
        auto* numbers = pane->findChild<QWidget*>(QStringLiteral("IDC_SOURCE_LINES"));
        QVERIFY(numbers->width() >= pane->m_pText->fontMetrics().horizontalAdvance(QStringLiteral("99")));
        QVERIFY(pane->m_pReasons->isHidden());
        QVERIFY(app.Run(ID_VIEW_SOURCE));
        QVERIFY(pane->isHidden());
    }

    // A class opened while an older one is still being written shows, and only it.
    void aNewerClassWinsOverAnOlderResult()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Large.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_SOURCE));
        CSourcePane* pane = Pane(app);
        QVERIFY(pane->IsBuilding());
        QVERIFY(app.Open(Fixture("Simple.class")));
        QSignalSpy built(pane, &CSourcePane::built);
        QTRY_VERIFY(!pane->IsBuilding());
        QVERIFY(pane->Text().contains(QStringLiteral("class Simple")));
        // The older build's end, if it comes now, changes nothing.
        QTest::qWait(300);
        QCOMPARE(built.count(), 1);
        QVERIFY(!pane->Text().contains(QStringLiteral("class Large")));
    }

    // Selecting a member scrolls to its declaration and marks it, overloads told apart.
    void memberSelectionScrollsToItsDeclaration()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Members.class")));
        app.Frame()->resize(550, 500);
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_SOURCE));
        CSourcePane* pane = Pane(app);
        QTRY_VERIFY(!pane->IsBuilding());
        const QStringList lines = pane->Text().split(u'\n');
        const struct {
            const char* name;
            const char* descriptor;
            const char* line;
        } cases[] = {
            {"sum", nullptr, "static int sum(int... "},
            {"names", nullptr, "> names;"},
            {"<init>", "(I)V", "private Members(int "},
            {"<init>", "()V", "public Members() {"},
            {"RATIO", nullptr, "public static final double RATIO = 2.5;"},
        };
        for (const auto& c : cases) {
            SelectMember(app, c.name, c.descriptor);
            QVERIFY2(pane->MarkedLine() >= 0, c.name);
            QVERIFY2(lines[pane->MarkedLine()].contains(QLatin1String(c.line)), qPrintable(lines[pane->MarkedLine()]));
            // In sight: the line lies inside the text's viewport.
            const QRect line = pane->m_pText->cursorRect(
                QTextCursor(pane->m_pText->document()->findBlockByNumber(pane->MarkedLine())));
            QVERIFY2(line.top() >= 0 && line.bottom() <= pane->m_pText->viewport()->height(), c.name);
            QVERIFY(!pane->m_pText->extraSelections().isEmpty());
        }
        Members(app.View())->clearSelection();
        Members(app.View())->setCurrentIndex({});
        QCOMPARE(pane->MarkedLine(), -1);
    }

    // The find bar: count, F3 and Shift+F3 round the matches, ignoring case when asked.
    void findBarStepsThroughTheMatches()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Members.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_SOURCE));
        CSourcePane* pane = Pane(app);
        QTRY_VERIFY(!pane->IsBuilding());
        CPaneFindBar* bar = pane->m_pFind;
        const QString text = pane->Text();
        const int exact = static_cast<int>(text.count(QStringLiteral("members")));
        const int folded = static_cast<int>(text.count(QStringLiteral("members"), Qt::CaseInsensitive));
        QVERIFY(folded > exact && exact >= 0);
        bar->m_pField->setFocus();
        QTest::keyClicks(bar->m_pField, QStringLiteral("Members"));
        const int cased = static_cast<int>(text.count(QStringLiteral("Members")));
        QVERIFY(cased >= 2);
        QCOMPARE(bar->MatchCount(), cased);
        QCOMPARE(bar->CurrentMatch(), 1);
        QCOMPARE(bar->m_pCount->text(), QStringLiteral("1 of %1").arg(cased));
        QCOMPARE(pane->m_pText->textCursor().selectedText(), QStringLiteral("Members"));
        QTest::keyClick(bar->m_pField, Qt::Key_F3);
        QCOMPARE(bar->CurrentMatch(), 2);
        // F3 answers with the focus in the text too, and Shift+F3 goes back, past the first to the last.
        pane->m_pText->setFocus();
        QTest::keyClick(pane->m_pText, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(bar->CurrentMatch(), 1);
        QTest::keyClick(pane->m_pText, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(bar->CurrentMatch(), cased);
        QTest::keyClick(pane->m_pText, Qt::Key_F3);
        QCOMPARE(bar->CurrentMatch(), 1);
        bar->m_pIgnoreCase->setChecked(true);
        QCOMPARE(bar->MatchCount(), folded);
        bar->m_pField->setText(QStringLiteral("no such text"));
        QCOMPARE(bar->MatchCount(), 0);
        QCOMPARE(bar->m_pCount->text(), QStringLiteral("no match"));
        // Ctrl+F is still the member filter's.
        QTest::keyClick(pane->m_pText, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!bar->m_pField->hasFocus());
    }

    // A type name is a link: Enter on it opens the class, as the Details pane's links do.
    void typeNamesAreLinks()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Outer.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_SOURCE));
        CSourcePane* pane = Pane(app);
        QTRY_VERIFY(!pane->IsBuilding());
        const QString text = pane->Text();
        // The nested classes are read from the files beside the class and written inside it.
        const qsizetype inner = text.indexOf(QStringLiteral("class Inner"));
        QVERIFY2(inner > 0, qPrintable(text));
        const int at = static_cast<int>(inner + 6);
        QCOMPARE(pane->LinkAt(at), QStringLiteral("Outer$Inner"));
        // A keyword is none, nor a name in a comment.
        QCOMPARE(pane->LinkAt(static_cast<int>(inner)), QString());
        QTextCursor cursor(pane->m_pText->document());
        cursor.setPosition(at);
        pane->m_pText->setTextCursor(cursor);
        pane->m_pText->setFocus();
        QTest::keyClick(pane->m_pText, Qt::Key_Return);
        QTRY_VERIFY(app.Doc()->GetPathName().endsWith(QStringLiteral("Outer$Inner.class")));
    }

    // A class inside an archive gets its nested classes from the entries beside it, as --source does.
    void anArchiveEntryHasItsNestedClasses()
    {
        CScratch scratch;
        const QString jar = scratch.Path(QStringLiteral("nested.jar"));
        WriteZip(jar, {{QStringLiteral("lib/Outer.class"), ReadWhole(Fixture("Outer.class"))},
                       {QStringLiteral("lib/Outer$Inner.class"), ReadWhole(Fixture("Outer$Inner.class"))},
                       {QStringLiteral("lib/Outer$Nested.class"), ReadWhole(Fixture("Outer$Nested.class"))}});
        CTestApp app;
        QVERIFY(app.InitInstance(jar + QStringLiteral("!/lib/Outer.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_SOURCE));
        CSourcePane* pane = Pane(app);
        QTRY_VERIFY(!pane->IsBuilding());
        const QString text = pane->Text();
        QVERIFY2(text.contains(QStringLiteral("    public class Inner {")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("static class Nested {")), qPrintable(text));
    }

    // A method left as bytecode is marked, with its reason under the text and on its line.
    void aMethodNotDecompiledIsMarked()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        app.Frame()->show();
        CSourcePane* pane = Pane(app);
        pane->m_limits.steps = 1;
        QVERIFY(app.Run(ID_VIEW_SOURCE));
        QTRY_VERIFY(!pane->IsBuilding());
        QVERIFY(!pane->NotDecompiledLines().empty());
        QVERIFY(pane->m_pReasons->isVisible());
        QVERIFY2(pane->m_pReasons->text().contains(QStringLiteral(" not decompiled: ")), qPrintable(pane->m_pReasons->text()));
        const QStringList lines = pane->Text().split(u'\n');
        for (const auto& [line, reason] : pane->NotDecompiledLines()) {
            QVERIFY(lines[line].trimmed().endsWith(u'{'));
            QVERIFY(!reason.isEmpty());
        }
        QVERIFY(pane->m_pText->extraSelections().size() >= static_cast<qsizetype>(pane->NotDecompiledLines().size()));
    }

    // The colours read on either ground: dark text on a light one, light on a dark one.
    void coloursFollowThePalette()
    {
        QPlainTextEdit text;
        CJavaHighlighter highlighter(text.document());
        highlighter.SetPalette(QPalette(Qt::white));
        for (const QTextCharFormat* format : {&highlighter.m_keyword, &highlighter.m_literal, &highlighter.m_comment,
                                              &highlighter.m_annotation})
            QVERIFY(format->foreground().color().lightness() < 128);
        highlighter.SetPalette(DarkPalette());
        for (const QTextCharFormat* format : {&highlighter.m_keyword, &highlighter.m_literal, &highlighter.m_comment,
                                              &highlighter.m_annotation})
            QVERIFY(format->foreground().color().lightness() > 128);
        QCOMPARE(highlighter.m_link.foreground().color(), DarkPalette().color(QPalette::Link));
    }

private:
    static CSourcePane* Pane(CTestApp& app) { return static_cast<CSourcePane*>(app.Frame()->Pane(ID_VIEW_SOURCE)); }

    static void SelectMember(CTestApp& app, const char* name, const char* descriptor)
    {
        for (const auto& entry : MemberModel(app.View())->Entries()) {
            if (entry.m_pMember->m_name == name && (!descriptor || entry.m_pMember->m_descriptor == descriptor)) {
                const QModelIndex index = MemberModel(app.View())->index(MemberModel(app.View())->RowOf(entry.m_pMember));
                Members(app.View())->setCurrentIndex(index);
                Members(app.View())->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect);
                return;
            }
        }
        QFAIL(name);
    }

    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
};

QTEST_MAIN(ViewerSourceTest)
#include "ViewerSourceTest.moc"
