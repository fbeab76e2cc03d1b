/*
 * Builds two versions of the class org.example.Pair, opens the new one in the viewer and picks the
 * old one for File > Compare With, then checks what the header, the two lists, the title, the
 * menus and the message line show. init() writes both class files afresh for each test, so a test
 * may rewrite or remove them. Most tests go through Compare(), which queues the answer of the file
 * dialog before it runs the command. The expected rows are written out by hand from kOld and kNew,
 * so a change to either side has to be carried into those lists too.
 */
#include "BuiltClasses.h"
#include "ChangeMarks.h"
#include "ClassBuilder.h"
#include "CommandId.h"
#include "Diagnostics.h"
#include "ViewerTestSupport.h"
#include "ZipWriter.h"

#include <QApplication>
#include <QBrush>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPalette>
#include <QScopeGuard>
#include <memory>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

// One side of a comparison of org.example.Pair, as the builder writes it.
struct SSide {
    // The defaults are kOld's values as well. The header shows majors 61 and 65 as "61.0 -> 65.0".
    std::uint16_t major = 61;
    // Shown as "public". kNew's 0x0031 adds the bit 0x0010 and is shown as "public final", which
    // gives the header its access row.
    std::uint16_t access = 0x0021;
    std::string_view super = "java/lang/Object";
    // These views own no text. The sides here are filled from string literals, which outlive them;
    // a name built at run time would have to be kept alive until Build() returns.
    std::vector<std::string_view> interfaces;
    // {is a field, access, name, descriptor}, in class-file order.
    std::vector<std::tuple<bool, std::uint16_t, std::string_view, std::string_view>> members;
};

// Both sides get the same class name, so the header's first row carries no arrow in a comparison
// of two built files.
QByteArray Build(const SSide& side)
{
    CClassBuilder builder;
    builder.This(builder.Class("org/example/Pair")).Access(side.access).Version(side.major);
    builder.Super(builder.Class(side.super));
    for (const std::string_view name : side.interfaces)
        builder.Interface(builder.Class(name));
    // A class file keeps fields and methods in separate tables, so the order in members counts
    // among the fields and among the methods, not between the two. A field pushed after the
    // methods, as reloadReadsBothSides() does, still lands behind the other fields.
    for (const auto& [field, access, name, descriptor] : side.members) {
        if (field)
            builder.Field(access, name, descriptor);
        else
            builder.Method(access, name, descriptor);
    }
    return Bytes(builder.Build());
}

// a and run() must stay the same on both sides, since they supply the "=" rows. b keeps its name
// and descriptor and differs in access alone, and is expected as one changed row rather than a
// removal and an addition. gone() is on this side only.
const SSide kOld{61, 0x0021, "java/lang/Object", {"java/lang/Runnable", "java/io/Serializable"},
                 {{true, 0x0001, "a", "I"},
                  {true, 0x0002, "b", "Ljava/lang/String;"},
                  {false, 0x0001, "run", "()V"},
                  {false, 0x0001, "gone", "()I"}}};
// Another super class, final, a newer version; Cloneable for Serializable; b made public, gone() for added().
const SSide kNew{65, 0x0031, "org/example/Base", {"java/lang/Runnable", "java/lang/Cloneable"},
                 {{true, 0x0001, "a", "I"},
                  {true, 0x0001, "b", "Ljava/lang/String;"},
                  {false, 0x0001, "run", "()V"},
                  {false, 0x0001, "added", "()V"}}};

// Runnable stands first in both class files but comes last here, because the rows that differ go
// before the same ones. differencesOnlyHidesTheSameRows() relies on this when it takes the first
// two.
const QStringList kPairInterfaces{"- java.io.Serializable", "+ java.lang.Cloneable", "= java.lang.Runnable"};
// Removed, added, changed, then the same ones.
const QStringList kPairMembers{"- public int gone ()", "+ public void added ()",
                               "~ private java.lang.String b -> public java.lang.String b", "= public int a",
                               "= public void run ()"};
// The third row of kPairMembers again, for the sort and filter checks, where it appears at another
// place or alone.
const QString kChangedB = QStringLiteral("~ private java.lang.String b -> public java.lang.String b");

