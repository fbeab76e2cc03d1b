/*
 * Runs the viewer's window against archives and class folders made on the spot and checks what the
 * user would see: header, title, status message, recent files and the Classes pane. Free functions
 * build the jars and the jmod, sound or damaged, inside a scratch folder. Each test then starts an
 * application object, opens a path written as archive!/entry or a bare archive, and supplies in
 * advance the answers a user would give in the open dialog and the entry chooser. Those answers
 * must be set before the call that asks for them. Settings are made anew for each test, so recent
 * files carry over only between two applications of the same test.
 */
#include "ClassTreeModel.h"
#include "ClassesPane.h"
#include "CommandId.h"
#include "Diagnostics.h"
#include "ViewerTestSupport.h"
#include "ZipWriter.h"

#include <QElapsedTimer>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QLabel>
#include <QTreeView>
#include <QUrl>
#include <memory>

namespace {

const QString kSimpleEntry = QStringLiteral("org/example/Simple.class");
// The order is that of WriteJar's class entries, not alphabetical: the chooser test compares
// against this list as it stands, so the two must change together.
const QStringList kJarEntries{kSimpleEntry, QStringLiteral("org/example/shapes/Shape.class"),
                              QStringLiteral("a/Outer$Inner.class")};

// Classes in packages, not in name order, with a file that is no class among them.
void WriteJar(const QString& path, const char* simpleFixture = "Simple.class")
{
    // The manifest and notes.txt are there to be left out: the chooser must offer three entries of
    // these five, and the pane must count "3 classes".
    WriteZip(path, {{QStringLiteral("META-INF/MANIFEST.MF"), "Manifest-Version: 1.0\n"},
                    {kJarEntries.at(0), ReadWhole(Fixture(simpleFixture))},
                    {kJarEntries.at(1), ReadWhole(Fixture("Shape.class"))},
                    {QStringLiteral("org/example/notes.txt"), "note"},
                    {kJarEntries.at(2), ReadWhole(Fixture("Outer$Inner.class"))}});
}

// A .jmod is a zip archive behind a 4-byte header.
void WriteJmod(const QString& path)
{
    // The zip is written first and then rewritten with four bytes in front, so each offset
    // recorded inside it is 4 short of its place in the file. A reader has to allow for that shift
    // to find Point.class.
    WriteZip(path, {{QStringLiteral("classes/Point.class"), ReadWhole(Fixture("Point.class"))}});
    WriteWhole(path, QByteArray("JM\x01\x00", 4) + ReadWhole(path));
}

// Overwrites four bytes at pos, lowest byte first as zip fields are stored: 0xfffffff0 becomes f0
// ff ff ff. The image keeps its length, and pos to pos + 3 must already lie inside it.
void PutU4(QByteArray& image, qsizetype pos, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        image[pos + i] = static_cast<char>(value >> (8 * i));
}

// The values travel through the test table as int, since that is the column's type, and are cast
// back before WriteHostile is called.
enum Damage { damageCrc, damageHugeSize, damageNotZip, damageNoEntry };

// A jar of one stored class, damaged as hostile archives are.
QString WriteHostile(CScratch& scratch, Damage damage)
{
    // Writes a good archive, edits its image in memory and writes it back, so each damaged jar
    // differs from a working one in a single respect. The scratch folder owns the file, and the
    // returned path is good only while that folder lives.
    const QString path = scratch.Path(QStringLiteral("Hostile.jar"));
    const QByteArray simple = ReadWhole(Fixture("Simple.class"));
    WriteZip(path, {{kSimpleEntry, simple}});
    QByteArray image = ReadWhole(path);
    switch (damage) {
    case damageCrc:
        // The class is stored without compression, so its bytes can be found in the image as they
        // are. Flipping bits of the middle byte leaves every size and offset right; only the
        // recorded CRC no longer agrees with the data.
        image[image.indexOf(simple) + simple.size() / 2] ^= 0x55;
        break;
    case damageHugeSize:
        // The one entry's inflated size, in its local header (at 0) and its central record.
        PutU4(image, 22, 0xfffffff0u);
        // The inflated size sits at offset 24 of the central record but at 22 of the local header,
        // because the central record has one more two-byte field near its start. The value is
        // 4294967280, far over the 64 MiB limit, yet below 0xffffffff, which in a zip means that
        // the real size is in a ZIP64 field.
        PutU4(image, image.indexOf(QByteArray("PK\x01\x02", 4)) + 24, 0xfffffff0u);
        break;
    case damageNotZip:
        image = "just some text\n";
        break;
    // The archive stays whole: here the fault lies in the request, as the test asks for
    // Missing.class.
    case damageNoEntry:
        break;
    }
    WriteWhole(path, image);
    return path;
}


} // namespace

