#pragma once

#include "BaseView.h"
#include "JavaMember.h"
#include "MemberIcons.h"

#include <QRect>
#include <QScrollArea>
#include <QSize>
#include <QList>
#include <QString>
#include <memory>
#include <vector>

class CClassComparison;
class CClassDetails;
class CClassLink;
class CDetailsPane;
class CInterfaceListModel;
class CMemberListModel;
class CTessarinDoc;
class QLabel;
class QListView;
class QMenu;
class QModelIndex;
class QPoint;
class QTreeView;

// The only view: a form with the class header, the interfaces and every field
// and method as a line of Java. It owns the Full names switch and the zoom. Up
// to the window's first size (550 x 500) the form keeps its size, and scrolls when the
// window is smaller; above it the member list takes the extra width and height
// (its Name column then as wide as the list at least), the interfaces the extra
// width. The panes follow the current member through currentMemberChanged. In a comparison (the document holds an old
// side) the header texts that differ read "OLD -> NEW" and both lists hold the
// union of the two sides, each row marked by its change.
class CFormClassView : public QScrollArea, public CBaseView
{
    Q_OBJECT

public:
    CFormClassView(CTessarinDoc* document, QWidget* parent = nullptr);
    ~CFormClassView() override;

    CTessarinDoc* GetDocument() const;
    QWidget* Widget() override { return this; }

    // Header texts from the record (kept when there is none), into the
    // controls, then the lists; the member column starts at 450 pixels.
    void OnInitialUpdate() override;
    // Rebuilds both lists from the record, compared with the old side when there
    // is one; does nothing without a record. After a Reload or a change of the
    // old side (hintRecordReplaced, hintOldReplaced) the header texts too.
    void OnUpdate(CBaseView* sender, int hint) override;
    // Moves the five header texts into their controls.
    void DoDataExchange();

    // Sorts the member list ascending by CompareByName.
    void OnColumnClick(int column);
    void OnDblClk(const QModelIndex& index);
    // Opens the super class, or the interface of the row, as the class shown names it.
    void OnFollowSuperClass();
    void OnInterfaceActivated(const QModelIndex& index);
    void OnViewFullNames();
    // Makes member index of the record (in class-file order) the current row, when it is shown.
    void SelectMember(int index);
    // Shows only the members whose line contains text, ignoring case; the current member stays current when shown.
    void SetMemberFilter(const QString& text);
    // Puts CopyText() on the clipboard.
    void OnEditCopy();
    // Puts DeclarationText() on the clipboard.
    void OnEditCopyDeclaration();
    // The current member's declaration as javap writes it, else the class's; empty without a record.
    QString DeclarationText() const;
    // View > Details: shows or hides the Details pane, docked below the form.
    void OnViewDetails();
    // View > Hide Generated Members.
    void OnViewHideGenerated();
    // View > Differences Only: leaves the rows a comparison finds the same out of both lists.
    void OnViewDifferencesOnly();
    // The comparison the lists show; null when none is.
    const CClassComparison* Comparison() const { return m_pComparison.get(); }
    // The Details pane; null until it was first shown.
    CDetailsPane* DetailsPane() const { return m_pDetailsPane; }
    // The text selected in a header field that has the focus, else the current
    // member's line as shown; empty when there is neither.
    QString CopyText() const;
    // The member list's menu at pos (viewport coordinates): Copy, for the member there.
    void OnMemberContextMenu(const QPoint& pos);

    // The zoom steps in percent; the form's font, and with it the dialog units, rows and icons, scale by them.
    static constexpr int kZoomSteps[] = {50, 67, 75, 80, 90, 100, 110, 125, 150, 175, 200, 250, 300};
    // The step nearest percent (100 for nothing near).
    static int NearestZoom(int percent);
    // Scales the form to the step nearest percent and keeps it in the settings.
    void SetZoom(int percent);
    // Zoom In (1) and Zoom Out (-1): the next step, stopping at the first and the last.
    void StepZoom(int steps);
    int Zoom() const { return m_zoom; }
    // The frame's size at which the form has its first size; above it, the member list grows.
    void SetBaseWindowSize(const QSize& size);

