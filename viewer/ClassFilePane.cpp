#include "ClassFilePane.h"

#include "ClassAttributes.h"
#include "CodePane.h"
#include "JavaClass.h"
#include "TessarinDoc.h"
#include "VerboseText.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QVBoxLayout>

namespace {

// Matches past this are not counted one by one: "more than 99,999".
constexpr int kMaxCounted = 99999;

} // namespace

CClassFilePane::CClassFilePane(CTessarinDoc* document, QWidget* parent)
    : QDockWidget(tr("Class File"), parent), CBaseView(document)
{
    setObjectName(QStringLiteral("IDW_CLASS_FILE"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);

    auto* findRow = new QHBoxLayout;
    m_pFind = new QLineEdit(body);
    m_pFind->setObjectName(QStringLiteral("IDC_CLASS_FILE_FIND"));
    m_pFind->setPlaceholderText(tr("Find in the class file (F3, Shift+F3)"));
    m_pFind->setClearButtonEnabled(true);
    findRow->addWidget(m_pFind, 1);
    m_pIgnoreCase = new QCheckBox(tr("Ignore case"), body);
    m_pIgnoreCase->setObjectName(QStringLiteral("IDC_CLASS_FILE_IGNORE_CASE"));
    findRow->addWidget(m_pIgnoreCase);
    m_pCount = new QLabel(body);
    m_pCount->setObjectName(QStringLiteral("IDC_CLASS_FILE_COUNT"));
    findRow->addWidget(m_pCount);
    layout->addLayout(findRow);

    m_ctlText = new QPlainTextEdit(body);
    m_ctlText->setObjectName(QStringLiteral("IDC_CLASS_FILE_TEXT"));
    m_ctlText->setReadOnly(true);
    m_ctlText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_ctlText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_ctlText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_ctlText->viewport()->installEventFilter(this);
    m_ctlText->viewport()->setMouseTracking(true);
    layout->addWidget(m_ctlText, 1);
    setWidget(body);

    connect(m_pFind, &QLineEdit::textChanged, this, [this] {
        UpdateCount();
        // Typing finds from where the view is, as a browser's find does.
        QTextCursor cursor = m_ctlText->textCursor();
        cursor.setPosition(cursor.selectionStart());
        m_ctlText->setTextCursor(cursor);
        FindNext();
    });
    connect(m_pFind, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    connect(m_pIgnoreCase, &QCheckBox::toggled, this, [this] { UpdateCount(); });
    // F3 and Shift+F3 anywhere in the pane; Ctrl+F stays the member filter's.
    for (QWidget* part : {static_cast<QWidget*>(m_pFind), static_cast<QWidget*>(m_pIgnoreCase),
                          static_cast<QWidget*>(m_ctlText)})
        part->installEventFilter(this);
}

CClassFilePane::~CClassFilePane() = default;

void CClassFilePane::OnUpdate(CBaseView* sender, int hint)
{
    (void)sender;
    // Its text is a copy: the record going changes nothing until the next one is shown.
    if (hint == CTessarinDoc::hintRecordGoing)
        return;
    m_pMember = nullptr;
    m_bStale = true;
    if (isVisible())
        Refresh();
}

void CClassFilePane::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    if (m_bStale) {
        Refresh();
        ShowMember(m_pMember);
    }
}

void CClassFilePane::Refresh()
{
    m_bStale = false;
    m_memberLines.clear();
    const auto* document = static_cast<CTessarinDoc*>(GetDocument());
    const CJavaClass* record = document->m_pClass.get();
    if (!record) {
        m_ctlText->clear();
        UpdateCount();
        return;
    }
    const QString path = document->GetPathName();
    const QFileInfo file(path);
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
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    m_ctlText->setPlainText(QString::fromUtf8(text));
    UpdateCount();
}

void CClassFilePane::ShowMember(const CJavaMember* member)
{
    m_pMember = member;
    if (m_bStale || !isVisible() || !member)
        return;
    const CJavaClass* record = static_cast<CTessarinDoc*>(GetDocument())->m_pClass.get();
    if (!record || member < record->m_members.data() || member >= record->m_members.data() + record->m_members.size())
        return;
    const auto index = static_cast<std::size_t>(member - record->m_members.data());
    if (index < m_memberLines.size())
        GoToLine(m_memberLines[index]);
}

bool CClassFilePane::ShowEntry(int index)
{
    if (index <= 0)
        return false;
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
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    // At the bottom first, so that moving there puts the line at the top.
    m_ctlText->moveCursor(QTextCursor::End);
    m_ctlText->setTextCursor(cursor);
    m_ctlText->ensureCursorVisible();
}

bool CClassFilePane::FindNext(bool backwards)
{
    const QString wanted = m_pFind->text();
    if (wanted.isEmpty())
        return false;
    QTextDocument::FindFlags flags;
    if (!m_pIgnoreCase->isChecked())
        flags |= QTextDocument::FindCaseSensitively;
    if (backwards)
        flags |= QTextDocument::FindBackward;
    QTextDocument* text = m_ctlText->document();
    QTextCursor found = text->find(wanted, m_ctlText->textCursor(), flags);
    if (found.isNull()) {
        // Around the end, as a find does.
        QTextCursor from(text);
        if (backwards)
            from.movePosition(QTextCursor::End);
        found = text->find(wanted, from, flags);
    }
    if (found.isNull())
        return false;
    m_ctlText->setTextCursor(found);
    m_ctlText->ensureCursorVisible();
    UpdateCount();
    return true;
}

void CClassFilePane::UpdateCount()
{
    m_pCount->setText(CountText());
}

QString CClassFilePane::CountText() const
{
    const QString wanted = m_pFind->text();
    if (wanted.isEmpty())
        return {};
    const Qt::CaseSensitivity sensitivity = m_pIgnoreCase->isChecked() ? Qt::CaseInsensitive : Qt::CaseSensitive;
    const QString text = m_ctlText->toPlainText();
    const QTextCursor cursor = m_ctlText->textCursor();
    int count = 0;
    int current = 0;
    for (qsizetype at = text.indexOf(wanted, 0, sensitivity); at >= 0 && count <= kMaxCounted;
         at = text.indexOf(wanted, at + 1, sensitivity)) {
        ++count;
        if (cursor.hasSelection() && at == cursor.selectionStart())
            current = count;
    }
    if (count == 0)
        return tr("No matches");
    if (count > kMaxCounted)
        return tr("More than %1 matches").arg(kMaxCounted);
    if (current)
        return tr("%1 of %2").arg(current).arg(count);
    return count == 1 ? tr("1 match") : tr("%1 matches").arg(count);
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
    const QTextCursor cursor = m_ctlText->cursorForPosition(point);
    const QTextBlock block = cursor.block();
    if (!block.isValid())
        return 0;
    return CCodePane::OperandAt(block.text(), cursor.positionInBlock());
}

bool CClassFilePane::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3) {
        FindNext(static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier);
        return true;
    }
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
    return QDockWidget::eventFilter(watched, event);
}
