/*
 * Lists the entries through a filtering proxy and keeps one row current whenever the filter shows
 * any. Text typed in the filter field goes through OnFilterChanged, which narrows the proxy, picks
 * a row if none is current and has UpdateState refresh the count and the Open button. The list
 * never takes the focus, so eventFilter hands it the movement keys. After the dialog is accepted,
 * the caller reads the choice as a name or as an index into the entries it passed in.
 */
#include "ArchiveEntryDlg.h"

#include "ArchivePath.h"
#include "ResourceId.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

// The entry names, each shown with the Java release it is for when it sits in a
// multi-release jar's version folder. The name alone is what is filtered and picked.
class CEntryListModel : public QStringListModel
{
public:
    using QStringListModel::QStringListModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        // The bare name is fetched under EditRole and decorated below for DisplayRole alone, so a
        // reader asking for EditRole never sees the release suffix.
        const QVariant value = QStringListModel::data(index, role == Qt::DisplayRole ? Qt::EditRole : role);
        if (role != Qt::DisplayRole)
            return value;
        const QString entry = value.toString();
        const std::string name = entry.toStdString();
        // Release returns a view, so the std::string it was given stays alive in a local until the
        // suffix is built.
        const std::string_view release = CArchivePath::Release(name);
        if (release.empty())
            return entry;
        // With release "9" the row reads "NAME   (release 9)".
        return QStringLiteral("%1   (release %2)").arg(entry, QString::fromLatin1(release));
    }
};

} // namespace

CArchiveEntryDlg::CArchiveEntryDlg(const QString& archive, const QStringList& entries, QWidget* parent)
    : QDialog(parent), m_total(entries.size())
{
    setObjectName(ResourceName(IDD_ARCHIVEENTRY));
    setWindowTitle(QStringLiteral("Open Class from %1").arg(QFileInfo(archive).fileName()));
    resize(560, 420);

    auto* where = new QLabel(QDir::toNativeSeparators(archive), this);
    where->setTextFormat(Qt::PlainText);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pFilter = new QLineEdit(this);
    m_pFilter->setPlaceholderText(QStringLiteral("Filter classes"));
    m_pFilter->setClearButtonEnabled(true);

    m_pEntries = new CEntryListModel(entries, this);
    m_pShown = new QSortFilterProxyModel(this);
    m_pShown->setSourceModel(m_pEntries);
    m_pShown->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // Filtering on the bare name keeps the suffix out of the match: typing "release" does not
    // bring up every row that has one.
    m_pShown->setFilterRole(Qt::EditRole);
    m_pList = new QListView(this);
    m_pList->setModel(m_pShown);
    // Tens of thousands of rows: one height for all, no per-row measuring.
    m_pList->setUniformItemSizes(true);
    m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The keys stay with the filter field; the list takes clicks only.
    m_pList->setFocusPolicy(Qt::NoFocus);

    m_pCount = new QLabel(this);
    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    // Enter in the filter field opens the entry; nothing when the filter shows none.
    m_pButtons->button(QDialogButtonBox::Open)->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addWidget(m_pFilter);
    layout->addWidget(m_pList, 1);
    layout->addWidget(m_pCount);
    layout->addWidget(m_pButtons);

    connect(m_pFilter, &QLineEdit::textChanged, this, &CArchiveEntryDlg::OnFilterChanged);
    connect(m_pList, &QListView::activated, this, &QDialog::accept);
    // Has to follow setModel, which gives the list a new selection model; a connection to the
    // earlier one would not see later moves.
    connect(m_pList->selectionModel(), &QItemSelectionModel::currentChanged, this, &CArchiveEntryDlg::UpdateState);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    m_pFilter->installEventFilter(this);
    m_pFilter->setFocus();
    // No textChanged has fired yet, so this first call makes row 0 current and fills in the count.
    OnFilterChanged({});
}

QString CArchiveEntryDlg::SelectedEntry() const
{
    const QModelIndex current = m_pList->currentIndex();
    return current.isValid() ? current.data(Qt::EditRole).toString() : QString();
}

int CArchiveEntryDlg::SelectedIndex() const
{
    // The current index belongs to the proxy, whose rows are counted after filtering. If the
    // filter hides the first five entries, proxy row 0 maps back to source row 5. An invalid index
    // maps to an invalid one, which gives -1.
    const QModelIndex current = m_pShown->mapToSource(m_pList->currentIndex());
    return current.isValid() ? current.row() : -1;
}

bool CArchiveEntryDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_pFilter && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The list has no focus, so the key is sent to it directly; returning true then keeps
            // the field from acting on the same key. Other keys, Enter included, go on their
            // normal way.
            QApplication::sendEvent(m_pList, event);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void CArchiveEntryDlg::OnFilterChanged(const QString& text)
{
    m_pShown->setFilterFixedString(text);
    // A row that still matches stays current. Once a filter has hidden every row there is no
    // current index, and the first filter that shows rows again selects the top one.
    if (!m_pList->currentIndex().isValid() && m_pShown->rowCount() > 0)
        m_pList->setCurrentIndex(m_pShown->index(0, 0));
    // Called even if the current row did not move, since the number of rows shown may have changed
    // without a currentChanged signal.
    UpdateState();
}

void CArchiveEntryDlg::UpdateState()
{
    const int shown = m_pShown->rowCount();
    // With 120 entries and 3 matches this reads "3 of 120 classes"; a filter that matches
    // everything reads "120 classes" again.
    m_pCount->setText(shown == m_total ? QStringLiteral("%1 classes").arg(m_total)
                                       : QStringLiteral("%1 of %2 classes").arg(shown).arg(m_total));
    m_pButtons->button(QDialogButtonBox::Open)->setEnabled(m_pList->currentIndex().isValid());
}
