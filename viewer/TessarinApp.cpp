#include "TessarinApp.h"

#include "AboutDlg.h"
#include "ArchiveEntryDlg.h"
#include "BaseDocument.h"
#include "BaseFrame.h"
#include "CommandId.h"
#include "FormClassView.h"
#include "MainFrame.h"
#include "OneDocumentTemplate.h"
#include "SettingKey.h"
#include "TessarinDoc.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <cstdio>

namespace {

constexpr int kRecentIds[] = {ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE2, ID_FILE_MRU_FILE3, ID_FILE_MRU_FILE4};

// The index of a recent-file command, or -1.
int RecentIndex(int id)
{
    for (int i = 0; i < static_cast<int>(std::size(kRecentIds)); ++i) {
        if (kRecentIds[i] == id)
            return i;
    }
    return -1;
}

} // namespace

CTessarinApp::CTessarinApp() = default;

CTessarinApp::~CTessarinApp() = default;

bool CTessarinApp::InitInstance(const QString& path)
{
    // Settings live under the maker and application names of the settings table;
    // the recent-file list has room for four paths.
    m_pDocTemplate = std::make_unique<COneDocumentTemplate>(
        QString::fromUtf8(kAppTitle), [] { return std::make_unique<CTessarinDoc>(); },
        [] { return new CMainFrame; },
        [](CBaseDocument* document, QWidget* parent) -> CBaseView* {
            return new CFormClassView(static_cast<CTessarinDoc*>(document), parent);
        },
        Settings::kRecentFileCount);
    m_pDocTemplate->SetAppHandler(this);
    m_pDocTemplate->SetPathResolver([this](CBaseDocument* document, const QString& path, QString& reason) {
        const auto choose = [this](const QString& source, const QStringList& entries) {
            return ChooseArchiveEntry(source, entries);
        };
        return static_cast<CTessarinDoc*>(document)->ResolvePath(path, choose, reason);
    });
    m_pDocTemplate->LoadRecentFiles();

    if (path.isEmpty())
        return m_pDocTemplate->NewDocument();
    QString reason;
    if (!m_pDocTemplate->OpenDocumentFile(path, &reason)) {
        // Cancelling the chooser of an archive is no failure: the window starts empty.
        if (reason.isEmpty())
            return m_pDocTemplate->NewDocument();
        ReportStartupFailure(QStringLiteral("tessarin: %1: %2").arg(QDir::toNativeSeparators(path), reason));
        m_pDocTemplate->CloseFrame();
        return false;
    }
    return true;
}

void CTessarinApp::OnFileNew()
{
    m_pDocTemplate->NewDocument();
}

void CTessarinApp::OnFileOpen()
{
    const QString path = RunOpenDialog();
    if (!path.isEmpty())
        m_pDocTemplate->OpenDocumentFile(path);
}

void CTessarinApp::OnFilePrintSetup()
{
    RunPrintSetup();
}

void CTessarinApp::OnAppAbout()
{
    RunAboutBox();
}

bool CTessarinApp::OnCommand(int id)
{
    switch (id) {
    case ID_FILE_NEW:
        OnFileNew();
        return true;
    case ID_FILE_OPEN:
        OnFileOpen();
        return true;
    case ID_FILE_PRINT_SETUP:
        OnFilePrintSetup();
        return true;
    case ID_APP_ABOUT:
        OnAppAbout();
        return true;
    case ID_APP_EXIT:
        m_pDocTemplate->CloseFrame();
        return true;
    default:
        break;
    }
    const int recent = RecentIndex(id);
    if (recent < 0)
        return false;
    const QStringList& paths = m_pDocTemplate->RecentFiles().Paths();
    if (recent < paths.size()) {
        // A copy: a successful open reorders the list.
        const QString path = paths.at(recent);
        m_pDocTemplate->OpenDocumentFile(path);
    }
    return true;
}

bool CTessarinApp::OnUpdateCommand(int id, CCommandState& state)
{
    switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_PRINT_SETUP:
    case ID_APP_ABOUT:
    case ID_APP_EXIT:
        return true;
    default:
        break;
    }
    const int recent = RecentIndex(id);
    if (recent < 0)
        return false;
    state.m_bEnabled = recent < m_pDocTemplate->RecentFiles().Paths().size();
    return true;
}

QStringList CTessarinApp::FilterPatterns(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    const QString patterns = open >= 0 && close > open ? filter.mid(open + 1, close - open - 1) : filter;
    QStringList split;
    for (const QString& pattern : patterns.split(QRegularExpression(QStringLiteral("[ ;]+")), Qt::SkipEmptyParts))
        split.append(pattern == QStringLiteral("*.*") ? QStringLiteral("*") : pattern);
    return split;
}

std::unique_ptr<QFileDialog> CTessarinApp::MakeOpenDialog() const
{
    const QString shown = m_pDocTemplate->Document() ? m_pDocTemplate->Document()->GetPathName() : QString();
    const QFileInfo folder(QFileInfo(CTessarinDoc::FilePart(shown)).absolutePath());
    auto dialog = std::make_unique<QFileDialog>(m_pDocTemplate->Frame(), QStringLiteral("Open"),
                                                !shown.isEmpty() && folder.isDir() ? folder.filePath()
                                                                                   : QDir::currentPath());
    // Qt's dialog, where the suffix and the filters below apply; a native one would not apply them.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QString::fromUtf8(kDefaultSuffix));
    dialog->setNameFilters(QString::fromUtf8(kOpenFilter).split(QStringLiteral(";;")));
    // Qt splits a filter's patterns at blanks only: the dialog's file list gets them split as the texts mean them.
    QFileDialog* raw = dialog.get();
    const auto applyPatterns = [raw](const QString& filter) {
        if (auto* files = raw->findChild<QFileSystemModel*>())
            files->setNameFilters(FilterPatterns(filter));
    };
    QObject::connect(raw, &QFileDialog::filterSelected, raw, applyPatterns);
    applyPatterns(raw->selectedNameFilter());
    return dialog;
}

QString CTessarinApp::RunOpenDialog()
{
    const std::unique_ptr<QFileDialog> dialog = MakeOpenDialog();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return dialog->selectedFiles().constFirst();
}

int CTessarinApp::ChooseArchiveEntry(const QString& archive, const QStringList& entries)
{
    CArchiveEntryDlg dialog(archive, entries, m_pDocTemplate->Frame());
    return dialog.exec() == QDialog::Accepted ? dialog.SelectedIndex() : -1;
}

void CTessarinApp::RunAboutBox()
{
    CAboutDlg dialog(m_pDocTemplate->Frame());
    dialog.exec();
}

void CTessarinApp::RunPrintSetup()
{
    if (!m_pPrinter)
        m_pPrinter = std::make_unique<QPrinter>();
    QPageSetupDialog dialog(m_pPrinter.get(), m_pDocTemplate->Frame());
    dialog.exec();
}

void CTessarinApp::ReportStartupFailure(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}
