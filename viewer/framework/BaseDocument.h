#pragma once

#include "CommandHandler.h"

#include <QString>
#include <vector>

class CBaseView;
class COneDocumentTemplate;

// The data side of the window: a path, a title and the views that show it.
// Derived documents read their file in OnOpenDocument and never write it.
class CBaseDocument : public CCommandHandler
{
public:
    CBaseDocument() = default;
    virtual ~CBaseDocument() = default;
    CBaseDocument(const CBaseDocument&) = delete;
    CBaseDocument& operator=(const CBaseDocument&) = delete;

    // The new-document step of the template: the path becomes empty and the
    // title "Untitled". False keeps the document as it was.
    virtual bool OnNewDocument();
    // Reads path into the document. False when it cannot be read; then what the
    // document held stays, and pReason (when given) says why in the system's words.
    virtual bool OnOpenDocument(const QString& path, QString* pReason) = 0;
    // A line for the status bar after a successful open, e.g. that the file is damaged; empty when all is well.
    virtual QString OpenNotice() const { return {}; }
    // True when the notice only repeats what the views show themselves: it goes to the message pane quietly.
    virtual bool OpenNoticeIsQuiet() const { return false; }

    // Also makes the title the file name of path.
    void SetPathName(const QString& path);
    const QString& GetPathName() const { return m_strPathName; }
    const QString& GetTitle() const { return m_strTitle; }
    // What the frame's title says of the document: its title, unless the document shows more than its file.
    virtual QString FrameTitle() const { return m_strTitle; }

    void AddView(CBaseView* view);
    void RemoveView(CBaseView* view);
    // Calls OnUpdate of every view except sender.
    void UpdateAllViews(CBaseView* sender, int hint);

    void SetDocTemplate(COneDocumentTemplate* docTemplate) { m_pDocTemplate = docTemplate; }
    COneDocumentTemplate* GetDocTemplate() const { return m_pDocTemplate; }
    // Puts text in the frame's message pane, where elidable (a path in text) may be
    // shortened to fit; does nothing before the document has a template. A quiet
    // message stays in the pane alone, whatever the frame does with others.
    void ShowMessage(const QString& text, const QString& elidable = {}, bool quiet = false) const;

private:
    QString m_strPathName;
    QString m_strTitle;
    std::vector<CBaseView*> m_views;
    COneDocumentTemplate* m_pDocTemplate = nullptr;
};
