/*
 * Shows the constant pool in a table that can be filtered and copied from. A document update goes
 * through CPaneRefresh, which calls Refresh at once or when the pane is next shown; Refresh then
 * reloads the model, the damage notice and the row height. The table sees the model through a
 * filtering proxy, so a table row and a model row can have different numbers and must be mapped
 * before one is used as the other.
 */
#include "PoolPane.h"

#include "DamageNotice.h"
#include "JavaClass.h"
#include "PaneRefresh.h"
#include "PoolListModel.h"
#include "TessarinDoc.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QVBoxLayout>

CPoolPane::CPoolPane(CTessarinDoc* document, QWidget* parent)
    : QDockWidget(tr("Constant Pool"), parent), CBaseView(document)
{
    setObjectName(QStringLiteral("IDW_CONSTANT_POOL"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);

    m_pDamage = new CDamageNotice(body);
    layout->addWidget(m_pDamage);

    m_pFilter = new QLineEdit(body);
    m_pFilter->setObjectName(QStringLiteral("IDC_POOL_FILTER"));
    m_pFilter->setPlaceholderText(tr("Filter entries"));
    m_pFilter->setClearButtonEnabled(true);
    connect(m_pFilter, &QLineEdit::textChanged, this, &CPoolPane::SetFilter);
    layout->addWidget(m_pFilter);

    m_pModel = new CPoolListModel(this);
    m_pFiltered = new QSortFilterProxyModel(this);
    m_pFiltered->setSourceModel(m_pModel);
    // Column -1 makes the proxy search every column, so a filter can hit the index, the tag or the
    // value.
    m_pFiltered->setFilterKeyColumn(-1);
    m_pFiltered->setFilterCaseSensitivity(Qt::CaseInsensitive);

    m_ctlEntries = new QTableView(body);
    m_ctlEntries->setObjectName(QStringLiteral("IDC_POOL_ENTRIES"));
    m_ctlEntries->setModel(m_pFiltered);
    m_ctlEntries->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_ctlEntries->setWordWrap(false);
    m_ctlEntries->verticalHeader()->hide();
    // Rows of one height, so a pool of 65,535 entries lays out at once.
    m_ctlEntries->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_ctlEntries->horizontalHeader()->setStretchLastSection(true);
    m_ctlEntries->installEventFilter(this);
    layout->addWidget(m_ctlEntries);
    setWidget(body);
    // CPaneRefresh starts out stale, so the first showing builds the rows even if no update came
    // before.
    m_pRefresh = new CPaneRefresh(this, [this] { Refresh(); });
}

CPoolPane::~CPoolPane() = default;

void CPoolPane::OnUpdate(CBaseView* sender, int hint)
{
    (void)sender;
    // Its rows are copies: the record going changes nothing until the next one is shown.
    if (hint == CTessarinDoc::hintRecordGoing)
        return;
    m_pRefresh->Invalidate();
}

void CPoolPane::Refresh()
{
    auto* document = static_cast<CTessarinDoc*>(GetDocument());
    m_pModel->SetClass(document->m_pClass.get());
    m_pDamage->SetReasons(tr("This constant pool is damaged:"), m_pModel->Damage());
    if (!m_pModel->Damage().isEmpty())
        document->NoteDamage(m_pModel->Damage());
    // Rows as tall as their text needs, as in every other list, not the header's taller default.
    if (m_pFiltered->rowCount() > 0) {
        // The minimum is lowered first, so that it cannot hold the rows taller than the height set
        // below.
        m_ctlEntries->verticalHeader()->setMinimumSectionSize(1);
        QStyleOptionViewItem option;
        option.initFrom(m_ctlEntries);
        // The first shown row is measured for all of them. When the filter lets no row through
        // there is nothing to measure, and the height stays as it was.
        const int height = m_ctlEntries->itemDelegate()->sizeHint(option, m_pFiltered->index(0, 0)).height();
        m_ctlEntries->verticalHeader()->setDefaultSectionSize(height);
    }
    m_ctlEntries->resizeColumnToContents(CPoolListModel::columnIndex);
    m_ctlEntries->resizeColumnToContents(CPoolListModel::columnTag);
}

void CPoolPane::SetFilter(const QString& text)
{
    // A fixed string is matched literally, so "(" or "$" in a descriptor needs no escaping.
    m_pFiltered->setFilterFixedString(text);
}

bool CPoolPane::ShowEntry(int index)
{
    // Showing comes first: it lets a waiting rebuild run, so the search below reads the current
    // rows.
    show();
    raise();
    // Clearing the field runs SetFilter through textChanged. Without it, an entry the filter hides
    // would map to an invalid index and could not be selected.
    m_pFilter->clear();
    const QString wanted = QStringLiteral("#%1").arg(index);
    const auto& rows = m_pModel->Rows();
    for (std::size_t row = 0; row < rows.size(); ++row) {
        // The whole index text is compared, so 1 finds "#1" and not "#12".
        if (rows[row].m_index == wanted) {
            const QModelIndex shown = m_pFiltered->mapFromSource(m_pModel->index(static_cast<int>(row), 0));
            m_ctlEntries->selectRow(shown.row());
            m_ctlEntries->scrollTo(shown);
            return true;
        }
    }
    return false;
}

QString CPoolPane::CopyText() const
{
    QStringList lines;
    const QModelIndexList selected = m_ctlEntries->selectionModel()->selectedRows();
    const auto& rows = m_pModel->Rows();
    // Walking the proxy's rows gives the lines in the order shown, whatever order they were
    // selected in. With nothing selected, rows hidden by the filter are still left out.
    for (int row = 0; row < m_pFiltered->rowCount(); ++row) {
        const QModelIndex shown = m_pFiltered->index(row, 0);
        if (selected.isEmpty() || m_ctlEntries->selectionModel()->isRowSelected(row, QModelIndex()))
            lines.append(CPoolListModel::LineText(rows[static_cast<std::size_t>(m_pFiltered->mapToSource(shown).row())]));
    }
    return lines.join(u'\n');
}

bool CPoolPane::eventFilter(QObject* watched, QEvent* event)
{
    // Copy in the table copies its rows, before the window's Copy (the member's line) can take the key.
    if (watched == m_ctlEntries && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            // Accepting the ShortcutOverride makes Qt send the key on as a KeyPress instead of
            // starting a shortcut. The copying waits for that KeyPress, so it happens once.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                QApplication::clipboard()->setText(CopyText());
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