    // Sign of the byte-wise (unsigned, case-sensitive) difference of the names: <init> before Main before add.
    static int CompareByName(const CJavaMember& a, const CJavaMember& b);

    // View > Full names: 1 while java.lang names show in full.
    int FullNames() const { return m_bFullNames; }
    // The member whose row is current and selected, a member of the document's
    // record; null when none is (the class is then what the panes show).
    const CJavaMember* CurrentMember() const;
    // The form's controls that take the keys, in the order Tab visits them.
    QList<QWidget*> FocusChain() const;
    // The form's first size, at the zoom.
    QSize FormSize() const;
    // The height of the view that shows the member list's first rows whole.
    int HeightForRows(int rows) const;

signals:
    // The current member changed (by mouse, keys, a find result or a new record); null for none.
    void currentMemberChanged(const CJavaMember* member);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // growToText: a caption as wide as its text at least; afterCaptions: starts right of the widest caption.
    enum Grow { growNone = 0, growWidth = 1, growHeight = 2, growToText = 4, afterCaptions = 8 };
    // A control's place on the form in dialog units, and how it grows.
    struct SPlace {
        QWidget* m_pControl;
        QRect m_units;
        int m_grow;
    };

    void BuildForm();
    // The form's parts, in the order they lie on it: the class's header, its interfaces, its members.
    void BuildHeader(QWidget* form);
    void BuildInterfaceList(QWidget* form);
    void BuildMemberList(QWidget* form);
    void Place(QWidget* control, const QRect& units, int grow = growNone);
    // The form's font at the zoom, and the icons and places that follow from it.
    void ApplyZoom();
    void LayoutForm();
    int Zoomed(int pixels) const;
    // The one update: the comparison, the header texts when asked, then both lists; nothing without a record.
    void Refresh(bool headers);
    void ReadHeaderTexts();
    // The column's own width (450 at first, the widest line + 28 later, or the user's), then as the list's room shows it.
    void SetColumnWidth(int width);
    void FitColumn();
    // Sizes every interface row to the widest name.
    void FitInterfaceRows();
    // Enabling Copy follows the current member.
    void UpdateFrameCommands();
    // The index in the record of the current member; -1 when none is current.
    int CurrentMemberIndex() const;
    void ShowDetailsPane();
    void UpdateDetailsPane();

    // Tells the panes of the current member when it is another than they were told of, or always.
    void NotifyCurrentMember(bool always = false);

    int m_bFullNames;
    bool m_bDetails;
    bool m_bHideGenerated;
    bool m_bDifferencesOnly = false;  // for the window's life, not kept in the settings
    CMemberIcons m_imageList;
    int m_bListReady = 0;
    QListView* m_ctlInterfaces;
    CInterfaceListModel* m_pInterfaceModel;
    QTreeView* m_ctlMembers;
    CMemberListModel* m_pMemberModel;
    QMenu* m_pMemberMenu = nullptr;  // made on first use
    QString m_strSuperClass;
    QString m_strClassName;
    QString m_strClassSize;
    QString m_strAccess;
    QString m_strVersion;

    QLabel* m_ctlClassName;
    QLabel* m_ctlSuperClass;
    QLabel* m_ctlClassSize;
    QLabel* m_ctlAccess;
    QLabel* m_ctlVersion;
    CClassLink* m_pSuperLink;

    int m_zoom;
    int m_columnWidth = 0;
    bool m_bSizingColumn = false;  // the column is being sized by the view, not the user
    const CJavaMember* m_pToldMember = nullptr;  // what the panes were last told

    CDetailsPane* m_pDetailsPane = nullptr;
    std::unique_ptr<CClassDetails> m_pClassDetails;  // of the record the lists show
    // The lists' rows refer into the comparison, and into both records.
    std::unique_ptr<CClassComparison> m_pComparison;
    std::unique_ptr<CClassDetails> m_pOldDetails;  // of the old side, in a comparison
    // Empties both lists and makes the comparison anew (none without an old side).
    void CompareSides();

    QWidget* m_pForm;
    QLabel* m_pIcon;
    std::vector<SPlace> m_places;
    QSize m_baseWindow;
};
