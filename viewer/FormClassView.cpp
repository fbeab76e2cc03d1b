/*
 * Shows one Java class, or two sides of it compared, on a scrolling form of header labels, an
 * interface list and a member list. The constructor builds the controls once and stores their
 * places in dialog units; LayoutForm turns those into pixels after a zoom, a resize or a new base
 * window size. Content comes from the document through Refresh, which remakes the comparison and
 * the details and then hands the models entries that point into the records. The models must
 * therefore be emptied before a record or the comparison goes. Changes of row, filter or record
 * end in NotifyCurrentMember, whose signal updates the command states and the Details pane.
 */
#include "FormClassView.h"

#include "BaseFrame.h"
#include "ChangeMarks.h"
#include "ClassComparison.h"
#include "ClassDetails.h"
#include "ClassLink.h"
#include "ClassText.h"
#include "CommandId.h"
#include "DetailsPane.h"
#include "DialogUnits.h"
#include "IconStrip.h"
#include "InterfaceListModel.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "MemberListModel.h"
#include "Profile.h"
#include "ResourceId.h"
#include "TessarinDoc.h"
#include "WidestText.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace {

// The form's size in dialog units.
constexpr int kFormWidth = 353;
constexpr int kFormHeight = 241;
// In pixels at 100 percent, unlike the sizes above. It passes through Zoomed before use, so at 150
// percent the column starts at 675.
constexpr int kInitialColumnWidth = 450;
// The member list's width on the form, in dialog units.
constexpr int kListWidth = 342;
// The floor for the width Refresh measures: a widest line of 120 pixels plus kColumnExtra gives
// 148, so the column gets 200.
constexpr int kMinColumnWidth = 200;
// Room for the icon and the margins beside the text.
constexpr int kColumnExtra = 28;

// The form's own font, with the system's sans serif where it is missing.
QFont FormFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

} // namespace

CFormClassView::CFormClassView(CTessarinDoc* document, QWidget* parent)
    : QScrollArea(parent),
      CBaseView(document),
      m_bFullNames(CProfile::GetInt(Settings::kFullNames)),
      m_bDetails(CProfile::GetInt(Settings::kDetails) != 0),
      m_bHideGenerated(CProfile::GetInt(Settings::kHideGenerated) != 0),
      m_zoom(NearestZoom(CProfile::GetInt(Settings::kZoom)))
{
    // A value between the steps is kept as the step it shows.
    if (m_zoom != CProfile::GetInt(Settings::kZoom))
        CProfile::WriteInt(Settings::kZoom, m_zoom);
    // Must follow the reading of the settings, since BuildMemberList hands m_bHideGenerated to its
    // model and ApplyZoom scales by m_zoom.
    BuildForm();
    // The third argument tells when the command applies, the fourth whether it is checked. These
    // tests read the document and the models at the time they are called, so they hold no state of
    // their own.
    Handle(ID_GO_SUPER_CLASS, [this] { OnFollowSuperClass(); }, [this] {
        const CJavaClass* record = GetDocument()->m_pClass.get();
        return record && !record->m_superName.empty();
    });
    Handle(ID_VIEW_DETAILS, [this] { OnViewDetails(); }, {}, [this] { return m_bDetails; });
    Handle(ID_VIEW_HIDE_GENERATED, [this] { OnViewHideGenerated(); }, {}, [this] { return m_bHideGenerated; });
    Handle(ID_VIEW_DIFFERENCES_ONLY, [this] { OnViewDifferencesOnly(); }, [this] { return m_pComparison != nullptr; },
           [this] { return m_bDifferencesOnly; });
    // The test builds the very text the action would copy, so the two cannot disagree about
    // whether there is something to copy.
    Handle(ID_EDIT_COPY_DECLARATION, [this] { OnEditCopyDeclaration(); }, [this] { return !DeclarationText().isEmpty(); });
    Handle(ID_VIEW_FULLNAMES, [this] { OnViewFullNames(); }, {}, [this] { return m_bFullNames != 0; });
    Handle(ID_EDIT_COPY, [this] { OnEditCopy(); }, [this] { return !CopyText().isEmpty(); });
    // Out of reach at the last step, as Zoom Out is at the first. StepZoom clamps as well, so a
    // direct call past either end changes nothing.
    Handle(ID_VIEW_ZOOM_IN, [this] { StepZoom(1); }, [this] { return m_zoom < kZoomSteps[std::size(kZoomSteps) - 1]; });
    Handle(ID_VIEW_ZOOM_OUT, [this] { StepZoom(-1); }, [this] { return m_zoom > kZoomSteps[0]; });
    Handle(ID_VIEW_ZOOM_RESET, [this] { SetZoom(100); }, [this] { return m_zoom != 100; });
}

// Defaulted here because the header only forward-declares CClassComparison and CClassDetails, and
// unique_ptr needs the complete types to delete them.
CFormClassView::~CFormClassView() = default;

CTessarinDoc* CFormClassView::GetDocument() const
{
    // The cast holds because the constructor takes no other type of document.
    return static_cast<CTessarinDoc*>(CBaseView::GetDocument());
}

