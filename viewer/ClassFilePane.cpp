/*
 * Shows a whole class file as text in a dock and moves about in it. A document update forgets the
 * current member and marks the text stale; the refresh callback then rebuilds the text and scrolls
 * to the member chosen meanwhile. Building the text also records the line where each member
 * starts, which is how ShowMember gets from a member to a place in the view. Clicks on the text's
 * viewport are turned into constant pool indexes, and ShowEntry searches the text itself for the
 * entry's line.
 */
#include "ClassFilePane.h"

#include "ClassAttributes.h"
#include "CodePane.h"
#include "DamageNotice.h"
#include "JavaClass.h"
#include "PaneFindBar.h"
#include "PaneRefresh.h"
#include "TessarinDoc.h"
#include "VerboseText.h"

#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QVBoxLayout>

CClassFilePane::CClassFilePane(CTessarinDoc* document, QWidget* parent)
    : QDockWidget(tr("Class File"), parent), CBaseView(document)
{
    setObjectName(QStringLiteral("IDW_CLASS_FILE"));
    auto* body = new QWidget(this);
    m_ctlText = new QPlainTextEdit(body);
    m_ctlText->setObjectName(QStringLiteral("IDC_CLASS_FILE_TEXT"));
    m_ctlText->setReadOnly(true);
    m_ctlText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_ctlText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ctlText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    // Mouse events go to the viewport, not to the text edit, so the filter has to sit there.
    m_ctlText->viewport()->installEventFilter(this);
    // Without tracking, moves arrive only while a button is down, and the pointing hand would not
    // appear on hovering.
    m_ctlText->viewport()->setMouseTracking(true);
    // F3 and Shift+F3 anywhere in the pane; Ctrl+F stays the member filter's.
    m_pFind = new CPaneFindBar(m_ctlText, this);
    m_pDamage = new CDamageNotice(body);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pFind);
    layout->addWidget(m_pDamage);
    layout->addWidget(m_ctlText, 1);
    setWidget(body);
    // The text must be rebuilt before the scroll, because ShowMember looks the line up in the
    // table that Refresh fills.
    m_pRefresh = new CPaneRefresh(this, [this] {
        Refresh();
        ShowMember(m_pMember);
    });
}

CClassFilePane::~CClassFilePane() = default;

void CClassFilePane::OnUpdate(CBaseView* sender, int hint)
{
    (void)sender;
    // Its text is a copy: the record going changes nothing until the next one is shown.
    if (hint == CTessarinDoc::hintRecordGoing)
        return;
    // The pointer leads into the members of the former record, so it must not outlive this update.
    m_pMember = nullptr;
    m_pRefresh->Invalidate();
}

void CClassFilePane::Refresh()
{
    // Cleared before the early return too, so that no line of the former text is left when there
    // is no record.
    m_memberLines.clear();
    auto* document = static_cast<CTessarinDoc*>(GetDocument());
    const CJavaClass* record = document->m_pClass.get();
    if (!record) {
        m_ctlText->clear();
        m_pFind->Recount();
        m_pDamage->SetReasons({}, {});
        return;
    }
    const QString path = document->GetPathName();
    const QFileInfo file(path);
    // A path that names no existing file gives 0 as the time.
    const std::int64_t modified = file.exists() ? file.lastModified().toSecsSinceEpoch() : 0;
    const std::string pathText = path.toStdString();
    const CClassAttributes attributes(*record);
    CVerboseText verbose(*record, attributes);
    std::string text;
    verbose.Append(text, {pathText, modified}, [] { return true; });
    // Each member's entry by line, counted once over the text.
    const std::vector<std::size_t>& offsets = verbose.MemberOffsets();
    int line = 0;
    std::size_t pos = 0;
    for (const std::size_t offset : offsets) {
        for (; pos < offset && pos < text.size(); ++pos)
            line += text[pos] == '\n';
        m_memberLines.push_back(line);
    }
    // A final newline would show as an extra empty line at the end; dropping it moves no member's
    // line.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    m_ctlText->setPlainText(QString::fromUtf8(text));
    m_pFind->Recount();
    // The command line's words for each damaged part the text read.
    QStringList damage;
    for (const auto* problems : {&attributes.Problems(), &verbose.Problems(), &verbose.Dangling()})
        for (const SProblem& problem : *problems)
            damage.append(QString::fromStdString(problem.reason));
    // Called with an empty list as well, so that reasons from the class shown before do not stay.
    m_pDamage->SetReasons(tr("This class file is damaged:"), damage);
    if (!damage.isEmpty())
        document->NoteDamage(damage);
}

