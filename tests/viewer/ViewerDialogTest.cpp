#include "CommandId.h"
#include "Diagnostics.h"
#include "ViewerTestSupport.h"
#include "ZipWriter.h"

#include <QComboBox>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <cstdlib>
#include <memory>

namespace {

// The user's folders of this run (settings, data, cache), set before Qt starts.
QTemporaryDir* g_home = nullptr;

// Every file under folder, as paths relative to it.
QStringList FilesUnder(const QString& folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    files.sort();
    return files;
}

// The names the dialog's file list shows in its folder, once it has read the folder.
QStringList ShownNames(QFileDialog& dialog)
{
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    auto* files = dialog.findChild<QFileSystemModel*>();
    if (!list || !files)
        return {};
    QStringList names;
    const QModelIndex folder = list->rootIndex();
    for (int row = 0; row < files->rowCount(folder); ++row) {
        const QModelIndex index = files->index(row, 0, folder);
        if (!files->isDir(index))
            names.append(files->fileName(index));
    }
    names.sort();
    return names;
}

// Picks a filter as the user does, with the keyboard in the file type box.
void ChooseFilter(QFileDialog& dialog, int index)
{
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    types->setFocus();
    while (types->currentIndex() < index)
        QTest::keyClick(types, Qt::Key_Down);
    QCOMPARE(types->currentIndex(), index);
}

} // namespace

// File > Open, with Qt's own dialog: the suffix, the filters, the start folder,
// and what a session writes to the user's folders.
class ViewerDialogTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_quiet = std::make_unique<CDiagnostics::CScope>(CDiagnostics::Sink{});
        QVERIFY(QFile::copy(Fixture("Simple.class"), m_dir.filePath("Pair.class")));
        WriteZip(m_dir.filePath("lib.jar"), {{QStringLiteral("p/Simple.class"), ReadWhole(Fixture("Simple.class"))}});
        for (const char* name : {"README", "notes.txt"}) {
            QFile file(m_dir.filePath(QString::fromUtf8(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
    }

    void filtersShowWhatTheirTextsSay()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_dir.filePath("Pair.class")));
        const std::unique_ptr<QFileDialog> dialog = app.MakeOpenDialog();
        QCOMPARE(dialog->nameFilters(),
                 (QStringList{"Java Class (*.class)", "All Files (*.*)", "Java Archive (*.jar;*.war;*.ear;*.zip;*.jmod)"}));
        dialog->show();
        QTRY_COMPARE(ShownNames(*dialog), QStringList{"Pair.class"});
        ChooseFilter(*dialog, 1);
        // Every file, with a dot or without.
        QTRY_COMPARE(ShownNames(*dialog), (QStringList{"Pair.class", "README", "lib.jar", "notes.txt"}));
        ChooseFilter(*dialog, 2);
        QTRY_COMPARE(ShownNames(*dialog), QStringList{"lib.jar"});
    }

    void typedNameGetsTheClassSuffix()
    {
        CTestApp app;
        QVERIFY(app.InitInstance(m_dir.filePath("lib.jar!/p/Simple.class")));
        const std::unique_ptr<QFileDialog> dialog = app.MakeOpenDialog();
        // An entry's folder is the archive's; nothing is typed in.
        QCOMPARE(dialog->directory().absolutePath(), QFileInfo(m_dir.path()).canonicalFilePath());
        dialog->show();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), QString());
        QTest::keyClicks(name, QStringLiteral("Pair"));
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(dialog->selectedFiles(), QStringList{QFileInfo(m_dir.filePath("Pair.class")).canonicalFilePath()});
    }

    void nothingIsWrittenButTheSettingsAndTheDialogState()
    {
        {
            CTestApp app;
            QVERIFY(app.InitInstance(m_dir.filePath("Pair.class")));
            QVERIFY(app.Run(ID_VIEW_FULLNAMES));
            QVERIFY(app.Open(m_dir.filePath("lib.jar!/p/Simple.class")));
            QVERIFY(app.Run(ID_FILE_RELOAD));
            const std::unique_ptr<QFileDialog> dialog = app.MakeOpenDialog();
            dialog->show();
            dialog->reject();
        }
        // Everything this process wrote, the sessions of the tests before included.
        QStringList written = FilesUnder(g_home->path());
        // Fonts may be cached by the system's font library; that is no file of the program's.
        written.removeIf([](const QString& file) { return file.startsWith(QStringLiteral("cache/")); });
        QCOMPARE(written, (QStringList{"config/QtProject.conf", "config/Vantrel/tessarin.conf"}));
    }

private:
    std::unique_ptr<CDiagnostics::CScope> m_quiet;
    QTemporaryDir m_dir;
};

int main(int argc, char** argv)
{
    // Everything a session could write under the user's folders goes to one folder of its own.
    QTemporaryDir home;
    g_home = &home;
    for (const auto& [variable, folder] : {std::pair{"HOME", ""}, {"XDG_CONFIG_HOME", "/config"},
                                          {"XDG_DATA_HOME", "/data"}, {"XDG_CACHE_HOME", "/cache"},
                                          {"XDG_STATE_HOME", "/state"}})
        qputenv(variable, (home.path() + QString::fromUtf8(folder)).toLocal8Bit());
    QApplication app(argc, argv);
    ViewerDialogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ViewerDialogTest.moc"
