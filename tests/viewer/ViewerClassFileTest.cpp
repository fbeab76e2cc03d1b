#include "ClassFilePane.h"
#include "CodePane.h"
#include "CommandId.h"
#include "Diagnostics.h"
#include "JavaClass.h"
#include "MainFrame.h"
#include "PaneFindBar.h"
#include "ViewerTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <memory>

// View > Class File: the whole class file as --print --verbose writes it, its find
// bar, the member list's current member scrolled to, a "#n" followed to its pool entry.
class ViewerClassFileTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    void init() { m_settings = std::make_unique<CTestSettings>(); }
    void cleanup() { m_settings.reset(); }

    void showsTheVerboseText()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Flow.class")));
        auto* pane = static_cast<CClassFilePane*>(app.Frame()->Pane(ID_VIEW_CLASS_FILE));
        QVERIFY(pane);
        // Built only while shown, as the pool's pane (ViewerPanesTest).
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_CLASS_FILE));
        const QString text = pane->Text();
        QVERIFY2(text.startsWith(QStringLiteral("Classfile ") + Fixture("code/Flow.class") + u'\n'), qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("\n  SHA-256 checksum ")));
        QVERIFY(text.contains(QStringLiteral("\nConstant pool:\n")));
        QVERIFY(text.contains(QStringLiteral("\n      StackMapTable: number_of_entries = ")));
        QVERIFY(pane->m_ctlText->font().fixedPitch() || pane->m_ctlText->font().styleHint() == QFont::Monospace ||
                QFontInfo(pane->m_ctlText->font()).fixedPitch());

        // The member made current is scrolled to: its entry's line holds its declaration.
        SelectMemberNamed(app.View(), "tryCatchFinally");
        QCOMPARE(pane->m_ctlText->textCursor().block().text(), QStringLiteral("  int tryCatchFinally(java.io.InputStream);"));

        // A #n is a link to the pool's entry.
        const int line = pane->CurrentLine() + 6;  // "         1: invokevirtual #7 ..."
        const QTextBlock block = pane->m_ctlText->document()->findBlockByNumber(line);
        QVERIFY2(block.text().contains(QStringLiteral("invokevirtual #7")), qPrintable(block.text()));
        QTextCursor at(block);
        at.setPosition(block.position() + static_cast<int>(block.text().indexOf(u'#')) + 1);
        const QPoint point = pane->m_ctlText->cursorRect(at).center() + QPoint(2, 0);
        QTest::mouseClick(pane->m_ctlText->viewport(), Qt::LeftButton, {}, point);
        QVERIFY2(pane->m_ctlText->textCursor().block().text().startsWith(QStringLiteral("   #7 = Methodref")),
                 qPrintable(pane->m_ctlText->textCursor().block().text()));
        QVERIFY(pane->ShowEntry(1));
        QVERIFY(pane->m_ctlText->textCursor().block().text().startsWith(QStringLiteral("   #1 = ")));
        QVERIFY(!pane->ShowEntry(60000));
    }

    // The panes' find bar: a count, F3 and Shift+F3 around the ends, case ignored when asked.
    void findsWithCountAndF3()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Flow.class")));
        app.Frame()->show();
        // The keys are shortcuts of the pane: they answer in an active window.
        QVERIFY(QTest::qWaitForWindowActive(app.Frame()));
        QVERIFY(app.Run(ID_VIEW_CLASS_FILE));
        auto* pane = static_cast<CClassFilePane*>(app.Frame()->Pane(ID_VIEW_CLASS_FILE));
        CPaneFindBar* bar = pane->m_pFind;
        const QString text = pane->Text();
        const int total = static_cast<int>(text.count(QStringLiteral("Code:")));
        QVERIFY(total > 2);
        bar->m_pField->setText(QStringLiteral("Code:"));
        QCOMPARE(bar->m_pCount->text(), QStringLiteral("1 of %1").arg(total));
        const int first = pane->CurrentLine();
        bar->m_pField->setFocus();
        QTest::keyClick(bar->m_pField, Qt::Key_F3);
        QCOMPARE(bar->m_pCount->text(), QStringLiteral("2 of %1").arg(total));
        QVERIFY(pane->CurrentLine() > first);
        QTest::keyClick(bar->m_pField, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(pane->CurrentLine(), first);
        // Back past the first is the last; F3 answers in the text too.
        pane->m_ctlText->setFocus();
        QTest::keyClick(pane->m_ctlText, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(bar->m_pCount->text(), QStringLiteral("%1 of %1").arg(total));

        // Case matters unless it is ignored.
        bar->m_pField->setText(QStringLiteral("code:"));
        QCOMPARE(bar->m_pCount->text(), QStringLiteral("no match"));
        bar->m_pIgnoreCase->setChecked(true);
        QCOMPARE(bar->m_pCount->text(), QStringLiteral("%1 matches").arg(total));
        bar->FindNext();
        QVERIFY(bar->m_pCount->text().endsWith(QStringLiteral(" of %1").arg(total)));
        bar->m_pField->clear();
        QCOMPARE(bar->m_pCount->text(), QString());
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
};

QTEST_MAIN(ViewerClassFileTest)
#include "ViewerClassFileTest.moc"
