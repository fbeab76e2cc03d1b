#pragma once

#include "CommandHandler.h"

#include <QCoreApplication>
#include <QString>
#include <string>
#include <memory>

class COneDocumentTemplate;
class QFileDialog;
class QPrinter;

// The application: start-up, the one document template and the commands that
// belong to no document (New, Open, Compare With, the recent files, Print Setup, About, Exit).
// The dialogs and the start-up complaint are virtual, so tests can stand in for them.
class CTessarinApp : public CCommandHandler
{
    Q_DECLARE_TR_FUNCTIONS(CTessarinApp)

public:
    static constexpr const char* kAppTitle = "tessarin";
    // The document string of IDR_MAINFRAME: its fields, separated by "\n", in DocStringIndex order.
    static constexpr const char* kDocString =
        "tessarin\n\nTessar\nJava Class (*.class)\n.class\nTessarin.Document\nTessar Document";
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };
    // One field of kDocString.
    static QString DocString(DocStringIndex index);
    // The filters of File > Open: the document's own, every file, the archives.
    static QStringList OpenFilters();

    CTessarinApp();
    ~CTessarinApp() override;
    CTessarinApp(const CTessarinApp&) = delete;
    CTessarinApp& operator=(const CTessarinApp&) = delete;

    // Sets up the settings, the recent-file list and the template, then opens
    // path (or an empty document when it is empty or names a source of many
    // classes, listed in the Classes pane) and shows the window. False when path cannot be opened:
    // the complaint is reported and no window shows.
    bool InitInstance(const QString& path);

    COneDocumentTemplate* DocTemplate() const { return m_pDocTemplate.get(); }

    // The dialog of File > Open: Qt's own, in the folder of what is shown (of an
    // archive entry, the archive's), nothing typed in, ".class" added to a name
    // typed without a suffix, and the filters matching as their texts say.
    std::unique_ptr<QFileDialog> MakeOpenDialog() const;
    // The patterns of one filter text, split at blanks and at ";"; "*.*" matches every file, with a dot or without.
    static QStringList FilterPatterns(const QString& filter);
    // The index of the entry that is the class dottedName (at the top, under a module or
    // classes/); -1 when there is none.
    static int SameClass(const std::string& dottedName, const QStringList& entries);

    void OnFileNew();
    void OnFileOpen();
    // File > Compare With: the class picked as File > Open picks one is compared with the one shown.
    void OnFileCompare();
    void OnFilePrintSetup();
    void OnAppAbout();
    // Opens the recent file at index (0 is the newest).
    void OnOpenRecentFile(qsizetype index);

protected:
    // The path chosen in the open dialog; empty when cancelled.
    virtual QString RunOpenDialog();
    // The index in entries of the class entry picked from the archive's; -1 when none is. Opened,
    // the archive is listed in the Classes pane, which picks none; as the old side of a
    // comparison, its entry of the class shown is picked.
    virtual int ChooseArchiveEntry(const QString& archive, const QStringList& entries);
    virtual void RunAboutBox();
    virtual void RunPrintSetup();
    // "tessarin: PATH: REASON" on standard error.
    virtual void ReportStartupFailure(const QString& line);

private:
    std::unique_ptr<COneDocumentTemplate> m_pDocTemplate;
    std::unique_ptr<QPrinter> m_pPrinter;
    bool m_bChoosingOldSide = false;  // Compare With is resolving its path  // made on first Print Setup; keeps its choices until exit
};