// Creates the controls first and sizes them afterwards: the Build methods only record places, and
// ApplyZoom then sets the font and lays everything out. ApplyZoom uses the icon label and the
// member list, so it cannot run before all three parts exist.
void CFormClassView::BuildForm()
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);

    m_pForm = new QWidget;
    QWidget* form = m_pForm;
    form->setObjectName(ResourceName(IDD_FORMCLASSVIEW));

    BuildHeader(form);
    BuildInterfaceList(form);
    BuildMemberList(form);

    setWidget(form);
    setFocusProxy(m_ctlMembers);
    ApplyZoom();
    // Comes after ApplyZoom, whose layout ran while m_columnWidth was still 0.
    SetColumnWidth(Zoomed(kInitialColumnWidth));
    // A width the user drags to is the column's own from then on.
    connect(m_ctlMembers->header(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        // Without the flag, a width stretched by FitColumn would be taken for the user's choice,
        // and the column would not shrink back with the window.
        if (section == 0 && !m_bSizingColumn)
            m_columnWidth = size;
    });
}

void CFormClassView::BuildHeader(QWidget* form)
{
    // Group boxes first, so the controls they frame lie above them.
    auto* thisClass = new QGroupBox(tr("This class"), form);
    Place(thisClass, {8, 7, 204, 64});
    auto* interfaces = new QGroupBox(tr("Interfaces"), form);
    // Grows by the same extra width as the interface list placed inside it, so the frame keeps
    // surrounding the list.
    Place(interfaces, {219, 7, 128, 64}, growWidth);

    m_pIcon = new QLabel(form);
    m_pIcon->setObjectName(ResourceName(IDR_MAINFRAME));
    m_pIcon->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    const auto addLabel = [&](const char* text, int x, int y, int w, int h) {
        auto* label = new QLabel(tr(text), form);
        Place(label, {x, y, w, h}, growToText);
    };
    const auto addText = [&](ResourceId id, const char* caption, int y) {
        auto* label = new QLabel(form);
        label->setObjectName(ResourceName(id));
        label->setAccessibleName(tr(caption));
        // The right edge stays where these units put it. When wide captions push the left edge
        // over, the text gets narrower instead of running out of its group box.
        Place(label, {95, y, 110, 8}, afterCaptions);
        // Selectable, so a name can be copied out of the header.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Focus on click, so Copy knows the selection is the one meant.
        label->setFocusPolicy(Qt::ClickFocus);
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    addLabel(QT_TR_NOOP("Class Name:"), 45, 16, 40, 8);
    m_ctlClassName = addText(IDC_CLASSNAME, QT_TR_NOOP("Class Name"), 16);
    addLabel(QT_TR_NOOP("Super Class:"), 45, 26, 40, 8);
    m_ctlSuperClass = addText(IDC_SUPERCLASS, QT_TR_NOOP("Super Class"), 26);
    // Wraps the label just made, so it must follow addText. DoDataExchange refreshes it whenever
    // the label's text is set.
    m_pSuperLink = new CClassLink(m_ctlSuperClass);
    connect(m_pSuperLink, &CClassLink::activated, this, &CFormClassView::OnFollowSuperClass);
    addLabel(QT_TR_NOOP("Class Size:"), 45, 36, 35, 8);
    m_ctlClassSize = addText(IDC_CLASSSIZE, QT_TR_NOOP("Class Size"), 36);
    addLabel(QT_TR_NOOP("Access:"), 45, 46, 26, 8);
    m_ctlAccess = addText(IDC_ACCESS, QT_TR_NOOP("Access"), 46);
    addLabel(QT_TR_NOOP("Version:"), 45, 56, 26, 8);
    m_ctlVersion = addText(IDC_VERSION, QT_TR_NOOP("Version"), 56);
}

void CFormClassView::BuildInterfaceList(QWidget* form)
{
    m_pInterfaceModel = new CInterfaceListModel(this);
    m_ctlInterfaces = new QListView(form);
    m_ctlInterfaces->setObjectName(ResourceName(IDC_INTERFACES));
    m_ctlInterfaces->setAccessibleName(tr("Interfaces"));
    Place(m_ctlInterfaces, {224, 19, 118, 46}, growWidth);
    m_ctlInterfaces->setModel(m_pInterfaceModel);
    m_ctlInterfaces->setSelectionMode(QAbstractItemView::NoSelection);
    m_ctlInterfaces->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ctlInterfaces->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ctlInterfaces->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ctlInterfaces->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Every row is as wide as the widest name (see OnUpdate), so none is cut and the bar reaches each.
    m_ctlInterfaces->setUniformItemSizes(true);
    m_ctlInterfaces->setTextElideMode(Qt::ElideNone);
    connect(m_ctlInterfaces, &QAbstractItemView::activated, this, &CFormClassView::OnInterfaceActivated);
}

void CFormClassView::BuildMemberList(QWidget* form)
{
    // The icons are created before the model that is given them.
    m_imageList.Create();
    m_pMemberModel = new CMemberListModel(m_imageList, this);
    m_ctlMembers = new QTreeView(form);
    m_ctlMembers->setObjectName(ResourceName(IDC_MEMBERS));
    m_ctlMembers->setAccessibleName(tr("Members"));
    Place(m_ctlMembers, {7, 75, kListWidth, 164}, growWidth | growHeight);
    m_ctlMembers->setModel(m_pMemberModel);
    m_ctlMembers->setRootIsDecorated(false);
    m_ctlMembers->setItemsExpandable(false);
    m_ctlMembers->setUniformRowHeights(true);
    m_ctlMembers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ctlMembers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ctlMembers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ctlMembers->setTextElideMode(Qt::ElideNone);
    m_ctlMembers->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView* header = m_ctlMembers->header();
    header->setStretchLastSection(false);
    header->setSectionsClickable(true);
    header->setSectionsMovable(false);
    header->setSortIndicatorShown(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    connect(header, &QHeaderView::sectionClicked, this, &CFormClassView::OnColumnClick);
    connect(m_ctlMembers, &QTreeView::doubleClicked, this, &CFormClassView::OnDblClk);
    m_ctlMembers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ctlMembers, &QWidget::customContextMenuRequested, this, &CFormClassView::OnMemberContextMenu);
    // A click makes a row current before it selects it, the keys do both at once: either way the panes hear once.
    connect(m_ctlMembers->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { NotifyCurrentMember(); });
    // Both connections come after setModel, which gives the view a new selection model; made
    // earlier, they would stay with the old one. Both signals matter because CurrentMember wants
    // the row to be current and selected.
    connect(m_ctlMembers->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { NotifyCurrentMember(); });
    // The view listens to its own signal, so each path that reports a member also refreshes the
    // commands and the pane, without calling them itself.
    connect(this, &CFormClassView::currentMemberChanged, this, [this] {
        UpdateFrameCommands();
        UpdateDetailsPane();
    });
    m_pMemberModel->SetHideGenerated(m_bHideGenerated);
}

void CFormClassView::SetColumnWidth(int width)
{
    // Keeps the column's own width apart from the width shown. FitColumn may show more, but
    // m_columnWidth is what a later layout or zoom starts from.
    m_columnWidth = width;
    FitColumn();
}

void CFormClassView::FitColumn()
{
    // Up to the form's first size the column keeps the width it was given; a list wider
    // than that shows its whole width, so long lines are not cut beside empty room.
    int width = m_columnWidth;
    // The list is wider than its place at this font only when LayoutForm gave it extra room. With
    // an own width of 450 and a viewport of 700 the column shows 700, while m_columnWidth stays
    // 450 for when the window shrinks again.
    if (m_ctlMembers->width() > CDialogUnits(m_pForm->font()).X(kListWidth))
        width = qMax(width, m_ctlMembers->viewport()->width());
    // resizeSection emits sectionResized before it returns, so the flag has to surround this one
    // call.
    m_bSizingColumn = true;
    m_ctlMembers->header()->resizeSection(0, width);
    m_bSizingColumn = false;
}

QSize CFormClassView::FormSize() const
{
    const CDialogUnits du(m_pForm->font());
    return {du.X(kFormWidth), du.Y(kFormHeight)};
}

int CFormClassView::HeightForRows(int rows) const
{
    // An empty list has no row to measure and gives a hint of -1, so the font's height stands in.
    // The lower bound of 1 keeps the result growing with rows.
    const int row = qMax(1, m_ctlMembers->sizeHintForRow(0) > 0 ? m_ctlMembers->sizeHintForRow(0)
                                                                 : m_ctlMembers->fontMetrics().height());
    return m_ctlMembers->y() + m_ctlMembers->header()->sizeHint().height() + rows * row +
           2 * m_ctlMembers->frameWidth();
}

// Reads m_pComparison, so CompareSides must have run for the current records first, as Refresh
// sees to. It fills the strings only; DoDataExchange puts them into the labels.
void CFormClassView::ReadHeaderTexts()
{
    const CJavaClass* record = GetDocument()->m_pClass.get();
    if (!record)
        return;
    m_strClassName = CClassText::FromClass(record->m_thisName);
    m_strSuperClass = CClassText::FromClass(record->m_superName);
    m_strClassSize = tr("%1 bytes").arg(record->m_fileSize);
    m_strAccess = QString::fromUtf8(AccessFlagsText(record->m_accessFlags));
    m_strVersion = QString::fromStdString(VersionText(record->m_majorVersion, record->m_minorVersion));
    if (!m_pComparison)
        return;
    // The comparison names the headers that differ, with the texts above for each side.
    const auto side = [](const std::string& text) {
        // A side may have no text for a header, such as a class without a super class. A word in
        // its place keeps both ends of the arrow readable.
        return text.empty() ? tr("(none)") : CClassText::FromClass(text);
    };
    // Overwrites just the headers listed as different, so the others keep the text of the
    // document's record set above.
    for (const CClassComparison::SHeader& header : m_pComparison->m_headers) {
        const QString both = CChangeMarks::Both(side(header.oldText), side(header.newText));
        switch (header.field) {
        case CClassComparison::fieldSuperClass:
            m_strSuperClass = both;
            break;
        case CClassComparison::fieldAccess:
            m_strAccess = both;
            break;
        case CClassComparison::fieldVersion:
            m_strVersion = both;
            break;
        }
    }
}

void CFormClassView::DoDataExchange()
{
    m_ctlClassName->setText(m_strClassName);
    m_ctlSuperClass->setText(m_strSuperClass);
    m_pSuperLink->Refresh();
    m_ctlClassSize->setText(m_strClassSize);
    m_ctlAccess->setText(m_strAccess);
    m_ctlVersion->setText(m_strVersion);
    // "OLD -> NEW" may not fit the field: in a comparison its tooltip gives it whole.
    for (QLabel* label : {m_ctlSuperClass, m_ctlAccess, m_ctlVersion})
        label->setToolTip(m_pComparison && label->text().contains(QStringLiteral(" -> ")) ? label->text() : QString());
}

// Fills the form, then tells the document's other views. The details pane comes last because it
// shows the record and details that Refresh has prepared.
void CFormClassView::OnInitialUpdate()
{
    Refresh(true);
    if (!m_bListReady) {
        // The first update's width is not kept: the column starts at its fixed width.
        m_bListReady = 1;
        // Replaces the width Refresh has just measured, on the first call only. Later calls leave
        // the measured width in place.
        SetColumnWidth(Zoomed(kInitialColumnWidth));
    }
    // The document's other views (the Code and Constant Pool panes) learn of the new record from here.
    GetDocument()->UpdateAllViews(this, CTessarinDoc::hintRecordReplaced);
    if (m_bDetails)
        ShowDetailsPane();
}

// Leaves m_pComparison null unless the document holds both records, and the rest of the view takes
// a null pointer to mean that a single class is shown.
void CFormClassView::CompareSides()
{
    // The models go first: their rows hold pointers into the comparison, which must not be freed
    // under them.
    m_pMemberModel->Clear();
    m_pInterfaceModel->SetRecord(nullptr);
    m_pComparison.reset();
    m_pOldDetails.reset();
    const CTessarinDoc* document = GetDocument();
    if (!document->m_pClass || !document->m_pOldClass)
        return;
    CClassComparison::SOptions options;
    options.fullNames = m_bFullNames != 0;
    // Rows that are the same on both sides are kept, so Differences Only can be switched in the
    // models without comparing again.
    options.keepSame = true;
    m_pComparison = std::make_unique<CClassComparison>(*document->m_pOldClass, *document->m_pClass, options);
    m_pOldDetails = std::make_unique<CClassDetails>(*document->m_pOldClass);
}

void CFormClassView::OnUpdate(CBaseView* sender, int hint)
{
    (void)sender;
    // The record or the old side is about to go, so whatever points into either is dropped now.
    // The header strings are copies and stay.
    if (hint == CTessarinDoc::hintRecordGoing || hint == CTessarinDoc::hintOldGoing) {
        m_pMemberModel->Clear();
        m_pInterfaceModel->SetRecord(nullptr);
        // The details and the comparison's rows refer into the records too.
        m_pClassDetails.reset();
        m_pComparison.reset();
        m_pOldDetails.reset();
        // Forced, because with no row selected the told member is already null. A plain call would
        // then say nothing, and the pane would keep details that have just been freed.
        NotifyCurrentMember(true);
        return;
    }
    // Other hints rebuild the lists but leave the header labels alone, since the records behind
    // them are the same.
    Refresh(hint == CTessarinDoc::hintRecordReplaced || hint == CTessarinDoc::hintOldReplaced);
}

void CFormClassView::Refresh(bool headers)
{
    const CJavaClass* record = GetDocument()->m_pClass.get();
    if (!record)
        return;
    // Runs before anything below is replaced, because it also empties the models that still point
    // into the previous comparison and record.
    CompareSides();
    if (headers) {
        ReadHeaderTexts();
        DoDataExchange();
    }

    if (m_pComparison)
        m_pInterfaceModel->SetComparison(record, m_pComparison.get());
    else
        m_pInterfaceModel->SetRecord(record);
    FitInterfaceRows();
    // What the class declares: for the generated marks and the Details pane.
    m_pClassDetails = std::make_unique<CClassDetails>(*record);

    std::vector<CMemberListModel::Entry> entries;
    if (m_pComparison) {
        // In the comparison's order; a removed member is known by the old side's record.
        const CJavaClass& old = *GetDocument()->m_pOldClass;
        entries.reserve(m_pComparison->m_members.size());
        for (const CClassComparison::SMember& row : m_pComparison->m_members) {
            // A member found on both sides is shown by its new one; the old index is read only
            // when newIndex is kNoMember. The details must come from the same side as the member,
            // or the index would fit the wrong list.
            const bool onNew = row.newIndex != CClassComparison::kNoMember;
            const std::size_t at = onNew ? row.newIndex : row.oldIndex;
            const CJavaMember& member = onNew ? record->m_members[at] : old.m_members[at];
            const std::string_view generated = (onNew ? *m_pClassDetails : *m_pOldDetails).m_members[at].generated;
            // The entry keeps the address of the comparison's row, so it is valid only while
            // m_pComparison lives. The loop takes rows by reference for that reason.
            entries.push_back({&member, CMemberIcons::ImageIndex(member),
                               generated.empty() ? nullptr : generated.data(), &row});
        }
    } else {
        // Every entry goes in at the top, so the list reads in reverse record order:
        // built back to front here and handed over at once.
        entries.resize(record->m_members.size());
        // Starts one past the end and is lowered before each store. With three members, record
        // index 0 lands in slot 2 and index 2 in slot 0.
        std::size_t slot = entries.size();
        for (const CJavaMember& member : record->m_members) {
            // The member's distance from the start of the record's array is its class-file index,
            // which also finds its details.
            const std::string_view generated =
                m_pClassDetails->m_members[static_cast<std::size_t>(&member - record->m_members.data())].generated;
            entries[--slot] = {&member, CMemberIcons::ImageIndex(member),
                               generated.empty() ? nullptr : generated.data()};
        }
    }
    m_pMemberModel->SetEntries(record, std::move(entries), m_bFullNames != 0);

    // Measures every distinct line in the form displayed by the list, in the list's current font.
    // A widest text of 300 pixels gives 328.
    CWidestText widest(m_ctlMembers->font());
    m_pMemberModel->ForEachDistinctText([&widest](const QString& text) { widest.Add(CClassText::Shown(text)); });
    const int width = widest.Width() + kColumnExtra;
    // Also replaces a width the user dragged to, since the lines may have changed with the record
    // or with Full names.
    SetColumnWidth(width > kMinColumnWidth ? width : kMinColumnWidth);
    // Forced, since the pane must take the new record and details even when no member is current
    // before or after.
    NotifyCurrentMember(true);
}

void CFormClassView::FitInterfaceRows()
{
    // Clears the fixed size first; otherwise the size hint asked for below would return the last
    // result instead of the delegate's own measure. An empty list stops here with no fixed size.
    m_pInterfaceModel->SetItemSize({});
    if (m_pInterfaceModel->rowCount() == 0)
        return;
    CWidestText widest(m_ctlInterfaces->font());
    m_pInterfaceModel->ForEachDistinctText([&widest](const QString& text) { widest.Add(CClassText::Shown(text)); });
    // The delegate's own size for the first row gives the row height and the margins around its text.
    const QSize first = m_ctlInterfaces->sizeHintForIndex(m_pInterfaceModel->index(0));
    // What the delegate adds around a text: a first row of 90 pixels whose name takes 80 leaves
    // 10, so a widest name of 150 makes every row 160.
    const int margins = first.width() - m_ctlInterfaces->fontMetrics().horizontalAdvance(
                                            CClassText::Shown(m_pInterfaceModel->Text(0)));
    m_pInterfaceModel->SetItemSize({widest.Width() + qMax(0, margins), first.height()});
}

// Starts from 100 and moves only to a strictly nearer step, so ties stay with the one found first:
// 105 gives 100, and 85 gives 80. Values beyond the ends give 50 or 300.
int CFormClassView::NearestZoom(int percent)
{
    int nearest = 100;
    for (const int step : kZoomSteps) {
        if (std::abs(step - percent) < std::abs(nearest - percent))
            nearest = step;
    }
    return nearest;
}

int CFormClassView::Zoomed(int pixels) const
{
    // Multiplies before dividing, and the division drops the fraction: 450 at 67 percent gives
    // 301.
    return pixels * m_zoom / 100;
}

void CFormClassView::Place(QWidget* control, const QRect& units, int grow)
{
    // Stores the place and moves nothing; LayoutForm sets the geometry. A control that is not
    // placed here needs its own line there, as the icon has.
    m_places.push_back({control, units, grow});
}

void CFormClassView::SetZoom(int percent)
{
    percent = NearestZoom(percent);
    if (percent == m_zoom)
        return;
    const int before = m_zoom;
    m_zoom = percent;
    CProfile::WriteInt(Settings::kZoom, m_zoom);
    ApplyZoom();
    // The column keeps its width at the new scale, whether the rule or the user set it.
    SetColumnWidth(m_columnWidth * m_zoom / before);
    // The interface rows have a fixed size measured in the previous font, so they are measured
    // again.
    FitInterfaceRows();
}

void CFormClassView::ApplyZoom()
{
    // Starts from the unscaled font each time, so zooms do not multiply: 150 percent gives 12
    // points whatever the zoom was before.
    QFont font = FormFont();
    font.setPointSizeF(font.pointSizeF() * m_zoom / 100.0);
    // Must come before LayoutForm, which derives the dialog units from this font.
    m_pForm->setFont(font);
    const int iconSize = Zoomed(CMemberIcons::kSize);
    m_ctlMembers->setIconSize(QSize(iconSize, iconSize));
    const int appIcon = Zoomed(32);
    m_pIcon->setPixmap(CIconStrip::AppIcon().pixmap(QSize(appIcon, appIcon), devicePixelRatioF()));
    LayoutForm();
}

// Sizes the form, then its controls. Zoom, resize and a new base size all come through here, so it
// works from the stored units and not from the controls' present geometry.
void CFormClassView::LayoutForm()
{
    const CDialogUnits du(m_pForm->font());
    const QSize base(du.X(kFormWidth), du.Y(kFormHeight));
    // Above the window's first size the member list takes the extra room, as far as the viewport has it.
    QSize room = maximumViewportSize();
    // A form too tall for the view brings a vertical bar, which takes width. That is settled
    // before the width is tested, since the lost width may in turn call for the horizontal bar.
    if (room.height() < base.height())
        room.rwidth() -= verticalScrollBar()->sizeHint().width();
    if (room.width() < base.width())
        room.rheight() -= horizontalScrollBar()->sizeHint().height();
    // Without a base size yet, nothing grows. A window smaller than its base gives negative
    // values, which the limits below turn into 0.
    const QSize beyond = m_baseWindow.isValid() ? window()->size() - m_baseWindow : QSize(0, 0);
    // Takes the smaller of the free room and the window's growth: with 190 pixels free and a
    // window 150 wider than its base, the form grows by 150.
    const int extraWidth = qMax(0, qMin(room.width() - base.width(), beyond.width()));
    const int extraHeight = qMax(0, qMin(room.height() - base.height(), beyond.height()));
    m_pForm->setFixedSize(base.width() + extraWidth, base.height() + extraHeight);

    const auto unitRect = [&du](const QRect& units) {
        return du.Rect(units.x(), units.y(), units.width(), units.height());
    };
    // Where the system's font is wider than the form's, a caption grows rather than
    // being cut, and the texts beside the captions keep a gap to the widest.
    int captionsEnd = 0;
    // A pass of its own, because the texts in the next loop need the end of the widest caption,
    // whichever order the controls were placed in.
    for (const SPlace& place : m_places) {
        if (place.m_grow & growToText)
            captionsEnd = qMax(captionsEnd, unitRect(place.m_units).left() + place.m_pControl->sizeHint().width() +
                                                du.X(3));
    }
    for (const SPlace& place : m_places) {
        QRect rect = unitRect(place.m_units);
        if (place.m_grow & growToText)
            rect.setWidth(qMax(rect.width(), place.m_pControl->sizeHint().width()));
        // setLeft keeps the right edge: if the captions end at 155 and the text began at 143, it
        // loses 12 pixels of width.
        if (place.m_grow & afterCaptions)
            rect.setLeft(qMax(rect.left(), captionsEnd));
        if (place.m_grow & growWidth)
            rect.setWidth(rect.width() + extraWidth);
        if (place.m_grow & growHeight)
            rect.setHeight(rect.height() + extraHeight);
        place.m_pControl->setGeometry(rect);
    }
    // Runs after the list has its new geometry, because the width shown depends on it.
    FitColumn();
    const int appIcon = Zoomed(32);
    // Grows with the zoomed icon where the units give less room, so the pixmap is not cut.
    m_pIcon->setGeometry(du.X(19), du.Y(31), qMax(du.X(18), appIcon), qMax(du.Y(20), appIcon));
}

void CFormClassView::SetBaseWindowSize(const QSize& size)
{
    m_baseWindow = size;
    LayoutForm();
}

void CFormClassView::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first, so LayoutForm works with the scroll area's new size.
    QScrollArea::resizeEvent(event);
    LayoutForm();
}