// Classes inside archives in the window, the entry chooser, and files dropped on the window.
class ViewerArchiveTest : public QObject
{
    Q_OBJECT

private slots:
    // The scope is kept in a member so that it lasts through all the tests; as a local it would
    // end with this function.
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    // Qt Test calls init() and cleanup() around each test function and each row of its data, so no
    // row sees settings left by another.
    void init() { m_settings = std::make_unique<CTestSettings>(); }
    // Destroys the old settings before the next init() makes new ones. Left to the assignment in
    // init(), the new object would be built while the old one was still alive.
    void cleanup() { m_settings.reset(); }

    void openingAnArchiveOpensTheEntryPicked()
    {
        CScratch scratch;
        const QString jar = scratch.Path(QStringLiteral("lib.jar"));
        WriteJar(jar);
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        // The "./" makes the path picked differ from the canonical one, so the comparisons below
        // show that the chooser, the document and the recent files all get the canonical form.
        app.m_openAnswers = {scratch.Path(QStringLiteral("./lib.jar"))};
        app.m_entryAnswers = {kSimpleEntry};
        QVERIFY(app.Run(ID_FILE_OPEN));

        const QString canonical = QFileInfo(jar).canonicalFilePath();
        QCOMPARE(app.m_chooserArchives, QStringList{canonical});
        // Archive order is expected, with org/example/Simple.class ahead of a/Outer$Inner.class,
        // and no entry that is not a class.
        QCOMPARE(app.m_chooserEntries.value(0), kJarEntries);
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Simple.class - tessarin"));
        QCOMPARE(app.Doc()->GetPathName(), canonical + "!/" + kSimpleEntry);
        QCOMPARE(app.DocTemplate()->RecentFiles().Paths(), QStringList{canonical + "!/" + kSimpleEntry});
        QCOMPARE(app.Message(), QStringLiteral("Ready"));
    }

    // Two entries may share a name; the one picked is the one shown.
    void theSecondOfTwoEntriesOfOneNameOpens()
    {
        CScratch scratch;
        const QString jar = scratch.Path(QStringLiteral("twice.jar"));
        WriteZip(jar, {{QStringLiteral("A.class"), ReadWhole(Fixture("Simple.class"))},
                       {QStringLiteral("B.class"), ReadWhole(Fixture("Point.class"))}});
        QByteArray bytes = ReadWhole(jar);
        // Both names are seven characters long, so renaming in the image moves nothing and the
        // recorded offsets stay right. The replacement covers the name in the local header and in
        // the central directory alike.
        bytes.replace("B.class", "A.class");
        WriteWhole(jar, bytes);
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        app.m_openAnswers = {jar};
        // A name could not tell the two entries apart, so the answer gives a position counted from
        // 0: "#1" is the second entry, the one holding Point.
        app.m_entryAnswers = {QStringLiteral("#1")};
        QVERIFY(app.Run(ID_FILE_OPEN));
        QCOMPARE(app.m_chooserEntries.value(0), (QStringList{QStringLiteral("A.class"), QStringLiteral("A.class")}));
        QCOMPARE(app.HeaderTexts().value(0), QStringLiteral("Point"));
    }

