#include "SourcePane.h"

#include "ClassAttributes.h"
#include "ClassDecompiler.h"
#include "ConstantPool.h"
#include "JavaClass.h"
#include "JavaHighlighter.h"
#include "PaneFindBar.h"
#include "SourceUnits.h"
#include "TessarinDoc.h"
#include "TextLinks.h"

#include <QFile>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBlock>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <map>
#include <memory>
#include <string_view>

namespace {

// The class names of the pool by their simple names (Map, and Entry for Map$Entry), dotted.
QHash<QString, QString> PoolTypes(const CJavaClass& record)
{
    // For java/util/Map$Entry this stores Map as java.util.Map and Entry as java.util.Map$Entry.
    // When two classes share a simple name, the one added later replaces the earlier.
    QHash<QString, QString> types;
    const CClassAttributes attributes(record);
    const CConstantPool& pool = attributes.Index().Pool();
    // An array's class entry, such as [Ljava/lang/String;, does not fit this pattern; its element
    // type is found by the descriptor search instead.
    static const QRegularExpression internalName(QStringLiteral("^[\\w$]+(/[\\w$]+)*$"));
    // At least one slash is required, which keeps much ordinary text from passing as a type. A
    // class in the default package is therefore found only through its class entry.
    static const QRegularExpression inDescriptor(QStringLiteral("L([\\w$]+(?:/[\\w$]+)+)[;<]"));
    const auto add = [&](const QString& slashed) {
        QString dotted = slashed;
        dotted.replace(u'/', u'.');
        QString simple = dotted.mid(dotted.lastIndexOf(u'.') + 1);
        // Outer$Inner is written Outer.Inner: both are names of types.
        const QStringList parts = simple.split(u'$', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < parts.size(); ++i) {
            // This skips the number of an anonymous class and names that start in lower case. A
            // skipped part still counts in the path of a later one: Outer$1$Inner gives Inner as
            // Outer$1$Inner.
            if (parts[i].isEmpty() || !parts[i][0].isLetter() || parts[i][0].isLower())
                continue;
            const QString name = dotted.left(dotted.lastIndexOf(u'.') + 1) + parts.mid(0, i + 1).join(u'$');
            types.insert(parts[i], name);
        }
    };
    // Entry 0 of a constant pool is reserved, so the walk starts at 1.
    for (int i = 1; i < pool.Count(); ++i) {
        const std::uint8_t tag = pool.TagOf(i);
        std::string text;
        // A class's name (also in the default package), or the names in a descriptor or signature.
        if (tag == CConstantPool::tagClass && pool.GetClassName(i, text) && internalName.match(QString::fromStdString(text)).hasMatch())
            add(QString::fromStdString(text));
        if (tag != CConstantPool::tagUtf8 || !pool.GetUtf8(i, text))
            continue;
        const QString utf8 = QString::fromStdString(text);
        for (auto match = inDescriptor.globalMatch(utf8); match.hasNext();)
            add(match.next().captured(1));
    }
    return types;
}

// The number of parameters a method descriptor takes.
int ParameterCount(std::string_view descriptor)
{
    // Each round takes one parameter, with its array brackets. In (I[JLjava/lang/String;)V the
    // rounds take I, then [J, then Ljava/lang/String; and the count is 3.
    int count = 0;
    for (std::size_t i = 1; i < descriptor.size() && descriptor[i] != ')'; ++i) {
        while (i < descriptor.size() && descriptor[i] == '[')
            ++i;
        // Without the cap, a name lacking its semicolon would leave i at npos, the loop's ++i
        // would wrap it to 0, and the scan would start over.
        if (i < descriptor.size() && descriptor[i] == 'L')
            i = std::min(descriptor.find(';', i), descriptor.size());
        ++count;
    }
    return count;
}

// The parameters in the first (...) of line after at: commas outside <> and (), plus one.
int WrittenParameterCount(const QString& line, qsizetype at)
{
    const qsizetype open = line.indexOf(u'(', at);
    if (open < 0)
        return -1;
    // In "(Map<K, V> m, int n)" the comma at depth 1 is passed over and the one at depth 0
    // counted, which makes 2. The any flag tells "()", with 0 parameters, from a single parameter,
    // which has no comma either.
    int depth = 0;
    int count = 0;
    bool any = false;
    for (qsizetype i = open + 1; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u')' && depth == 0)
            return any ? count + 1 : 0;
        if (c == u'<' || c == u'(')
            ++depth;
        else if (c == u'>' || c == u')')
            --depth;
        else if (c == u',' && depth == 0)
            ++count;
        else if (!c.isSpace())
            any = true;
    }
    // The list does not close on this line, so its count is unknown; -1 equals no count a caller
    // looks for.
    return -1;
}

