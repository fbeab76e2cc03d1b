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
    // Picks one of the class entries of the archive at archive; empty when the user cancelled.
    using EntryChooser = std::function<QString(const QString& archive, const QStringList& entries)>;

    COneDocumentTemplate(QString appTitle, DocumentFactory makeDocument, FrameFactory makeFrame,
                         ViewFactory makeView, int recentFileCount);
    ~COneDocumentTemplate();
    COneDocumentTemplate(const COneDocumentTemplate&) = delete;
    COneDocumentTemplate& operator=(const COneDocumentTemplate&) = delete;

    // The handler asked after the frame (the application's commands).
    void SetAppHandler(CCommandHandler* handler) { m_pAppHandler = handler; }
    // Asked which class to show when an archive is opened.
    void SetEntryChooser(EntryChooser choose) { m_chooseEntry = std::move(choose); }

    // Opens path in the document, creating document, frame and view the first
    // time. path may name a class inside an archive as ARCHIVE!/ENTRY; an
    // archive itself (.jar .war .ear .zip .jmod) lists its classes in the entry
    // chooser and opens the one picked. The file already shown (same canonical
    // path) is not read again: the window only comes forward. False when the
    // file cannot be read: then the document, the window and the recent-file
    // list stay as they were, and the reason is in the status bar and in
    // pReason. False with an empty reason when the chooser was cancelled.
    bool OpenDocumentFile(const QString& path, QString* pReason = nullptr);
    // Starts an empty document in the same window. False when the document refused.
    bool NewDocument();
    // Closes the frame; with it the last window, so the program ends.
    void CloseFrame();

    // The absolute path with links resolved; the absolute, cleaned path when the
    // file does not exist. Of ARCHIVE!/ENTRY only the archive part changes.
    static QString CanonicalPath(const QString& path);

    CBaseDocument* Document() const { return m_pDocument.get(); }
    CBaseFrame* Frame() const { return m_pFrame.get(); }
    CBaseView* View() const { return m_pView; }
    const QString& AppTitle() const { return m_strAppTitle; }

    CRecentFileList& RecentFiles() { return m_recentFiles; }
    // Reads the recent-file list from the settings and shows it in the frame.
    void LoadRecentFiles();

    void ShowMessage(const QString& text) const;
    // Shows the window the first time and refreshes its title and commands.
    void ShowDocument();

private:
    void CreateWindowSet();
    // Replaces archive by ARCHIVE!/ENTRY for the entry the user picks. False when
    // the archive cannot be listed (reason set) or the user cancelled (reason empty).
    bool ChooseEntry(QString& archive, QString& reason);

    QString m_strAppTitle;
    DocumentFactory m_makeDocument;
    FrameFactory m_makeFrame;
    ViewFactory m_makeView;
    CCommandHandler* m_pAppHandler = nullptr;
    EntryChooser m_chooseEntry;
    CRecentFileList m_recentFiles;

    std::unique_ptr<CBaseDocument> m_pDocument;
    // Declared after the document so it goes first: the view leaves the document as it ends.
    std::unique_ptr<CBaseFrame> m_pFrame;
    CBaseView* m_pView = nullptr;  // owned by the frame's widget tree
};
