/*
 * Shows the code of one class member as rows of text and turns clicks on constant pool operands
 * into a signal. ShowMember stores the member and invalidates the refresher, whose callback runs
 * Refresh; that writes the text, splits it into the list's rows and reports damage. Text and
 * CopyText read back from those rows, so they give what is displayed. A mouse release goes through
 * ColumnAt and OperandAt to operandClicked. The member is a bare pointer into the document's
 * record and must be dropped when the record changes.
 */
#include "CodePane.h"

#include "ClassAttributes.h"
#include "CodeText.h"
#include "DamageNotice.h"
#include "DeclarationWriter.h"
#include "JavaClass.h"
#include "ModifiedUtf8.h"
#include "PaneRefresh.h"
#include "PoolText.h"
#include "TessarinDoc.h"
#include "VerboseText.h"
#include "WidestText.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QStringListModel>
#include <QStyle>
#include <QVBoxLayout>

// The text of a row starts after the style's margin.
static int TextMargin(const QWidget* widget)
{
    // The extra pixel is the one Qt's common style adds beside an item's text. CharacterPosition
    // and ColumnAt both rely on this margin, so they must share it to agree on where a character
    // lies.
    return widget->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
}

CCodePane::CCodePane(CTessarinDoc* document, QWidget* parent)
    : QDockWidget(tr("Code"), parent), CBaseView(document)
{
    setObjectName(QStringLiteral("IDW_CODE"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pDamage = new CDamageNotice(body);
    layout->addWidget(m_pDamage);
    m_pLines = new QStringListModel(this);
    m_ctlCode = new QListView(body);
    m_ctlCode->setObjectName(QStringLiteral("IDC_CODE"));
    m_ctlCode->setModel(m_pLines);
    m_ctlCode->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Lets the view measure one row and use its size for all, instead of measuring each line of a
    // long method.
    m_ctlCode->setUniformItemSizes(true);
    m_ctlCode->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_ctlCode->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_ctlCode->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_ctlCode->setWordWrap(false);
    m_ctlCode->setTextElideMode(Qt::ElideNone);
    // Both are needed: key events arrive at the list itself, mouse events at its viewport.
    m_ctlCode->installEventFilter(this);
    m_ctlCode->viewport()->installEventFilter(this);
    layout->addWidget(m_ctlCode, 1);
    setWidget(body);
    // Comes last because Refresh uses the notice, the model and the list made above.
    m_pRefresh = new CPaneRefresh(this, [this] { Refresh(); });
}

CCodePane::~CCodePane() = default;

void CCodePane::OnUpdate(CBaseView* sender, int hint)
{
    (void)sender;
    (void)hint;
    // Done whatever the hint, since m_pMember points into the record's m_members and would dangle
    // once that record is replaced.
    ShowMember(nullptr);
}

void CCodePane::ShowMember(const CJavaMember* member)
{
    // No check for the same member: showing it again rebuilds the text.
    m_pMember = member;
    m_pRefresh->Invalidate();
}

void CCodePane::Refresh()
{
    auto* document = static_cast<CTessarinDoc*>(GetDocument());
    const CJavaClass* record = document->m_pClass.get();
    std::string text;
    QStringList damage;
    if (record && m_pMember) {
        // The member's index is its distance from the start of the array, 2 for the third one.
        // This holds only while m_pMember belongs to this very record.
        const auto member = static_cast<std::size_t>(m_pMember - record->m_members.data());
        // Under the declaration as javap writes it, as javap -c writes the code.
        const CClassAttributes attributes(*record);
        // Class files store names in modified UTF-8, which differs from UTF-8 for the null
        // character and those beyond U+FFFF, so the declaration is converted before QString reads
        // it.
        text = "  " + ModifiedUtf8ToUtf8(CDeclarationWriter(*record, attributes).MemberDeclaration(member)) + ";\n";
        const CAttributeIndex& index = attributes.Index();
        const CPoolText pool(record->m_image, index.Pool());
        bool clean = true;
        std::vector<SProblem> dangling;
        // False means nothing was written. A method, such as an abstract or native one, then gets
        // the "(no code)" line, while a field shows its declaration alone.
        if (!AppendMemberCode(text, *record, index, pool, member, true, &clean, &dangling))
            text += m_pMember->m_kind == kindMethod ? "    " + tr("(no code)").toStdString() + "\n" : "";
        for (const SProblem& problem : dangling)
            damage.append(QString::fromStdString(problem.reason));
        if (!clean)
            damage.append(tr("the code of method %1 cannot be decoded to its end; the \"error at\" lines say where")
                              .arg(member));
        // Under the code, its stack map frames as javap -v writes them.
        CVerboseText::AppendStackMapTable(text, *record, attributes, member, 4);
    }
    // Without this the final newline would make an extra empty row: "a\nb\n" splits into three
    // parts.
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    // Splitting an empty string gives one empty string, so no text has to be turned into no rows
    // here.
    const QStringList lines = text.empty() ? QStringList() : QString::fromUtf8(text).split(u'\n');
    // Rows of one size are laid out at once, but take the first row's size: they are
    // made as wide as the widest, so that a long line scrolls into sight instead of being cut.
    m_ctlCode->setGridSize({});
    // The old grid is cleared before the rows change, so the previous method's width does not
    // linger, not even when there are no lines to measure.
    m_pLines->setStringList(lines);
    if (!lines.isEmpty()) {
        CWidestText widest(m_ctlCode->font());
        for (const QString& line : lines)
            widest.Add(line);
        // The text margin counts on both sides, plus two pixels to spare: a widest line of 700
        // with a margin of 3 makes rows 708 wide. The height is asked of row 0, so there must be
        // at least one line.
        m_ctlCode->setGridSize({widest.Width() + 2 * TextMargin(m_ctlCode) + 2, m_ctlCode->sizeHintForRow(0)});
    }
    // Called with an empty list too, so the reasons given for the previous member do not stay.
    m_pDamage->SetReasons(tr("This method's code is damaged:"), damage);
    if (!damage.isEmpty())
        document->NoteDamage(damage);
}

QString CCodePane::Text() const
{
    return m_pLines->stringList().join(u'\n');
}

QString CCodePane::CopyText() const
{
    QModelIndexList selected = m_ctlCode->selectionModel()->selectedRows();
    if (selected.isEmpty())
        return Text();
    // The selection model returns rows in the order of its ranges, which follows how they were
    // selected; sorting puts the copied lines in reading order.
    std::sort(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList lines;
    for (const QModelIndex& index : selected)
        lines.append(index.data().toString());
    return lines.join(u'\n');
}

QPoint CCodePane::CharacterPosition(int row, int column) const
{
    const QModelIndex index = m_pLines->index(row);
    const QRect rect = m_ctlCode->visualRect(index);
    const QString line = index.data().toString();
    const QFontMetrics metrics(m_ctlCode->font());
    // Measures the whole text before the column instead of multiplying a character width, so a
    // glyph of another width does not shift the result. The rectangle already takes scrolling into
    // account.
    const int left = rect.left() + TextMargin(m_ctlCode) + metrics.horizontalAdvance(line.left(column));
    return QPoint(left + metrics.horizontalAdvance(line.mid(column, 1)) / 2, rect.center().y());
}

int CCodePane::ColumnAt(int row, int x) const
{
    const QModelIndex index = m_pLines->index(row);
    const QString line = index.data().toString();
    const QFontMetrics metrics(m_ctlCode->font());
    const int offset = x - m_ctlCode->visualRect(index).left() - TextMargin(m_ctlCode);
    if (offset < 0)
        return -1;
    // Finds the first character whose right edge lies beyond x. With characters 8 wide, an offset
    // of 20 passes the edges 8 and 16 and stops at 24, column 2. Beyond the text the result is the
    // line's length.
    for (int column = 0; column < line.size(); ++column)
        if (metrics.horizontalAdvance(line.left(column + 1)) > offset)
            return column;
    return static_cast<int>(line.size());
}

int CCodePane::OperandAt(const QString& line, int column)
{
    // Checks the bounds itself, so the -1 that ColumnAt gives before the text, and the steps past
    // either end below, need no checks of their own.
    const auto inToken = [&](qsizetype i) { return i >= 0 && i < line.size() && (line[i].isDigit() || line[i] == u'#'); };
    // A click on the right half of a character puts the cursor after it.
    if (!inToken(column) && inToken(column - 1))
        --column;
    if (!inToken(column))
        return 0;
    // Out to the ends of the token under the column, then it must read "#digits".
    qsizetype start = column;
    // In "ldc #12", column 5 is the "1": start moves back to 4, end runs on to 7, and the token
    // "#12" gives 12.
    while (inToken(start - 1))
        --start;
    qsizetype end = column;
    while (inToken(end))
        ++end;
    const QStringView token = QStringView(line).mid(start, end - start);
    // Turns away a bare number such as a branch target, a lone "#", and a token with a second "#"
    // in it.
    if (token.size() < 2 || token[0] != u'#' || token.lastIndexOf(u'#') != 0)
        return 0;
    // An InvokeDynamic's "#0:" in a comment names a bootstrap method, not a pool entry.
    if (line.lastIndexOf(QStringLiteral("//"), start) >= 0)
        return 0;
    bool ok = false;
    const int index = token.mid(1).toInt(&ok);
    // A number too large for int fails to convert and counts as no operand. "#0" gives 0 as well,
    // which fits, as the pool's entries start at 1.
    return ok ? index : 0;
}

bool CCodePane::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_ctlCode->viewport() && event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        const QModelIndex index = m_ctlCode->indexAt(at);
        // A plain click follows an operand; with a modifier it only selects.
        if (mouse->button() == Qt::LeftButton && mouse->modifiers() == Qt::NoModifier && index.isValid()) {
            // An entry of 0 means no operand was hit, so nothing is emitted. The event still goes
            // on to the list either way.
            if (const int entry = OperandAt(index.data().toString(), ColumnAt(index.row(), at.x())))
                emit operandClicked(entry);
        }
    }
    // Copy in the rows copies their text, before the window's Copy (the member's line) can take the key.
    if (watched == m_ctlCode && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of
            // running a shortcut. The clipboard is written on that second event, so one press
            // copies once.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                QApplication::clipboard()->setText(CopyText());
            // Stops the event here, as the list's own Copy would put the current row alone on the
            // clipboard.
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
