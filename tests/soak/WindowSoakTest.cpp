#include "Diagnostics.h"
#include "Fixtures.h"
#include "FormClassView.h"
#include "InterfaceListModel.h"
#include "JavaClass.h"
#include "MainFrame.h"
#include "MemberListModel.h"
#include "OneDocumentTemplate.h"
#include "TessarinApp.h"
#include "TessarinDoc.h"
#include "ViewerTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

// Every truncation of this one, from the empty file to one byte short.
constexpr const char* kTruncated = "Members.class";
// A few bytes of each of these changed at random, many times over.
constexpr const char* kMutated[] = {
    "Color.class", "Lambdas.class", "Outer$Inner.class", "Outer$Nested.class", "Outer.class", "Point.class",
    "Point-jdk25.class", "Shape.class", "Simple-jdk25.class", "Simple.class", "Unicode.class", "module-info.class",
};
constexpr int kMutantsPerFixture = 30;
constexpr int kMaxChangedBytes = 4;
constexpr std::uint32_t kSeed = 20240611;
// How often a whole class comes between the damaged ones, and how often the window is painted.
constexpr int kValidEvery = 97;
constexpr int kPaintEvery = 7;

// The window writes its recent-file list, synced to disk, on every open: on a
// disk that is most of this test's time, so its folders go to memory when the
// system has a memory-backed one.
QString ScratchTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString base = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return base + QStringLiteral("/tessarin-soak-XXXXXX");
}

struct SCase {
    QString m_name;
    std::vector<std::uint8_t> m_bytes;
};

std::vector<SCase> DamagedCases()
{
    std::vector<SCase> cases;
    const std::vector<std::uint8_t> whole = ReadFixture(kTruncated);
    if (whole.empty())
        qFatal("cannot read fixture %s", kTruncated);
    for (std::size_t length = 0; length < whole.size(); ++length)
        cases.push_back({QStringLiteral("Members-cut-%1.class").arg(length, 4, 10, QChar('0')),
                         std::vector<std::uint8_t>(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length))});

    // Raw engine output, not a distribution: the engine's sequence is the same
    // in every standard library, a distribution's is not.
    std::mt19937 random(kSeed);
    for (const char* fixture : kMutated) {
        const std::vector<std::uint8_t> original = ReadFixture(fixture);
        if (original.empty())
            qFatal("cannot read fixture %s", fixture);
        const QString stem = QString::fromUtf8(fixture).chopped(6);
        for (int i = 0; i < kMutantsPerFixture; ++i) {
            std::vector<std::uint8_t> bytes = original;
            const int changes = 1 + static_cast<int>(random() % kMaxChangedBytes);
            for (int c = 0; c < changes; ++c) {
                std::uint8_t& byte = bytes[random() % bytes.size()];
                // Counts, lengths and indexes at their extremes find more than noise does.
                switch (random() % 4) {
                case 0: byte = static_cast<std::uint8_t>(random()); break;
                case 1: byte = 0x00; break;
                case 2: byte = 0xFF; break;
                default: byte ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
                }
            }
            cases.push_back({QStringLiteral("%1-mutant-%2.class").arg(stem).arg(i), std::move(bytes)});
        }
    }
    return cases;
}


// The window shows the record the document holds, read from exactly these
// bytes under fileName: every member once, each row pointing into that record.
void CheckShowsRecord(const CTestApp& app, const SCase& shown, const QString& fileName)
{
    const QByteArray where = shown.m_name.toUtf8();
    const CJavaClass* record = app.Doc()->m_pClass.get();
    QVERIFY2(record, where);
    // A file that is no class file is read no further than its magic.
    const bool isClass = shown.m_bytes.size() >= 4 && shown.m_bytes[0] == 0xCA && shown.m_bytes[1] == 0xFE &&
                         shown.m_bytes[2] == 0xBA && shown.m_bytes[3] == 0xBE;
    const std::vector<std::uint8_t> read(shown.m_bytes.begin(),
                                         isClass ? shown.m_bytes.end()
                                                 : shown.m_bytes.begin() + std::min<std::ptrdiff_t>(4, std::ssize(shown.m_bytes)));
    QVERIFY2(record->m_image == read, where);
    QVERIFY2(app.HeaderTexts().at(2) == QStringLiteral("%1 bytes").arg(shown.m_bytes.size()), where);

    const CMemberListModel* model = MemberModel(app.View());
    QVERIFY2(model->Record() == record, where);
    QVERIFY2(model->Entries().size() == record->m_members.size(), where);
    std::vector<const CJavaMember*> rows;
    for (const auto& entry : model->Entries())
        rows.push_back(entry.m_pMember);
    std::sort(rows.begin(), rows.end(), std::less<const CJavaMember*>());
    for (std::size_t i = 0; i < rows.size(); ++i)
        QVERIFY2(rows[i] == &record->m_members[i], where);
    QVERIFY2(static_cast<std::size_t>(InterfaceModel(app.View())->rowCount()) == record->m_interfaces.size(), where);

    const QString message = app.Frame()->MessageText();
    const QByteArray said = where + ": " + message.toUtf8();
    if (!record->HasMagic())
        QVERIFY2(message == QStringLiteral("%1 is not a class file").arg(fileName), said);
    else if (record->StoppedEarly())
        QVERIFY2(message.startsWith(QStringLiteral("%1 is damaged: showing what was decoded before byte ").arg(fileName)),
                 said);
    else
        QVERIFY2(message == QStringLiteral("Ready"), said);
}

