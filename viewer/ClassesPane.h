#pragma once

#include "BaseView.h"
#include "ClassTreeModel.h"

#include <QDockWidget>
#include <QString>
#include <QStringList>

class CTessarinDoc;
class QLabel;
class QLineEdit;
class QModelIndex;
class QTreeView;

// View > Classes: the classes of a source of many (an archive, a runtime image, a
// folder) as a tree, docked at the left of the form. Opening such a source lists it
// here; a single click or Enter on a class shows it. The class shown is always the
// selected item, however it came to be shown; a class of another archive or image
// lists that one. The field above the tree narrows it to the classes whose path
// holds the text typed, ignoring case; Up and Down move in the tree from there.
class CClassesPane : public QDockWidget, public CBaseView
{
    Q_OBJECT

public:
    CClassesPane(CTessarinDoc* document, QWidget* parent = nullptr);
    ~CClassesPane() override;

    QWidget* Widget() override { return this; }
    // After an open: selects the class shown, listing its source first when it is another one.
    void OnUpdate(CBaseView* sender, int hint) override;

    // Lists entries (as source names them) of source: an archive or image, ARCHIVE!/FOLDER/, or a folder.
    void ShowSource(const QString& source, const QStringList& entries);
    // Lists the archive or image at path; false, listing nothing new, when it holds no classes.
    bool LoadSource(const QString& path);
    // The archive, image or folder listed; empty for none.
    const QString& Source() const { return m_strSource; }
    // The path the document opens for entry: SOURCE!/ENTRY, or a file of a folder.
    QString EntryPath(int entry) const;
    // Shows the class on index; a package or a module has nothing to show.
    void OpenItem(const QModelIndex& index);
    void SetFilter(const QString& text);
    // Narrow beside the form: package names are short and the class's own name is at the end.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Makes the item of the class shown current and in sight; none when it is not listed.
    void SelectShown();
    void UpdateCount();

    CClassTreeModel* m_pModel;
    QLineEdit* m_pFilter;
    QTreeView* m_pTree;
    QLabel* m_pCount;
    QString m_strSource;
    bool m_bFolder = false;
    bool m_bStale = false;  // the class shown changed while the pane was hidden
};