qsizetype Indent(const QString& line)
{
    // Only spaces count, so a tab ends the indent.
    qsizetype i = 0;
    while (i < line.size() && line[i] == u' ')
        ++i;
    return i;
}

// The line declaring a method named name with count parameters (-1: any) at indent
// (-1: any), for lines that open a body or end a declaration; -1 when none does.
int MethodLine(const QStringList& lines, const QString& name, int count, qsizetype indent)
{
    // The name must follow a blank, ">", "]" or the start of the line, so a call such as list.add(
    // does not match add. It is escaped because a Java name may hold "$", which means something
    // else in a pattern.
    const QRegularExpression declared(QStringLiteral("(^|[\\s>\\]])%1\\s*\\(").arg(QRegularExpression::escape(name)));
    int any = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        if (indent >= 0 && Indent(line) != indent)
            continue;
        const QString trimmed = line.trimmed();
        // These lines can look like declarations: "return add(1);" has a blank before the name,
        // parentheses and a closing semicolon.
        if (trimmed.startsWith(u'@') || trimmed.startsWith(QStringLiteral("//")) || trimmed.startsWith(u'*') ||
            trimmed.startsWith(QStringLiteral("return ")) || trimmed.startsWith(QStringLiteral("throw ")) ||
            trimmed.startsWith(QStringLiteral("new ")))
            continue;
        const QRegularExpressionMatch match = declared.match(line);
        if (!match.hasMatch() || !(trimmed.endsWith(u'{') || trimmed.endsWith(u';')))
            continue;
        // Parameters are compared by number, not by type, so of two overloads with the same count
        // the first one written is returned.
        if (count < 0 || WrittenParameterCount(line, match.capturedStart()) == count)
            return static_cast<int>(i);
        // The first line with the right name is kept in case no count agrees, as can happen with
        // an inner class's constructor, whose descriptor may also count the outer instance.
        if (any < 0)
            any = static_cast<int>(i);
    }
    return any;
}

} // namespace

CSourcePane::CSourcePane(CTessarinDoc* document, QWidget* parent)
    : QDockWidget(tr("Source"), parent), CBaseView(document)
{
    setObjectName(QStringLiteral("IDW_SOURCE"));
    auto* body = new QWidget(this);
    m_pText = new QPlainTextEdit(body);
    m_pText->setObjectName(QStringLiteral("IDC_SOURCE"));
    m_pText->setReadOnly(true);
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_pText->installEventFilter(this);
    m_pText->viewport()->installEventFilter(this);
    // LinkAt decides whether a position in the text is a link and to which class; an activated
    // link is passed on as this pane's classActivated signal.
    connect(new CTextLinks(m_pText, [this](int position) { return LinkAt(position); }), &CTextLinks::activated, this,
            &CSourcePane::classActivated);
    m_pNumbers = new QWidget(body);
    m_pNumbers->setObjectName(QStringLiteral("IDC_SOURCE_LINES"));
    // The numbers use the text's font, so they are as tall as the lines they stand beside.
    m_pNumbers->setFont(m_pText->font());
    m_pNumbers->installEventFilter(this);
    m_pHighlighter = new CJavaHighlighter(m_pText->document());
    m_pHighlighter->SetPalette(m_pText->palette());
    m_pFind = new CPaneFindBar(m_pText, this);
    m_pReasons = new QLabel(body);
    m_pReasons->setObjectName(QStringLiteral("IDC_SOURCE_REASONS"));
    m_pReasons->setWordWrap(true);
    m_pReasons->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pReasons->hide();

    auto* text = new QHBoxLayout;
    text->setSpacing(0);
    text->addWidget(m_pNumbers);
    text->addWidget(m_pText, 1);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_pFind);
    layout->addLayout(text, 1);
    layout->addWidget(m_pReasons);
    setWidget(body);

    // The numbers follow the text as it scrolls.
    connect(m_pText, &QPlainTextEdit::updateRequest, m_pNumbers, [this] { m_pNumbers->update(); });
    connect(m_pText->verticalScrollBar(), &QScrollBar::valueChanged, m_pNumbers, [this] { m_pNumbers->update(); });
    connect(&m_watcher, &QFutureWatcher<SResult>::finished, this, [this] {
        const SResult result = m_watcher.result();
        // Only the newest class asked for is shown; an older one finishing late is dropped.
        if (result.generation != m_generation)
            return;
        m_pending = 0;
        Show(result);
    });
}