// Tells a marked row from a plain one by its first two characters: "+ long c" is marked, "public
// int a" is not, and neither is a text starting with "->", whose second character is no space. The
// size test comes first so that at(0) and at(1) are within the text.
bool Marked(const QString& text)
{
    return text.size() > 2 && QStringLiteral("-+~=").contains(text.at(0)) && text.at(1) == u' ';
}

} // namespace

// File > Compare With: the class shown (the new side) against one picked (the old side).
class ViewerCompareTest : public QObject
{
    Q_OBJECT

private slots:
    // The scope is held in a member, so it lasts for all the tests instead of ending with this
    // function.
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    void init()
    {
        // QtTest calls init() before each test function and again before each data row, so a row
        // never meets the files or the settings object of the row before.
        m_settings = std::make_unique<CTestSettings>();
        m_scratch = std::make_unique<CScratch>();
        m_old = m_scratch->Path(QStringLiteral("PairV1.class"));
        m_new = m_scratch->Path(QStringLiteral("Pair.class"));
        WriteWhole(m_old, Build(kOld));
        WriteWhole(m_new, Build(kNew));
    }
    void cleanup()
    {
        // Runs after a failed test too. A test's CTestApp is a local of the test function, so it
        // is gone before its files and settings are.
        m_scratch.reset();
        m_settings.reset();
    }

