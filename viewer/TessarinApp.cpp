#include "TessarinApp.h"

#include "AboutDlg.h"
#include "ClassesPane.h"
#include "BaseDocument.h"
#include "BaseFrame.h"
#include "ClassFilePane.h"
#include "CodePane.h"
#include "CommandId.h"
#include "FormClassView.h"
#include "JavaClass.h"
#include "MainFrame.h"
#include "OneDocumentTemplate.h"
#include "PoolPane.h"
#include "SettingKey.h"
#include "SourcePane.h"
#include "TessarinDoc.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <cstdio>

CTessarinApp::CTessarinApp()
{
    Handle(ID_FILE_NEW, [this] { OnFileNew(); });
    Handle(ID_FILE_OPEN, [this] { OnFileOpen(); });
    // Needs a class on show that also has a path. After File > New the document may still hold a
    // record, but its path is empty, so the condition is false.
    Handle(ID_FILE_COMPARE, [this] { OnFileCompare(); }, [this] {
        const auto* document = static_cast<const CTessarinDoc*>(m_pDocTemplate->Document());
        return document && document->m_pClass && !document->GetPathName().isEmpty();
    });
    Handle(ID_FILE_PRINT_SETUP, [this] { OnFilePrintSetup(); });
    Handle(ID_APP_ABOUT, [this] { OnAppAbout(); });
    Handle(ID_APP_EXIT, [this] { m_pDocTemplate->CloseFrame(); });
    // Each handler captures its own copy of i, and the condition reads the list afresh when asked:
    // with two recent paths, indexes 0 and 1 pass and 2 does not.
    for (qsizetype i = 0; i < std::ssize(kRecentFileIds); ++i)
        Handle(kRecentFileIds[i], [this, i] { OnOpenRecentFile(i); },
               [this, i] { return i < m_pDocTemplate->RecentFiles().Paths().size(); });
}


// Defined here, where the template and printer types are complete; the header only declares them,
// and unique_ptr needs the full type to delete its object.
CTessarinApp::~CTessarinApp() = default;

