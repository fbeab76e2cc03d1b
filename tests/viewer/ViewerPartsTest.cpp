/*
 * Drives single building blocks of the viewer directly, through static functions or small objects
 * made on the spot, and compares the results with literal values. Qt Test runs the private slots
 * one by one; a slot ending in _data fills a table, and the slot of the same name without the
 * suffix then runs once per row. Columns are fetched by name, so names and types must agree in
 * both slots. The pane and damage strip tests host their subject in a bare QWidget, because it
 * reacts to being shown or hidden. The tests share no fields; only process-wide state, the
 * application palette and the settings, could carry over from one to another.
 */
#include "CommandId.h"
#include "CommandTable.h"
#include "DamageNotice.h"
#include "FormClassView.h"
#include "IconStrip.h"
#include "JavaMember.h"
#include "MemberIcons.h"
#include "OneDocumentTemplate.h"
#include "PaneRefresh.h"
#include "RecentFileList.h"
#include "ResourceId.h"
#include "TessarinApp.h"
#include "ViewerTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>

// The pieces of the window that need no window: the image rule, the name order,
// the recent-file list, prompts and path spelling.
class ViewerPartsTest : public QObject
{
    Q_OBJECT

private slots:
    // The access values are class file flags: 0x0001 public, 0x0002 private, 0x0004 protected.
    // Images 0 to 3 are methods and 4 to 7 fields, each in the order package, private, protected,
    // public. Other bits must not matter: 0x0104 is native plus protected and still gives 2, and a
    // final field with 0x0010 alone counts as package, 4. When several visibility bits are set,
    // the stronger wins: 0x0003 gives 3, 0x0006 gives 2.
    void imageIndex_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("access");
        QTest::addColumn<int>("image");
        QTest::newRow("package method") << int(kindMethod) << 0x0000 << 0;
        QTest::newRow("private method") << int(kindMethod) << 0x0002 << 1;
        QTest::newRow("protected native method") << int(kindMethod) << 0x0104 << 2;
        QTest::newRow("public static method") << int(kindMethod) << 0x0009 << 3;
        QTest::newRow("public and private: public wins") << int(kindMethod) << 0x0003 << 3;
        QTest::newRow("private and protected: protected wins") << int(kindMethod) << 0x0006 << 2;
        QTest::newRow("package field") << int(kindField) << 0x0010 << 4;
        QTest::newRow("private field") << int(kindField) << 0x0002 << 5;
        QTest::newRow("protected field") << int(kindField) << 0x0004 << 6;
        QTest::newRow("public final field") << int(kindField) << 0x0011 << 7;
    }
    void imageIndex()
    {
        QFETCH(int, kind);
        QFETCH(int, access);
        QFETCH(int, image);
        // Methods get the field descriptor "I" here too: only kind and access vary between rows,
        // so only they can decide the image.
        const CJavaMember member(static_cast<MemberKind>(kind), "m", static_cast<std::uint16_t>(access), "I");
        QCOMPARE(CMemberIcons::ImageIndex(member), image);
    }

    // A pane is built when shown after a change, once however many changes came while it was hidden.
    void paneIsBuiltOnlyWhileShown()
    {
        QWidget pane;
        int builds = 0;
        // Starts as true so that the later check passes only if the callback ran and saw the flag
        // already cleared.
        bool staleWhileBuilding = true;
        CPaneRefresh* refresh = nullptr;
        // The callback reads refresh through a reference, so it must not run before the
        // constructor has returned and the pointer is assigned. The pane is still hidden at this
        // point, so no build is due.
        refresh = new CPaneRefresh(&pane, [&] {
            ++builds;
            staleWhileBuilding = refresh->IsStale();
        });
        refresh->Invalidate();
        refresh->Invalidate();
        QCOMPARE(builds, 0);
        pane.show();
        QCOMPARE(builds, 1);
        QVERIFY(!staleWhileBuilding);
        QVERIFY(!refresh->IsStale());
        // The pane is visible now, so this builds at once: the count rises to 2 with no events
        // processed in between.
        refresh->Invalidate();
        QCOMPARE(builds, 2);
        // Shown again with nothing changed: nothing is built.
        pane.hide();
        pane.show();
        QCOMPARE(builds, 2);
        pane.hide();
        refresh->Invalidate();
        QVERIFY(refresh->IsStale());
        QCOMPARE(builds, 2);
        pane.show();
        QCOMPARE(builds, 3);
    }

    // The damage strip: the first few reasons in sight, more in the tooltip, hidden with none;
    // its ground is tinted from the desktop's palette, light or dark.
    void damageNoticeShowsTheFirstReasons()
    {
        QWidget pane;
        auto* notice = new CDamageNotice(&pane);
        // The pane is shown first because a child is visible only when its parent is. Showing the
        // parent also shows children that were not hidden explicitly, so the next check proves
        // that an empty notice hides itself.
        pane.show();
        QVERIFY(notice->isHidden());
        QStringList reasons;
        for (int i = 0; i < 60; ++i)
            reasons.append(QStringLiteral("reason %1").arg(i));
        notice->SetReasons(QStringLiteral("Damaged:"), reasons);
        QVERIFY(notice->isVisible());
        // Of 60 reasons the strip lists 3 and counts the other 57. The tooltip lists 50 and adds
        // one line for the remaining 10, which makes 51 lines with no heading among them.
        QCOMPARE(notice->Text(), QStringLiteral("Damaged:\n\u2022 reason 0\n\u2022 reason 1\n\u2022 reason 2\n... and 57 more"));
        const QStringList tip = notice->toolTip().split(u'\n');
        QCOMPARE(tip.size(), 51);
        QCOMPARE(tip.last(), QStringLiteral("... and 10 more"));
        QVERIFY(notice->palette().color(QPalette::Window).lightness() > 128);
        // A palette change reaches widgets through events, so they are processed before the tint
        // is read again. Lightness runs from 0 to 255, and 128 separates a light ground from a
        // dark one.
        QApplication::setPalette(DarkPalette());
        QCoreApplication::processEvents();
        QVERIFY(notice->palette().color(QPalette::Window).lightness() < 128);
        QCOMPARE(notice->palette().color(QPalette::WindowText), DarkPalette().color(QPalette::Text));
        // The palette belongs to the whole application, so the default is put back before later
        // tests run.
        QApplication::setPalette(QPalette());
        notice->SetReasons(QStringLiteral("Damaged:"), {});
        QVERIFY(notice->isHidden());
    }

    void iconStripHasEightMaskedImages()
    {
        CMemberIcons icons;
        QVERIFY(icons.Create());
        for (int i = 0; i < CMemberIcons::kCount; ++i) {
            const QImage image = icons.Icon(i).pixmap(16, 16).toImage();
            QCOMPARE(image.size(), QSize(16, 16));
            // White is the mask: the corners are transparent, the diamond's centre is not.
            QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
            QVERIFY(qAlpha(image.pixel(9, 7)) > 0);
            const QImage large = icons.Icon(i).pixmap(32, 32).toImage();
            // QIcon may return a pixmap smaller than the one asked for, so the size itself is
            // worth checking. The centre pixel follows the doubling: (9, 7) becomes (2*9+1, 2*7+1)
            // = (19, 15).
            QCOMPARE(large.size(), QSize(32, 32));
            QCOMPARE(qAlpha(large.pixel(0, 0)), 0);
            QVERIFY(qAlpha(large.pixel(19, 15)) > 0);
        }
        QVERIFY(icons.Icon(8).isNull());
    }

    // The order is by byte value, not by locale: '<' (0x3c) comes before the letters and 'M'
    // (0x4d) before 'a' (0x61). Bytes must compare as unsigned: in the last row 0xc3 is 195
    // against 122 for 'z', giving 1, while as a signed char it would be negative and sort first.
    void compareByName_data()
    {
        QTest::addColumn<QByteArray>("a");
        QTest::addColumn<QByteArray>("b");
        QTest::addColumn<int>("sign");
        QTest::newRow("constructor before letters") << QByteArray("<init>") << QByteArray("a") << -1;
        QTest::newRow("static initialiser before constructor") << QByteArray("<clinit>") << QByteArray("<init>") << -1;
        QTest::newRow("upper case before lower case") << QByteArray("Main") << QByteArray("add") << -1;
        QTest::newRow("prefix first") << QByteArray("run") << QByteArray("runAll") << -1;
        QTest::newRow("equal") << QByteArray("run") << QByteArray("run") << 0;
        QTest::newRow("bytes above 0x7f after ASCII") << QByteArray("gr\xc3\xb6") << QByteArray("grz") << 1;
    }
    void compareByName()
    {
        QFETCH(QByteArray, a);
        QFETCH(QByteArray, b);
        QFETCH(int, sign);
        // Members refer to their texts, which must outlive them.
        const std::string aName = a.toStdString();
        const std::string bName = b.toStdString();
        const CJavaMember first(kindMethod, aName, 0, "()V");
        const CJavaMember second(kindMethod, bName, 0, "()V");
        // The result must be exactly -1, 0 or 1, not just any number of the right sign, and
        // swapping the arguments must negate it.
        QCOMPARE(CFormClassView::CompareByName(first, second), sign);
        QCOMPARE(CFormClassView::CompareByName(second, first), -sign);
    }

    void recentFilesAdded_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first") << QStringList{} << "/a" << QStringList{"/a"};
        QTest::newRow("newest first") << QStringList{"/a", "/b"} << "/c" << QStringList{"/c", "/a", "/b"};
        QTest::newRow("again moves to the front") << QStringList{"/a", "/b", "/c"} << "/c"
                                                  << QStringList{"/c", "/a", "/b"};
        QTest::newRow("fifth drops the oldest") << QStringList{"/d", "/c", "/b", "/a"} << "/e"
                                                << QStringList{"/e", "/d", "/c", "/b"};
        QTest::newRow("case matters") << QStringList{"/x/A.class"} << "/x/a.class"
                                      << QStringList{"/x/a.class", "/x/A.class"};
    }
    void recentFilesAdded()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, path);
        QFETCH(QStringList, after);
        // The limit is 4. Adding "/e" to four paths makes five, so the last one, "/a", falls off.
        // A path already listed is moved rather than repeated, so "/c" leaves the list at three.
        QCOMPARE(CRecentFileList::Added(before, path, 4), after);
    }

    void recentMenuText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("shown");
        // The ellipsis is a single character and counts as one towards the limit of 60.
        const QString dots(QChar(0x2026));
        QTest::newRow("short stays") << "/home/u/Foo.class" << "/home/u/Foo.class";
        // Exactly at the limit: 1 + 49 + 10 = 60 characters, so nothing is shortened.
        QTest::newRow("sixty stays") << "/" + QString(49, u'd') + "/Foo.class" << "/" + QString(49, u'd') + "/Foo.class";
        // Only as many folders go as needed. The shortened text has 55 characters; keeping the
        // "java-17-openjdk-amd64" folder as well would add 22 and make 77.
        QTest::newRow("folders after the root give way")
            << "/usr/lib/jvm/java-17-openjdk-amd64/jmods/java.base.jmod!/classes/java/lang/String.class"
            << "/" + dots + "/jmods/java.base.jmod!/classes/java/lang/String.class";
        // Even with every folder gone, 78 characters remain, over the limit. The name is still not
        // cut, and the leading slash gives way too.
        QTest::newRow("the name stays whole however long")
            << "/a/b/" + QString(70, u'n') + ".class" << dots + "/" + QString(70, u'n') + ".class";
    }
    void recentMenuText()
    {
        QFETCH(QString, path);
        QFETCH(QString, shown);
        QCOMPARE(CRecentFileList::MenuText(path), shown);
        // Holds for every row: the text may exceed 60 characters only if it still ends with the
        // last slash and the full name.
        QVERIFY(shown.size() <= 60 || shown.endsWith(path.mid(path.lastIndexOf(u'/'))));
    }

    void iconsSitOnATransparentGround()
    {
        const QImage app = CIconStrip::AppIcon().pixmap(32, 32).toImage();
        QCOMPARE(app.size(), QSize(32, 32));
        QCOMPARE(qAlpha(app.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(app.pixel(31, 31)), 0);
        // The page itself is white.
        QCOMPARE(app.pixel(10, 4) | 0xff000000u, 0xffffffffu);
        // Twice the size is drawn as such, not scaled.
        const QImage large = CIconStrip::AppIcon().pixmap(64, 64).toImage();
        QCOMPARE(large.size(), QSize(64, 64));
        QCOMPARE(qAlpha(large.pixel(0, 0)), 0);
        QCOMPARE(CIconStrip::Cut(QStringLiteral("toolbar"), 2, {16, 15}, CIconStrip::maskWhite).size(), 2);
    }

    void recentFilesRoundTripThroughSettings()
    {
        // Made before the list because the list's stored entries land below this object's folder,
        // where they are read back further down.
        const CTestSettings settings;
        CRecentFileList list(4);
        list.ReadList();
        QVERIFY(list.Paths().isEmpty());
        for (const char* path : {"/1", "/2", "/3", "/4", "/5"})
            list.Add(QString::fromUtf8(path));
        list.WriteList();

        // Reads the stored file directly, so the key names and their order are checked apart from
        // the list's own reader. File1 is the newest; "/1" was pushed out by the fifth path, so
        // there is no File5.
        QSettings stored(settings.Folder() + QStringLiteral("/Vantrel/tessarin.conf"), QSettings::IniFormat);
        QCOMPARE(stored.value("Recent File List/File1").toString(), QStringLiteral("/5"));
        QCOMPARE(stored.value("Recent File List/File4").toString(), QStringLiteral("/2"));
        QVERIFY(!stored.contains("Recent File List/File5"));
        CRecentFileList again(4);
        again.ReadList();
        QCOMPARE(again.Paths(), (QStringList{"/5", "/4", "/3", "/2"}));
    }

    void commandTableGivesEveryCommandItsTexts()
    {
        QCOMPARE(CCommandTable::MenuText(ID_FILE_OPEN), QStringLiteral("&Open...\tCtrl+O"));
        QCOMPARE(CCommandTable::MenuText(ID_FILE_PRINT_PREVIEW), QStringLiteral("Print Pre&view"));
        QCOMPARE(CCommandTable::Shortcuts(ID_VIEW_ZOOM_IN),
                 (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}));
        // No key is given twice, and every row has a prompt but New, which has no menu item.
        QList<QKeySequence> keys;
        for (const int id : CCommandTable::Ids()) {
            // Keys are gathered across all commands. Qt treats a key shared by two active
            // shortcuts as ambiguous and triggers neither, so a duplicate would disable both.
            for (const QKeySequence& key : CCommandTable::Shortcuts(id)) {
                QVERIFY2(!keys.contains(key), qPrintable(key.toString()));
                keys.append(key);
            }
            QVERIFY2(id == ID_FILE_NEW || !CCommandTable::StatusTip(id).isEmpty(), qPrintable(QString::number(id)));
        }
        QVERIFY(CCommandTable::Find(12345) == nullptr);
    }

    void documentStringHasItsSevenFields()
    {
        // Fields are found by position between newlines. Splitting keeps empty parts, so an empty
        // field such as docName still counts and the ones after it keep their places.
        QCOMPARE(QString::fromUtf8(CTessarinApp::kDocString).split(u'\n').size(), 7);
        QCOMPARE(CTessarinApp::DocString(CTessarinApp::windowTitle), QStringLiteral("tessarin"));
        QCOMPARE(CTessarinApp::DocString(CTessarinApp::docName), QString());
        QCOMPARE(CTessarinApp::DocString(CTessarinApp::filterName), QStringLiteral("Java Class (*.class)"));
        QCOMPARE(CTessarinApp::DocString(CTessarinApp::filterExt), QStringLiteral(".class"));
        QCOMPARE(CTessarinApp::DocString(CTessarinApp::regFileTypeName), QStringLiteral("Tessar Document"));
        QCOMPARE(ResourceName(IDC_MEMBERS), QStringLiteral("IDC_MEMBERS"));
        QCOMPARE(int(IDR_MAINFRAME), 128);
    }

    void promptsSplitIntoStatusTipAndToolTip()
    {
        QCOMPARE(CCommandTable::StatusTip(32772), QStringLiteral("Reload the current class"));
        QCOMPARE(CCommandTable::ToolTip(32772), QStringLiteral("Reload"));
        QCOMPARE(CCommandTable::StatusTip(57616), QStringLiteral("Open this class"));
        // A prompt without a tooltip part gives an empty string, not a copy of the status text.
        QCOMPARE(CCommandTable::ToolTip(57616), QString());
    }

    void canonicalPathJoinsSpellingsButKeepsCase()
    {
        QTemporaryDir dir;
        QVERIFY(QFile::copy(Fixture("Simple.class"), dir.filePath("Simple.class")));
        // On Unix this makes a symbolic link, so the link check below needs the target to be
        // resolved, not just dots and double slashes tidied.
        QVERIFY(QFile::link(dir.filePath("Simple.class"), dir.filePath("Link.class")));
        // The expected value comes from the function itself, since the temporary folder may lie
        // behind a link and its plain path need not be canonical.
        const QString canonical = COneDocumentTemplate::CanonicalPath(dir.filePath("Simple.class"));
        QCOMPARE(COneDocumentTemplate::CanonicalPath(dir.path() + "/.//Simple.class"), canonical);
        QCOMPARE(COneDocumentTemplate::CanonicalPath(dir.filePath("Link.class")), canonical);
        QVERIFY(COneDocumentTemplate::CanonicalPath(dir.filePath("simple.class")) != canonical);
        // A missing file still gets one absolute spelling, for the message.
        QCOMPARE(COneDocumentTemplate::CanonicalPath(dir.path() + "/x/../Gone.class"),
                 QDir::cleanPath(QFileInfo(dir.filePath("Gone.class")).absoluteFilePath()));
    }
};

// Supplies a main with the QApplication that the widgets, pixmaps and palettes need. The moc
// include must follow because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(ViewerPartsTest)
#include "ViewerPartsTest.moc"
