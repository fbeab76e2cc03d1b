#include "ArchiveEntryDlg.h"
#include "CommandId.h"
#include "Diagnostics.h"
#include "ViewerTestSupport.h"
#include "ZipWriter.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <memory>

namespace {

const QString kSimpleEntry = QStringLiteral("org/example/Simple.class");
const QStringList kJarEntries{kSimpleEntry, QStringLiteral("org/example/shapes/Shape.class"),
                              QStringLiteral("a/Outer$Inner.class")};

// Classes in packages, not in name order, with a file that is no class among them.
void WriteJar(const QString& path, const char* simpleFixture = "Simple.class")
{
    WriteZip(path, {{QStringLiteral("META-INF/MANIFEST.MF"), "Manifest-Version: 1.0\n"},
                    {kJarEntries.at(0), ReadWhole(Fixture(simpleFixture))},
                    {kJarEntries.at(1), ReadWhole(Fixture("Shape.class"))},
                    {QStringLiteral("org/example/notes.txt"), "note"},
                    {kJarEntries.at(2), ReadWhole(Fixture("Outer$Inner.class"))}});
}

// A .jmod is a zip archive behind a 4-byte header.
void WriteJmod(const QString& path)
{
    WriteZip(path, {{QStringLiteral("classes/Point.class"), ReadWhole(Fixture("Point.class"))}});
    WriteWhole(path, QByteArray("JM\x01\x00", 4) + ReadWhole(path));
}

void PutU4(QByteArray& image, qsizetype pos, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        image[pos + i] = static_cast<char>(value >> (8 * i));
}

enum Damage { damageCrc, damageHugeSize, damageNotZip, damageNoEntry };

// A jar of one stored class, damaged as hostile archives are.
QString WriteHostile(CScratch& scratch, Damage damage)
{
    const QString path = scratch.Path(QStringLiteral("Hostile.jar"));
    const QByteArray simple = ReadWhole(Fixture("Simple.class"));
    WriteZip(path, {{kSimpleEntry, simple}});
    QByteArray image = ReadWhole(path);
    switch (damage) {
    case damageCrc:
        image[image.indexOf(simple) + simple.size() / 2] ^= 0x55;
        break;
    case damageHugeSize:
        // The one entry's inflated size, in its local header (at 0) and its central record.
        PutU4(image, 22, 0xfffffff0u);
        PutU4(image, image.indexOf(QByteArray("PK\x01\x02", 4)) + 24, 0xfffffff0u);
        break;
    case damageNotZip:
        image = "just some text\n";
        break;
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
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }
    void init() { m_settings = std::make_unique<CTestSettings>(); }
    void cleanup() { m_settings.reset(); }

    void openingAnArchiveOpensTheEntryPicked()
    {
        CScratch scratch;
        const QString jar = scratch.Path(QStringLiteral("lib.jar"));
        WriteJar(jar);
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        app.m_openAnswers = {scratch.Path(QStringLiteral("./lib.jar"))};
        app.m_entryAnswers = {kSimpleEntry};
        QVERIFY(app.Run(ID_FILE_OPEN));

        const QString canonical = QFileInfo(jar).canonicalFilePath();
        QCOMPARE(app.m_chooserArchives, QStringList{canonical});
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
        bytes.replace("B.class", "A.class");
        WriteWhole(jar, bytes);
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        app.m_openAnswers = {jar};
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
            CTestApp app;
            QVERIFY(app.InitInstance(entryPath));
            // The archive is rebuilt with another class under the same name.
            WriteJar(jar, "Point.class");
            QVERIFY(app.Run(ID_FILE_RELOAD));
            QCOMPARE(app.HeaderTexts().at(0), QStringLiteral("Point"));
            QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Simple.class - tessarin"));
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
        WriteJar(jar, "Point.class");
        // Other spellings of the archive name the same document; picking the shown entry too.
        QVERIFY(app.Open(scratch.Path(QStringLiteral("./link.jar")) + "!/" + kSimpleEntry));
        app.m_entryAnswers = {kSimpleEntry};
        QVERIFY(app.Open(scratch.Path(QStringLiteral("link.jar"))));
        QCOMPARE(app.HeaderTexts(), kSimpleHeader);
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
        const CJavaClass* record = app.Doc()->m_pClass.get();
        const QStringList recent = app.DocTemplate()->RecentFiles().Paths();

        const QString entry = damage == damageNoEntry ? QStringLiteral("Missing.class") : kSimpleEntry;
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
        QVERIFY(app.InitInstance(Fixture("Color.class")));
        app.m_entryAnswers = {kSimpleEntry};

        QMimeData data;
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
        QTRY_COMPARE(app.HeaderTexts().at(0), className);
    }

    void chooserFiltersAndMovesByKeyboard()
    {
        QStringList entries = kJarEntries;
        entries.append(QStringLiteral("org/example/shapes/Circle.class"));
        CArchiveEntryDlg dialog(QStringLiteral("/lib/shapes.jar"), entries);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.SelectedEntry(), kSimpleEntry);
        QCOMPARE(dialog.m_pCount->text(), QStringLiteral("4 classes"));

        QTest::keyClicks(dialog.m_pFilter, QStringLiteral("SHAPES/"));
        QCOMPARE(dialog.m_pList->model()->rowCount(), 2);
        QCOMPARE(dialog.m_pCount->text(), QStringLiteral("2 of 4 classes"));
        QCOMPARE(dialog.SelectedEntry(), QStringLiteral("org/example/shapes/Shape.class"));
        QTest::keyClick(dialog.m_pFilter, Qt::Key_Down);
        QCOMPARE(dialog.SelectedEntry(), QStringLiteral("org/example/shapes/Circle.class"));
        QTest::keyClick(dialog.m_pFilter, Qt::Key_Up);
        QCOMPARE(dialog.SelectedEntry(), QStringLiteral("org/example/shapes/Shape.class"));

        // Nothing matches: nothing to open, Enter does nothing.
        QTest::keyClicks(dialog.m_pFilter, QStringLiteral("zzz"));
        QCOMPARE(dialog.SelectedEntry(), QString());
        QVERIFY(!dialog.m_pButtons->button(QDialogButtonBox::Open)->isEnabled());
        QTest::keyClick(dialog.m_pFilter, Qt::Key_Return);
        QVERIFY(dialog.isVisible());

        dialog.m_pFilter->setText(QStringLiteral("inner"));
        QTest::keyClick(dialog.m_pFilter, Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.SelectedEntry(), QStringLiteral("a/Outer$Inner.class"));

        CArchiveEntryDlg cancelled(QStringLiteral("/lib/shapes.jar"), entries);
        cancelled.show();
        QTest::keyClick(cancelled.m_pFilter, Qt::Key_Escape);
        QCOMPARE(cancelled.result(), int(QDialog::Rejected));
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
};

QTEST_MAIN(ViewerArchiveTest)
#include "ViewerArchiveTest.moc"