void CFormClassView::OnColumnClick(int column)
{
    if (column != 0)
        return;
    // Rows must never point into a record the document no longer holds.
    if (m_pMemberModel->Record() != GetDocument()->m_pClass.get()) {
        OnUpdate(nullptr, CTessarinDoc::hintNone);
        // The rebuild returns early when the document has no record, which leaves the model on the
        // former one. Clearing it keeps the sort from reading through old pointers.
        if (m_pMemberModel->Record() != GetDocument()->m_pClass.get())
            m_pMemberModel->Clear();
    }
    m_pMemberModel->SortEntries(&CFormClassView::CompareByName);
}

void CFormClassView::OnDblClk(const QModelIndex& index)
{
    // A member has nothing more to show than its line.
    (void)index;
}

void CFormClassView::OnFollowSuperClass()
{
    // Tested again here because the link reaches this method without the command's own test.
    // java.lang.Object is a class with no super class to follow.
    if (const CJavaClass* record = GetDocument()->m_pClass.get(); record && !record->m_superName.empty())
        GetDocument()->FollowClass(record->m_superName);
}

void CFormClassView::OnInterfaceActivated(const QModelIndex& index)
{
    const CJavaClass* record = GetDocument()->m_pClass.get();
    // A comparison's interface of either side is followed by its name too.
    const std::string name(index.isValid() && record && m_pInterfaceModel->Record() == record
                               ? m_pInterfaceModel->Name(index.row())
                               : std::string_view());
    if (!name.empty())
        GetDocument()->FollowClass(name);
}

