/*
 * Builds the document, frame and view on first use and reuses them for each later open or new
 * document. An open runs in fixed steps: resolve the path, compare it with the one shown, read the
 * document, then record the path, update the recent files, and refresh view and window. Failures
 * return before the recording step, so the recent list changes only after a successful read.
 */
#include "OneDocumentTemplate.h"

#include "BaseDocument.h"
#include "BaseFrame.h"
#include "BaseView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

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
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a missing file; /a/../b.class then becomes /b.class.
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString COneDocumentTemplate::OpenFailureText(const QString& path, const QString& reason)
{
    // Both values go in by one arg call, so a "%2" inside the path is not taken for a placeholder.
    return QCoreApplication::translate("COneDocumentTemplate", "Cannot open %1: %2").arg(QDir::toNativeSeparators(path), reason);
}

// The document marks the set as built. The app handler is copied into the frame's chain here, so
// SetAppHandler has to come before the first open or new document.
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
    QString reason;
    const QString canonical =
        m_resolvePath ? m_resolvePath(m_pDocument.get(), path, reason) : CanonicalPath(path);
    if (canonical.isEmpty()) {
        // Without a reason the user cancelled, so the message pane keeps its text.
        if (!reason.isEmpty())
            ShowMessage(OpenFailureText(path, reason), QDir::toNativeSeparators(path));
        if (pReason)
            *pReason = reason;
        return false;
    }
    if (!m_pDocument->GetPathName().isEmpty() && m_pDocument->GetPathName() == canonical) {
        m_pFrame->ActivateFrame();
        return true;
    }

    if (!m_pDocument->OnOpenDocument(canonical, &reason)) {
        ShowMessage(OpenFailureText(canonical, reason), QDir::toNativeSeparators(canonical));
        if (pReason)
            *pReason = reason;
        return false;
    }
    // Set before the view and title refresh, so that they meet the new path.
    m_pDocument->SetPathName(canonical);
    m_recentFiles.Add(canonical);
    m_recentFiles.WriteList();
    m_pFrame->OnRecentFilesChanged(m_recentFiles.Paths());
    m_pView->OnInitialUpdate();
    ShowDocument();
    ShowMessage(m_pDocument->OpenNotice(), m_pDocument->GetTitle(), m_pDocument->OpenNoticeIsQuiet());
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

// Before the window exists the list is only kept; CreateWindowSet passes it to the frame later.
void COneDocumentTemplate::LoadRecentFiles()
{
    m_recentFiles.ReadList();
    if (m_pFrame)
        m_pFrame->OnRecentFilesChanged(m_recentFiles.Paths());
}

void COneDocumentTemplate::ShowMessage(const QString& text, const QString& elidable, bool quiet) const
{
    if (m_pFrame)
        m_pFrame->SetMessageText(text, elidable, quiet);
}

// Uses frame and document unchecked, so it must follow CreateWindowSet.
void COneDocumentTemplate::ShowDocument()
{
    m_pFrame->UpdateFrameTitle(m_pDocument->FrameTitle(), m_strAppTitle);
    if (!m_pFrame->isVisible())
        m_pFrame->show();
    m_pFrame->UpdateCommandStates();
}
