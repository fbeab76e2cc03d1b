#include "FormClassView.h"

#include "BaseFrame.h"
#include "ClassText.h"
#include "CommandId.h"
#include "DialogUnits.h"
#include "IconStrip.h"
#include "JavaClass.h"
#include "JavaText.h"
#include "InterfaceListModel.h"
#include "MemberListModel.h"
#include "Profile.h"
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
#include <QMenu>
#include <QTreeView>
#include <algorithm>
#include <cstring>

namespace {

constexpr int kInitialColumnWidth = 450;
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
    : QScrollArea(parent), CBaseView(document), m_bFullNames(CProfile::GetInt(Settings::kFullNames))
{
    BuildForm();
}

CFormClassView::~CFormClassView() = default;

CTessarinDoc* CFormClassView::GetDocument() const
{
    return static_cast<CTessarinDoc*>(CBaseView::GetDocument());
}

void CFormClassView::BuildForm()
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);

    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("IDD_FORMCLASSVIEW"));
    form->setFont(FormFont());
    const CDialogUnits du(form->font());
    form->setFixedSize(du.X(353), du.Y(241));

    // Group boxes first, so the controls they frame lie above them.
    auto* thisClass = new QGroupBox(QStringLiteral("This class"), form);
    thisClass->setGeometry(du.Rect(8, 7, 204, 64));
    auto* interfaces = new QGroupBox(QStringLiteral("Interfaces"), form);
    interfaces->setGeometry(du.Rect(219, 7, 128, 64));

    auto* icon = new QLabel(form);
    icon->setObjectName(QStringLiteral("IDR_MAINFRAME"));
    icon->setPixmap(CIconStrip::AppIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    icon->setGeometry(du.X(19), du.Y(31), qMax(du.X(18), 32), qMax(du.Y(20), 32));

    const auto addLabel = [&](const char* text, int x, int y, int w, int h) {
        auto* label = new QLabel(QString::fromUtf8(text), form);
        // Where the system's font is wider than the form's, the caption grows rather than being cut.
        QRect place = du.Rect(x, y, w, h);
        place.setWidth(qMax(place.width(), label->sizeHint().width()));
        label->setGeometry(place);
        return label;
    };
    const auto addText = [&](const char* name, const char* caption, int y) {
        auto* label = new QLabel(form);
        label->setObjectName(QString::fromUtf8(name));
        label->setAccessibleName(QString::fromUtf8(caption));
        label->setGeometry(du.Rect(95, y, 110, 8));
        // Selectable, so a name can be copied out of the header.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // Focus on click, so Copy knows the selection is the one meant.
        label->setFocusPolicy(Qt::ClickFocus);
        label->setTextFormat(Qt::PlainText);
        return label;
    };
    addLabel("Class Name:", 45, 16, 40, 8);
    m_ctlClassName = addText("IDC_CLASSNAME", "Class Name", 16);
    addLabel("Super Class:", 45, 26, 40, 8);
    m_ctlSuperClass = addText("IDC_SUPERCLASS", "Super Class", 26);
    addLabel("Class Size:", 45, 36, 35, 8);
    m_ctlClassSize = addText("IDC_CLASSSIZE", "Class Size", 36);
    addLabel("Access:", 45, 46, 26, 8);
    m_ctlAccess = addText("IDC_ACCESS", "Access", 46);
    addLabel("Version:", 45, 56, 26, 8);
    m_ctlVersion = addText("IDC_VERSION", "Version", 56);

    m_pInterfaceModel = new CInterfaceListModel(this);
    m_ctlInterfaces = new QListView(form);
    m_ctlInterfaces->setObjectName(QStringLiteral("IDC_INTERFACES"));
    m_ctlInterfaces->setAccessibleName(QStringLiteral("Interfaces"));
    m_ctlInterfaces->setGeometry(du.Rect(224, 19, 118, 46));
    m_ctlInterfaces->setModel(m_pInterfaceModel);
    m_ctlInterfaces->setSelectionMode(QAbstractItemView::NoSelection);
    m_ctlInterfaces->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ctlInterfaces->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ctlInterfaces->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ctlInterfaces->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Every row is as wide as the widest name (see OnUpdate), so none is cut and the bar reaches each.
    m_ctlInterfaces->setUniformItemSizes(true);
    m_ctlInterfaces->setTextElideMode(Qt::ElideNone);

    m_imageList.Create();
    m_pMemberModel = new CMemberListModel(m_imageList, this);
    m_ctlMembers = new QTreeView(form);
    m_ctlMembers->setObjectName(QStringLiteral("IDC_MEMBERS"));
    m_ctlMembers->setAccessibleName(QStringLiteral("Members"));
    m_ctlMembers->setGeometry(du.Rect(7, 75, 342, 164));
    m_ctlMembers->setModel(m_pMemberModel);
    m_ctlMembers->setRootIsDecorated(false);
    m_ctlMembers->setItemsExpandable(false);
    m_ctlMembers->setUniformRowHeights(true);
    m_ctlMembers->setSelectionMode(QAbstractItemView::SingleSelection);
    m_ctlMembers->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ctlMembers->setIconSize(QSize(CMemberIcons::kSize, CMemberIcons::kSize));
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
    header->resizeSection(0, kInitialColumnWidth);
    connect(header, &QHeaderView::sectionClicked, this, &CFormClassView::OnColumnClick);
    connect(m_ctlMembers, &QTreeView::doubleClicked, this, &CFormClassView::OnDblClk);
    m_ctlMembers->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_ctlMembers, &QWidget::customContextMenuRequested, this, &CFormClassView::OnMemberContextMenu);
    connect(m_ctlMembers->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CFormClassView::UpdateFrameCommands);

    setWidget(form);
    setFocusProxy(m_ctlMembers);
}

