/*
 * Measures what a small class file costs when thousands of its entries share one very long text.
 * initTestCase builds the file once and keeps its text and size; the tests then open it, compare
 * the shortened display with the full text that is copied, and hold the peak memory of a busy
 * window against a bound derived from the file's size. The memory figures come from Linux's /proc,
 * and that test is skipped where they cannot be had.
 */
#include "ClassBuilder.h"
#include "ClassText.h"
#include "CommandId.h"
#include "Diagnostics.h"
#include "InterfaceListModel.h"
#include "ViewerTestSupport.h"

#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

namespace {

// One text of the longest length a class file can store, named by every interface, field and method.
constexpr std::size_t kTextLength = 65535;
// Written out for each use, the text would take 4000 * 65,535 bytes, about 250 MiB for the
// interfaces alone, which is far above the bound checked below.
constexpr int kUses = 4000;

// Plain ASCII letters take one byte each in the class file, so 65,535 characters just fill the
// 16-bit length of a stored text.
std::string LongText()
{
    std::string text;
    text.reserve(kTextLength);
    for (std::size_t i = 0; text.size() < kTextLength; ++i)
        text += static_cast<char>('a' + i % 26);
    return text;
}

// The text is stored once and the other entries refer to it by a 16-bit index, so each further use
// adds only a few bytes to the file.
std::vector<std::uint8_t> ManyUsesOfOneText(const std::string& text)
{
    CClassBuilder builder;
    const std::uint16_t name = builder.Utf8(text);
    const std::uint16_t asClass = builder.ClassOf(name);
    const std::uint16_t intType = builder.Utf8("I");
    const std::uint16_t noArgs = builder.Utf8("()V");
    for (int i = 0; i < kUses; ++i) {
        builder.Interface(asClass);
        builder.Field(0x0001, name, intType);
        builder.Method(0x0001, name, noArgs);
    }
    return builder.Build();
}

// A kilobyte count from /proc/self/status; -1 when there is none.
long StatusKilobytes(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    // The colon keeps a field from matching a longer one that begins the same way. std::stol then
    // skips the blanks before the number and stops at the unit behind it.
    const std::string prefix = std::string(field) + ':';
    while (std::getline(status, line)) {
        if (line.rfind(prefix, 0) == 0)
            return std::stol(line.substr(prefix.size()));
    }
    return -1;
}

// Starts a new peak of the resident size; false where the system does not allow it.
bool ResetPeak()
{
    // On Linux, writing 5 here sets VmHWM back to the current resident size. The flush matters: a
    // refused write shows in the stream's state only once the buffer is written out.
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

// Decided at compile time: GCC defines the macro, Clang answers through __has_feature. The second
// test is nested because a preprocessor without __has_feature could not parse it on the same line
// as defined().
bool Sanitized()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace

// A small class file can name one 65,535-byte text thousands of times. The
// window makes each text when it is shown, so such a file costs little more than
// its own size, and a text that long is shown cut but copied whole.
class ViewerMemoryTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{});
        m_text = LongText();
        const std::vector<std::uint8_t> image = ManyUsesOfOneText(m_text);
        m_size = static_cast<qint64>(image.size());
        QFile file(m_dir.filePath("Many.class"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(reinterpret_cast<const char*>(image.data()), m_size), m_size);
    }
    void init() { m_settings = std::make_unique<CTestSettings>(); }
    void cleanup() { m_settings.reset(); }