bool CTessarinApp::InitInstance(const QString& path)
{
    // Settings live under the maker and application names of the settings table;
    // the recent-file list has room for four paths.
    m_pDocTemplate = std::make_unique<COneDocumentTemplate>(
        QString::fromUtf8(kAppTitle), [] { return std::make_unique<CTessarinDoc>(); },
        [] { return new CMainFrame; },
        [](CBaseDocument* document, QWidget* parent) -> CBaseView* {
            auto* doc = static_cast<CTessarinDoc*>(document);
            auto* view = new CFormClassView(doc, parent);
            // The panes are further views of the same document, docked in the frame;
            // a pane that shows one member follows the view's current member.
            if (auto* frame = qobject_cast<CMainFrame*>(parent)) {
                auto* code = new CCodePane(doc, frame);
                // javap's lines are long: the code takes at least 40% of the window's width.
                frame->AddPane(ID_VIEW_CODE, code, Qt::RightDockWidgetArea, 40);
                QObject::connect(view, &CFormClassView::currentMemberChanged, code, &CCodePane::ShowMember);
                frame->AddPane(ID_VIEW_CLASSES, new CClassesPane(doc, frame), Qt::LeftDockWidgetArea);
                auto* pool = new CPoolPane(doc, frame);
                frame->AddPane(ID_VIEW_CONSTANT_POOL, pool, Qt::RightDockWidgetArea);
                // A click on an operand in the code shows its pool entry.
                QObject::connect(code, &CCodePane::operandClicked, pool, &CPoolPane::ShowEntry);
                auto* classFile = new CClassFilePane(doc, frame);
                frame->AddPane(ID_VIEW_CLASS_FILE, classFile, Qt::RightDockWidgetArea, 40);
                QObject::connect(view, &CFormClassView::currentMemberChanged, classFile, &CClassFilePane::ShowMember);
                auto* source = new CSourcePane(doc, frame);
                frame->AddPane(ID_VIEW_SOURCE, source, Qt::RightDockWidgetArea, 40);
                QObject::connect(view, &CFormClassView::currentMemberChanged, source, &CSourcePane::ShowMember);
                QObject::connect(source, &CSourcePane::classActivated, source,
                                 [doc](const QString& name) { doc->FollowClass(name.toStdString()); });
            }
            return view;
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
        // A source of many classes is listed in the Classes pane: the window starts empty beside it.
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

void CTessarinApp::OnFileCompare()
{
    auto* document = static_cast<CTessarinDoc*>(m_pDocTemplate->Document());
    if (!document || !document->m_pClass)
        return;
    // The same dialog as File > Open; the class picked is the old side. Of an archive, the
    // entry that is the class shown is the old side.
    const QString path = RunOpenDialog();
    if (path.isEmpty())
        return;
    m_bChoosingOldSide = true;
    document->CompareWith(path, [this](const QString& source, const QStringList& entries) {
        return ChooseArchiveEntry(source, entries);
    });
    m_bChoosingOldSide = false;
}

void CTessarinApp::OnFilePrintSetup()
{
    RunPrintSetup();
}

void CTessarinApp::OnAppAbout()
{
    RunAboutBox();
}

void CTessarinApp::OnOpenRecentFile(qsizetype index)
{
    const QStringList& paths = m_pDocTemplate->RecentFiles().Paths();
    // The list may be shorter than the number of commands, so an index past its end does nothing.
    if (index >= paths.size())
        return;
    // A copy: a successful open reorders the list.
    const QString path = paths.at(index);
    m_pDocTemplate->OpenDocumentFile(path);
}

QString CTessarinApp::DocString(DocStringIndex index)
{
    // Empty fields are kept by the split, so docName, which is empty, still holds place 1 and
    // filterExt finds ".class" at 4. An index past the end gives an empty string.
    return QString::fromUtf8(kDocString).split(u'\n').value(index);
}

QStringList CTessarinApp::OpenFilters()
{
    // The first is the document string's filter name.
    return {tr("Java Class (*.class)"), tr("All Files (*.*)"),
            tr("Java Archive (*.jar;*.war;*.ear;*.zip;*.jmod)")};
}

QStringList CTessarinApp::FilterPatterns(const QString& filter)
{
    const qsizetype open = filter.lastIndexOf(u'(');
    const qsizetype close = filter.lastIndexOf(u')');
    // Takes what stands between the last pair of parentheses, or the whole text when there is
    // none. "All Files (*.*)" has them at 10 and 14, so mid(11, 3) gives "*.*", which becomes "*"
    // below and so also matches names without a dot.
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
    auto dialog = std::make_unique<QFileDialog>(m_pDocTemplate->Frame(), tr("Open"),
                                                !shown.isEmpty() && folder.isDir() ? folder.filePath()
                                                                                   : QDir::currentPath());
    // Qt's dialog, where the suffix and the filters below apply; a native one would not apply them.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // A name typed without a suffix gets the document's: "Pair" opens Pair.class.
    dialog->setDefaultSuffix(DocString(filterExt).mid(1));
    dialog->setNameFilters(OpenFilters());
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
    auto* frame = qobject_cast<CMainFrame*>(m_pDocTemplate->Frame());
    if (m_bChoosingOldSide) {
        const auto* document = static_cast<const CTessarinDoc*>(m_pDocTemplate->Document());
        const std::string name = document && document->m_pClass ? document->m_pClass->m_thisName : std::string();
        const int same = SameClass(name, entries);
        if (same < 0 && frame)
            frame->SetMessageText(tr("%1 holds no class %2: name the class as ARCHIVE!/ENTRY")
                                      .arg(QDir::toNativeSeparators(archive), QString::fromUtf8(name.c_str())),
                                  QDir::toNativeSeparators(archive));
        return same;
    }
    // Listed in the Classes pane, where a click shows a class; no class is picked here.
    auto* pane = frame ? qobject_cast<CClassesPane*>(frame->Pane(ID_VIEW_CLASSES)) : nullptr;
    if (!pane)
        return -1;
    pane->ShowSource(archive, entries);
    frame->DockPane(pane, Qt::LeftDockWidgetArea);
    // The source is opened as a class is: the recent files list it.
    m_pDocTemplate->RecentFiles().Add(COneDocumentTemplate::CanonicalPath(archive));
    m_pDocTemplate->RecentFiles().WriteList();
    frame->OnRecentFilesChanged(m_pDocTemplate->RecentFiles().Paths());
    return -1;
}

int CTessarinApp::SameClass(const std::string& dottedName, const QStringList& entries)
{
    if (dottedName.empty())
        return -1;
    QString wanted = QString::fromUtf8(dottedName.c_str());
    wanted.replace(u'.', u'/');
    wanted += QStringLiteral(".class");
    // The entry of that name, or under a module or classes/; the shortest path, so not a release's copy.
    int best = -1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries.at(i);
        if ((entry == wanted || entry.endsWith(u'/' + wanted)) &&
            (best < 0 || entry.size() < entries.at(best).size()))
            best = static_cast<int>(i);
    }
    return best;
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