    void commandLineOpensEntriesAndArchives_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("entryPicked");
        QTest::addColumn<QString>("className");
        QTest::newRow("jar entry") << "lib.jar!/a/Outer$Inner.class" << "" << "Outer$Inner";
        QTest::newRow("jmod entry") << "java.jmod!/classes/Point.class" << "" << "Point";
        QTest::newRow("jar, entry picked") << "lib.jar" << "org/example/shapes/Shape.class" << "Shape";
        QTest::newRow("jmod, entry picked") << "java.jmod" << "classes/Point.class" << "Point";
        // An empty entryPicked queues no answer, which acts as a cancelled chooser. The first two
        // rows leave it empty as well, but they name the entry in the path.
        QTest::newRow("jar, chooser cancelled: empty window") << "lib.jar" << "" << "";
    }
    void commandLineOpensEntriesAndArchives()
    {
        QFETCH(QString, file);
        QFETCH(QString, entryPicked);
        QFETCH(QString, className);
        CScratch scratch;
        WriteJar(scratch.Path(QStringLiteral("lib.jar")));
        WriteJmod(scratch.Path(QStringLiteral("java.jmod")));
        CTestApp app;
        if (!entryPicked.isEmpty())
            app.m_entryAnswers = {entryPicked};
        QVERIFY(app.InitInstance(scratch.Path(file)));
        QVERIFY(app.Frame()->isVisible());
        // Cancelling must not count as a failure either: the last row also expects no failure
        // text, with a visible window and an empty class name.
        QCOMPARE(app.m_failure, QString());
        QCOMPARE(app.HeaderTexts().at(0), className);
    }

    void reloadAndRecentFilesUseTheArchivePath()
    {
        CScratch scratch;
        const QString jar = scratch.Path(QStringLiteral("lib.jar"));
        WriteJar(jar);
        const QString entryPath = QFileInfo(jar).canonicalFilePath() + "!/" + kSimpleEntry;
        {
            // The inner block destroys the first application before the second starts. Both use
            // the settings made by init(), and that is how the recent files reach the second one.
            CTestApp app;
            QVERIFY(app.InitInstance(entryPath));
            // The archive is rebuilt with another class under the same name.
            WriteJar(jar, "Point.class");
            QVERIFY(app.Run(ID_FILE_RELOAD));
            // The content is now Point while the title still says Simple.class: the title follows
            // the entry's path, not the class found in it.
            QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Point"));
            QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Simple.class - tessarin"));
            // Opening another file pushes the archive entry down to second place, which is why
            // value(1) and ID_FILE_MRU_FILE2 are used below.
            QVERIFY(app.Open(Fixture("Color.class")));
        }
        CTestApp again;
        QVERIFY(again.InitInstance({}));
        QCOMPARE(again.DocTemplate()->RecentFiles().Paths().value(1), entryPath);
        QVERIFY(again.Run(ID_FILE_MRU_FILE2));
        QCOMPARE(again.Doc()->GetPathName(), entryPath);
        QCOMPARE(again.HeaderTexts().at(0), QStringLiteral("Point"));
    }

    void sameEntryOpenedAgainReadsNothing()
    {
        CScratch scratch;
        const QString jar = scratch.Path(QStringLiteral("lib.jar"));
        WriteJar(jar);
        QVERIFY(QFile::link(jar, scratch.Path(QStringLiteral("link.jar"))));
        CTestApp app;
        QVERIFY(app.InitInstance(jar + "!/" + kSimpleEntry));
        // Point now stands on disk under the name of the entry shown. If either open below read
        // the archive again, the header would change from Simple to Point.
        WriteJar(jar, "Point.class");
        // Other spellings of the archive name the same document; picking the shown entry too.
        QVERIFY(app.Open(scratch.Path(QStringLiteral("./link.jar")) + "!/" + kSimpleEntry));
        app.m_entryAnswers = {kSimpleEntry};
        QVERIFY(app.Open(scratch.Path(QStringLiteral("link.jar"))));
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        // One recent file after three successful opens shows that the link and the "./" spelling
        // were resolved to the same document path.
        QCOMPARE(app.DocTemplate()->RecentFiles().Paths().size(), 1);
        // The entry name is no path on disk: another spelling of it is another entry.
        QVERIFY(!app.Open(jar + "!/org/./example/Simple.class"));
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
    }

    void hostileArchivesLoseNothing_data()
    {
        QTest::addColumn<int>("damage");
        QTest::addColumn<bool>("throughChooser");
        QTest::addColumn<QString>("reason");
        QTest::newRow("corrupt entry") << int(damageCrc) << true << "corrupt entry: CRC mismatch";
        QTest::newRow("entry claims a huge size") << int(damageHugeSize) << false
                                                  << "entry too large (over 64 MiB inflated)";
        // Here the failure comes before an entry can be picked, so the message names the archive
        // alone; the other rows name archive!/entry.
        QTest::newRow("not an archive") << int(damageNotZip) << true
                                        << "not a zip archive (end of central directory not found)";
        QTest::newRow("no such entry") << int(damageNoEntry) << false << "no such entry";
    }
    void hostileArchivesLoseNothing()
    {
        QFETCH(int, damage);
        QFETCH(bool, throughChooser);
        QFETCH(QString, reason);
        CScratch scratch;
        const QString jar = WriteHostile(scratch, static_cast<Damage>(damage));
        const QString canonical = QFileInfo(jar).canonicalFilePath();
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        // The address of the loaded class and the recent files are noted before the failing open,
        // to check afterwards that the document still holds the same object and that the failed
        // path was not added to the list.
        const CJavaClass* record = app.Doc()->m_pClass.get();
        const QStringList recent = app.DocTemplate()->RecentFiles().Paths();

        const QString entry = damage == damageNoEntry ? QStringLiteral("Missing.class") : kSimpleEntry;
        // For damageNotZip through the chooser this gives ".../Hostile.jar"; for damageCrc it
        // gives ".../Hostile.jar!/org/example/Simple.class", since there the chooser opens and
        // only reading the entry fails.
        const QString shown = throughChooser && damage == damageNotZip ? canonical : canonical + "!/" + entry;
        app.m_entryAnswers = {entry};
        QVERIFY(!app.Open(throughChooser ? jar : jar + "!/" + entry));
        QCOMPARE(app.Message(), QStringLiteral("Cannot open %1: %2").arg(shown, reason));
        QCOMPARE(app.Doc()->m_pClass.get(), record);
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Simple.class - tessarin"));
        QCOMPARE(app.DocTemplate()->RecentFiles().Paths(), recent);
    }

    void cancelledChooserChangesNothing()
    {
        CScratch scratch;
        const QString jar = scratch.Path(QStringLiteral("lib.jar"));
        WriteJar(jar);
        CTestApp app;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        // Starting from "unset" proves that the call itself empties the reason. A false result
        // with an empty reason is how a cancelled chooser differs from a failed open.
        QString reason = QStringLiteral("unset");
        QVERIFY(!app.DocTemplate()->OpenDocumentFile(jar, &reason));
        QCOMPARE(reason, QString());
        QCOMPARE(app.m_chooserArchives.size(), 1);
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        QCOMPARE(app.Message(), QStringLiteral("Ready"));
    }

    void droppedFileOpens_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("className");
        QTest::newRow("class file") << "Point.class" << "Point";
        QTest::newRow("archive") << "lib.jar" << "Simple";
    }
    void droppedFileOpens()
    {
        QFETCH(QString, file);
        QFETCH(QString, className);
        CScratch scratch;
        WriteJar(scratch.Path(QStringLiteral("lib.jar")));
        scratch.Copy("Point.class", QStringLiteral("Point.class"));
        CTestApp app;
        // Color is shown first and is the expected class of neither row, so the final comparison
        // cannot pass unless the drop opened something.
        QVERIFY(app.InitInstance(Fixture("Color.class")));
        app.m_entryAnswers = {kSimpleEntry};

        QMimeData data;
        // The web address comes first on purpose: the drop must pass over it and open the local
        // file behind it.
        data.setUrls({QUrl(QStringLiteral("https://example.com/A.class")), QUrl::fromLocalFile(scratch.Path(file))});
        // Dropped on the member list, the drop reaches the frame.
        QWidget* target = Members(app.View())->viewport();
        const QPointF at(10, 10);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        // Retries while events are processed, so the file may open after the drop event has
        // already returned.
        QTRY_COMPARE(app.HeaderTexts().at(0), className);
    }

    // Opening an archive shows the window at once with its classes in the Classes pane; a click shows one.
    void classesPaneListsTheArchiveAndAClickShowsAClass()
    {
        CScratch scratch;
        const QString jar = QFileInfo(scratch.Path(QStringLiteral("lib.jar"))).absoluteFilePath();
        WriteJar(jar);
        const QString canonical = QDir(QFileInfo(jar).absolutePath()).canonicalPath() + "/lib.jar";
        CTestApp app;
        // Must be set before InitInstance, which opens the archive. With it the archive fills the
        // pane and no entry is opened, hence the "Untitled" title below.
        app.m_bClassesPane = true;
        QVERIFY(app.InitInstance(jar));
        QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Untitled - tessarin"));
        auto* pane = qobject_cast<CClassesPane*>(app.Frame()->Pane(ID_VIEW_CLASSES));
        QVERIFY(pane && !pane->isHidden());
        QCOMPARE(pane->windowTitle(), QStringLiteral("Classes"));
        QVERIFY(app.Action(ID_VIEW_CLASSES)->isChecked());
        QCOMPARE(app.Action(ID_VIEW_CLASSES)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+L")));
        QCOMPARE(app.DocTemplate()->RecentFiles().Paths(), QStringList{canonical});
        QTreeView* tree = pane->findChild<QTreeView*>(QStringLiteral("IDC_CLASSES"));
        QLineEdit* filter = pane->findChild<QLineEdit*>(QStringLiteral("IDC_CLASSES_FILTER"));
        QLabel* count = pane->findChild<QLabel*>();
        const QAbstractItemModel* model = tree->model();
        const auto rows = [model](const QModelIndex& parent) {
            QStringList texts;
            for (int row = 0; row < model->rowCount(parent); ++row)
                texts.append(model->index(row, 0, parent).data().toString());
            return texts;
        };
        // Packages are sorted by name and lie side by side: org.example.shapes is a row of its
        // own, not a child of org.example.
        QCOMPARE(rows({}), (QStringList{"a", "org.example", "org.example.shapes"}));
        QCOMPARE(rows(model->index(1, 0)), QStringList{"Simple"});
        QCOMPARE(rows(model->index(0, 0)), QStringList{"Outer$Inner"});
        QCOMPARE(count->text(), QStringLiteral("3 classes"));

        app.Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        const QModelIndex simple = model->index(0, 0, model->index(1, 0));
        // A row under a closed parent has no rectangle on screen, so the package must be expanded
        // before visualRect can give a point to click.
        tree->expand(simple.parent());
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(simple).center());
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
        QCOMPARE(app.Doc()->GetPathName(), canonical + "!/" + kSimpleEntry);
        QCOMPARE(tree->currentIndex(), simple);

        // The filter narrows the tree to the paths that hold the text, ignoring case; Enter shows the class.
        filter->setFocus();
        // The text is matched against the entry path with its slashes, not the dotted package
        // name: it finds org/example/shapes/Shape.class and leaves one of three.
        QTest::keyClicks(filter, QStringLiteral("SHAPES/"));
        QCOMPARE(rows({}), QStringList{"org.example.shapes"});
        QCOMPARE(count->text(), QStringLiteral("1 of 3 classes"));
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("Shape"));
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Shape"));
        filter->clear();
        QCOMPARE(count->text(), QStringLiteral("3 classes"));
        // Up and Down move in the tree from the field; Back selects the class it shows again.
        QTest::keyClick(filter, Qt::Key_Up);
        // The class shown stays Shape, as moving in the tree opens nothing. Up goes from Shape to
        // the row above it, its package.
        QCOMPARE(tree->currentIndex().data().toString(), QStringLiteral("org.example.shapes"));
        QVERIFY(app.Run(ID_GO_BACK));
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Simple"));
        // This index was taken before any filtering, so it matches only if the cleared filter
        // restores the same rows with the same identities.
        QCOMPARE(tree->currentIndex(), simple);
        QCOMPARE(tree->selectionModel()->selectedIndexes(), QModelIndexList{simple});

        QTest::keyClicks(filter, QStringLiteral("zzz"));
        QCOMPARE(count->text(), QStringLiteral("0 of 3 classes"));
        // With no match left Enter has nothing to open, and the class shown must stay.
        QTest::keyClick(filter, Qt::Key_Return);
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Simple"));
        QVERIFY(app.Run(ID_VIEW_CLASSES));
        QVERIFY(pane->isHidden());
    }

    // A folder of classes is a source too: its files by their paths under it.
    void classesPaneListsAFolder()
    {
        CScratch scratch;
        QVERIFY(QDir().mkpath(scratch.Path("org/example")));
        // Simple lies at the top of the folder although its class is org.example.Simple. The tree
        // groups by path, not by the name inside the file, so it is expected under "(default
        // package)".
        scratch.Copy("Simple.class", "Simple.class");
        scratch.Copy("Point.class", "org/example/Point.class");
        const QString folder = QFileInfo(scratch.Path(".")).canonicalFilePath();
        CTestApp app;
        app.m_bClassesPane = true;
        QVERIFY(app.InitInstance(folder));
        auto* pane = qobject_cast<CClassesPane*>(app.Frame()->Pane(ID_VIEW_CLASSES));
        QVERIFY(pane && !pane->isHidden());
        QCOMPARE(pane->Source(), folder);
        QTreeView* tree = pane->findChild<QTreeView*>(QStringLiteral("IDC_CLASSES"));
        const QAbstractItemModel* model = tree->model();
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("(default package)"));
        QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("org.example"));
        pane->OpenItem(model->index(0, 0, model->index(1, 0)));
        QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Point"));
        QCOMPARE(app.Doc()->GetPathName(), folder + "/org/example/Point.class");
        QCOMPARE(tree->currentIndex(), model->index(0, 0, model->index(1, 0)));
    }

    void classTreeGroupsAsTheSourceDoes_data()
    {
        QTest::addColumn<int>("layout");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("tree");
        // In this layout the first part of the path is the module and the rest the package:
        // java.base/java/util/Map$Entry.class becomes java.base, java.util, Map$Entry. The entries
        // are given out of order to show the sorting at each level.
        QTest::newRow("image: modules, then packages")
            << int(CClassTreeModel::layoutModules)
            << QStringList{"jdk.jfr/jdk/jfr/Event.class", "java.base/java/util/Map$Entry.class",
                           "java.base/java/lang/String.class"}
            << QStringList{"java.base", "  java.lang", "    String", "  java.util", "    Map$Entry", "jdk.jfr",
                           "  jdk.jfr", "    Event"};
        QTest::newRow("jmod: classes/ left out")
            << int(CClassTreeModel::layoutPackages) << QStringList{"classes/Point.class", "classes/p/q/R.class"}
            << QStringList{"(default package)", "  Point", "p.q", "  R"};
        // The three entries share one package and one class name. The plain one comes first, then
        // releases 11 and 17 in rising order, though 17 is given first.
        QTest::newRow("multi-release: marked by release")
            << int(CClassTreeModel::layoutPackages)
            << QStringList{"META-INF/versions/17/org/example/Derived.class", "org/example/Derived.class",
                           "META-INF/versions/11/org/example/Derived.class"}
            << QStringList{"org.example", "  Derived", "  Derived  (release 11)", "  Derived  (release 17)"};
    }
    void classTreeGroupsAsTheSourceDoes()
    {
        QFETCH(int, layout);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, tree);
        CClassTreeModel model;
        model.SetEntries(static_cast<CClassTreeModel::Layout>(layout), entries);
        QStringList shown;
        // A std::function, because the lambda has to call itself by name. It lists the tree depth
        // first with two spaces per level, and checks on the way that parent() undoes index(),
        // which Qt's views rely on.
        const std::function<void(const QModelIndex&, const QString&)> walk = [&](const QModelIndex& parent,
                                                                                 const QString& indent) {
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex item = model.index(row, 0, parent);
                QCOMPARE(model.parent(item), parent);
                shown.append(indent + item.data().toString());
                walk(item, indent + "  ");
            }
        };
        walk({}, {});
        QCOMPARE(shown, tree);
        // The release is no part of the path the filter looks in; the folder is.
        model.SetFilter(QStringLiteral("/17/"));
        // Only the multi-release row has a path with "/17/", so one class is expected there and
        // none in the other rows.
        QCOMPARE(model.ShownCount(), entries.filter(QStringLiteral("/17/")).size());
        model.SetFilter(QStringLiteral("release"));
        QCOMPARE(model.ShownCount(), 0);
    }

    // Compare With an archive takes its entry of the class shown.
    void comparingWithAnArchiveTakesItsEntryOfTheClassShown()
    {
        CScratch scratch;
        const QString jar = scratch.Path(QStringLiteral("old.jar"));
        WriteZip(jar, {{QStringLiteral("Simple.class"), ReadWhole(Fixture("Simple.class"))}});
        CTestApp app;
        app.m_bClassesPane = true;
        QVERIFY(app.InitInstance(Fixture("Simple.class")));
        app.m_openAnswers = {jar};
        QVERIFY(app.Run(ID_FILE_COMPARE));
        QVERIFY(app.Doc()->IsComparing());
        QCOMPARE(app.Doc()->OldPathName(), QFileInfo(jar).canonicalFilePath() + "!/Simple.class");
        // The result is a position in the list. The full path at 2 wins over the bare file name at
        // 0 and the release copy at 1; -1 below means that no entry fits.
        QCOMPARE(CTessarinApp::SameClass("org.example.Simple", {"Simple.class", "META-INF/versions/9/org/example/Simple.class",
                                                                "org/example/Simple.class"}),
                 2);
        QCOMPARE(CTessarinApp::SameClass("Point", {"Simple.class"}), -1);
    }

    // A JDK's runtime image lists java.base at once, and the filter answers each key at once.
    void runtimeImageListsAtOnce()
    {
        // Timed on its own (a test of its own that runs alone): beside other suites the clock says little.
        if (qEnvironmentVariableIsSet("TESSARIN_UNTIMED"))
            QSKIP("timed in viewer.RuntimeImagePace");
        const QString image = QStringLiteral("/usr/lib/jvm/temurin-25-jdk-amd64/lib/modules");
        if (!QFileInfo::exists(image))
            QSKIP("no JDK 25 here");
        QElapsedTimer clock;
        // Started before the application is made, so the time listed covers start-up, reading the
        // image and showing the window.
        clock.start();
        CTestApp app;
        app.m_bClassesPane = true;
        QVERIFY(app.InitInstance(image));
        app.Frame()->show();
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        auto* pane = qobject_cast<CClassesPane*>(app.Frame()->Pane(ID_VIEW_CLASSES));
        QTreeView* tree = pane->findChild<QTreeView*>(QStringLiteral("IDC_CLASSES"));
        QCOMPARE(tree->model()->index(0, 0).data().toString(), QStringLiteral("java.base"));
        const qint64 listed = clock.elapsed();
        TIMED_VERIFY2(listed < 500, qPrintable(QStringLiteral("%1 ms").arg(listed)));
        QLineEdit* filter = pane->findChild<QLineEdit*>(QStringLiteral("IDC_CLASSES_FILTER"));
        // The best of three typings: another process may take the processor for one key.
        qint64 slowest = 0;
        for (int run = 0; run < 3; ++run) {
            filter->clear();
            QCoreApplication::processEvents();
            qint64 slowestThisRun = 0;
            for (const QChar key : QStringLiteral("java/lang/string")) {
                clock.restart();
                QTest::keyClick(filter, key.toLatin1());
                // Runs inside the timed span, so that work the key press leaves in the event queue
                // is counted too.
                QCoreApplication::processEvents();
                slowestThisRun = qMax(slowestThisRun, clock.elapsed());
            }
            // Keeps the smallest of the runs' slowest keys: 30, 80 and 25 ms give 25. Run 0 sets
            // the value, because the minimum with the initial 0 would stay 0.
            slowest = run == 0 ? slowestThisRun : qMin(slowest, slowestThisRun);
        }
        qInfo("listed in %lld ms, slowest key %lld ms", listed, slowest);
        TIMED_VERIFY2(slowest < 50, qPrintable(QStringLiteral("%1 ms").arg(slowest)));
        // The typed filter is still in force, so the count has the form "N of 27045 classes". Only
        // the total is checked, and it belongs to the image at the path above.
        QVERIFY(pane->findChild<QLabel*>()->text().endsWith(QStringLiteral(" of 27045 classes")));
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
};

// Supplies main() with the application object that widgets need. The .moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(ViewerArchiveTest)
#include "ViewerArchiveTest.moc"
