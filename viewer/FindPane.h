#pragma once

#include <QDockWidget>
#include <QString>
#include <QTimer>
#include <memory>

class CFindResultModel;
class CSourceSearch;
class CTessarinDoc;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QModelIndex;
class QProgressBar;
class QPushButton;
class QTreeView;

// Edit > Find in Archive: finds names, strings or references, as `tessarin
// --find` does, in every class of the source of the class shown (its archive or
// image, or the folder of a class file). The search runs a slice at a time on the
// event loop, so results show as they are found and the window stays usable;
// Stop ends it. Enter or a double click on a result opens its class and selects its member.
class CFindPane : public QDockWidget
{
    Q_OBJECT

public:
    // No more results than this are kept: a search for a letter in a JDK would hold millions.
    static constexpr int kMaxResults = 100000;

    CFindPane(CTessarinDoc* document, QWidget* parent = nullptr);
    ~CFindPane() override;

    // Shows the pane, its text field ready for typing.
    void Activate();
    // Searches the source of the class shown now for the text with the choices made; a search running stops first.
    void OnFind();
    void OnStop();
    bool IsSearching() const { return m_step.isActive(); }
    // Opens the class of the result on row and selects the member it is on.
    void OpenResult(const QModelIndex& index);

    // Where the class at path is searched for: its archive or image, or its file's folder; empty for none.
    static QString SourceOf(const QString& path);

    QLineEdit* m_pText;
    QComboBox* m_pWhat;  // names, strings, references, in CClassMatcher's order
    QCheckBox* m_pIgnoreCase;
    QPushButton* m_pFind;
    QPushButton* m_pStop;
    QLabel* m_pScope = nullptr;
    QProgressBar* m_pProgress;
    QLabel* m_pSummary;
    QTreeView* m_pResults = nullptr;
    CFindResultModel* m_pModel;
    // How long one slice of the search may run before the window gets its turn.
    int m_sliceMs = 20;

protected:
    // A pane closed stops its search: nobody is there to see its results come.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step();
    void Finish(const QString& how);
    void UpdateState();
    // The source's path in the room of its label, shortened in the middle.
    void FitScope();
    // The class column as wide as the widest class path found, as far as the room allows.
    void FitClassColumn();

    CTessarinDoc* m_pDocument;
    std::unique_ptr<CSourceSearch> m_pSearch;
    QString m_strSource;
    QTimer m_step;
    int m_matches = 0;
    int m_widestEntry = 0;  // pixels, of the class paths found so far
};
