#pragma once

#include "BaseDocument.h"
#include "NavigationHistory.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class CClassSource;
class CJavaClass;

// The one document: the record of the class file being shown. It reads the
// file on every open and Reload and never writes anything.
class CTessarinDoc : public CBaseDocument
{
public:
    // The hint of UpdateAllViews after Reload: the record was replaced, header texts included.
    // hintRecordGoing comes just before the record is replaced: whatever refers into it must let go.
    enum Hint { hintNone = 0, hintRecordReplaced = 1, hintRecordGoing = 2 };

    CTessarinDoc();
    ~CTessarinDoc() override;

    // Picks one of the class entries listed for source; its index in entries, or -1 when the user cancelled.
    using EntryChooser = std::function<int(const QString& source, const QStringList& entries)>;

    // What path names, as the path of one class to show: canonical, and for an
    // archive the entry picked with choose (as ARCHIVE!/ENTRY). The class read on
    // the way is kept for the OnOpenDocument that follows, so nothing is read
    // twice. Empty when nothing can be shown (reason set) or the choice was cancelled.
    QString ResolvePath(const QString& path, const EntryChooser& choose, QString& reason);
    // The path written canonically; of ARCHIVE!/ENTRY only the archive part changes.
    static QString CanonicalPath(const QString& path);
    // A path as the file system and the archive readers take it, and back.
    static std::string Native(const QString& path);
    static QString FromNative(const std::string& path);
    // The file on disk path reads: the archive of ARCHIVE!/ENTRY, else path itself.
    static QString FilePart(const QString& path);

    // Reads a class file, or with ARCHIVE!/ENTRY a class inside an archive. The
    // record is replaced only when the new file could be read, so a failed
    // open keeps the class on show and everything that refers to it.
    bool OnOpenDocument(const QString& path, QString* pReason) override;
    QString OpenNotice() const override;

    // Re-reads the file at the document's path; the views show the file as it is now.
    void OnFileReload();
    // Opens the class named (dotted, as the record writes names) by the class
    // shown: from the archive, image or folder it came from, else from the JDK's
    // own classes, as any path is opened. False, with the status bar saying so,
    // when it is in neither or cannot be opened.
    bool FollowClass(std::string name);
    // Go > Back (step -1) and Go > Forward (1): shows the class shown before or
    // after this one in this window. False when there is none or it cannot be opened.
    bool OnGo(int step);

    // The owned record, or null before the first successful open.
    std::unique_ptr<CJavaClass> m_pClass;
    // Every class shown, each open adding its path unless Back or Forward made it.
    CNavigationHistory m_history;

private:
    // A class ResolvePath has read, for the open of preloadedPath.
    QString m_strPreloadedPath;
    std::unique_ptr<CClassSource> m_pPreloaded;
    bool m_bStepping = false;  // Back or Forward is opening a class of the history
};