void CheckSortedByName(const CTestApp& app, const SCase& shown)
{
    const QByteArray where = shown.m_name.toUtf8();
    const auto& entries = MemberModel(app.View())->Entries();
    QVERIFY2(entries.size() == app.Doc()->m_pClass->m_members.size(), where);
    QVERIFY2(std::is_sorted(entries.begin(), entries.end(),
                            [](const CMemberListModel::Entry& a, const CMemberListModel::Entry& b) {
                                return CFormClassView::CompareByName(*a.m_pMember, *b.m_pMember) < 0;
                            }),
             where);
}

const QStringList kSimpleHeader{"Simple", "java.lang.Object", "361 bytes", "public", "61.0"};
const QStringList kSimpleInterfaces{"java.io.Serializable", "java.lang.Cloneable", "java.lang.Runnable"};
const QStringList kSimpleMembers{"public void run ()", "public void <init> ()", "java.lang.String b", "int a"};
const QStringList kSimpleSorted{"public void <init> ()", "int a", "java.lang.String b", "public void run ()"};

// A whole class after any amount of damage shows exactly as it does in a fresh window.
void CheckShowsSimple(const CTestApp& app)
{
    QCOMPARE(app.HeaderTexts(), kSimpleHeader);
    QCOMPARE(app.Interfaces(), kSimpleInterfaces);
    QCOMPARE(app.MemberTexts(), kSimpleMembers);
    QCOMPARE(app.Frame()->MessageText(), QStringLiteral("Ready"));
    QCOMPARE(app.Frame()->windowTitle(), QStringLiteral("Simple.class - tessarin"));
}

} // namespace

class WindowSoakTest : public QObject
{
    Q_OBJECT

private slots:
    // Thousands of damaged files say a lot; none of it is what this test looks at.
    void initTestCase() { m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{}); }

    void damagedFilesInOneWindow()
    {
        CTestSettings settings(ScratchTemplate());
        QVERIFY(settings.IsValid());
        QTemporaryDir folder(ScratchTemplate());
        QVERIFY(folder.isValid());
        const std::vector<SCase> cases = DamagedCases();

        CTestApp app;
        QVERIFY(app.InitInstance({}));
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));

        for (std::size_t i = 0; i < cases.size(); ++i) {
            const SCase& damaged = cases[i];
            if (i % kValidEvery == 0) {
                QVERIFY(app.DocTemplate()->OpenDocumentFile(QString::fromStdString(FixturePath("Simple.class"))));
                CheckShowsSimple(app);
                app.Doc()->OnFileReload();
                CheckShowsSimple(app);
                app.View()->OnColumnClick(0);
                QCOMPARE(app.MemberTexts(), kSimpleSorted);
                if (QTest::currentTestFailed())
                    return;
            }

            // Two names in turn: the path on show is never read again, and a file
            // written over costs less than a new one.
            const QString fileName = i % 2 ? QStringLiteral("Odd.class") : QStringLiteral("Even.class");
            const QString path = folder.filePath(fileName);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            const auto size = static_cast<qint64>(damaged.m_bytes.size());
            QCOMPARE(file.write(reinterpret_cast<const char*>(damaged.m_bytes.data()), size), size);
            file.close();

            QVERIFY2(app.DocTemplate()->OpenDocumentFile(path), qPrintable(damaged.m_name));
            CheckShowsRecord(app, damaged, fileName);
            const CJavaClass* opened = app.Doc()->m_pClass.get();
            app.Doc()->OnFileReload();
            QVERIFY2(app.Doc()->m_pClass.get() != opened, qPrintable(damaged.m_name));
            CheckShowsRecord(app, damaged, fileName);
            app.View()->OnColumnClick(0);
            CheckSortedByName(app, damaged);
            if (QTest::currentTestFailed())
                return;

            // Painting asks the list for every visible row's text and icon.
            if (i % kPaintEvery == 0) {
                QCoreApplication::processEvents();
                QVERIFY(!app.Frame()->grab().isNull());
            }
        }

        // The window still answers its header as after a fresh start.
        QVERIFY(app.DocTemplate()->OpenDocumentFile(QString::fromStdString(FixturePath("Simple.class"))));
        CheckShowsSimple(app);
        QHeaderView* header = Members(app.View())->header();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionSize(0) / 2, header->height() / 2));
        QCOMPARE(app.MemberTexts(), kSimpleSorted);
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
};

QTEST_MAIN(WindowSoakTest)
#include "WindowSoakTest.moc"
