#include "ClassFilePane.h"
#include "CodePane.h"
#include "CommandId.h"
#include "Diagnostics.h"
#include "JavaClass.h"
#include "MainFrame.h"
#include "ViewerTestSupport.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <memory>

// View > Class File: the whole class file as --print --verbose writes it, its find
// field, the member list's current member scrolled to, a "#n" followed to its pool
// entry; and View > Code with the method's stack map frames under its code.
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
        QVERIFY(pane->isHidden());
        // Nothing is built for a hidden pane.
        QCOMPARE(pane->Text(), QString());
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_CLASS_FILE));
        QVERIFY(app.Action(ID_VIEW_CLASS_FILE)->isChecked());
        const QString text = pane->Text();
        QVERIFY2(text.startsWith(QStringLiteral("Classfile ") + Fixture("code/Flow.class") + u'\n'), qPrintable(text.left(200)));
        QVERIFY(text.contains(QStringLiteral("\n  SHA-256 checksum ")));
        QVERIFY(text.contains(QStringLiteral("\nConstant pool:\n")));
        QVERIFY(text.contains(QStringLiteral("\n      StackMapTable: number_of_entries = ")));
        QVERIFY(pane->m_ctlText->font().fixedPitch() || pane->m_ctlText->font().styleHint() == QFont::Monospace ||
                QFontInfo(pane->m_ctlText->font()).fixedPitch());

        // The member made current is scrolled to: its entry's line holds its declaration.
        SelectMember(app, "tryCatchFinally");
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

    void findsWithCountAndF3()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Flow.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_CLASS_FILE));
        auto* pane = static_cast<CClassFilePane*>(app.Frame()->Pane(ID_VIEW_CLASS_FILE));
        const QString text = pane->Text();
        const int total = static_cast<int>(text.count(QStringLiteral("Code:")));
        QVERIFY(total > 2);
        pane->m_pFind->setText(QStringLiteral("Code:"));
        QCOMPARE(pane->m_pCount->text(), QStringLiteral("1 of %1").arg(total));
        const int first = pane->CurrentLine();
        pane->m_pFind->setFocus();
        QTest::keyClick(pane->m_pFind, Qt::Key_F3);
        QCOMPARE(pane->m_pCount->text(), QStringLiteral("2 of %1").arg(total));
        QVERIFY(pane->CurrentLine() > first);
        QTest::keyClick(pane->m_pFind, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(pane->CurrentLine(), first);
        // Back past the first is the last.
        QTest::keyClick(pane->m_pFind, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(pane->m_pCount->text(), QStringLiteral("%1 of %1").arg(total));

        // Case matters unless it is ignored.
        pane->m_pFind->setText(QStringLiteral("code:"));
        QCOMPARE(pane->m_pCount->text(), QStringLiteral("No matches"));
        pane->m_pIgnoreCase->setChecked(true);
        QCOMPARE(pane->m_pCount->text(), QStringLiteral("%1 matches").arg(total));
        QVERIFY(pane->FindNext());
        QVERIFY(pane->m_pCount->text().endsWith(QStringLiteral(" of %1").arg(total)));
        pane->m_pFind->clear();
        QCOMPARE(pane->m_pCount->text(), QString());
    }

    void codeShowsItsStackMapFrames()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Flow.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_CODE));
        SelectMember(app, "tryCatchFinally");
        const QString code = app.CodePane()->Text();
        const qsizetype table = code.indexOf(QStringLiteral("\n    StackMapTable: number_of_entries = "));
        QVERIFY2(table > code.indexOf(QStringLiteral("\n    LocalVariableTable:\n")), qPrintable(code));
        QVERIFY(code.indexOf(QStringLiteral("\n      frame_type = "), table) > table);
    }

private:
    static void SelectMember(CTestApp& app, const char* name)
    {
        const auto& entries = MemberModel(app.View())->Entries();
        for (const auto& entry : entries) {
            if (entry.m_pMember->m_name == name) {
                const int row = MemberModel(app.View())->RowOf(entry.m_pMember);
                Members(app.View())->setCurrentIndex(MemberModel(app.View())->index(row));
                return;
            }
        }
        QFAIL(name);
    }

    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
};

QTEST_MAIN(ViewerClassFileTest)
#include "ViewerClassFileTest.moc"
