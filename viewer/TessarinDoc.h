#pragma once

#include "BaseDocument.h"
#include "NavigationHistory.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

class CClassSource;
class CJavaClass;

// The one document: the record of the class file being shown. It reads the
// file on every open and Reload and never writes anything. In a comparison it
// also holds the old side, a second record the shown (new) class is compared
// with; Reload reads both, and opening another class ends the comparison.
class CTessarinDoc : public CBaseDocument
{
    Q_DECLARE_TR_FUNCTIONS(CTessarinDoc)

public:
    // The hint of UpdateAllViews after Reload: the record was replaced, header texts included.
    // hintRecordGoing comes just before the record is replaced: whatever refers into it must let go.
    // hintOldGoing comes just before the old side is replaced or dropped, hintOldReplaced after.
    enum Hint { hintNone = 0, hintRecordReplaced = 1, hintRecordGoing = 2, hintOldGoing = 3, hintOldReplaced = 4 };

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
    // The damage of the class shown, or in a comparison "Comparing with OLD" and the damage of either side.
    QString OpenNotice() const override;
    // Quiet when it tells only what the panes found (they show it themselves), so no message box asks for it.
    bool OpenNoticeIsQuiet() const override;
    // What a pane found damaged in the part of the shown class it reads (a malformed
    // attribute, a reference to what the pool does not hold), in the command line's words.
    // Kept for the class until another is read; the status bar then says the class is
    // damaged, without a message box (the pane shows the reasons itself).
    void NoteDamage(const QStringList& reasons);
    // How many different reasons the panes found so far.
    qsizetype DamageCount() const { return m_damage.size(); }
    // "NEW (comparing with OLD)" in a comparison, OLD named by as much of its path as tells it from NEW.
    QString FrameTitle() const override;
    // The end of path that differs from other: its file name, with the folders before it up to the
    // first that differs; the whole path when the two are one.
    static QString DistinctName(const QString& path, const QString& other);
    // Ends a comparison too: the class shows on its own under "Untitled".
    bool OnNewDocument() override;

    // File > Compare With: reads the class path names (an archive's entry picked
    // with choose) as the old side and shows the comparison. A class that cannot
    // be read keeps everything as it was, with the reason in the status bar, as
    // File > Open says it. False then, and when the choice was cancelled.
    bool CompareWith(const QString& path, const EntryChooser& choose);
    // File > End Comparison: the class shown on its own again.
    void EndComparison();
    bool IsComparing() const { return m_pOldClass != nullptr; }
    const QString& OldPathName() const { return m_strOldPath; }

    // Re-reads the file at the document's path, and in a comparison the old side's;
    // the views show the files as they are now.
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
    // The old side of a comparison; null when none is shown.
    std::unique_ptr<CJavaClass> m_pOldClass;

private:
    // What path names as one class to read, as ResolvePath; the class read on
    // the way is left in read. The path skip names is not read (a class on show).
    QString Resolve(const QString& path, const EntryChooser& choose, QString& reason, const QString& skip,
                    std::unique_ptr<CClassSource>& read) const;
    // The class source holds, parsed as far as it decodes; null with reason set when it holds none.
    static std::unique_ptr<CJavaClass> ReadClass(CClassSource& source, std::string& reason);
    // What the status bar says of one side: damaged, or not a class file; empty when it is whole.
    static QString Notice(const CJavaClass& javaClass, const QString& path);
    // OpenNotice in the status bar, the path in it shortened where it does not fit; quiet as
    // OpenNoticeIsQuiet says, or always (what a pane found, which it shows itself).
    void ShowOpenNotice(bool quiet = false) const;
    // Puts fresh in place as the old side (null: none) and refreshes the views, title and status bar.
    void SetOldSide(std::unique_ptr<CJavaClass> fresh, const QString& path);

    QString m_strOldPath;
    // A class ResolvePath has read, for the open of preloadedPath.
    QString m_strPreloadedPath;
    std::unique_ptr<CClassSource> m_pPreloaded;
    bool m_bStepping = false;  // Back or Forward is opening a class of the history
    // What the panes found damaged in the shown class, and the first of it, for the status bar.
    QSet<QString> m_damage;
    QString m_strFirstDamage;
};
