/*
 * Keeps the parsed class on show and, during a comparison, an old class beside it, and swaps them
 * without leaving the views on a freed record. A path is first resolved, which may mean picking an
 * archive entry and keeps the source that was read; OnOpenDocument then turns that source into a
 * record. Views get a "going" hint before a record is freed and a "replaced" hint once the new one
 * is in place. Links and history steps open their class through the document template, and notices
 * about damage and failures end in ShowMessage.
 */
#include "TessarinDoc.h"

#include "ArchivePath.h"
#include "ClassLocator.h"
#include "ClassSource.h"
#include "CommandId.h"
#include "JavaClass.h"
#include "ModifiedUtf8.h"
#include "OneDocumentTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

CTessarinDoc::CTessarinDoc()
{
    Handle(ID_FILE_RELOAD, [this] { OnFileReload(); }, [this] { return !GetPathName().isEmpty(); });
    Handle(ID_FILE_END_COMPARISON, [this] { EndComparison(); }, [this] { return IsComparing(); });
    Handle(ID_GO_BACK, [this] { OnGo(-1); }, [this] { return !m_history.At(-1).isEmpty(); });
    Handle(ID_GO_FORWARD, [this] { OnGo(1); }, [this] { return !m_history.At(1).isEmpty(); });
}

CTessarinDoc::~CTessarinDoc() = default;

// The class-source code takes paths as bytes in the encoding Qt uses for file names. FromNative is
// the way back, and paths cross between the two forms through this pair.
std::string CTessarinDoc::Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString CTessarinDoc::FromNative(const std::string& path)
{
    return QFile::decodeName(path.c_str());
}

// Resolve compares paths as plain strings, so two spellings of one file have to come out alike. Of
// lib/../a.jar!/p/C.class only the part before "!/" is rewritten.
QString CTessarinDoc::CanonicalPath(const QString& path)
{
    // The entry is a name inside the archive, not a path on disk: it stays as written.
    if (const auto inArchive = CArchivePath::Split(Native(path)))
        return FromNative(
            CArchivePath{Native(COneDocumentTemplate::CanonicalPath(FromNative(inArchive->m_archive))), inArchive->m_entry}
                .Text());
    return COneDocumentTemplate::CanonicalPath(path);
}

QString CTessarinDoc::FilePart(const QString& path)
{
    if (const auto inArchive = CArchivePath::Split(Native(path)))
        return FromNative(inArchive->m_archive);
    return path;
}

// Leaves the source it read for the OnOpenDocument that follows, filed under the resolved path, so
// that the class is read once. Whatever an earlier call left behind is dropped first.
QString CTessarinDoc::ResolvePath(const QString& path, const EntryChooser& choose, QString& reason)
{
    m_pPreloaded.reset();
    m_strPreloadedPath.clear();
    // The class on show is not read again.
    const QString resolved = Resolve(path, choose, reason, GetPathName(), m_pPreloaded);
    if (m_pPreloaded)
        m_strPreloadedPath = resolved;
    return resolved;
}

// An empty result with a reason is a failure to report; an empty one without a reason means the
// chooser picked nothing, and callers stay silent. A path returned with read null means that the
// caller must open the path itself.
QString CTessarinDoc::Resolve(const QString& path, const EntryChooser& choose, QString& reason, const QString& skip,
                              std::unique_ptr<CClassSource>& read) const
{
    read.reset();
    const QString canonical = CanonicalPath(path);
    // An empty skip, as CompareWith passes, turns this shortcut off, so the class on show can also
    // be read as the old side.
    if (!skip.isEmpty() && canonical == skip)
        return canonical;
    auto source = std::make_unique<CClassSource>(CClassSource::Open(Native(canonical)));
    switch (source->m_kind) {
    case CClassSource::kindNone:
        reason = QString::fromLocal8Bit(source->m_reason.c_str());
        return {};
    case CClassSource::kindClass:
        read = std::move(source);
        return canonical;
    case CClassSource::kindEntries:
        break;
    }

    const auto& names = source->m_pEntries->Entries();
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(source->m_listed.size()));
    for (const std::size_t index : source->m_listed)
        entries.append(FromNative(names[index]));
    const int picked = choose ? choose(canonical, entries) : -1;
    if (!choose)
        reason = tr("name the class inside the archive as ARCHIVE!/ENTRY");
    if (picked < 0 || picked >= entries.size())
        return {};
    // picked counts within the listed entries, not within all of Entries(). If m_listed is {2, 5},
    // picked 1 means entry 5.
    const std::size_t index = source->m_listed[static_cast<std::size_t>(picked)];
    const QString entryPath = FromNative(source->EntryPath(index));
    if (!skip.isEmpty() && entryPath == skip)
        return entryPath;
    auto entry = std::make_unique<CClassSource>();
    // An entry that cannot be read is read once more by the open, which then names it in its complaint.
    if (!source->m_pEntries->Read(index, entry->m_image, nullptr))
        return entryPath;
    // Wrapped as a source of one class, the entry goes through ReadClass just as a class file on
    // disk does.
    entry->m_kind = CClassSource::kindClass;
    entry->m_fileSize = entry->m_image.size();
    read = std::move(entry);
    return entryPath;
}