    void comparisonShowsTheUnionMarked()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_new));
        QVERIFY(!app.Action(ID_FILE_END_COMPARISON)->isEnabled());
        QVERIFY(!app.Action(ID_VIEW_DIFFERENCES_ONLY)->isEnabled());
        QCOMPARE(app.Action(ID_FILE_COMPARE)->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
        // Read before comparing, because this row is expected to keep the new side's text with no
        // arrow, whereas the super class, access and version rows become "old -> new".
        const QString newSize = app.HeaderTexts().at(2);
        Compare(app, m_old);

        QCOMPARE(app.HeaderTexts(), (QStringList{"org.example.Pair", "java.lang.Object -> org.example.Base", newSize,
                                                 "public -> public final", "61.0 -> 65.0"}));
        // The field may be too narrow for both names: the tooltip gives them whole.
        QCOMPARE(HeaderLabel(app.View(), IDC_SUPERCLASS)->toolTip(), app.HeaderTexts().at(1));
        QCOMPARE(app.Interfaces(), kPairInterfaces);
        QCOMPARE(app.MemberTexts(), kPairMembers);
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Pair.class (comparing with PairV1.class) - tessarin"));
        QCOMPARE(app.Message(), QStringLiteral("Comparing with %1").arg(QDir::toNativeSeparators(m_old)));
        QVERIFY(app.Action(ID_FILE_END_COMPARISON)->isEnabled());
        QVERIFY(app.Action(ID_VIEW_DIFFERENCES_ONLY)->isEnabled());
        // The recent files and Back know only the classes opened, not the one compared with.
        QCOMPARE(app.DocTemplate()->RecentFiles().Paths().size(), 1);

        // Colour besides the mark for the rows that differ, readable on the list's ground; same rows keep the list's.
        const CMemberListModel* members = MemberModel(app.View());
        const QColor base = QGuiApplication::palette().color(QPalette::Base);
        for (int row = 0; row < members->rowCount(); ++row) {
            // An invalid variant means the model names no colour, and the view then draws the row
            // in its own text colour. That is what a same row must return.
            const QVariant colour = members->data(members->index(row), Qt::ForegroundRole);
            const bool same = app.ShownTexts().at(row).startsWith(u'=');
            QCOMPARE(colour.isValid(), !same);
            if (!same)
                QVERIFY(CChangeMarks::Contrast(colour.value<QBrush>().color(), base) >= CChangeMarks::kMinContrast);
        }
        // Row 0 is gone(), on the old side only. Among the interfaces below, row 1 is Cloneable,
        // added, and row 2 is Runnable, the same on both sides and so without a colour.
        QCOMPARE(members->data(members->index(0), Qt::ToolTipRole).toString(), QStringLiteral("Removed"));
        const CInterfaceListModel* interfaces = InterfaceModel(app.View());
        QCOMPARE(interfaces->data(interfaces->index(1), Qt::ToolTipRole).toString(), QStringLiteral("Added"));
        QVERIFY(interfaces->data(interfaces->index(1), Qt::ForegroundRole).isValid());
        QVERIFY(!interfaces->data(interfaces->index(2), Qt::ForegroundRole).isValid());
    }

    // The new items join the menus; every item there before keeps its place and text.
    void menusGainTheNewItemsOnly()
    {
        CTestApp app;
        // Started without a class there is no new side, so Compare With has to be disabled.
        QVERIFY(app.InitInstance({}));
        QVERIFY(!app.Action(ID_FILE_COMPARE)->isEnabled());
        const QList<QAction*> menus = app.Frame()->menuBar()->actions();
        // Lists a menu's texts without the commands given in added. Those are recognised by their
        // action, not by their text, so a changed wording cannot hide one. Separators are kept as
        // "|", so an extra separator put in along with a new item makes the lists differ.
        const auto existing = [&app](QMenu* menu, std::initializer_list<int> added) {
            QStringList texts;
            for (QAction* action : menu->actions()) {
                bool isNew = false;
                for (const int id : added)
                    isNew = isNew || action == app.Frame()->FindCommand(id);
                if (!isNew)
                    texts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
            }
            return texts;
        };
        QCOMPARE(existing(menus.at(0)->menu(), {ID_FILE_COMPARE, ID_FILE_END_COMPARISON}),
                 (QStringList{"&Open...\tCtrl+O", "&Reload\tCtrl+R", "|", "&Print...\tCtrl+P", "Print Pre&view",
                              "P&rint Setup...", "|", "Recent File", "Recent File", "Recent File", "Recent File", "|",
                              "E&xit"}));
        // Menus are taken by position: 0 and 2 are the first and third of the menu bar. A command
        // added to this menu later must join the list of ids here, or its text turns up among the
        // existing ones and the check fails.
        QCOMPARE(existing(menus.at(2)->menu(), {ID_VIEW_DIFFERENCES_ONLY, ID_VIEW_CLASSES, ID_VIEW_CLASS_FILE, ID_VIEW_SOURCE}),
                 (QStringList{"&Toolbar", "&Status Bar", "|", "&Full names", "Cod&e", "&Constant Pool",
                              "&Details\tCtrl+D", "&Hide Generated Members", "|", "Zoom &In\tCtrl++",
                              "Zoom &Out\tCtrl+-", "&Actual Size\tCtrl+0"}));
        QCOMPARE(app.Action(ID_FILE_COMPARE)->text(), QStringLiteral("Co&mpare With...\tCtrl+Shift+O"));
        QCOMPARE(app.Action(ID_FILE_END_COMPARISON)->text(), QStringLiteral("&End Comparison"));
        QVERIFY(app.Action(ID_VIEW_DIFFERENCES_ONLY)->isCheckable());
    }

    // Two entries of two jars: each picked with the archive's chooser.
    void entriesOfTwoJarsCompare()
    {
        const QString entry = QStringLiteral("org/example/Simple.class");
        const QString oldJar = m_scratch->Path(QStringLiteral("old.jar"));
        const QString newJar = m_scratch->Path(QStringLiteral("new.jar"));
        WriteZip(oldJar, {{QStringLiteral("META-INF/MANIFEST.MF"), "Manifest-Version: 1.0\n"},
                          {entry, ReadWhole(Fixture("Simple.class"))}});
        // Point.class is in the new jar alone. It gives that archive a second class to choose from
        // and must not show up in what the chooser offers for the old jar.
        WriteZip(newJar, {{entry, ReadWhole(Fixture("Simple-jdk25.class"))},
                          {QStringLiteral("org/example/Point.class"), ReadWhole(Fixture("Point.class"))}});
        CTestApp app;
        // Opening an archive asks which entry to show, so the answer has to be there before
        // InitInstance(). It is given again for the second chooser, the one Compare With brings up
        // for the old jar.
        app.m_entryAnswers = {entry};
        QVERIFY(app.InitInstance(newJar));
        app.m_entryAnswers = {entry};
        Compare(app, oldJar);

        // Index 0 belongs to the chooser of the new jar, index 1 to that of the old one. value()
        // yields an empty value when there was no second chooser, so the check fails instead of
        // reading past the end.
        QCOMPARE(app.m_chooserArchives.value(1), QFileInfo(oldJar).canonicalFilePath());
        // The old jar also holds a manifest, which the chooser must leave out.
        QCOMPARE(app.m_chooserEntries.value(1), QStringList{entry});
        QCOMPARE(app.Doc()->OldPathName(), QFileInfo(oldJar).canonicalFilePath() + "!/" + entry);
        // Only the version differs: every row is the same, and Differences Only leaves none.
        QCOMPARE(app.HeaderTexts().at(4), QStringLiteral("61.0 -> 69.0"));
        QCOMPARE(app.HeaderTexts().at(1), QStringLiteral("java.lang.Object"));
        QCOMPARE(app.Interfaces().size(), 3);
        QCOMPARE(app.MemberTexts().size(), 4);
        for (const QString& text : app.MemberTexts() + app.Interfaces())
            QVERIFY2(text.startsWith(QStringLiteral("= ")), qPrintable(text));
        QVERIFY(app.Run(ID_VIEW_DIFFERENCES_ONLY));
        QCOMPARE(app.ShownTexts(), QStringList());
        QCOMPARE(InterfaceModel(app.View())->rowCount(), 0);
    }

    void differencesOnlyHidesTheSameRows()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_new));
        Compare(app, m_old);
        QVERIFY(!app.Action(ID_VIEW_DIFFERENCES_ONLY)->isChecked());
        QVERIFY(app.Run(ID_VIEW_DIFFERENCES_ONLY));
        QVERIFY(app.Action(ID_VIEW_DIFFERENCES_ONLY)->isChecked());
        // The differing rows come first in kPairMembers, one each of removed, added and changed,
        // so its first three are exactly what must remain. For the interfaces it is the first two.
        QCOMPARE(app.ShownTexts(), kPairMembers.mid(0, 3));
        QCOMPARE(app.Interfaces(), kPairInterfaces.mid(0, 2));
        // It holds for the next comparison too, until switched off.
        QVERIFY(app.Run(ID_FILE_END_COMPARISON));
        // The option is still on, but without a comparison it must hide nothing: these are kNew's
        // four members.
        QCOMPARE(app.ShownTexts().size(), 4);
        Compare(app, m_old);
        QCOMPARE(app.ShownTexts(), kPairMembers.mid(0, 3));
        QVERIFY(app.Run(ID_VIEW_DIFFERENCES_ONLY));
        QCOMPARE(app.ShownTexts(), kPairMembers);
        QCOMPARE(app.Interfaces(), kPairInterfaces);
    }

    void reloadReadsBothSides()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_new));
        Compare(app, m_old);
        // The old side becomes what the new one was; the new one gains a field.
        SSide grown = kNew;
        // Access 0 gives no modifier and J is a long, so the row reads "long c". It goes to the
        // new side alone and must come out as added.
        grown.members.push_back({true, 0x0000, "c", "J"});
        WriteWhole(m_old, Build(kNew));
        WriteWhole(m_new, Build(grown));
        QVERIFY(app.Run(ID_FILE_RELOAD));
        // The old file now equals kNew, so access and version agree and lose their arrows; before
        // the reload they read "public -> public final" and "61.0 -> 65.0".
        QCOMPARE(app.HeaderTexts().mid(3), (QStringList{"public final", "65.0"}));
        // The added row goes first although c is the last field. The same rows follow in
        // class-file order, fields before methods: a, b, run(), added().
        QCOMPARE(app.MemberTexts(), (QStringList{"+ long c", "= public int a", "= public java.lang.String b",
                                                 "= public void run ()", "= public void added ()"}));
        // Expected with Cloneable first, although both class files name Runnable first.
        QCOMPARE(app.Interfaces(), (QStringList{"= java.lang.Cloneable", "= java.lang.Runnable"}));
        QCOMPARE(app.Message(), QStringLiteral("Comparing with %1").arg(QDir::toNativeSeparators(m_old)));

        // An old side that is gone is compared as it was read last; the new side as it is now.
        QVERIFY(QFile::remove(m_old));
        // Taking c away again tells the two sides apart: the old side as last read is kNew and so
        // is the new file, which makes four rows. A new side that was not read again would still
        // have c and give five.
        WriteWhole(m_new, Build(kNew));
        QVERIFY(app.Run(ID_FILE_RELOAD));
        QCOMPARE(app.Message(), QStringLiteral("Cannot open %1: No such file or directory").arg(m_old));
        QVERIFY(app.Doc()->IsComparing());
        QCOMPARE(app.MemberTexts().size(), 4);
        QVERIFY(app.MemberTexts().contains(QStringLiteral("= public int a")));
    }

    void comparisonEnds_data()
    {
        // how is the command that ends the comparison; the other two columns are what the first
        // header row and the window title must show afterwards.
        QTest::addColumn<int>("how");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QString>("title");
        QTest::newRow("End Comparison") << int(ID_FILE_END_COMPARISON) << "org.example.Pair" << "Pair.class - tessarin";
        QTest::newRow("another class opened") << int(ID_FILE_OPEN) << "Point" << "Point.class - tessarin";
        // File > New changes the title to Untitled, while the header is still expected to show
        // Pair, now without marks.
        QTest::newRow("a new document") << int(ID_FILE_NEW) << "org.example.Pair" << "Untitled - tessarin";
    }
    void comparisonEnds()
    {
        QFETCH(int, how);
        QFETCH(QString, className);
        QFETCH(QString, title);
        CTestApp app;
        QVERIFY(app.InitInstance(m_new));
        Compare(app, m_old);
        // Set for all the rows, although just the one running ID_FILE_OPEN is about picking a
        // file.
        app.m_openAnswers = {Fixture("Point.class")};
        QVERIFY(app.Run(how));

        QVERIFY(!app.Doc()->IsComparing());
        QVERIFY(!app.View()->Comparison());
        QCOMPARE(app.Frame()->windowTitle(), title);
        QCOMPARE(app.HeaderTexts().at(0), className);
        QCOMPARE(app.Message(), QStringLiteral("Ready"));
        QVERIFY(!app.Action(ID_FILE_END_COMPARISON)->isEnabled());
        QVERIFY(!app.Action(ID_VIEW_DIFFERENCES_ONLY)->isEnabled());
        // Covers both traces a comparison leaves in the texts: the mark in front of a list row and
        // the arrow between an old and a new value.
        for (const QString& text : app.HeaderTexts() + app.Interfaces() + app.MemberTexts())
            QVERIFY2(!Marked(text) && !text.contains(QStringLiteral(" -> ")), qPrintable(text));
        QCOMPARE(HeaderLabel(app.View(), IDC_SUPERCLASS)->toolTip(), QString());
        // The plain list is expected with kNew's members from last to first. A comparison lists
        // its same rows from first to last, so this also shows that the list went back to its own
        // order.
        if (className == QStringLiteral("org.example.Pair"))
            QCOMPARE(app.MemberTexts(), (QStringList{"public void added ()", "public void run ()",
                                                     "public java.lang.String b", "public int a"}));
    }

    void sortFilterFullNamesAndCopyWorkOnTheRows()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_new));
        // Focus is given to widgets of the active window, and the Copy check below needs the focus
        // in the member list, so the test waits for activation first.
        app.Frame()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(app.Frame()));
        Compare(app, m_old);
        // The rows are then ordered by member name, whatever their mark, access or type: a, added,
        // b, gone, run.
        app.View()->OnColumnClick(0);
        QCOMPARE(app.ShownTexts(), (QStringList{"= public int a", "+ public void added ()", kChangedB,
                                                "- public int gone ()", "= public void run ()"}));

        QLineEdit* filter = app.Frame()->m_pFilter;
        // Only the type of b contains this text, on both sides of its arrow.
        filter->setText(QStringLiteral("java.lang"));
        QCOMPARE(app.ShownTexts(), QStringList{kChangedB});
        // Switching full names off turns java.lang.String into String. The filter works on the
        // text as shown, so the row that matched a moment ago must vanish.
        QVERIFY(app.Run(ID_VIEW_FULLNAMES));
        QCOMPARE(app.ShownTexts(), QStringList());
        // Finds "String" with a lower-case s: the filter ignores case.
        filter->setText(QStringLiteral("string"));
        QCOMPARE(app.ShownTexts(), QStringList{"~ private String b -> public String b"});

        // Copy takes the row as shown, mark included.
        QTreeView* list = Members(app.View());
        list->setFocus();
        list->setCurrentIndex(MemberModel(app.View())->index(0));
        QVERIFY(app.Run(ID_EDIT_COPY));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("~ private String b -> public String b"));
        // A removed member's declaration is the old side's.
        filter->setText(QStringLiteral("gone"));
        // Row 0 is now gone(), the one row left by the filter. kNew has no such member, so its
        // declaration can come from the old side only.
        list->setCurrentIndex(MemberModel(app.View())->index(0));
        QVERIFY(app.View()->DeclarationText().contains(QStringLiteral("gone()")));
        filter->clear();
        QCOMPARE(app.ShownTexts().size(), kPairMembers.size());
    }

    void secondClassThatCannotBeOpenedKeepsTheFirst_data()
    {
        // An empty message column means that the message line must stay as it was; otherwise %1
        // stands for the path picked.
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("comparingBefore");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file") << "Missing.class" << false << "Cannot open %1: No such file or directory";
        QTest::newRow("missing file, while comparing")
            << "Missing.class" << true << "Cannot open %1: No such file or directory";
        QTest::newRow("archive, chooser cancelled") << "lib.jar" << false << "";
    }
    void secondClassThatCannotBeOpenedKeepsTheFirst()
    {
        QFETCH(QString, picked);
        QFETCH(bool, comparingBefore);
        QFETCH(QString, message);
        // Written for each row but picked by the last one. That row queues no entry answer, which
        // stands for a cancelled chooser.
        WriteFollowJar(m_scratch->Path(QStringLiteral("lib.jar")));
        CTestApp app;
        QVERIFY(app.InitInstance(m_new));
        if (comparingBefore)
            Compare(app, m_old);
        // Everything shown is noted here, after the first comparison if there is one, since a
        // failed pick must leave either state untouched.
        const QStringList header = app.HeaderTexts();
        const QStringList members = app.MemberTexts();
        const QString title = app.Frame()->windowTitle();
        const QString before = app.Message();
        const QString path = m_scratch->Path(picked);
        app.m_openAnswers = {path};
        // The Compare() helper is of no use here, as it requires a comparison to be running
        // afterwards. Run() must return true even though the pick fails.
        QVERIFY(app.Run(ID_FILE_COMPARE));

        QCOMPARE(app.Message(), message.isEmpty() ? before : message.arg(path));
        QCOMPARE(app.Doc()->IsComparing(), comparingBefore);
        QCOMPARE(app.HeaderTexts(), header);
        QCOMPARE(app.MemberTexts(), members);
        QCOMPARE(app.Frame()->windowTitle(), title);
    }

    void damagedSideIsComparedAsFarAsDecoded_data()
    {
        QTest::addColumn<bool>("oldDamaged");
        QTest::newRow("old side damaged") << true;
        QTest::newRow("new side damaged") << false;
    }
    void damagedSideIsComparedAsFarAsDecoded()
    {
        QFETCH(bool, oldDamaged);
        const QByteArray whole = ReadWhole(Fixture("Members.class"));
        // Cut inside the methods: the header, the pool and the fields are whole, the last methods lost.
        const QString cut = m_scratch->Path(QStringLiteral("Cut.class"));
        // The methods stand near the end of a class file, followed by the class's own attributes,
        // so bytes taken from the end reach the last methods first. The 200 fits this fixture;
        // with another Members.class the cut must still fall inside the methods.
        WriteWhole(cut, whole.left(whole.size() - 200));
        const QString wholePath = m_scratch->Copy("Members.class", QStringLiteral("Members.class"));
        CTestApp app;
        QVERIFY(app.InitInstance(oldDamaged ? wholePath : cut));
        Compare(app, oldDamaged ? cut : wholePath);

        // The words "the old " tell which side is damaged. The text ends before the byte number,
        // which is left unchecked.
        const QString damaged =
            QStringLiteral("%1 is damaged: showing what was decoded before byte ")
                .arg(oldDamaged ? QStringLiteral("the old Cut.class") : QStringLiteral("Cut.class"));
        const QString message = app.Message();
        // arg() with two strings fills both places in one pass, so a percent sign in the path is
        // not taken for a place to fill.
        QVERIFY2(message.startsWith(QStringLiteral("Comparing with %1; %2")
                                        .arg(QDir::toNativeSeparators(oldDamaged ? cut : wholePath), damaged)),
                 qPrintable(message));
        // What was decoded compares the same; the members lost with the cut are on the whole side only.
        const QStringList texts = app.MemberTexts();
        // A field, so it lies before the cut and is known on both sides.
        QVERIFY(texts.contains(QStringLiteral("= public int publicCount")));
        // Members missing from the old side look added, those missing from the new side look
        // removed.
        const QString lost = oldDamaged ? QStringLiteral("+ ") : QStringLiteral("- ");
        QVERIFY2(std::any_of(texts.begin(), texts.end(), [&](const QString& text) { return text.startsWith(lost); }),
                 qPrintable(texts.join(" | ")));
    }

    // Pictures of a comparison on a light and a dark palette, for a person to look at,
    // and each change drawn in its colour.
    void screenshotsOnLightAndDarkPalettes_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void screenshotsOnLightAndDarkPalettes()
    {
        QFETCH(bool, dark);
        // The palette belongs to the whole application, so it has to be put back for the next row.
        // The guard does that even when a failed check returns early, and being declared before
        // app it acts after the window is gone.
        const QPalette before = QApplication::palette();
        if (dark)
            QApplication::setPalette(DarkPalette());
        const auto restore = qScopeGuard([&] { QApplication::setPalette(before); });
        CTestApp app;
        QVERIFY(app.InitInstance(m_new));
        // The window must be on screen before it is grabbed, and the events still waiting after
        // Compare() are handled below, so that the picture shows the comparison.
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        Compare(app, m_old);
        QApplication::processEvents();
        // Kept where TESSARIN_PICTURES names a folder, to be looked at; else in the scratch folder.
        const QString name =
            QStringLiteral("tessarin-compare-%1.png").arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
        const QString picture = qEnvironmentVariableIsSet("TESSARIN_PICTURES")
                                    ? QDir(qEnvironmentVariable("TESSARIN_PICTURES")).filePath(name)
                                    : m_scratch->Path(name);
        // save() returns false when the file cannot be written, so a TESSARIN_PICTURES folder that
        // does not exist fails the test.
        QVERIFY(app.Frame()->grab().save(picture));

        // Each differing row holds pixels of its own colour: the colour is drawn, not only reported.
        QTreeView* list = Members(app.View());
        const CMemberListModel* model = MemberModel(app.View());
        // The viewport is grabbed, not the whole list, because visualRect() counts from the
        // viewport's corner.
        const QImage rows = list->viewport()->grab().toImage();
        // The first three rows are the removed, the added and the changed one.
        for (int row = 0; row < 3; ++row) {
            const QColor want = model->data(model->index(row), Qt::ForegroundRole).value<QBrush>().color();
            // Cut to the picture, since pixelColor() needs a position inside it and a row may
            // reach beyond the visible part.
            const QRect rect = list->visualRect(model->index(row)).intersected(rows.rect());
            int near = 0;
            for (int y = rect.top(); y <= rect.bottom(); ++y)
                for (int x = rect.left(); x <= rect.right(); ++x) {
                    const QColor got = rows.pixelColor(x, y);
                    // The sum is compared first and the result added as 0 or 1. For a wanted (200,
                    // 0, 0), a pixel (180, 20, 10) is off by 20 + 20 + 10 = 50 and counts; (170,
                    // 20, 10) is off by 60 and does not. The margin lets in the blended pixels at
                    // the edges of letters.
                    near += qAbs(got.red() - want.red()) + qAbs(got.green() - want.green()) +
                                qAbs(got.blue() - want.blue()) < 60;
                }
            QVERIFY2(near > 10,
                     qPrintable(QStringLiteral("row %1: %2 pixels of %3").arg(row).arg(near).arg(want.name())));
        }
    }

private:
    // File > Compare With, the dialog answered with path.
    static void Compare(CTestApp& app, const QString& path)
    {
        // Has to be queued first: the dialog is answered while the command runs.
        app.m_openAnswers = {path};
        // A failed check returns from this helper alone. The failure is recorded, but the calling
        // test goes on.
        QVERIFY(app.Run(ID_FILE_COMPARE));
        QVERIFY(app.Doc()->IsComparing());
    }

    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
    std::unique_ptr<CScratch> m_scratch;
    // Both paths lie in m_scratch, and init() sets them anew along with it.
    QString m_old;
    QString m_new;
};

// Supplies main() with a QApplication. The .moc file is included below because the Q_OBJECT class
// is defined in a source file, not in a header.
QTEST_MAIN(ViewerCompareTest)
#include "ViewerCompareTest.moc"
