#pragma once

#include "FormClassView.h"
#include "InterfaceListModel.h"
#include "MainFrame.h"
#include "MemberListModel.h"
#include "PoolPane.h"
#include "CodePane.h"
#include "CommandId.h"
#include "ResourceId.h"
#include "OneDocumentTemplate.h"
#include "TessarinApp.h"
#include "TessarinDoc.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QListView>
#include <QMenu>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <memory>
#include <utility>

// A bound on time. A sanitized build runs several times slower, so there the time is only
// reported and the behaviour around it is still checked.
#ifdef TESSARIN_SANITIZED
#define TIMED_VERIFY2(condition, message)                                                   \
    do {                                                                                    \
        if (!(condition))                                                                   \
            qInfo("time bound %s not held in a sanitized build: %s", #condition, message);  \
    } while (false)
#else
#define TIMED_VERIFY2(condition, message) QVERIFY2(condition, message)
#endif

// Points QSettings at a fresh folder, so no test sees the user's settings or another test's.
class CTestSettings
{
public:
    // folderTemplate as QTemporaryDir takes it; the system's temporary folder when empty.
    explicit CTestSettings(const QString& folderTemplate = {})
        : m_dir(folderTemplate.isEmpty() ? std::make_unique<QTemporaryDir>()
                                         : std::make_unique<QTemporaryDir>(folderTemplate))
    {
        // Both formats are redirected, because the one used depends on how a QSettings object is
        // constructed.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir->path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir->path());
    }
    QString Folder() const { return m_dir->path(); }
    bool IsValid() const { return m_dir->isValid(); }

private:
    // The folder is deleted with this object, so it has to outlive whatever still reads or writes
    // settings there.
    std::unique_ptr<QTemporaryDir> m_dir;
};

inline QString Fixture(const char* name)
{
    // The macro is a string literal, joined with the slash when compiled. A name may include a
    // subfolder, as in "code/Flow.class".
    return QStringLiteral(TESSARIN_FIXTURES_DIR "/") + QString::fromUtf8(name);
}

// The five header texts of Simple.class, in form order.
// A dark desktop palette, light text on dark ground, as a dark colour scheme gives it.
inline QPalette DarkPalette()
{
    QPalette dark;
    // The first pair is written with its type so that the list's type can be deduced; the others
    // convert to it. Roles not named here keep the default palette's colours.
    for (const auto& [role, color] : {std::pair{QPalette::Window, QColor(0x30, 0x30, 0x30)},
                                       {QPalette::WindowText, QColor(0xee, 0xee, 0xee)},
                                       {QPalette::Base, QColor(0x20, 0x20, 0x20)},
                                       {QPalette::AlternateBase, QColor(0x2a, 0x2a, 0x2a)},
                                       {QPalette::Text, QColor(0xee, 0xee, 0xee)},
                                       {QPalette::Button, QColor(0x35, 0x35, 0x35)},
                                       {QPalette::ButtonText, QColor(0xee, 0xee, 0xee)},
                                       {QPalette::Highlight, QColor(0x2a, 0x82, 0xda)},
                                       {QPalette::HighlightedText, QColor(0xff, 0xff, 0xff)},
                                       {QPalette::ToolTipBase, QColor(0x30, 0x30, 0x30)},
                                       {QPalette::ToolTipText, QColor(0xee, 0xee, 0xee)},
                                       {QPalette::Link, QColor(0x8a, 0xb4, 0xf8)}})
        dark.setColor(role, color);
    return dark;
}

// In the order in which HeaderTexts returns them, so the two lists can be compared whole.
inline const QStringList kSimpleHeader{"Simple", "java.lang.Object", "361 bytes", "public", "61.0"};

// The view's controls and models, found as the window's own widgets are: by their resource names.
inline QTreeView* Members(const CFormClassView* view)
{
    return view->findChild<QTreeView*>(ResourceName(IDC_MEMBERS));
}
inline QListView* InterfaceList(const CFormClassView* view)
{
    return view->findChild<QListView*>(ResourceName(IDC_INTERFACES));
}
inline QLabel* HeaderLabel(const CFormClassView* view, ResourceId id)
{
    return view->findChild<QLabel*>(ResourceName(id));
}
inline CMemberListModel* MemberModel(const CFormClassView* view)
{
    return view->findChild<CMemberListModel*>();
}
inline CInterfaceListModel* InterfaceModel(const CFormClassView* view)
{
    return view->findChild<CInterfaceListModel*>();
}
// The member list's right-click menu; null until it was first asked for.
inline QMenu* MemberMenu(const CFormClassView* view)
{
    return view->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
}

// Makes the member list's entry of the member named so current, as a click does; the
// first of that name, or the one of that descriptor.
inline void SelectMemberNamed(const CFormClassView* view, const char* name, const char* descriptor = nullptr)
{
    for (const auto& entry : MemberModel(view)->Entries()) {
        if (entry.m_pMember->m_name == name && (!descriptor || entry.m_pMember->m_descriptor == descriptor)) {
            Members(view)->setCurrentIndex(MemberModel(view)->index(MemberModel(view)->RowOf(entry.m_pMember)));
            return;
        }
    }
    QFAIL(name);
}

// The application with its dialogs and its start-up complaint replaced by records of what was asked.
class CTestApp : public CTessarinApp
{
public:
    QStringList m_openAnswers;
    QStringList m_entryAnswers;  // empty: the chooser is cancelled
    bool m_bClassesPane = false;  // the window's own answer: the Classes pane lists the source
    // Grows together with m_chooserEntries: the same index in both belongs to the same call of the
    // chooser.
    QStringList m_chooserArchives;
    QList<QStringList> m_chooserEntries;
    int m_aboutShown = 0;
    int m_printSetupShown = 0;
    QString m_failure;

    CMainFrame* Frame() const { return static_cast<CMainFrame*>(DocTemplate()->Frame()); }
    CFormClassView* View() const { return static_cast<CFormClassView*>(DocTemplate()->View()); }
    CTessarinDoc* Doc() const { return static_cast<CTessarinDoc*>(DocTemplate()->Document()); }
    CPoolPane* PoolPane() const { return static_cast<CPoolPane*>(Frame()->Pane(ID_VIEW_CONSTANT_POOL)); }
    CCodePane* CodePane() const { return static_cast<CCodePane*>(Frame()->Pane(ID_VIEW_CODE)); }
    bool Open(const QString& path) { return DocTemplate()->OpenDocumentFile(path); }
    bool Run(int id) { return Frame()->RouteCommand(id); }
    QAction* Action(int id) const
    {
        Frame()->UpdateCommandStates();
        return Frame()->FindCommand(id);
    }

    QStringList MemberTexts() const
    {
        QStringList texts;
        const CMemberListModel* model = MemberModel(View());
        for (const auto& entry : model->Entries())
            texts.append(model->Text(entry));
        return texts;
    }
    // The rows the list shows, top to bottom.
    QStringList ShownTexts() const
    {
        QStringList texts;
        const CMemberListModel* model = MemberModel(View());
        for (int row = 0; row < model->rowCount(); ++row)
            texts.append(model->data(model->index(row), Qt::DisplayRole).toString());
        return texts;
    }
    QList<int> MemberImages() const
    {
        QList<int> images;
        for (const auto& entry : MemberModel(View())->Entries())
            images.append(entry.m_image);
        return images;
    }
    QStringList Interfaces() const
    {
        QStringList names;
        const CInterfaceListModel* model = InterfaceModel(View());
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->Text(row));
        return names;
    }
    QStringList HeaderTexts() const
    {
        const CFormClassView* view = View();
        QStringList texts;
        for (const ResourceId id : {IDC_CLASSNAME, IDC_SUPERCLASS, IDC_CLASSSIZE, IDC_ACCESS, IDC_VERSION})
            texts.append(HeaderLabel(view, id)->text());
        return texts;
    }
    int ColumnWidth() const { return Members(View())->header()->sectionSize(0); }
    QString Message() const { return Frame()->MessageText(); }

protected:
    QString RunOpenDialog() override { return m_openAnswers.isEmpty() ? QString() : m_openAnswers.takeFirst(); }
    // Answers by name, or by "#N" for the entry at index N (where two entries share a name).
    int ChooseArchiveEntry(const QString& archive, const QStringList& entries) override
    {
        m_chooserArchives.append(archive);
        m_chooserEntries.append(entries);
        if (m_bClassesPane)
            return CTessarinApp::ChooseArchiveEntry(archive, entries);
        const QString answer = m_entryAnswers.isEmpty() ? QString() : m_entryAnswers.takeFirst();
        if (answer.startsWith(QLatin1Char('#')))
            return answer.mid(1).toInt();
        return answer.isEmpty() ? -1 : static_cast<int>(entries.indexOf(answer));
    }
    void RunAboutBox() override { ++m_aboutShown; }
    void RunPrintSetup() override { ++m_printSetupShown; }
    void ReportStartupFailure(const QString& line) override { m_failure = line; }
};

// Copies fixtures into a folder of their own, so a test can change them on disk.
class CScratch
{
public:
    QString Copy(const char* fixture, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // QFile::copy does not overwrite, so an earlier copy under this name has to go first.
        // Removing a file that is not there does no harm.
        QFile::remove(path);
        if (!QFile::copy(Fixture(fixture), path))
            qFatal("cannot copy fixture %s", fixture);
        // A copy takes over the fixture's permissions, and a read-only fixture would leave a file
        // the test could not change.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }
    // Only joins the names, so it also serves for files that do not exist yet.
    QString Path(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
};