// Moves the image out of source, so a source can be turned into a record only once. Null means
// failure, with reason filled in; a source that could not be opened passes on its own reason.
std::unique_ptr<CJavaClass> CTessarinDoc::ReadClass(CClassSource& source, std::string& reason)
{
    reason = source.m_reason;
    if (source.m_kind == CClassSource::kindEntries)
        reason = tr("it holds many classes: open it to pick one").toStdString();
    try {
        auto fresh = std::make_unique<CJavaClass>();
        if (source.m_kind == CClassSource::kindClass &&
            fresh->LoadBuffer(std::move(source.m_image), source.m_fileSize)) {
            // A file that is not a class file still counts as opened: it shows an empty class of its size.
            if (fresh->HasMagic())
                fresh->Parse();
            return fresh;
        }
        if (reason.empty())
            reason = std::strerror(EFBIG);
    } catch (const std::bad_alloc&) {
        reason = tr("not enough memory to read it").toStdString();
    }
    return nullptr;
}

bool CTessarinDoc::OnOpenDocument(const QString& path, QString* pReason)
{
    std::unique_ptr<CClassSource> source;
    if (m_pPreloaded && m_strPreloadedPath == path)
        source = std::move(m_pPreloaded);
    else
        source = std::make_unique<CClassSource>(CClassSource::Open(Native(path)));
    // The preload serves one open at most. A later Reload therefore reads the file as it is then.
    m_pPreloaded.reset();
    m_strPreloadedPath.clear();

    std::string reason;
    // The new record is complete before anything old is let go, so a failed open leaves the shown
    // class, the comparison and the history as they were.
    std::unique_ptr<CJavaClass> fresh = ReadClass(*source, reason);
    if (!fresh) {
        if (pReason)
            *pReason = QString::fromLocal8Bit(reason.c_str());
        return false;
    }
    // The commands asked before the views refill (Copy among them) must find no member of the old record.
    if (m_pClass)
        UpdateAllViews(nullptr, hintRecordGoing);
    // Another class ends a comparison; a Reload of the shown one keeps it.
    if (m_pOldClass && path != GetPathName()) {
        UpdateAllViews(nullptr, hintOldGoing);
        m_pOldClass.reset();
        m_strOldPath.clear();
    }
    // The new record is not announced here: OnFileReload sends hintRecordReplaced itself after
    // this returns. The damage noted so far belonged to the old record and goes with it.
    m_pClass = std::move(fresh);
    m_damage.clear();
    m_strFirstDamage.clear();
    if (!m_bStepping)
        m_history.Visit(path);
    return true;
}

// An empty document has nothing to compare, so the old side goes too, with its hint sent before it
// is freed. If the base class refuses, none of this is touched.
bool CTessarinDoc::OnNewDocument()
{
    if (!CBaseDocument::OnNewDocument())
        return false;
    m_damage.clear();
    m_strFirstDamage.clear();
    if (m_pOldClass) {
        UpdateAllViews(nullptr, hintOldGoing);
        m_pOldClass.reset();
        m_strOldPath.clear();
    }
    return true;
}