// Orders by the shared length first and lets the shorter name win a tie: "add" and "addAll" agree
// over 3 bytes, then 3 against 6 gives -1.
int CFormClassView::CompareByName(const CJavaMember& a, const CJavaMember& b)
{
    const std::size_t common = std::min(a.m_name.size(), b.m_name.size());
    // memcmp compares as unsigned char.
    const int byBytes = common ? std::memcmp(a.m_name.data(), b.m_name.data(), common) : 0;
    if (byBytes != 0)
        return byBytes < 0 ? -1 : 1;
    if (a.m_name.size() == b.m_name.size())
        return 0;
    return a.m_name.size() < b.m_name.size() ? -1 : 1;
}

void CFormClassView::OnViewFullNames()
{
    m_bFullNames = m_bFullNames ? 0 : 1;
    CProfile::WriteInt(Settings::kFullNames, m_bFullNames);
    // The lists, the comparison and the column width all depend on this switch, so they are
    // rebuilt; the header texts do not.
    OnUpdate(nullptr, CTessarinDoc::hintNone);
}

void CFormClassView::SetMemberFilter(const QString& text)
{
    const QModelIndex current = m_ctlMembers->currentIndex();
    // Remembers the member instead of the row, since filtering renumbers the rows. The entry is
    // asked rather than CurrentMember, so that a member found only on the old side keeps its place
    // too.
    const CMemberListModel::Entry* entry = current.isValid() ? m_pMemberModel->EntryAt(current.row()) : nullptr;
    const CJavaMember* member = entry ? entry->m_pMember : nullptr;
    m_pMemberModel->SetFilter(text);
    const int row = member ? m_pMemberModel->RowOf(member) : -1;
    if (row >= 0) {
        m_ctlMembers->setCurrentIndex(m_pMemberModel->index(row));
        m_ctlMembers->scrollTo(m_pMemberModel->index(row));
    }
    // Not forced: when the same member is still current, the panes hear nothing.
    NotifyCurrentMember();
}

