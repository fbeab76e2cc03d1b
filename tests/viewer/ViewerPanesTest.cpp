#include "ClassBuilder.h"
#include "ClassFilePane.h"
#include "CodePane.h"
#include "DamageNotice.h"
#include "CommandId.h"
#include "DetailsPane.h"
#include "Diagnostics.h"
#include "MainFrame.h"
#include "PoolListModel.h"
#include "PoolPane.h"
#include "JavaClass.h"
#include "ViewerTestSupport.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMessageBox>
#include <QScrollBar>
#include <QStatusBar>
#include <QListView>
#include <QStringListModel>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <algorithm>
#include <memory>

// View > Constant Pool and View > Code: the panes' texts, the pool's filter and
// Copy, how they follow the document and the member list, and an operand followed
// from the code to its entry.
class ViewerPanesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    // Fresh settings for each test, so a pane left open by one test is not remembered by the next.
    void init() { m_settings = std::make_unique<CTestSettings>(); }
    void cleanup() { m_settings.reset(); }

    // The Constant Pool and Class File panes are built only while shown, and follow the
    // document: opened while hidden, a class is shown when the pane is shown again.
    void buildsOnlyWhileShown_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Constant Pool") << int{ID_VIEW_CONSTANT_POOL};
        QTest::newRow("Class File") << int{ID_VIEW_CLASS_FILE};
    }

    void buildsOnlyWhileShown()
    {
        QFETCH(int, command);
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Lambdas.class")));
        QWidget* pane = app.Frame()->Pane(command);
        QVERIFY(pane);
        // What the pane shows, in a word: the pool's rows, or the class file's first line.
        const auto shown = [&] {
            if (command == ID_VIEW_CONSTANT_POOL)
                return QString::number(app.PoolPane()->m_pModel->Rows().size());
            return static_cast<CClassFilePane*>(pane)->Text().section(u'\n', 0, 0).section(u'/', -1);
        };
        const QString lambdas = command == ID_VIEW_CONSTANT_POOL ? QStringLiteral("84") : QStringLiteral("Lambdas.class");
        const QString simple = command == ID_VIEW_CONSTANT_POOL ? QStringLiteral("23") : QStringLiteral("Simple.class");
        const QString none = command == ID_VIEW_CONSTANT_POOL ? QStringLiteral("0") : QString();
        QVERIFY(pane->isHidden());
        QVERIFY(!app.Action(command)->isChecked());
        // Nothing is built for a hidden pane.
        QCOMPARE(shown(), none);

        app.Frame()->show();
        QVERIFY(app.Run(command));
        QVERIFY(pane->isVisible());
        QVERIFY(app.Action(command)->isChecked());
        QCOMPARE(shown(), lambdas);
        QVERIFY(app.Open(Fixture("Simple.class")));
        QCOMPARE(shown(), simple);
        // Opened while hidden, the pane is built when it is shown again.
        QVERIFY(app.Run(command));
        QVERIFY(pane->isHidden());
        QVERIFY(app.Open(Fixture("Lambdas.class")));
        QCOMPARE(shown(), simple);
        QVERIFY(app.Run(command));
        QCOMPARE(shown(), lambdas);
    }

    void showsOneRowPerEntry()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Lambdas.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_CONSTANT_POOL));
        CPoolPane* pane = app.PoolPane();
        const auto& rows = pane->m_pModel->Rows();
        QCOMPARE(rows.size(), std::size_t{84});
        QCOMPARE(rows[0].m_index, QStringLiteral("#1"));
        QCOMPARE(rows[0].m_tag, QStringLiteral("Methodref"));
        QCOMPARE(rows[0].m_value, QStringLiteral("#2.#3  // java/lang/Object.\"<init>\":()V"));
        QCOMPARE(rows[4].m_tag, QStringLiteral("Utf8"));
        QCOMPARE(rows[4].m_value, QStringLiteral("<init>"));
        QCOMPARE(rows[6].m_value, QStringLiteral("#0:#8  // #0:makeConcatWithConstants:(Ljava/lang/String;I)Ljava/lang/String;"));
    }

    void filtersAndCopies()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Lambdas.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_CONSTANT_POOL));
        CPoolPane* pane = app.PoolPane();

        pane->m_pFilter->setText(QStringLiteral("MAKECONCAT"));
        QCOMPARE(pane->m_pFiltered->rowCount(), 8);
        pane->m_ctlEntries->selectRow(0);
        pane->m_ctlEntries->setFocus();
        QTest::keySequence(pane->m_ctlEntries, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("#7 = InvokeDynamic #0:#8  // #0:makeConcatWithConstants:(Ljava/lang/String;I)Ljava/lang/String;"));
        // Without a selection Copy takes every row shown.
        pane->m_ctlEntries->clearSelection();
        QCOMPARE(pane->CopyText().count(u'\n'), 7);
        pane->m_pFilter->clear();
        QCOMPARE(pane->m_pFiltered->rowCount(), 84);
    }

    void codeFollowsTheCurrentMethod()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Flow.class")));
        app.Frame()->show();
        CCodePane* pane = app.CodePane();
        QVERIFY(pane->isHidden());
        QVERIFY(app.Run(ID_VIEW_CODE));
        QVERIFY(app.Action(ID_VIEW_CODE)->isChecked());
        QCOMPARE(pane->Text(), QString());

        SelectMemberNamed(app.View(), "tryCatchFinally");
        const QString code = pane->Text();
        QVERIFY2(code.startsWith(QStringLiteral("  int tryCatchFinally(java.io.InputStream);\n"
                                                "    Code:\n"
                                                "       0: aload_1\n"
                                                "       1: invokevirtual #7                  // Method java/io/InputStream.read:()I\n")),
                 qPrintable(code));
        QVERIFY(code.contains(QStringLiteral("\n           0     5    17   Class java/io/IOException\n")));
        QVERIFY(code.contains(QStringLiteral("\n    LocalVariableTable:\n")));
        // The method's stack map frames under its code.
        const qsizetype table = code.indexOf(QStringLiteral("\n    StackMapTable: number_of_entries = "));
        QVERIFY2(table > code.indexOf(QStringLiteral("\n    LocalVariableTable:\n")), qPrintable(code));
        QVERIFY(code.indexOf(QStringLiteral("\n      frame_type = "), table) > table);

        // A field has no code; while the pane is hidden nothing is built.
        SelectMemberNamed(app.View(), "state");
        QCOMPARE(pane->Text(), QStringLiteral("  private int state;"));
        QVERIFY(app.Run(ID_VIEW_CODE));
        SelectMemberNamed(app.View(), "locked");
        QCOMPARE(pane->Text(), QStringLiteral("  private int state;"));
        QVERIFY(app.Run(ID_VIEW_CODE));
        QVERIFY(pane->Text().startsWith(QStringLiteral("  synchronized void locked();\n")));
        // Copy takes the selected rows, or all of them.
        QCOMPARE(pane->CopyText(), pane->Text());
        pane->m_ctlCode->selectionModel()->select(pane->m_pLines->index(2), QItemSelectionModel::Select);
        pane->m_ctlCode->selectionModel()->select(pane->m_pLines->index(1), QItemSelectionModel::Select);
        pane->m_ctlCode->setFocus();
        QTest::keySequence(pane->m_ctlCode, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("    Code:\n       0: aload_0"));
        // A new record: nothing is current.
        QVERIFY(app.Open(Fixture("Simple.class")));
        QCOMPARE(pane->Text(), QString());
    }

    // A line longer than the pane is wide scrolls into sight, whole, rather than being cut.
    void longLinesScrollIntoSight()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Flow.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_CODE));
        SelectMemberNamed(app.View(), "tryCatchFinally");
        CCodePane* pane = app.CodePane();
        pane->m_ctlCode->setFixedWidth(200);
        int longest = 0;
        int widestRow = 0;
        const QFontMetrics metrics(pane->m_ctlCode->font());
        for (int row = 0; row < pane->m_pLines->rowCount(); ++row) {
            const int width = metrics.horizontalAdvance(pane->m_pLines->index(row).data().toString());
            if (width > longest) {
                longest = width;
                widestRow = row;
            }
        }
        QVERIFY(longest > 200);
        QTRY_VERIFY(pane->m_ctlCode->horizontalScrollBar()->maximum() > 0);
        QVERIFY(pane->m_ctlCode->visualRect(pane->m_pLines->index(widestRow)).width() >= longest);
        // The first row is a short declaration: every row is as wide as the widest, not as it.
        QCOMPARE(pane->m_ctlCode->visualRect(pane->m_pLines->index(0)).width(),
                 pane->m_ctlCode->visualRect(pane->m_pLines->index(widestRow)).width());
    }

    void clickOnOperandShowsItsEntry()
    {
        QCOMPARE(CCodePane::OperandAt(QStringLiteral("   1: invokevirtual #7   // Method x"), 20), 7);
        QCOMPARE(CCodePane::OperandAt(QStringLiteral("   1: invokevirtual #17  // Method x"), 22), 17);
        QCOMPARE(CCodePane::OperandAt(QStringLiteral("   1: invokevirtual #17  // Method x"), 3), 0);
        QCOMPARE(CCodePane::OperandAt(QStringLiteral("   2: invokedynamic #7,  0  // InvokeDynamic #0:run"), 46), 0);

        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Flow.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_CODE));
        SelectMemberNamed(app.View(), "tryCatchFinally");
        CCodePane* code = app.CodePane();
        // Row 3 is "       1: invokevirtual #7 ..."; the click lands on the 7.
        const QString line = code->m_pLines->index(3).data().toString();
        const QPoint at = code->CharacterPosition(3, static_cast<int>(line.indexOf(u'#')) + 1);
        QTest::mouseClick(code->m_ctlCode->viewport(), Qt::LeftButton, {}, at);
        CPoolPane* pool = app.PoolPane();
        QVERIFY(pool->isVisible());
        const QModelIndexList selected = pool->m_ctlEntries->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data().toString(), QStringLiteral("#7"));
    }

    // The text is built when the method becomes current: the largest fixture method at once.
    void largeMethodShowsAtOnce()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Large.class")));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_CODE));
        QElapsedTimer timer;
        timer.start();
        SelectMemberNamed(app.View(), "loop");
        const qint64 elapsed = timer.elapsed();
        qInfo("47,888 bytes of code shown in %lld ms", elapsed);
        QVERIFY(app.CodePane()->m_pLines->rowCount() > 10000);
        TIMED_VERIFY2(elapsed < 1000, "47,888 bytes of code within a second");
    }

    // Code and Details show the same member however it became current, and the class while none is.
    void everyPaneFollowsTheCurrentMember()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("code/Flow.class")));
        app.Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        QVERIFY(app.Run(ID_VIEW_CODE));
        QVERIFY(app.Run(ID_VIEW_DETAILS));
        CCodePane* code = app.CodePane();
        CFormClassView* view = app.View();
        QTreeView* list = Members(view);
        const auto agree = [&](const char* how) {
            const QString details = view->DetailsPane()->Text();
            const CJavaMember* member = view->CurrentMember();
            if (!member) {
                QVERIFY2(code->Text().isEmpty(), how);
                QVERIFY2(details.startsWith(QStringLiteral("Declaration:")), how);
                return;
            }
            // The code starts with the member's declaration as javap writes it, the details hold it too.
            const QString declared = code->Text().section(u'\n', 0, 0).trimmed().chopped(1);
            QVERIFY2(!declared.isEmpty() && details.contains(declared), qPrintable(how + (": " + details)));
        };
        list->setFocus();
        agree("at start");
        QVERIFY(!view->CurrentMember());

        const QRect row = list->visualRect(MemberModel(view)->index(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(view->CurrentMember(), MemberModel(view)->EntryAt(2)->m_pMember);
        agree("by a click");
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(view->CurrentMember(), MemberModel(view)->EntryAt(3)->m_pMember);
        agree("by a key");
        view->SelectMember(0);
        QCOMPARE(view->CurrentMember(), &app.Doc()->m_pClass->m_members[0]);
        agree("as a find result");

        QVERIFY(app.Open(Fixture("Simple.class")));
        agree("in another class");
        QVERIFY(app.Run(ID_GO_BACK));
        QVERIFY(!view->CurrentMember());
        agree("after Back");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        agree("by a click after Back");
    }

    // A hostile class: what a pane reads of it that is damaged is shown in that pane, in the
    // command line's words, and the status bar says the class is damaged; no message box.
    void damagedPartsAreShownWhereTheyAreRead()
    {
        CClassBuilder builder("p/Damaged");
        const std::uint16_t named = builder.Class("p/Other");
        const std::uint16_t handle =
            builder.MethodHandle(255, builder.Methodref(named, builder.NameAndType(builder.Utf8("m"), builder.Utf8("()V"))));
        builder.Field(0x0002, "state", "I", {builder.Attribute("Signature", {0x00, 0x00})});
        const std::vector<std::uint8_t> code = {0x2a, 0xb4, 0xff, 0xff, 0x57,  // aload_0; getfield #65535; pop
                                                0x2a, 0xb6, static_cast<std::uint8_t>(named >> 8),
                                                static_cast<std::uint8_t>(named), 0xb1};  // invokevirtual #Class
        builder.Method(0x0001, "run", "()V", {builder.Attribute("Code", CClassBuilder::CodeBody(2, 1, code))});
        builder.Method(0x0001, "clean", "()V", {builder.Code()});
        builder.Method(0x0001, "broken", "()V", {builder.Attribute("Code", CClassBuilder::CodeBody(1, 1, {0xcb}))});
        const std::vector<std::uint8_t> image = builder.Build();
        CScratch scratch;
        const QString path = scratch.Path(QStringLiteral("Damaged.class"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(image.data()), static_cast<qint64>(image.size()));
        file.close();
        const QString getfield = QStringLiteral("the code of method 1 at byte 1: #65535 is no constant pool entry");
        const QString invoke = QStringLiteral("the code of method 1 at byte 6: #%1 is a Class entry where invokevirtual "
                                              "needs a Methodref").arg(named);
        const QString pool = QStringLiteral("constant pool entry #%1: #%1 is a MethodHandle of kind 255, which is no "
                                            "reference kind").arg(handle);
        const QString signature = QStringLiteral("attribute Signature of field 0: the signature index 0 names no Utf8 entry");

        CTestApp app;
        QVERIFY(app.InitInstance(path));
        app.Frame()->show();
        // The class view reads nothing damaged: nothing is said.
        QCOMPARE(app.Frame()->MessageText(), QStringLiteral("Ready"));
        QVERIFY(app.Run(ID_VIEW_CODE));
        SelectMemberNamed(app.View(), "clean");
        CCodePane* codePane = app.CodePane();
        QVERIFY(codePane->m_pDamage->isHidden());
        QCOMPARE(app.Frame()->MessageText(), QStringLiteral("Ready"));

        // The code as javap writes it, under the notice.
        SelectMemberNamed(app.View(), "run");
        QVERIFY(codePane->m_pDamage->isVisible());
        QCOMPARE(codePane->m_pDamage->Reasons(), QStringList({getfield, invoke}));
        QCOMPARE(codePane->m_pDamage->Text(),
                 QStringLiteral("This method's code is damaged:\n\u2022 ") + getfield + QStringLiteral("\n\u2022 ") + invoke);
        QVERIFY(codePane->Text().contains(QStringLiteral("1: getfield      #65535              // #65535")));
        QCOMPARE(app.Frame()->MessageText(), "Damaged.class is damaged: " + getfield + " (and 1 more)");
        SelectMemberNamed(app.View(), "clean");
        QVERIFY(codePane->m_pDamage->isHidden());
        // The class is still damaged.
        QCOMPARE(app.Frame()->MessageText(), "Damaged.class is damaged: " + getfield + " (and 1 more)");
        // Code that cannot be decoded to its end says so too.
        SelectMemberNamed(app.View(), "broken");
        QCOMPARE(codePane->m_pDamage->Reasons(),
                 QStringList{"the code of method 3 cannot be decoded to its end; the \"error at\" lines say where"});
        QVERIFY(codePane->Text().contains(QStringLiteral("error at byte 0: ")));
        QCOMPARE(app.Frame()->MessageText(), "Damaged.class is damaged: " + getfield + " (and 2 more)");

        // The pool: the entry marked, the notice and the status bar counting it.
        QVERIFY(app.Run(ID_VIEW_CONSTANT_POOL));
        CPoolPane* poolPane = app.PoolPane();
        QCOMPARE(poolPane->m_pDamage->Reasons(), QStringList{pool});
        QVERIFY(poolPane->m_pDamage->isVisible());
        const QModelIndex entry = poolPane->m_pModel->index(handle - 1, CPoolListModel::columnIndex);
        QCOMPARE(entry.data().toString(), QStringLiteral("#%1").arg(handle));
        QVERIFY(entry.data(Qt::DecorationRole).value<QIcon>().isNull() == false);
        QCOMPARE(entry.data(Qt::ToolTipRole).toString(), pool.section(QStringLiteral(": "), 1));
        QVERIFY(poolPane->m_pModel->index(0, 0).data(Qt::DecorationRole).isNull());
        QCOMPARE(app.Frame()->MessageText(), "Damaged.class is damaged: " + getfield + " (and 3 more)");

        // Details: the malformed attribute, whichever member is shown.
        QVERIFY(app.Run(ID_VIEW_DETAILS));
        CDetailsPane* details = app.View()->DetailsPane();
        QCOMPARE(details->Damage(), QStringList{signature});
        QCOMPARE(app.Frame()->MessageText(), "Damaged.class is damaged: " + getfield + " (and 4 more)");

        // Class File: every part it reads, in the command line's words, the text as javap's.
        QVERIFY(app.Run(ID_VIEW_CLASS_FILE));
        auto* classFile = static_cast<CClassFilePane*>(app.Frame()->Pane(ID_VIEW_CLASS_FILE));
        QVERIFY(classFile->m_pDamage->isVisible());
        for (const QString& reason : {signature, pool, getfield, invoke})
            QVERIFY2(classFile->m_pDamage->Reasons().contains(reason), qPrintable(classFile->m_pDamage->Reasons().join(u'\n')));
        QVERIFY(classFile->Text().contains(QStringLiteral("1: getfield      #65535              // #65535")));
        QVERIFY(app.Frame()->MessageText().startsWith("Damaged.class is damaged: " + getfield));

        // With the status bar hidden, what the panes find waits there: no message box.
        QVERIFY(app.Run(ID_VIEW_STATUS_BAR));
        QVERIFY(app.Frame()->statusBar()->isHidden());
        QVERIFY(app.Run(ID_FILE_RELOAD));
        SelectMemberNamed(app.View(), "run");
        QVERIFY(codePane->m_pDamage->isVisible());
        const auto boxes = app.Frame()->findChildren<QMessageBox*>();
        QVERIFY(std::none_of(boxes.begin(), boxes.end(), [](const QMessageBox* box) { return box->isVisible(); }));
        QVERIFY(app.Run(ID_VIEW_STATUS_BAR));

        // A whole class: every notice goes, and the status bar says nothing of damage.
        QVERIFY(app.Open(Fixture("Simple.class")));
        QVERIFY(codePane->m_pDamage->isHidden());
        QVERIFY(poolPane->m_pDamage->isHidden());
        QVERIFY(classFile->m_pDamage->isHidden());
        QVERIFY(details->Damage().isEmpty());
        QCOMPARE(app.Frame()->MessageText(), QStringLiteral("Ready"));
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
};

QTEST_MAIN(ViewerPanesTest)
#include "ViewerPanesTest.moc"
