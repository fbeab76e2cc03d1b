#pragma once

#include "RecentFileList.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class CBaseDocument;
class CBaseFrame;
class CBaseView;
class CCommandHandler;
class QWidget;

// Ties one document, one frame and one view together for the program's life,
// and is the one way a path gets opened. It keeps the recent-file list.
class COneDocumentTemplate
{
public:
    using DocumentFactory = std::function<std::unique_ptr<CBaseDocument>()>;
    using FrameFactory = std::function<CBaseFrame*()>;
    using ViewFactory = std::function<CBaseView*(CBaseDocument* document, QWidget* parent)>;
    // Turns what the user named into the path of the document to open: written
    // canonically, and where the path names many documents, the one the user
    // picked. Empty when it cannot be opened (reason set) or the user cancelled
    // (reason empty). Without one, the path is only made canonical.
    using PathResolver = std::function<QString(CBaseDocument* document, const QString& path, QString& reason)>;

    COneDocumentTemplate(QString appTitle, DocumentFactory makeDocument, FrameFactory makeFrame,
                         ViewFactory makeView, int recentFileCount);
    ~COneDocumentTemplate();
    COneDocumentTemplate(const COneDocumentTemplate&) = delete;
    COneDocumentTemplate& operator=(const COneDocumentTemplate&) = delete;

    // The handler asked after the frame (the application's commands).
    void SetAppHandler(CCommandHandler* handler) { m_pAppHandler = handler; }
    void SetPathResolver(PathResolver resolve) { m_resolvePath = std::move(resolve); }

    // Opens path in the document, creating document, frame and view the first
    // time, after the path resolver has said which document path names. The
    // document already shown (same canonical path) is not read again: the window
    // only comes forward. False when the file cannot be read: then the document,
    // the window and the recent-file list stay as they were, and the reason is in
    // the status bar and in pReason. False with an empty reason when the user
    // cancelled a choice.
    bool OpenDocumentFile(const QString& path, QString* pReason = nullptr);
    // Starts an empty document in the same window. False when the document refused.
    bool NewDocument();
    // Closes the frame; with it the last window, so the program ends.
    void CloseFrame();

    // The absolute path with links resolved; the absolute, cleaned path when the
    // file does not exist.
    static QString CanonicalPath(const QString& path);
    // "Cannot open PATH: REASON", as every failed open says it.
    static QString OpenFailureText(const QString& path, const QString& reason);

    CBaseDocument* Document() const { return m_pDocument.get(); }
    CBaseFrame* Frame() const { return m_pFrame.get(); }
    CBaseView* View() const { return m_pView; }

    CRecentFileList& RecentFiles() { return m_recentFiles; }
    // Reads the recent-file list from the settings and shows it in the frame.
    void LoadRecentFiles();

    // text in the frame's message pane; elidable is the part of it that may be shortened to fit.
    void ShowMessage(const QString& text, const QString& elidable = {}, bool quiet = false) const;
    // Shows the window the first time and refreshes its title and commands.
    void ShowDocument();

private:
    void CreateWindowSet();

    QString m_strAppTitle;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    CCommandHandler* m_pAppHandler = nullptr;
    PathResolver m_resolvePath;
    CRecentFileList m_recentFiles;

    std::unique_ptr<CBaseDocument> m_pDocument;
    // Declared after the document so it goes first: the view leaves the document as it ends.
    std::unique_ptr<CBaseFrame> m_pFrame;
    CBaseView* m_pView = nullptr;  // owned by the frame's widget tree
};