CSourcePane::~CSourcePane() = default;

void CSourcePane::OnUpdate(CBaseView* sender, int hint)
{
    (void)sender;
    (void)hint;
    // The member may belong to a class the document no longer holds, so it is forgotten before
    // anything can mark it.
    m_pMember = nullptr;
    // A hidden pane only keeps this flag; showEvent starts the work later.
    m_bStale = true;
    if (isVisible())
        Refresh();
}

void CSourcePane::ShowMember(const CJavaMember* member)
{
    m_pMember = member;
    // While the text is stale or being built there is nothing to mark yet. The member is
    // remembered, and Show marks it once the text is in. A null member takes the mark away.
    if (!m_bStale && !IsBuilding())
        Mark();
}

void CSourcePane::showEvent(QShowEvent* event)
{
    QDockWidget::showEvent(event);
    if (m_bStale)
        Refresh();
}

CSourcePane::SResult CSourcePane::Build(std::vector<std::uint8_t> image, std::string path, SDecompileLimits limits,
                                       int generation)
{
    // The worker reads a copy of the bytes: the document may take another class meanwhile.
    SResult result;
    // Set before any return, so that even an empty result can be matched with the request it
    // answers.
    result.generation = generation;
    auto record = std::make_unique<CJavaClass>();
    // Bytes that cannot be loaded, or that lack the class file's magic number, give a result
    // without text, and the pane ends up empty.
    if (!record->LoadBuffer(std::move(image)) || !record->HasMagic())
        return result;
    record->Parse();
    // The types are read here because the next step moves the record away.
    result.types = PoolTypes(*record);
    // Its nested classes are beside it, in its folder, archive or image, as --source finds them.
    result.unit = CSourceUnits::DecompileAlone(path, std::move(record), limits);
    return result;
}

void CSourcePane::Refresh()
{
    // Cleared at the start, not when the text arrives: an update that comes during the build sets
    // it again, and that must not be lost.
    m_bStale = false;
    const CJavaClass* record = static_cast<CTessarinDoc*>(GetDocument())->m_pClass.get();
    // Raised even when there is no class to show, so that a build still running for the previous
    // class is dropped when it finishes.
    ++m_generation;
    m_pText->clear();
    // These reasons are stored by line of the old text and would turn up as tooltips on the wrong
    // lines.
    m_notDecompiled.clear();
    m_marked = -1;
    m_pReasons->hide();
    m_pText->setExtraSelections({});
    if (!record) {
        m_pending = 0;
        m_pFind->Recount();
        return;
    }
    m_pending = m_generation;
    m_pText->setPlaceholderText(tr("Writing the source..."));
    const std::string path = QFile::encodeName(GetDocument()->GetPathName()).toStdString();
    // QtConcurrent::run copies its arguments, which gives the worker its own bytes and path. An
    // earlier run is not stopped; it ends by itself and its result goes unused.
    m_watcher.setFuture(QtConcurrent::run(&CSourcePane::Build, record->m_image, path, m_limits, m_generation));
}

void CSourcePane::Show(const SResult& result)
{
    m_pText->setPlaceholderText(QString());
    // The types go in before the text, so that the new text is highlighted with the names of its
    // own class.
    m_pHighlighter->SetTypes(result.types);
    m_pText->setPlainText(QString::fromStdString(result.unit.text));
    // The width depends on the number of lines, so it can be set only once the text is in.
    m_pNumbers->setFixedWidth(LineNumberWidth());
    const QStringList lines = Text().split(u'\n');
    QStringList reasons;
    for (const SNotDecompiled& method : result.unit.notDecompiled) {
        const QString name = QString::fromStdString(method.method);
        const QString reason = QString::fromStdString(method.reason);
        reasons << tr("%1 not decompiled: %2").arg(name, reason);
        // Outer.Inner.name(int, java.lang.String): the name before '(', and its parameters.
        const qsizetype open = name.indexOf(u'(');
        const QString simple = name.left(open).section(u'.', -1);
        // For "name(int, java.lang.String)" this leaves "int, java.lang.String" without the
        // closing parenthesis, and its one comma makes 2 parameters.
        const QString parameters = name.mid(open + 1).chopped(1).trimmed();
        // An empty list is tested apart, since no comma would otherwise count as one parameter.
        const int count = parameters.isEmpty() ? 0 : static_cast<int>(parameters.count(u',') + 1);
        // Any indent will do, because the method may belong to a nested class, which is written
        // further in.
        const int line = MethodLine(lines, simple, count, -1);
        // A method whose line is not found gets no mark or tooltip, but its reason still stands in
        // the label below the text.
        if (line >= 0)
            m_notDecompiled[line] = reason;
    }
    m_pReasons->setText(reasons.join(u'\n'));
    m_pReasons->setVisible(!reasons.isEmpty());
    m_pFind->Recount();
    // Marking comes after the reasons are stored, since it draws them too, together with a member
    // chosen while the build ran.
    Mark();
    emit built();
}