void CClassFilePane::ShowMember(const CJavaMember* member)
{
    // Stored before the checks, so that a member chosen while the pane is hidden or stale is
    // scrolled to by the refresh callback.
    m_pMember = member;
    if (m_pRefresh->IsStale() || !isVisible() || !member)
        return;
    const CJavaClass* record = static_cast<CTessarinDoc*>(GetDocument())->m_pClass.get();
    if (!record || member < record->m_members.data() || member >= record->m_members.data() + record->m_members.size())
        return;
    // The place in m_members is also the place in m_memberLines, which relies on both having the
    // same order; the size check covers a table with fewer lines than members.
    const auto index = static_cast<std::size_t>(member - record->m_members.data());
    if (index < m_memberLines.size())
        GoToLine(m_memberLines[index]);
}

bool CClassFilePane::ShowEntry(int index)
{
    // Pool entries count from 1, and 0 is what OperandAt returns for no operand.
    if (index <= 0)
        return false;
    // Anchored at the line start and closed by " = ", so index 12 finds "  #12 = " but neither
    // "#123 = " nor a "#12" used as an operand further along a line.
    const QRegularExpression entry(QStringLiteral("^\\s*#%1 = ").arg(index));
    for (QTextBlock block = m_ctlText->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text() == QLatin1String("{"))
            break;  // the pool ends where the members begin
        if (entry.match(block.text()).hasMatch()) {
            GoToLine(block.blockNumber());
            return true;
        }
    }
    return false;
}

void CClassFilePane::GoToLine(int line)
{
    const QTextBlock block = m_ctlText->document()->findBlockByNumber(line);
    if (!block.isValid())
        return;
    QTextCursor cursor(block);
    // Selects the line, which makes the target stand out; the cursor's position stays in the same
    // block, so CurrentLine reports this line.
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // At the bottom first, so that moving there puts the line at the top.
    m_ctlText->moveCursor(QTextCursor::End);
    m_ctlText->setTextCursor(cursor);
    m_ctlText->ensureCursorVisible();
}

QString CClassFilePane::Text() const
{
    return m_ctlText->toPlainText();
}

int CClassFilePane::CurrentLine() const
{
    return m_ctlText->textCursor().blockNumber();
}

int CClassFilePane::OperandAt(const QPoint& point) const
{
    // Takes a point in viewport coordinates, as the mouse events give it, and finds the nearest
    // text position; the line's text and the column then decide whether an operand is there.
    const QTextCursor cursor = m_ctlText->cursorForPosition(point);
    const QTextBlock block = cursor.block();
    if (!block.isValid())
        return 0;
    return CCodePane::OperandAt(block.text(), cursor.positionInBlock());
}

bool CClassFilePane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ctlText->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            m_ctlText->viewport()->setCursor(OperandAt(mouse->position().toPoint()) > 0 ? Qt::PointingHandCursor
                                                                                        : Qt::IBeamCursor);
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // A click, not the end of a selection, follows the link.
            if (mouse->button() == Qt::LeftButton && !m_ctlText->textCursor().hasSelection()) {
                if (const int index = OperandAt(mouse->position().toPoint()))
                    ShowEntry(index);
            }
        }
    }
    // The event is passed on after a link is handled too, so selecting and scrolling with the
    // mouse go on working.
    return QDockWidget::eventFilter(watched, event);
}
