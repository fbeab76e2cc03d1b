/*
 * Drives the viewer window with clicks, keys and commands and checks which class each of them
 * leads to. The tests that follow a name start a CTestApp on a small jar, open a class by the
 * jar's path, "!/" and the entry name, and then read the outcome back from the header, the
 * document's path, the message or the history. The jar and the settings are made anew for every
 * test, so a test may rewrite the jar without disturbing the next. The rules for finding names in
 * a text are checked on CDetailsPane::ClassNames alone, without a window.
 */
#include "BuiltClasses.h"
#include "ClassLocator.h"
#include "ClassesPane.h"
#include "CommandId.h"
#include "DetailsPane.h"
#include "Diagnostics.h"
#include "Requirement.h"
#include "ViewerTestSupport.h"

#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTreeView>
#include <QTextCursor>
#include <memory>

// Following a class to the classes it names, in its archive and into the JDK.
class ViewerFollowTest : public QObject
{
    Q_OBJECT

private slots:
    // The scope is held by a member that no cleanup resets, so the empty sink stays in place for
    // all tests of this class.
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    void init()
    {
        m_settings = std::make_unique<CTestSettings>();
        m_scratch = std::make_unique<CScratch>();
        m_jar = QFileInfo(m_scratch->Path(QStringLiteral("lib.jar"))).absoluteFilePath();
        WriteFollowJar(m_jar);
        // canonicalFilePath gives an empty string for a file that does not exist, so it can be
        // asked only once the jar is written. The tests compare this string with the paths the
        // document reports, and a symbolic link in the scratch path would make the two differ.
        m_jar = QFileInfo(m_jar).canonicalFilePath();
    }
    void cleanup()
    {
        // The reverse of the order in init(). A test's CTestApp is a local of its function, so it
        // is gone before its jar and its settings are.
        m_scratch.reset();
        m_settings.reset();
    }

