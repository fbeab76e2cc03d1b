#include "OneDocumentTemplate.h"

#include "ArchivePath.h"
#include "BaseDocument.h"
#include "BaseFrame.h"
#include "BaseView.h"
#include "ClassArchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString CanonicalFilePath(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

COneDocumentTemplate::COneDocumentTemplate(QString appTitle, DocumentFactory makeDocument, FrameFactory makeFrame,
                                           ViewFactory makeView, int recentFileCount)
    : m_strAppTitle(std::move(appTitle)),
      m_makeDocument(std::move(makeDocument)),
      m_makeFrame(std::move(makeFrame)),
      m_makeView(std::move(makeView)),
      m_recentFiles(recentFileCount)
{
}

COneDocumentTemplate::~COneDocumentTemplate()
{
    m_pFrame.reset();
    m_pDocument.reset();
}

QString COneDocumentTemplate::CanonicalPath(const QString& path)
{
    // The entry is a name inside the archive, not a path on disk: it stays as written.
    if (const auto inArchive = CArchivePath::Split(QFile::encodeName(path).toStdString())) {
        CArchivePath canonical{QFile::encodeName(CanonicalFilePath(QFile::decodeName(inArchive->m_archive.c_str())))
                                   .toStdString(),
                               inArchive->m_entry};
        return QFile::decodeName(canonical.Text().c_str());
    }
    return CanonicalFilePath(path);
}

bool COneDocumentTemplate::ChooseEntry(QString& archive, QString& reason)
{
    CClassArchive listing;
    std::string why;
    if (!listing.Open(QFile::encodeName(archive).toStdString(), &why)) {
        reason = QString::fromLocal8Bit(why.c_str());
        return false;
    }
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(listing.ClassEntries().size()));
    for (const std::string& entry : listing.ClassEntries())
        entries.append(QFile::decodeName(entry.c_str()));
    if (entries.isEmpty()) {
        reason = QStringLiteral("no class files in the archive");
        return false;
    }
    if (!m_chooseEntry) {
        reason = QStringLiteral("name the class inside the archive as ARCHIVE!/ENTRY");
        return false;
    }
    const QString entry = m_chooseEntry(archive, entries);
    if (entry.isEmpty()) {
        reason.clear();
        return false;
    }
    archive = QFile::decodeName(
        CArchivePath{QFile::encodeName(archive).toStdString(), QFile::encodeName(entry).toStdString()}.Text().c_str());
    return true;
}

void COneDocumentTemplate::CreateWindowSet()
{
    if (m_pDocument)
        return;
    m_pDocument = m_makeDocument();
    m_pDocument->SetDocTemplate(this);
    m_pFrame.reset(m_makeFrame());
    m_pView = m_makeView(m_pDocument.get(), m_pFrame.get());
    m_pFrame->SetView(m_pView);
    m_pFrame->SetHandlers({m_pDocument.get(), m_pFrame.get(), m_pAppHandler});
    m_pFrame->OnRecentFilesChanged(m_recentFiles.Paths());
}

bool COneDocumentTemplate::OpenDocumentFile(const QString& path, QString* pReason)
{
    CreateWindowSet();
    QString canonical = CanonicalPath(path);
    const std::string native = QFile::encodeName(canonical).toStdString();
    if (!CArchivePath::Split(native) && CArchivePath::LooksLikeArchive(native)) {
        QString reason;
        if (!ChooseEntry(canonical, reason)) {
            if (!reason.isEmpty())
                ShowMessage(QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(canonical), reason));
            if (pReason)
                *pReason = reason;
            return false;
        }
    }
    if (!m_pDocument->GetPathName().isEmpty() && m_pDocument->GetPathName() == canonical) {
        m_pFrame->ActivateFrame();
        return true;
    }

    QString reason;
    if (!m_pDocument->OnOpenDocument(canonical, &reason)) {
        ShowMessage(QStringLiteral("Cannot open %1: %2").arg(QDir::toNativeSeparators(canonical), reason));
        if (pReason)
            *pReason = reason;
        return false;
    }
    m_pDocument->SetPathName(canonical);
    m_recentFiles.Add(canonical);
    m_recentFiles.WriteList();
    m_pFrame->OnRecentFilesChanged(m_recentFiles.Paths());
    m_pView->OnInitialUpdate();
    ShowDocument();
    ShowMessage(m_pDocument->OpenNotice());
    return true;
}

bool COneDocumentTemplate::NewDocument()
{
    CreateWindowSet();
    if (!m_pDocument->OnNewDocument())
        return false;
    m_pView->OnInitialUpdate();
    ShowDocument();
    ShowMessage({});
    return true;
}

void COneDocumentTemplate::CloseFrame()
{
    if (m_pFrame)
        m_pFrame->close();
}

void COneDocumentTemplate::LoadRecentFiles()
{
    m_recentFiles.ReadList();
    if (m_pFrame)
        m_pFrame->OnRecentFilesChanged(m_recentFiles.Paths());
}

void COneDocumentTemplate::ShowMessage(const QString& text) const
{
    if (m_pFrame)
        m_pFrame->SetMessageText(text);
}

void COneDocumentTemplate::ShowDocument()
{
    m_pFrame->UpdateFrameTitle(m_pDocument->GetTitle(), m_strAppTitle);
    if (!m_pFrame->isVisible())
        m_pFrame->show();
    m_pFrame->UpdateCommandStates();
}