void CFormClassView::SelectMember(int index)
{
    const CJavaClass* record = GetDocument()->m_pClass.get();
    // The last condition matters as much as the range: the index counts in the document's record,
    // while the rows may still belong to another one.
    if (!record || index < 0 || static_cast<std::size_t>(index) >= record->m_members.size() ||
        m_pMemberModel->Record() != record)
        return;
    // A member hidden by a filter has no row, and the present selection is then left as it is.
    const int row = m_pMemberModel->RowOf(&record->m_members[static_cast<std::size_t>(index)]);
    if (row < 0)
        return;
    m_ctlMembers->setCurrentIndex(m_pMemberModel->index(row));
    m_ctlMembers->scrollTo(m_pMemberModel->index(row));
}

QString CFormClassView::CopyText() const
{
    if (const auto* label = qobject_cast<const QLabel*>(QApplication::focusWidget())) {
        // Labels elsewhere in the window do not count, and one without a selection falls through
        // to the member list.
        if (isAncestorOf(label) && label->hasSelectedText())
            return label->selectedText();
    }
    const QModelIndex current = m_ctlMembers->currentIndex();
    // A current row need not be selected, and Copy takes only what is seen as selected.
    if (!current.isValid() || !m_ctlMembers->selectionModel()->isSelected(current))
        return {};
    const CMemberListModel::Entry* entry = m_pMemberModel->EntryAt(current.row());
    return entry ? m_pMemberModel->Text(*entry) : QString();
}