QString CTessarinDoc::Notice(const CJavaClass& javaClass, const QString& name)
{
    // The magic is tested first because ReadClass does not parse an image without it, so there is
    // no parse to ask StoppedEarly about.
    if (!javaClass.HasMagic())
        return tr("%1 is not a class file").arg(name);
    if (javaClass.StoppedEarly()) {
        return tr("%1 is damaged: showing what was decoded before byte %2 (%3)")
            .arg(name)
            .arg(javaClass.m_stopOffset)
            .arg(QString::fromUtf8(javaClass.m_stopReason.c_str()));
    }
    return {};
}

QString CTessarinDoc::OpenNotice() const
{
    if (!m_pClass)
        return {};
    const QString name = QFileInfo(GetPathName()).fileName();
    QString shown = Notice(*m_pClass, name);
    // A class that stopped early says so alone, as the command line does.
    if (shown.isEmpty() && !m_damage.isEmpty()) {
        // One reason is shown alone; with three, the first is shown followed by "(and 2 more)".
        shown = m_damage.size() == 1 ? tr("%1 is damaged: %2").arg(name, m_strFirstDamage)
                                     : tr("%1 is damaged: %2 (and %3 more)")
                                           .arg(name, m_strFirstDamage, QString::number(m_damage.size() - 1));
    }
    if (!m_pOldClass)
        return shown;
    // The parts keep a fixed order: what is compared with, then the old side's trouble, then the
    // new side's, joined by "; ".
    QStringList parts{tr("Comparing with %1").arg(QDir::toNativeSeparators(m_strOldPath))};
    // Both sides may have the same file name.
    for (const QString& notice :
         {Notice(*m_pOldClass, tr("the old ") + QFileInfo(m_strOldPath).fileName()), shown})
        if (!notice.isEmpty())
            parts.append(notice);
    return parts.join(QStringLiteral("; "));
}

void CTessarinDoc::NoteDamage(const QStringList& reasons)
{
    const qsizetype before = m_damage.size();
    for (const QString& reason : reasons) {
        if (m_damage.isEmpty())
            m_strFirstDamage = reason;
        m_damage.insert(reason);
    }
    // A reason already held does not change the size, so views may report the same damage again
    // without the notice being repeated.
    if (m_damage.size() != before)
        ShowOpenNotice(true);
}

bool CTessarinDoc::OpenNoticeIsQuiet() const
{
    // Only whether the notice is empty matters, so no name is passed. Reasons in m_damage are not
    // asked about here: they alone do not make the notice loud.
    return !m_pOldClass && m_pClass && Notice(*m_pClass, {}).isEmpty();
}

void CTessarinDoc::ShowOpenNotice(bool quiet) const
{
    ShowMessage(OpenNotice(), m_pOldClass ? QDir::toNativeSeparators(m_strOldPath) : GetTitle(),
                quiet || OpenNoticeIsQuiet());
}

// Drops the trailing parts both paths share, but keeps them in the result from the first differing
// part on. For /x/v1/p/A.class against /x/v2/p/A.class the walk passes A.class and p, stops at v1
// and gives v1/p/A.class. Equal paths come back whole, since i stops at 0.
QString CTessarinDoc::DistinctName(const QString& path, const QString& other)
{
    const QStringList mine = path.split(u'/');
    const QStringList theirs = other.split(u'/');
    qsizetype i = mine.size() - 1;
    qsizetype j = theirs.size() - 1;
    while (i > 0 && j >= 0 && mine[i] == theirs[j]) {
        --i;
        --j;
    }
    return QDir::toNativeSeparators(mine.mid(i).join(u'/'));
}

QString CTessarinDoc::FrameTitle() const
{
    if (!m_pOldClass)
        return GetTitle();
    return tr("%1 (comparing with %2)").arg(GetTitle(), DistinctName(m_strOldPath, GetPathName()));
}

bool CTessarinDoc::CompareWith(const QString& path, const EntryChooser& choose)
{
    if (!m_pClass)
        return false;
    QString reason;
    std::unique_ptr<CClassSource> source;
    const QString resolved = Resolve(path, choose, reason, {}, source);
    if (resolved.isEmpty()) {
        if (!reason.isEmpty())
            ShowMessage(COneDocumentTemplate::OpenFailureText(path, reason), QDir::toNativeSeparators(path));
        return false;
    }
    // No source here means that the picked entry could not be read; opening its path again gets
    // the reason to show.
    if (!source)
        source = std::make_unique<CClassSource>(CClassSource::Open(Native(resolved)));
    std::string why;
    std::unique_ptr<CJavaClass> fresh = ReadClass(*source, why);
    if (!fresh) {
        ShowMessage(COneDocumentTemplate::OpenFailureText(resolved, QString::fromLocal8Bit(why.c_str())),
                    QDir::toNativeSeparators(resolved));
        return false;
    }
    // A running comparison is replaced only now, so each failure above leaves it on show.
    SetOldSide(std::move(fresh), resolved);
    return true;
}