void CFormClassView::ReadHeaderTexts()
{
    const CJavaClass* record = GetDocument()->m_pClass.get();
    if (!record)
        return;
    m_strClassName = CClassText::FromClass(record->m_thisName);
    m_strSuperClass = CClassText::FromClass(record->m_superName);
    m_strClassSize = QStringLiteral("%1 bytes").arg(record->m_fileSize);
    m_strAccess = QString::fromUtf8(AccessFlagsText(record->m_accessFlags));
    m_strVersion = QStringLiteral("%1.%2").arg(record->m_majorVersion).arg(record->m_minorVersion);
}

void CFormClassView::DoDataExchange()
{
    m_ctlClassName->setText(m_strClassName);
    m_ctlSuperClass->setText(m_strSuperClass);
    m_ctlClassSize->setText(m_strClassSize);
    m_ctlAccess->setText(m_strAccess);
    m_ctlVersion->setText(m_strVersion);
}

void CFormClassView::OnInitialUpdate()
{
    ReadHeaderTexts();
    DoDataExchange();
    CBaseView::OnInitialUpdate();
    if (!m_bListReady) {
        // The first update's width is not kept: the column starts at its fixed width.
        m_bListReady = 1;
        m_ctlMembers->header()->resizeSection(0, kInitialColumnWidth);
    }
}

void CFormClassView::OnUpdate(CBaseView* sender, int hint)
{
    (void)sender;
    const CJavaClass* record = GetDocument()->m_pClass.get();
    if (!record)
        return;
    if (hint == CTessarinDoc::hintRecordReplaced) {
        ReadHeaderTexts();
        DoDataExchange();
    }

    m_pMemberModel->Clear();
    m_pInterfaceModel->SetRecord(record);
    FitInterfaceRows();

    // Every entry goes in at the top, so the list reads in reverse record order:
    // built back to front here and handed over at once.
    std::vector<CMemberListModel::Entry> entries(record->m_members.size());
    std::size_t slot = entries.size();
    for (const CJavaMember& member : record->m_members)
        entries[--slot] = {&member, CMemberIcons::ImageIndex(member)};
    m_pMemberModel->SetEntries(record, std::move(entries), m_bFullNames != 0);

    CWidestText widest(m_ctlMembers->font());
    m_pMemberModel->ForEachDistinctText([&widest](const QString& text) { widest.Add(CClassText::Shown(text)); });
    const int width = widest.Width() + kColumnExtra;
    m_ctlMembers->header()->resizeSection(0, width > kMinColumnWidth ? width : kMinColumnWidth);
}