// Finds where a member is declared in the written text: a field by what follows its name, the
// static initializer by its fixed wording, a method or constructor through MethodLine. It returns
// -1 when no line fits, and Mark then leaves the text where it is.
int CSourcePane::DeclarationLine(const QStringList& lines, const CJavaClass& record, const CJavaMember& member)
{
    // The members of the unit's class are one step (four spaces) in from its declaration.
    constexpr qsizetype indent = 4;
    const QString name = QString::fromUtf8(member.m_name.data(), static_cast<qsizetype>(member.m_name.size()));
    if (member.m_kind == kindField) {
        // In "int a, b;" both a and b fit. The exact indent keeps out local variables and fields
        // of nested classes with the same name, which lie deeper.
        const QRegularExpression declared(
            QStringLiteral("(^|\\s)%1\\s*(=|;|,)").arg(QRegularExpression::escape(name)));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (Indent(lines[i]) == indent && !lines[i].trimmed().startsWith(u'@') && declared.match(lines[i]).hasMatch())
                return static_cast<int>(i);
        // An enum's constants: NAME, NAME(...) or NAME { at the start of the line.
        const QRegularExpression constant(QStringLiteral("^\\s*%1\\s*[,;({]").arg(QRegularExpression::escape(name)));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (Indent(lines[i]) == indent && constant.match(lines[i]).hasMatch())
                return static_cast<int>(i);
        return -1;
    }
    if (name == QStringLiteral("<clinit>")) {
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (Indent(lines[i]) == indent && lines[i].trimmed() == QStringLiteral("static {"))
                return static_cast<int>(i);
        return -1;
    }
    QString written = name;
    if (name == QStringLiteral("<init>")) {
        const QString stored = QString::fromStdString(CClassDecompiler::StoredName(record));
        // A constructor is written with the simple name of its class: a/b/Outer$Inner gives
        // Outer$Inner after the last slash, then Inner after the last "$".
        written = stored.section(u'/', -1).section(u'$', -1);
    }
    return MethodLine(lines, written, ParameterCount(member.m_descriptor), indent);
}

void CSourcePane::Mark()
{
    const CJavaClass* record = static_cast<CTessarinDoc*>(GetDocument())->m_pClass.get();
    const QStringList lines = Text().split(u'\n');
    m_marked = record && m_pMember ? DeclarationLine(lines, *record, *m_pMember) : -1;
    QList<QTextEdit::ExtraSelection> marks;
    const auto mark = [&](int line, QColor colour) {
        QTextEdit::ExtraSelection selection;
        selection.cursor = QTextCursor(m_pText->document()->findBlockByNumber(line));
        selection.format.setBackground(colour);
        // The cursor selects no text; this property spreads the colour over the whole width of the
        // line.
        selection.format.setProperty(QTextFormat::FullWidthSelection, true);
        marks << selection;
    };
    // Red stands out on either ground at a low alpha, as the selection's colour does.
    for (const auto& [line, reason] : m_notDecompiled)
        mark(line, QColor(0xe0, 0x40, 0x40, 80));
    if (m_marked >= 0) {
        QColor colour = m_pText->palette().color(QPalette::Highlight);
        colour.setAlpha(90);
        mark(m_marked, colour);
        // Its annotations above it stay in sight too.
        int top = m_marked;
        while (top > 0 && lines[top - 1].trimmed().startsWith(u'@'))
            --top;
        QTextCursor cursor(m_pText->document()->findBlockByNumber(m_marked));
        // Setting the cursor can scroll the text by itself, so the scroll position is set after
        // it.
        m_pText->setTextCursor(cursor);
        m_pText->verticalScrollBar()->setValue(qMax(0, top - 1));
    }
    // This replaces the earlier marks as a whole, which is why both kinds are collected in one
    // list; an empty list removes them.
    m_pText->setExtraSelections(marks);
}