void CTessarinDoc::EndComparison()
{
    if (m_pOldClass)
        SetOldSide(nullptr, {});
}

// Takes the new old side, or null to end the comparison. The first hint goes out while the old
// record still exists, the second once both the record and its path are set.
void CTessarinDoc::SetOldSide(std::unique_ptr<CJavaClass> fresh, const QString& path)
{
    if (m_pOldClass)
        UpdateAllViews(nullptr, hintOldGoing);
    m_pOldClass = std::move(fresh);
    m_strOldPath = m_pOldClass ? path : QString();
    UpdateAllViews(nullptr, hintOldReplaced);
    // The title says whether a comparison is shown; the commands follow it.
    if (COneDocumentTemplate* docTemplate = GetDocTemplate())
        docTemplate->ShowDocument();
    ShowOpenNotice();
}

void CTessarinDoc::OnFileReload()
{
    const QString path = GetPathName();
    QString reason;
    // The path is the one on show, so OnOpenDocument keeps the old side and the comparison goes
    // on.
    if (!OnOpenDocument(path, &reason)) {
        ShowMessage(COneDocumentTemplate::OpenFailureText(path, reason), QDir::toNativeSeparators(path));
        return;
    }
    if (m_pOldClass) {
        CClassSource source = CClassSource::Open(Native(m_strOldPath));
        std::string why;
        std::unique_ptr<CJavaClass> fresh = ReadClass(source, why);
        if (!fresh) {
            // The new side as it is now, against the old side as it was read before.
            UpdateAllViews(nullptr, hintRecordReplaced);
            ShowMessage(COneDocumentTemplate::OpenFailureText(m_strOldPath, QString::fromLocal8Bit(why.c_str())),
                        QDir::toNativeSeparators(m_strOldPath));
            return;
        }
        // No hintOldReplaced follows: the hintRecordReplaced below comes after both sides are in
        // place and has the views refill from them together.
        UpdateAllViews(nullptr, hintOldGoing);
        m_pOldClass = std::move(fresh);
    }
    UpdateAllViews(nullptr, hintRecordReplaced);
    ShowOpenNotice();
}

bool CTessarinDoc::FollowClass(std::string name)
{
    const std::string shownPath = Native(GetPathName());
    const std::string jdkClasses = CClassLocator::JdkClasses();
    const std::string found =
        CClassLocator::Locate(shownPath, m_pClass ? m_pClass->m_thisName : std::string(), name, jdkClasses);
    if (found.empty()) {
        // Named by the archive or image it is in, else by the folder of the class file.
        const QString source = FilePart(GetPathName());
        const QFileInfo shown(source);
        // A class from lib/app.jar gives "app.jar or the JDK", a loose /src/p/A.class gives "p or
        // the JDK", and a document without a path names the JDK alone.
        QString places = GetPathName().isEmpty()
                             ? QString()
                             : (source != GetPathName() ? shown.fileName() : shown.dir().dirName()) + tr(" or ");
        places += jdkClasses.empty() ? tr("the JDK (none found: set JAVA_HOME)")
                                     : tr("the JDK");
        ShowMessage(tr("%1 is not in %2").arg(QString::fromUtf8(ModifiedUtf8ToUtf8(name)), places));
        return false;
    }
    return GetDocTemplate()->OpenDocumentFile(FromNative(found));
}

bool CTessarinDoc::OnGo(int step)
{
    const QString path = m_history.At(step);
    if (path.isEmpty())
        return false;
    // While this is set OnOpenDocument records no visit; the move is made by Step below, so going
    // back does not count as a new visit.
    m_bStepping = true;
    const bool shown = GetDocTemplate()->OpenDocumentFile(path);
    m_bStepping = false;
    // A class that cannot be read now keeps its place, so the step can be tried again.
    if (shown)
        m_history.Step(step);
    return shown;
}