void CFormClassView::FitInterfaceRows()
{
    m_pInterfaceModel->SetItemSize({});
    if (m_pInterfaceModel->rowCount() == 0)
        return;
    CWidestText widest(m_ctlInterfaces->font());
    m_pInterfaceModel->ForEachDistinctText([&widest](const QString& text) { widest.Add(CClassText::Shown(text)); });
    // The delegate's own size for the first row gives the row height and the margins around its text.
    const QSize first = m_ctlInterfaces->sizeHintForIndex(m_pInterfaceModel->index(0));
    const int margins = first.width() - m_ctlInterfaces->fontMetrics().horizontalAdvance(
                                            CClassText::Shown(m_pInterfaceModel->Text(0)));
    m_pInterfaceModel->SetItemSize({widest.Width() + qMax(0, margins), first.height()});
}

void CFormClassView::OnColumnClick(int column)
{
    if (column != 0)
        return;
    // Rows must never point into a record the document no longer holds.
    if (m_pMemberModel->Record() != GetDocument()->m_pClass.get()) {
        OnUpdate(nullptr, CTessarinDoc::hintNone);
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
    OnUpdate(nullptr, CTessarinDoc::hintNone);
}

void CFormClassView::SetMemberFilter(const QString& text)
{
    const QModelIndex current = m_ctlMembers->currentIndex();
    const CMemberListModel::Entry* entry = current.isValid() ? m_pMemberModel->EntryAt(current.row()) : nullptr;
    const CJavaMember* member = entry ? entry->m_pMember : nullptr;
    m_pMemberModel->SetFilter(text);
    const int row = member ? m_pMemberModel->RowOf(member) : -1;
    if (row >= 0) {
        m_ctlMembers->setCurrentIndex(m_pMemberModel->index(row));
        m_ctlMembers->scrollTo(m_pMemberModel->index(row));
    }
    UpdateFrameCommands();
}

QString CFormClassView::CopyText() const
{
    if (const auto* label = qobject_cast<const QLabel*>(QApplication::focusWidget())) {
        if (isAncestorOf(label) && label->hasSelectedText())
            return label->selectedText();
    }
    const QModelIndex current = m_ctlMembers->currentIndex();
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

void CFormClassView::OnMemberContextMenu(const QPoint& pos)
{
    const QModelIndex at = m_ctlMembers->indexAt(pos);
    if (!at.isValid())
        return;
    m_ctlMembers->setCurrentIndex(at);
    auto* frame = dynamic_cast<CBaseFrame*>(window());
    QAction* copy = frame ? frame->FindCommand(ID_EDIT_COPY) : nullptr;
    if (!copy)
        return;
    if (!m_pMemberMenu) {
        m_pMemberMenu = new QMenu(this);
        m_pMemberMenu->addAction(copy);
    }
    frame->UpdateCommandStates();
    m_pMemberMenu->popup(m_ctlMembers->viewport()->mapToGlobal(pos));
}

void CFormClassView::UpdateFrameCommands()
{
    if (auto* frame = dynamic_cast<CBaseFrame*>(window()))
        frame->UpdateCommandStates();
}

bool CFormClassView::OnCommand(int id)
{
    switch (id) {
    case ID_VIEW_FULLNAMES:
        OnViewFullNames();
        return true;
    case ID_EDIT_COPY:
        OnEditCopy();
        return true;
    default:
        return false;
    }
}

bool CFormClassView::OnUpdateCommand(int id, CCommandState& state)
{
    switch (id) {
    case ID_VIEW_FULLNAMES:
        state.m_bChecked = m_bFullNames != 0;
        return true;
    case ID_EDIT_COPY:
        state.m_bEnabled = !CopyText().isEmpty();
        return true;
    default:
        return false;
    }
}