    void superClassClickOpensItFromTheSameJar()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_jar + "!/" + kDerived));
        QLabel* super = HeaderLabel(app.View(), IDC_SUPERCLASS);
        QCOMPARE(super->text(), QStringLiteral("org.example.Base"));
        QVERIFY(super->font().underline());
        // The click lands 4 pixels from the left edge, on the text itself, since a label can be
        // wider than what it shows. The next check polls, because a single click is not followed
        // until it can no longer become a double click.
        QTest::mouseClick(super, Qt::LeftButton, {}, QPoint(4, super->height() / 2));
        QTRY_COMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Base"));
        QCOMPARE(app.Doc()->GetPathName(), m_jar + "!/" + kBase);
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Base.class - tessarin"));
        // The keys reach it by Go > Super Class, Alt+Up.
        QVERIFY(app.Run(ID_GO_BACK));
        QCOMPARE(app.Action(ID_GO_SUPER_CLASS)->shortcut(), QKeySequence(Qt::AltModifier | Qt::Key_Up));
        // The key goes to the member list, so this also shows that the shortcut works while the
        // focus is in a child of the window. No polling is needed here: the key is handled before
        // keyClick returns.
        QTest::keyClick(Members(app.View()), Qt::Key_Up, Qt::AltModifier);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Base"));
        // A followed class is one opened like any other: in the recent files, and reloaded from its path.
        QCOMPARE(app.DocTemplate()->RecentFiles().Paths(),
                 (QStringList{m_jar + "!/" + kBase, m_jar + "!/" + kDerived}));
        // The new jar holds Base alone, now with Thread as its super class. Reload must read the
        // file again to show it; a kept copy of the old class would still give the former super
        // class in header field 1.
        WriteZip(m_jar, {{kBase, BuiltClass("org/example/Base", "java/lang/Thread")}});
        QVERIFY(app.Run(ID_FILE_RELOAD));
        QCOMPARE(app.HeaderTexts().at(1), QStringLiteral("java.lang.Thread"));
    }

    // The Classes pane selects the class shown, also one reached by a link, Back and Forward.
    void classesPaneFollowsTheClassShown()
    {
        CTestApp app;
        app.m_bClassesPane = true;
        QVERIFY(app.InitInstance(m_jar));
        auto* pane = qobject_cast<CClassesPane*>(app.Frame()->Pane(ID_VIEW_CLASSES));
        QTreeView* tree = pane->findChild<QTreeView*>(QStringLiteral("IDC_CLASSES"));
        // An invalid index yields an empty QVariant and so an empty string, which makes a lost
        // selection fail the comparison instead of crashing.
        const auto current = [tree] { return tree->currentIndex().data(Qt::ToolTipRole).toString(); };
        // Opening the jar alone selects no class.
        QVERIFY(!tree->currentIndex().isValid());
        QVERIFY(app.Open(m_jar + "!/" + kDerived));
        QCOMPARE(current(), kDerived);
        QVERIFY(app.Run(ID_GO_SUPER_CLASS));
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Base"));
        QCOMPARE(current(), kBase);
        QVERIFY(app.Run(ID_GO_BACK));
        QCOMPARE(current(), kDerived);
        QVERIFY(app.Run(ID_GO_FORWARD));
        QCOMPARE(current(), kBase);
        // Hidden, it catches up when shown again.
        QVERIFY(app.Run(ID_VIEW_CLASSES));
        // ID_VIEW_CLASSES is a toggle: the run above hid the pane and the one below shows it. Back
        // moves from Base to Derived in between, so a pane that kept its old selection would still
        // say Base.
        QVERIFY(app.Run(ID_GO_BACK));
        QVERIFY(app.Run(ID_VIEW_CLASSES));
        QCOMPARE(current(), kDerived);
    }

    void aDoubleClickSelectsTheNameInsteadOfFollowing()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_jar + "!/" + kDerived));
        QLabel* super = HeaderLabel(app.View(), IDC_SUPERCLASS);
        QTest::mouseDClick(super, Qt::LeftButton, {}, QPoint(4, super->height() / 2));
        // A follow that was only delayed would happen within the double-click interval. Waiting
        // twice that long gives it time to show up; without the wait the next check would pass too
        // early to prove anything.
        QTest::qWait(QApplication::doubleClickInterval() * 2);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Derived"));
        QVERIFY(super->hasSelectedText());
    }

    void interfaceDoubleClickOpensItOrSaysWhereItIsNot()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_jar + "!/" + kDerived));
        QCOMPARE(app.Interfaces(), (QStringList{"org.example.Api", "org.example.Missing"}));
        QListView* list = InterfaceList(app.View());
        const auto doubleClick = [list](int row) {
            // visualRect is in the viewport's coordinates, so the mouse events below go to the
            // viewport and not to the list.
            const QRect place = list->visualRect(list->model()->index(row, 0));
            // As a user's hand does it: a click, then the second one that makes it double.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, place.center());
        };
        // The missing interface comes first: a follow that fails leaves Derived and its list in
        // place, so row 0 is still Api afterwards. In the other order the list would already be
        // that of Api.
        doubleClick(1);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Derived"));
        // The message names the places searched and adds a hint when no JDK was found, so the
        // expected text depends on the machine the test runs on.
        const QString where = CClassLocator::JdkClasses().empty() ? "lib.jar or the JDK (none found: set JAVA_HOME)"
                                                                  : "lib.jar or the JDK";
        QCOMPARE(app.Message(), "org.example.Missing is not in " + where);
        doubleClick(0);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Api"));
        QCOMPARE(app.Doc()->GetPathName(), m_jar + "!/" + kApi);
    }

    // The Details pane's class names are links too: a click follows one, a drag selects, Enter follows.
    void classNamesInTheDetailsPaneAreFollowed()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_jar + "!/" + kDerived));
        app.Frame()->show();
        QVERIFY(app.Run(ID_VIEW_DETAILS));
        auto* text = app.View()->DetailsPane()->findChild<QPlainTextEdit*>(QStringLiteral("IDC_DETAILS"));
        QVERIFY(text);
        const QString shown = text->toPlainText();
        // "class org.example.Derived extends org.example.Base implements org.example.Api, ..."
        const int at = static_cast<int>(shown.indexOf(QStringLiteral("extends org.example.Base")) + 8);
        // "extends " has 8 characters, so the offset is that of the first letter of the name. A
        // text without the phrase gives -1 + 8 = 7, which this check rejects.
        QVERIFY(at > 8);
        QTextCursor cursor(text->document());
        // "org.example." has 12 characters, so 13 places the cursor just after the B of Base, well
        // inside the name. cursorRect turns that into a point in the viewport to click.
        cursor.setPosition(at + 13);
        const QPoint onBase = text->cursorRect(cursor).center();
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, onBase);
        QTRY_COMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Base"));
        QCOMPARE(app.Doc()->GetPathName(), m_jar + "!/" + kBase);

        // Back at Derived, Enter with the text cursor in a name follows it.
        QVERIFY(app.Run(ID_GO_BACK));
        // The pane has shown another class since, so a position from the earlier text means
        // nothing now and the cursor is made again.
        cursor = QTextCursor(text->document());
        cursor.setPosition(static_cast<int>(text->toPlainText().indexOf(QStringLiteral("org.example.Api")) + 3));
        text->setTextCursor(cursor);
        text->setFocus();
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Api"));
    }

    // Each row gives a text and the names expected to become links, in the order they occur.
    void detailsLinksAreClassNamesOnly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // A $ is part of the name, while keywords and the type variables K and V, which have no
        // package, give no link.
        QTest::newRow("declaration") << QStringLiteral("public class a.B extends java.util.Map$Entry<K, V>")
                                     << QStringList{"a.B", "java.util.Map$Entry"};
        // java.base has a dot but is a module, told by the @ and version behind it. In
        // p.Outer.run() the method name is left off and the class before it stays.
        QTest::newRow("module and method") << QStringLiteral("module java.base@17\nEnclosing Method: p.Outer.run()")
                                           << QStringList{"p.Outer"};
        // The name ends at the first <, and the .Inner behind the type arguments gives no link of
        // its own.
        QTest::newRow("inner of a generic") << QStringLiteral("p.Outer<T>.Inner<U> x")
                                            << QStringList{"p.Outer"};
        QTest::newRow("annotation") << QStringLiteral("@java.lang.Deprecated(since=\"9\")")
                                    << QStringList{"java.lang.Deprecated"};
    }
    void detailsLinksAreClassNamesOnly()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QStringList found;
        for (const CDetailsPane::SLink& link : CDetailsPane::ClassNames(text)) {
            // A link covers start up to but not including end. In "@java.lang.Deprecated(" that is
            // 1 to 21, without the @ and the bracket. The pane finds a name by its place, so the
            // span and the name must agree.
            QCOMPARE(text.mid(link.start, link.end - link.start), link.name);
            found.append(link.name);
        }
        QCOMPARE(found, names);
    }

    // A class may name tens of thousands of others (nest members, inner classes): only the first are links.
    void aTextOfManyNamesLinksTheFirstOnly()
    {
        QString text;
        for (int i = 0; i < 10000; ++i)
            text += QStringLiteral("  p.Outer$Inner%1\n").arg(i);
        const std::vector<CDetailsPane::SLink> links = CDetailsPane::ClassNames(text);
        QCOMPARE(links.size(), CDetailsPane::kMostLinks);
        // The names are numbered from 0, so the last of kMostLinks links carries kMostLinks - 1.
        // That proves the links are the first names in the text and none was passed over.
        QCOMPARE(links.back().name, QStringLiteral("p.Outer$Inner%1").arg(CDetailsPane::kMostLinks - 1));
    }

    void enterOnTheSuperClassFollowsIntoTheJdk()
    {
        // Without a JDK the test has nothing to follow into. MissingRequirementFails decides
        // whether that counts as a failure or a skip; both macros return from the function.
        if (CClassLocator::JdkClasses().empty()) {
            const std::string reason = MissingRequirement("no JDK found on JAVA_HOME or PATH");
            if (MissingRequirementFails())
                QFAIL(reason.c_str());
            QSKIP(reason.c_str());
        }
        CTestApp app;
        QVERIFY(app.InitInstance(m_jar + "!/" + kBase));
        QLabel* super = HeaderLabel(app.View(), IDC_SUPERCLASS);
        super->setFocus();
        QTest::keyClick(super, Qt::Key_Return);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("java.lang.Object"));
        // Where the JDK lies differs between machines, so only the module and entry at the end of
        // the path are compared.
        QVERIFY(app.Doc()->GetPathName().endsWith(QStringLiteral("!/java.base/java/lang/Object.class")));
        // Object has no super class: nothing to follow, and nothing drawn as a link.
        QCOMPARE(super->text(), QString());
        QVERIFY(!super->font().underline());
        const QString shown = app.Doc()->GetPathName();
        // The same label is reused for each class shown. It is empty now, and Enter on it must
        // leave the document where it is.
        QTest::keyClick(super, Qt::Key_Return);
        QCOMPARE(app.Doc()->GetPathName(), shown);
    }

    void backAndForwardWalkTheClassesShown()
    {
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        QVERIFY(!app.Action(ID_GO_BACK)->isEnabled());
        QVERIFY(!app.Action(ID_GO_FORWARD)->isEnabled());
        QVERIFY(app.Open(m_jar + "!/" + kDerived));
        app.View()->OnFollowSuperClass();
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Base"));

        // Alt+Left and Alt+Right, as the keyboard gives them to the active window.
        app.Frame()->activateWindow();
        // Qt matches a window's shortcuts only while that window is active, so the keys below
        // would do nothing before this.
        QVERIFY(QTest::qWaitForWindowActive(app.Frame()));
        QTest::keyClick(app.Frame(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Derived"));
        QVERIFY(!app.Action(ID_GO_BACK)->isEnabled());
        QVERIFY(app.Action(ID_GO_FORWARD)->isEnabled());
        QTest::keyClick(app.Frame(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Base"));
        QVERIFY(!app.Action(ID_GO_FORWARD)->isEnabled());

        // Opening another class from a place back drops what lay forward; Reload adds nothing.
        QVERIFY(app.Run(ID_GO_BACK));
        QVERIFY(app.Open(m_jar + "!/" + kApi));
        QVERIFY(app.Run(ID_FILE_RELOAD));
        QVERIFY(!app.Action(ID_GO_FORWARD)->isEnabled());
        // The history was Derived, Base with the place at 0 after Back. Opening Api from there
        // replaces Base, and the reload of Api adds no third entry.
        QCOMPARE(app.Doc()->m_history.Paths(), (QStringList{m_jar + "!/" + kDerived, m_jar + "!/" + kApi}));
        QVERIFY(app.Run(ID_GO_BACK));
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Derived"));

        // A class gone from disk keeps its place and says why it cannot be shown.
        WriteZip(m_jar, {{kDerived, BuiltClass("org/example/Derived", "org/example/Base")}});
        // From place 0 this step leads to Api, which the rewritten jar no longer holds. The place
        // must stay at 0 on failure, or Back and Forward would no longer agree with the class
        // shown.
        QVERIFY(!app.Doc()->OnGo(1));
        QVERIFY(app.Message().startsWith(QStringLiteral("Cannot open ")));
        QCOMPARE(app.Doc()->m_history.Place(), 0);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("org.example.Derived"));
    }

    void openingAnotherClassWithAMemberSelectedReadsNothingOfTheOldOne()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        // Copy is enabled by the selected member. The selection refers to a row of the old class,
        // so opening Point must clear it and disable the command again.
        app.View()->SelectMember(0);
        QVERIFY(app.Action(ID_EDIT_COPY)->isEnabled());
        // The commands are asked while the old record is gone and the rows not yet rebuilt.
        QVERIFY(app.Open(Fixture("Point.class")));
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Point"));
        QVERIFY(!app.Action(ID_EDIT_COPY)->isEnabled());
    }

    void goMenuSitsBetweenViewAndHelp()
    {
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        QStringList menus;
        for (const QAction* menu : app.Frame()->menuBar()->actions())
            menus.append(menu->text());
        QCOMPARE(menus, (QStringList{"&File", "&Edit", "&View", "&Go", "&Help"}));
        // The part after the tab is only what the menu displays. The key itself works through
        // shortcut(), so the two are checked separately.
        QCOMPARE(app.Action(ID_GO_BACK)->text(), QStringLiteral("&Back\tAlt+Left"));
        QCOMPARE(app.Action(ID_GO_BACK)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Left));
        QCOMPARE(app.Action(ID_GO_FORWARD)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_Right));
        QCOMPARE(app.Action(ID_GO_BACK)->statusTip(), QStringLiteral("Show the class shown before this one"));
        QCOMPARE(app.Action(ID_GO_FORWARD)->statusTip(), QStringLiteral("Show the class shown after this one"));
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
    std::unique_ptr<CScratch> m_scratch;
    // Canonical path of this test's jar, the first part of the class paths that the tests open and
    // compare.
    QString m_jar;
};

// QTEST_MAIN creates the QApplication that the widgets need. The .moc is included below because a
// class with Q_OBJECT is declared in this source file.
QTEST_MAIN(ViewerFollowTest)
#include "ViewerFollowTest.moc"
