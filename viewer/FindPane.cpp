/*
 * Searches the source of the shown class on the GUI thread, in short slices. OnFind clears the
 * last search, builds a CSourceSearch and starts m_step; each timeout runs Step, which collects
 * matches for about m_sliceMs and appends them to the model. Finish, reached when the search ends,
 * meets the result limit or is stopped, writes the summary and destroys the search. The timer runs
 * only while m_pSearch exists, and Step and Finish rely on that, as neither checks the pointer.
 */
#include "FindPane.h"

#include "ClassMatcher.h"
#include "Diagnostics.h"
#include "FindResultModel.h"
#include "FormClassView.h"
#include "OneDocumentTemplate.h"
#include "SourceSearch.h"
#include "TessarinDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Called through CFindPane::tr, so that the text of a free function lands in the pane's
// translation context.
QString Matches(int count)
{
    return count == 1 ? CFindPane::tr("1 match") : CFindPane::tr("%1 matches").arg(count);
}

QString Classes(std::size_t count)
{
    return count == 1 ? CFindPane::tr("1 class") : CFindPane::tr("%1 classes").arg(count);
}

} // namespace

CFindPane::CFindPane(CTessarinDoc* document, QWidget* parent)
    : QDockWidget(tr("Find in Archive"), parent), m_pDocument(document)
{
    setObjectName(QStringLiteral("IDD_FINDPANE"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    auto* body = new QWidget(this);
    m_pText = new QLineEdit(body);
    m_pText->setPlaceholderText(tr("Find in the archive of this class"));
    m_pText->setClearButtonEnabled(true);
    m_pWhat = new QComboBox(body);
    // In the order of CClassMatcher::What.
    m_pWhat->addItems({tr("Names"), tr("Strings"), tr("References")});
    m_pWhat->setToolTip(tr("Names of classes and members, String constants, or the classes that use "
                           "a class or a member (named in full, as java.lang.String.length)"));
    m_pIgnoreCase = new QCheckBox(tr("&Ignore case"), body);
    m_pFind = new QPushButton(tr("Find"), body);
    m_pStop = new QPushButton(tr("Stop"), body);
    m_pScope = new QLabel(body);
    m_pScope->setTextFormat(Qt::PlainText);
    // A long path must not widen the window: it is shortened in the middle, whole in the tooltip.
    m_pScope->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_pScope->setMinimumWidth(1);
    m_pScope->installEventFilter(this);
    m_pProgress = new QProgressBar(body);
    m_pProgress->setFormat(tr("%v of %m classes"));
    m_pProgress->setValue(0);
    // Nothing counted before the first search.
    m_pProgress->setTextVisible(false);
    // Room for six digits on each side, so the bar need not grow while the count climbs.
    const int progressText = m_pProgress->fontMetrics().horizontalAdvance(tr("%v of %m classes").replace(QStringLiteral("%v"), QStringLiteral("000000")).replace(QStringLiteral("%m"), QStringLiteral("000000")));
    m_pProgress->setMinimumWidth(progressText + 24);
    m_pModel = new CFindResultModel(this);
    m_pResults = new QTreeView(body);
    m_pResults->setObjectName(QStringLiteral("IDC_FINDRESULTS"));
    m_pResults->setModel(m_pModel);
    m_pResults->setRootIsDecorated(false);
    // Spares the view measuring each of up to kMaxResults rows; it holds only while all rows are
    // equally high.
    m_pResults->setUniformRowHeights(true);
    m_pResults->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pResults->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A class's own name is at the end of its path: the folders give way first.
    m_pResults->setTextElideMode(Qt::ElideMiddle);
    m_pResults->header()->setStretchLastSection(true);
    m_pResults->header()->resizeSection(0, 260);
    m_pResults->installEventFilter(this);
    m_pSummary = new QLabel(body);
    m_pSummary->setTextFormat(Qt::PlainText);

    auto* query = new QHBoxLayout;
    query->addWidget(m_pText, 1);
    query->addWidget(m_pWhat);
    query->addWidget(m_pIgnoreCase);
    query->addWidget(m_pFind);
    query->addWidget(m_pStop);
    auto* where = new QHBoxLayout;
    where->addWidget(m_pScope, 1);
    where->addWidget(m_pProgress);
    auto* layout = new QVBoxLayout(body);
    layout->addLayout(query);
    layout->addLayout(where);
    layout->addWidget(m_pResults, 1);
    layout->addWidget(m_pSummary);
    setWidget(body);
    setFocusProxy(m_pText);

    // An interval of 0 fires once pending events are handled, so input and painting get their turn
    // between slices.
    m_step.setInterval(0);
    connect(&m_step, &QTimer::timeout, this, &CFindPane::Step);
    connect(m_pText, &QLineEdit::returnPressed, this, &CFindPane::OnFind);
    connect(m_pText, &QLineEdit::textChanged, this, &CFindPane::UpdateState);
    connect(m_pFind, &QPushButton::clicked, this, &CFindPane::OnFind);
    connect(m_pStop, &QPushButton::clicked, this, &CFindPane::OnStop);
    connect(m_pResults, &QTreeView::activated, this, &CFindPane::OpenResult);
    UpdateState();
}

// Defaulted here, where CSourceSearch is a complete type: unique_ptr needs that to delete it.
CFindPane::~CFindPane() = default;

QString CFindPane::SourceOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    // FilePart changes a path that lies inside an archive or image, and its result is then the
    // source. A path it gives back unchanged is a file of its own, so its folder is searched.
    const QString file = CTessarinDoc::FilePart(path);
    return file != path ? file : QFileInfo(path).absolutePath();
}

void CFindPane::Activate()
{
    show();
    raise();
    m_pText->setFocus(Qt::ShortcutFocusReason);
    m_pText->selectAll();
}

void CFindPane::OnFind()
{
    // Timer and search go together: Step would dereference a null m_pSearch if the timer ran on.
    // The early returns below leave both off.
    m_step.stop();
    m_pSearch.reset();
    m_pModel->Clear();
    m_matches = 0;
    // Qt shows a range of 0 to 0 as a busy bar, so an idle one gets 0 to 1.
    m_pProgress->setRange(0, 1);
    m_pProgress->setValue(0);
    const QString text = m_pText->text();
    m_strSource = SourceOf(m_pDocument->GetPathName());
    m_pScope->setToolTip(QDir::toNativeSeparators(m_strSource));
    FitScope();
    m_widestEntry = 0;
    if (text.isEmpty() || m_strSource.isEmpty()) {
        m_pSummary->setText(text.isEmpty() ? QString() : tr("Open a class to search where it is"));
        UpdateState();
        return;
    }
    const CClassMatcher matcher(static_cast<CClassMatcher::What>(m_pWhat->currentIndex()), text.toStdString(),
                                m_pIgnoreCase->isChecked(), true);
    m_pSearch = std::make_unique<CSourceSearch>(CTessarinDoc::Native(m_strSource), matcher);
    if (!m_pSearch->Failure().empty()) {
        m_pSummary->setText(tr("Cannot search %1: %2")
                                .arg(QDir::toNativeSeparators(m_strSource),
                                     QString::fromLocal8Bit(m_pSearch->Failure().c_str())));
        // Only after the message is built, as the failure text is read out of the search.
        m_pSearch.reset();
        UpdateState();
        return;
    }
    m_pProgress->setRange(0, static_cast<int>(m_pSearch->Total()));
    m_pProgress->setFormat(m_pSearch->Total() == 1 ? tr("%v of %m class")
                                                   : tr("%v of %m classes"));
    m_pProgress->setTextVisible(true);
    m_pSummary->setText(tr("Searching..."));
    m_step.start();
    UpdateState();
}

void CFindPane::Step()
{
    std::vector<CFindResultModel::SHit> hits;
    // Consecutive matches of one class share its texts.
    std::string entry;
    QString entryText;
    QString pathText;
    const auto found = [&](const std::string& inSource, const std::string& path, const CClassMatcher::SMatch& match) {
        if (entryText.isEmpty() || inSource != entry) {
            entry = inSource;
            entryText = QString::fromUtf8(inSource);
            pathText = CTessarinDoc::FromNative(path);
            m_widestEntry = qMax(m_widestEntry, m_pResults->fontMetrics().horizontalAdvance(entryText));
        }
        hits.push_back({pathText, entryText, match.m_member, QString::fromUtf8(match.m_text)});
        // False tells the search that enough is found. m_matches counts the earlier slices and
        // hits this one: with 99,990 before, the tenth hit makes 100,000 and gives false.
        return m_matches + static_cast<int>(hits.size()) < kMaxResults;
    };
    bool more = true;
    {
        // The classes searched are not the one shown: what the decoder would say of them is nobody's concern.
        const CDiagnostics::CScope quiet(CDiagnostics::Sink{});
        QElapsedTimer clock;
        clock.start();
        // Next runs at least once per slice, so the search moves on even with m_sliceMs at 0. The
        // clock is read between calls, so a slice may overrun by the length of one call.
        do
            more = m_pSearch->Next(found);
        while (more && clock.elapsed() < m_sliceMs);
    }
    // Counted before the move below, which gives the rows away.
    m_matches += static_cast<int>(hits.size());
    m_pModel->Append(std::move(hits));
    FitClassColumn();
    m_pProgress->setValue(static_cast<int>(m_pSearch->Done()));
    // Finish destroys m_pSearch, so nothing after it here may use the search.
    if (!more)
        Finish(m_matches >= kMaxResults ? tr("Stopped at the first %1").arg(Matches(m_matches))
                                        : QString());
    else
        m_pSummary->setText(tr("Searching... %1 so far").arg(Matches(m_matches)));
}

void CFindPane::OnStop()
{
    // Finish needs a live search, so stopping with none running does nothing.
    if (IsSearching())
        Finish(tr("Stopped: %1").arg(Matches(m_matches)));
}

void CFindPane::closeEvent(QCloseEvent* event)
{
    OnStop();
    QDockWidget::closeEvent(event);
}

void CFindPane::Finish(const QString& how)
{
    m_step.stop();
    const std::size_t done = m_pSearch->Done();
    const std::size_t total = m_pSearch->Total();
    // An empty how means the search ran to its end: "3 matches in 120 classes". Otherwise how
    // leads: "Stopped: 3 matches, after 40 of 120 classes".
    QString summary = how.isEmpty() ? tr("%1 in %2").arg(Matches(m_matches), Classes(total))
                                    : tr("%1, after %2 of %3").arg(how).arg(done).arg(Classes(total));
    const auto& problems = m_pSearch->Problems();
    if (!problems.empty()) {
        // Of 5 problems with searched set on 3, 3 count as damaged and 2 as not searched in full.
        // The summary counts them all; the tooltip lists the first 20 reasons.
        const auto damaged = static_cast<std::size_t>(
            std::count_if(problems.begin(), problems.end(), [](const auto& problem) { return problem.searched; }));
        const std::size_t unsearched = problems.size() - damaged;
        if (unsearched > 0)
            summary += unsearched == 1 ? tr("; 1 class could not be searched in full")
                                       : tr("; %1 classes could not be searched in full").arg(unsearched);
        if (damaged > 0)
            summary += damaged == 1 ? tr("; 1 class is damaged")
                                    : tr("; %1 classes are damaged").arg(damaged);
        QStringList lines;
        for (std::size_t i = 0; i < problems.size() && i < 20; ++i)
            lines.append(QString::fromUtf8(problems[i].entry + ": " + problems[i].reason));
        m_pSummary->setToolTip(lines.join(u'\n'));
    } else {
        m_pSummary->setToolTip({});
    }
    m_pSummary->setText(summary);
    // Kept until here because problems refers into the search. UpdateState comes after the timer's
    // stop, so it disables the Stop button.
    m_pSearch.reset();
    UpdateState();
}

void CFindPane::OpenResult(const QModelIndex& index)
{
    const CFindResultModel::SHit* found = m_pModel->HitAt(index.row());
    if (!found)
        return;
    // The open may be slow; the hit stays as it is, but take what is needed now.
    const QString path = found->m_path;
    const int member = found->m_member;
    COneDocumentTemplate* docTemplate = m_pDocument->GetDocTemplate();
    if (!docTemplate->OpenDocumentFile(path))
        return;
    // A match on the class itself has member -1: the class is opened and no member selected.
    if (auto* view = dynamic_cast<CFormClassView*>(docTemplate->View()); view && member >= 0)
        view->SelectMember(member);
}

void CFindPane::FitScope()
{
    // Read from the tooltip and not from the label's own text, which is already shortened: a label
    // grown wider could not get the lost middle back.
    const QString whole = m_pScope->toolTip();
    m_pScope->setText(m_pScope->fontMetrics().elidedText(whole, Qt::ElideMiddle, m_pScope->contentsRect().width()));
}

void CFindPane::FitClassColumn()
{
    // Whole paths where they fit; the match keeps at least two fifths of the room.
    const int room = m_pResults->viewport()->width();
    const int wanted = m_widestEntry + 2 * m_pResults->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 12;
    // In a room of 1000, a wanted 700 is cut to 600. In a room of 400, a wanted 150 is raised to
    // 200, half the room, since 260 is more than that. Half never exceeds three fifths, so the
    // lower bound cannot break the upper one.
    m_pResults->header()->resizeSection(0, qMax(qMin(wanted, room * 3 / 5), qMin(260, room / 2)));
}

bool CFindPane::eventFilter(QObject* watched, QEvent* event)
{
    // The events are only watched and still go on to their widget. FitScope can set text during a
    // resize because the label's Ignored policy keeps that text from asking for another width.
    if (event->type() == QEvent::Resize) {
        if (watched == m_pScope)
            FitScope();
        else if (watched == m_pResults)
            FitClassColumn();
    }
    return QDockWidget::eventFilter(watched, event);
}

void CFindPane::UpdateState()
{
    // Find stays enabled during a search, since OnFind starts over. Stop follows the timer, so
    // this has to run after m_step starts or stops.
    m_pFind->setEnabled(!m_pText->text().isEmpty());
    m_pStop->setEnabled(IsSearching());
}