QString CSourcePane::Text() const
{
    return m_pText->toPlainText();
}

QString CSourcePane::LinkAt(int position) const
{
    QTextCursor cursor(m_pText->document());
    cursor.setPosition(position);
    cursor.select(QTextCursor::WordUnderCursor);
    const QString word = cursor.selectedText();
    if (word.isEmpty())
        return {};
    // Comments and strings are not links: only what the highlighter drew as one.
    const QTextBlock block = cursor.block();
    // The highlighter's ranges count from the start of their line, so the word's position is made
    // relative to its block.
    const int start = cursor.selectionStart() - block.position();
    for (const QTextLayout::FormatRange& range : block.layout()->formats())
        if (range.start <= start && start < range.start + range.length && range.format.fontUnderline())
            return m_pHighlighter->TypeName(word);
    return {};
}

int CSourcePane::LineNumberWidth() const
{
    const int digits = static_cast<int>(QString::number(qMax(1, m_pText->blockCount())).size());
    // 1,234 lines need the width of four digits. The 10 extra pixels leave a margin, 5 of them to
    // the right of the number when it is painted.
    return m_pNumbers->fontMetrics().horizontalAdvance(u'9') * digits + 10;
}

void CSourcePane::PaintLineNumbers()
{
    QPainter painter(m_pNumbers);
    const QPalette& palette = m_pText->palette();
    painter.fillRect(m_pNumbers->rect(), palette.color(QPalette::AlternateBase));
    QColor colour = palette.color(QPalette::Text);
    colour.setAlpha(140);
    painter.setPen(colour);
    // The lines' rectangles are measured in the text's viewport, the numbers drawn in their own
    // widget. With the viewport's top at 31 and the widget's at 30 in their common parent, each
    // number is moved down by 1.
    const int offset = m_pText->viewport()->mapTo(m_pNumbers->parentWidget(), QPoint(0, 0)).y() -
                       m_pNumbers->geometry().top();
    const int height = m_pText->viewport()->height();
    // Painting starts at the first visible line and stops below the viewport, so its cost depends
    // on the pane's height and not on the length of the source.
    for (QTextBlock block = m_pText->cursorForPosition(QPoint(0, 0)).block(); block.isValid(); block = block.next()) {
        const QRect rect = m_pText->cursorRect(QTextCursor(block));
        if (rect.top() > height)
            break;
        painter.drawText(0, rect.top() + offset, m_pNumbers->width() - 5, rect.height(), Qt::AlignRight | Qt::AlignVCenter,
                         QString::number(block.blockNumber() + 1));
    }
}

bool CSourcePane::eventFilter(QObject* watched, QEvent* event)
{
    const bool viewport = watched == m_pText->viewport();
    switch (event->type()) {
    case QEvent::Paint:
        if (watched == m_pNumbers) {
            PaintLineNumbers();
            // The event ends here, so the plain widget does not go on to its own painting.
            return true;
        }
        break;
    case QEvent::ApplicationPaletteChange:
    case QEvent::PaletteChange:
        // The highlighter is given its colours rather than looking them up, so a change between
        // light and dark must be passed on. The event itself still goes on to the text.
        if (watched == m_pText)
            m_pHighlighter->SetPalette(m_pText->palette());
        break;
    case QEvent::ToolTip:
        if (viewport) {
            // The tooltip event is taken from the viewport, so its position is already in the
            // coordinates cursorForPosition expects.
            const auto* help = static_cast<QHelpEvent*>(event);
            const int line = m_pText->cursorForPosition(help->pos()).blockNumber();
            const auto reason = m_notDecompiled.find(line);
            if (reason != m_notDecompiled.end())
                QToolTip::showText(help->globalPos(), tr("Not decompiled: %1").arg(reason->second), m_pText);
            else
                QToolTip::hideText();
            // Handled on lines without a reason too, where the call above closes a tip left over
            // from another line.
            return true;
        }
        break;
    default:
        break;
    }
    return QDockWidget::eventFilter(watched, event);
}