    void longTextsAreShownCutAndCopiedWhole()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_dir.filePath("Many.class")));
        const QString name = QString::fromStdString(m_text);
        const QString cut = name.left(CClassText::kShownLength) + QChar(0x2026);

        const CInterfaceListModel* interfaces = InterfaceModel(app.View());
        QCOMPARE(interfaces->rowCount(), kUses);
        QCOMPARE(interfaces->data(interfaces->index(0), Qt::DisplayRole).toString(), cut);
        QCOMPARE(interfaces->Text(0), name);
        QVERIFY(interfaces->data(interfaces->index(0), Qt::ToolTipRole).toString().contains(name));

        const CMemberListModel* members = MemberModel(app.View());
        // Fields and methods share one list, so there are two rows for each use.
        QCOMPARE(members->rowCount(), 2 * kUses);
        const QString method = QStringLiteral("public void %1 ()").arg(name);
        QCOMPARE(members->Text(*members->EntryAt(0)), method);
        const QString shown = members->data(members->index(0), Qt::DisplayRole).toString();
        // The cut applies to the whole line, "public void " included, and the one extra character
        // is the ellipsis.
        QCOMPARE(shown.size(), CClassText::kShownLength + 1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(members->data(members->index(0), Qt::ToolTipRole).toString().contains(name));

        Members(app.View())->setCurrentIndex(members->index(0));
        QVERIFY(app.Run(ID_EDIT_COPY));
        QCOMPARE(QGuiApplication::clipboard()->text(), method);
    }

    void cutKeepsACharacterOutsideTheBmpWhole()
    {
        // The character after the x's takes two UTF-16 units, and a cut at kShownLength would fall
        // between them. It is dropped whole, so the result is one unit shorter than usual.
        QString text(CClassText::kShownLength - 1, u'x');
        text += QString::fromUcs4(U"\U0001D465tail");
        const QString shown = CClassText::Shown(text);
        QCOMPARE(shown, QString(CClassText::kShownLength - 1, u'x') + QChar(0x2026));
        QCOMPARE(CClassText::Shown(QStringLiteral("short")), QStringLiteral("short"));
        // A text shown in full needs no tool tip, so it is empty.
        QVERIFY(CClassText::ToolTip(QStringLiteral("short")).isEmpty());
    }

    // Peak memory above the empty window, through showing, scrolling, sorting, filtering and copying.
    void windowStaysWithinItsBound()
    {
        if (Sanitized())
            QSKIP("the sanitizers' shadow memory is no measure of the program's");
        CTestApp app;
        QVERIFY(app.InitInstance({}));
        // The first painting of the window must be over before the baseline is read, or its cost
        // would be charged to the file.
        QVERIFY(QTest::qWaitForWindowExposed(app.Frame()));
        QApplication::processEvents();
        const long before = StatusKilobytes("VmRSS");
        if (before < 0 || !ResetPeak())
            QSKIP("the system does not report a resettable peak of the resident size");

        QVERIFY(app.Open(m_dir.filePath("Many.class")));
        // repaint draws at once, so the texts of the visible rows are really made while the peak
        // is being recorded.
        app.Frame()->repaint();
        QApplication::processEvents();
        QTreeView* members = Members(app.View());
        members->scrollToBottom();
        members->horizontalScrollBar()->setValue(members->horizontalScrollBar()->maximum());
        members->viewport()->repaint();
        app.View()->OnColumnClick(0);
        app.Frame()->m_pFilter->setText(QStringLiteral("void"));
        app.Frame()->m_pFilter->clear();
        // Clearing the filter has brought all rows back, so row 0 exists again and can be selected
        // for the copy.
        members->setCurrentIndex(MemberModel(app.View())->index(0));
        QVERIFY(app.Run(ID_EDIT_COPY));
        QVERIFY(app.Run(ID_VIEW_FULLNAMES));
        app.Frame()->repaint();
        QApplication::processEvents();

        const long peak = StatusKilobytes("VmHWM");
        // In KiB: a fixed 64 MiB plus twenty times the file's size. A file of 140,000 bytes would
        // give 65,536 + 2,734 = 68,270 KiB.
        const long bound = 64 * 1024 + 20 * static_cast<long>(m_size) / 1024;
        qInfo("file %lld bytes; peak %ld KiB above the empty window; bound %ld KiB", m_size, peak - before, bound);
        QVERIFY2(peak - before <= bound, qPrintable(QStringLiteral("%1 KiB").arg(peak - before)));
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    std::unique_ptr<CTestSettings> m_settings;
    // Lives as long as the test object, so the file written once in initTestCase is there for
    // every test.
    QTemporaryDir m_dir;
    std::string m_text;
    qint64 m_size = 0;
};

QTEST_MAIN(ViewerMemoryTest)
#include "ViewerMemoryTest.moc"
