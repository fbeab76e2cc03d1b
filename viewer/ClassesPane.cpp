#include "ClassesPane.h"

#include "ArchivePath.h"
#include "ClassSource.h"
#include "OneDocumentTemplate.h"
#include "TessarinDoc.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// So many classes at most are shown with their packages opened as a filter narrows the tree;
// past that the packages stay closed, so each key is answered at once.
constexpr int kMostOpened = 3000;

// Too long for the pane, a package loses its start (packages differ at their ends)
// and a class its middle (its outer class and its own name both show).
class CElideDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = index.model()->hasChildren(index) ? Qt::ElideLeft : Qt::ElideMiddle;
    }
};

} // namespace

CClassesPane::CClassesPane(CTessarinDoc* document, QWidget* parent)
    : QDockWidget(tr("Classes"), parent), CBaseView(document)
{
    setObjectName(QStringLiteral("IDW_CLASSES"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    m_pFilter = new QLineEdit(body);
    m_pFilter->setObjectName(QStringLiteral("IDC_CLASSES_FILTER"));
    m_pFilter->setPlaceholderText(tr("Filter classes"));
    m_pFilter->setClearButtonEnabled(true);
    m_pFilter->installEventFilter(this);
    layout->addWidget(m_pFilter);
    m_pModel = new CClassTreeModel(this);
    m_pTree = new QTreeView(body);
    m_pTree->setObjectName(QStringLiteral("IDC_CLASSES"));
    m_pTree->setModel(m_pModel);
    m_pTree->setHeaderHidden(true);
    m_pTree->setItemDelegate(new CElideDelegate(m_pTree));
    // Two levels at most below a module: a small step leaves the room to the names.
    m_pTree->setIndentation(m_pTree->fontMetrics().averageCharWidth() * 2);
    // Tens of thousands of rows: one height for all, no per-row measuring.
    m_pTree->setUniformRowHeights(true);
    m_pTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTree->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_pTree, 1);
    m_pCount = new QLabel(body);
    layout->addWidget(m_pCount);
    setWidget(body);
    setFocusProxy(m_pFilter);

    connect(m_pFilter, &QLineEdit::textChanged, this, &CClassesPane::SetFilter);
    connect(m_pFilter, &QLineEdit::returnPressed, this, [this] { OpenItem(m_pTree->currentIndex()); });
    connect(m_pTree, &QTreeView::clicked, this, &CClassesPane::OpenItem);
    connect(m_pTree, &QTreeView::activated, this, &CClassesPane::OpenItem);
    UpdateCount();
}

CClassesPane::~CClassesPane() = default;

QSize CClassesPane::sizeHint() const
{
    return {fontMetrics().averageCharWidth() * 27, QDockWidget::sizeHint().height()};
}

void CClassesPane::ShowSource(const QString& source, const QStringList& entries)
{
    // ARCHIVE!/FOLDER/ lists the archive's entries under the folder: their paths are the archive's.
    m_strSource = CTessarinDoc::FilePart(source);
    m_bFolder = QFileInfo(m_strSource).isDir();
    const bool image = !m_bFolder && !CArchivePath::LooksLikeArchive(CTessarinDoc::Native(m_strSource));
    m_pModel->SetEntries(image ? CClassTreeModel::layoutModules : CClassTreeModel::layoutPackages, entries);
    setToolTip(QDir::toNativeSeparators(m_strSource));
    SetFilter(m_pFilter->text());
    SelectShown();
}

bool CClassesPane::LoadSource(const QString& path)
{
    const CClassSource source = CClassSource::Open(CTessarinDoc::Native(path));
    if (source.m_kind != CClassSource::kindEntries)
        return false;
    QStringList entries;
    entries.reserve(static_cast<qsizetype>(source.m_listed.size()));
    for (const std::size_t index : source.m_listed)
        entries.append(CTessarinDoc::FromNative(source.m_pEntries->Entries()[index]));
    ShowSource(path, entries);
    return true;
}

QString CClassesPane::EntryPath(int entry) const
{
    if (entry < 0 || entry >= m_pModel->EntryCount())
        return {};
    const QString& name = m_pModel->EntryName(entry);
    return m_bFolder ? QDir(m_strSource).filePath(name) : m_strSource + QStringLiteral("!/") + name;
}

void CClassesPane::OpenItem(const QModelIndex& index)
{
    const QString path = EntryPath(m_pModel->EntryAt(index));
    if (path.isEmpty())
        return;
    if (COneDocumentTemplate* docTemplate = GetDocument()->GetDocTemplate())
        docTemplate->OpenDocumentFile(path);
    // A class that cannot be read keeps the one shown: so does the selection.
    SelectShown();
}

void CClassesPane::SetFilter(const QString& text)
{
    m_pModel->SetFilter(text);
    if (!text.isEmpty() && m_pModel->ShownCount() <= kMostOpened)
        m_pTree->expandAll();
    SelectShown();
    if (!m_pTree->currentIndex().isValid() && !text.isEmpty()) {
        // The first class that matches, ready for Enter.
        QModelIndex first = m_pModel->index(0, 0);
        while (first.isValid() && m_pModel->EntryAt(first) < 0)
            first = m_pModel->index(0, 0, first);
        if (first.isValid())
            m_pTree->setCurrentIndex(first);
    }
    UpdateCount();
}

void CClassesPane::OnUpdate(CBaseView* sender, int hint)
{
    (void)sender;
    if (hint == CTessarinDoc::hintRecordGoing || hint == CTessarinDoc::hintOldGoing ||
        hint == CTessarinDoc::hintOldReplaced)
        return;
    if (isHidden()) {
        m_bStale = true;
        return;
    }
    const QString path = GetDocument()->GetPathName();
    const QString source = CTessarinDoc::FilePart(path);
    // A class of another archive or image (followed there, or opened by its path) lists its own.
    if (source != path && source != m_strSource)
        LoadSource(source);
    SelectShown();
}

void CClassesPane::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    if (m_bStale) {
        m_bStale = false;
        OnUpdate(nullptr, CTessarinDoc::hintRecordReplaced);
    }
}

void CClassesPane::SelectShown()
{
    const QString path = GetDocument()->GetPathName();
    const QString prefix = m_bFolder ? m_strSource + u'/' : m_strSource + QStringLiteral("!/");
    const int entry = !m_strSource.isEmpty() && path.startsWith(prefix) ? m_pModel->Find(path.mid(prefix.size())) : -1;
    const QModelIndex shown = m_pModel->IndexOf(entry);
    if (!shown.isValid()) {
        m_pTree->selectionModel()->clear();
        return;
    }
    m_pTree->setCurrentIndex(shown);
    m_pTree->scrollTo(shown, QAbstractItemView::PositionAtCenter);
}

void CClassesPane::UpdateCount()
{
    const int total = m_pModel->EntryCount();
    const int shown = m_pModel->ShownCount();
    m_pCount->setText(shown == total ? (total == 1 ? tr("1 class") : tr("%1 classes").arg(total))
                                     : tr("%1 of %2 classes").arg(shown).arg(total));
}

bool CClassesPane::eventFilter(QObject* watched, QEvent* event)
{
    // Up, Down, Page Up and Page Down move in the tree while the keys go to the filter.
    if (watched == m_pFilter && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QApplication::sendEvent(m_pTree, event);
            return true;
        default:
            break;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