void CFormClassView::OnEditCopy()
{
    const QString text = CopyText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

const CJavaMember* CFormClassView::CurrentMember() const
{
    const CJavaClass* record = m_pMemberModel->Record();
    const QModelIndex current = m_ctlMembers->currentIndex();
    // Rows of a record the document no longer holds count as no selection, so callers get a
    // pointer into the live record or null.
    if (!record || record != GetDocument()->m_pClass.get() || !current.isValid() ||
        !m_ctlMembers->selectionModel()->isSelected(current))
        return nullptr;
    const CMemberListModel::Entry* entry = m_pMemberModel->EntryAt(current.row());
    return entry ? CMemberListModel::RecordMember(*entry) : nullptr;
}

int CFormClassView::CurrentMemberIndex() const
{
    const CJavaMember* member = CurrentMember();
    // The subtraction is valid because CurrentMember returns only members of the model's own
    // record, which is the array it is measured against.
    return member ? static_cast<int>(member - m_pMemberModel->Record()->m_members.data()) : -1;
}

void CFormClassView::NotifyCurrentMember(bool always)
{
    const CJavaMember* member = CurrentMember();
    // Compares addresses and never reads through the old pointer, which may belong to a record
    // that is gone. A caller that changed anything besides the member passes true.
    if (!always && member == m_pToldMember)
        return;
    m_pToldMember = member;
    emit currentMemberChanged(member);
}

QList<QWidget*> CFormClassView::FocusChain() const
{
    return {m_ctlMembers, m_ctlInterfaces};
}

QString CFormClassView::DeclarationText() const
{
    if (!m_pClassDetails || !m_pMemberModel->Record())
        return {};
    const int member = CurrentMemberIndex();
    // A member only the old side has is declared there.
    const QModelIndex current = m_ctlMembers->currentIndex();
    const CMemberListModel::Entry* entry = current.isValid() ? m_pMemberModel->EntryAt(current.row()) : nullptr;
    // An old-side member has no place in the new record, so its index is -1 just as when nothing
    // is selected. The entry tells the two apart; without this test the class's declaration would
    // be given for a removed member.
    if (member < 0 && entry && m_pOldDetails && entry->m_pRow && !CMemberListModel::RecordMember(*entry) &&
        m_ctlMembers->selectionModel()->isSelected(current))
        return CClassText::FromClass(m_pOldDetails->m_members[entry->m_pRow->oldIndex].declaration);
    return CClassText::FromClass(member < 0 ? m_pClassDetails->m_declaration
                                    : m_pClassDetails->m_members[static_cast<std::size_t>(member)].declaration);
}

void CFormClassView::OnEditCopyDeclaration()
{
    const QString text = DeclarationText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

void CFormClassView::ShowDetailsPane()
{
    if (!m_pDetailsPane) {
        auto* frame = qobject_cast<QMainWindow*>(window());
        // Docking needs a main window. Without one no pane is made, and the next call tries again.
        if (!frame)
            return;
        // The frame is the parent and owns the pane, so this view keeps a plain pointer.
        m_pDetailsPane = new CDetailsPane(frame);
        connect(m_pDetailsPane, &CDetailsPane::classActivated, this,
                [this](const QString& name) { GetDocument()->FollowClass(name.toStdString()); });
        // Shown and hidden by View > Details alone, so the setting always says what is seen.
        m_pDetailsPane->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    }
    // Room is made when it comes into sight, not at every open that keeps it shown.
    CBaseFrame* frame = GetParentFrame();
    if (frame && (m_pDetailsPane->isHidden() || frame->dockWidgetArea(m_pDetailsPane) == Qt::NoDockWidgetArea))
        frame->DockPane(m_pDetailsPane, Qt::BottomDockWidgetArea);
    // Filled explicitly, because opening the pane changes no member and so sends no signal.
    UpdateDetailsPane();
}

void CFormClassView::UpdateDetailsPane()
{
    // Not isVisible(): before the window first shows, the pane is not visible but is to be filled.
    if (m_pDetailsPane && !m_pDetailsPane->isHidden()) {
        // An index of -1 makes the pane describe the class itself.
        m_pDetailsPane->Show(m_pMemberModel->Record(), m_pClassDetails.get(), CurrentMemberIndex());
        if (!m_pDetailsPane->Damage().isEmpty())
            GetDocument()->NoteDamage(m_pDetailsPane->Damage());
    }
}

void CFormClassView::OnViewDetails()
{
    m_bDetails = !m_bDetails;
    CProfile::WriteInt(Settings::kDetails, m_bDetails ? 1 : 0);
    if (m_bDetails)
        ShowDetailsPane();
    else if (m_pDetailsPane)
        m_pDetailsPane->hide();
}

void CFormClassView::OnViewHideGenerated()
{
    m_bHideGenerated = !m_bHideGenerated;
    CProfile::WriteInt(Settings::kHideGenerated, m_bHideGenerated ? 1 : 0);
    m_pMemberModel->SetHideGenerated(m_bHideGenerated);
    // Forced because the current row may have just been hidden.
    NotifyCurrentMember(true);
}

void CFormClassView::OnViewDifferencesOnly()
{
    m_bDifferencesOnly = !m_bDifferencesOnly;
    m_pMemberModel->SetDifferencesOnly(m_bDifferencesOnly);
    m_pInterfaceModel->SetDifferencesOnly(m_bDifferencesOnly);
    // The widest name may have been among the rows now left out or brought back, so the rows are
    // measured again.
    FitInterfaceRows();
    NotifyCurrentMember(true);
}

void CFormClassView::OnMemberContextMenu(const QPoint& pos)
{
    const QModelIndex at = m_ctlMembers->indexAt(pos);
    if (!at.isValid())
        return;
    // Also selects the row, which CopyText requires; the menu then acts on the member under the
    // pointer.
    m_ctlMembers->setCurrentIndex(at);
    CBaseFrame* frame = GetParentFrame();
    QAction* copy = frame ? frame->FindCommand(ID_EDIT_COPY) : nullptr;
    if (!copy)
        return;
    if (!m_pMemberMenu) {
        m_pMemberMenu = new QMenu(this);
        // The action is the frame's own, shared with its menus, so its states are brought up to
        // date below before the menu opens.
        m_pMemberMenu->addAction(copy);
    }
    frame->UpdateCommandStates();
    // The position is relative to the viewport, which lies below the header, so the viewport does
    // the mapping.
    m_pMemberMenu->popup(m_ctlMembers->viewport()->mapToGlobal(pos));
}

void CFormClassView::UpdateFrameCommands()
{
    if (CBaseFrame* frame = GetParentFrame())
        frame->UpdateCommandStates();
}

void CFormClassView::StepZoom(int steps)
{
    const auto* at = std::find(std::begin(kZoomSteps), std::end(kZoomSteps), m_zoom);
    // From 100, at index 5, one step up gives 110. From 300, at index 12, the sum 13 is held at
    // 12, and SetZoom returns without doing anything.
    const auto index = std::clamp<std::ptrdiff_t>(at - std::begin(kZoomSteps) + steps, 0,
                                                  std::ssize(kZoomSteps) - 1);
    SetZoom(kZoomSteps[index]);
}
