/*
 * Turns a class's decoded details into plain text and shows it read-only, with the class names in
 * it drawn as links. Show picks the class's or a member's text, hands it to SetText and then fills
 * the damage notice. SetText keeps the names' ranges in m_links and writes the document from the
 * same string, so ranges and text must be replaced together. A click or Enter comes back through
 * LinkAt, which maps a text position to a name, and leaves as classActivated.
 */
#include "DetailsPane.h"

#include "AccessFlags.h"
#include "ClassDetails.h"
#include "ClassText.h"
#include "DamageNotice.h"
#include "JavaClass.h"
#include "TextLinks.h"

#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>

#include <span>

namespace {

QString FromText(std::string_view text)
{
    return CClassText::FromClass(text);
}

// A line the class file gives nothing for is left out, as --details leaves it out.
void AddLine(QString& out, const char* label, std::string_view text)
{
    if (!text.empty())
        out += QCoreApplication::translate("CDetailsPane", label) + u' ' + FromText(text) + u'\n';
}

// The label is translated at run time, so callers mark the literal with QT_TRANSLATE_NOOP for
// lupdate to find it.
void AddSection(QString& out, const char* label, const std::vector<std::string>& entries)
{
    if (entries.empty())
        return;
    out += QCoreApplication::translate("CDetailsPane", label) + u'\n';
    for (const std::string& entry : entries)
        out += QStringLiteral("  ") + FromText(entry) + u'\n';
}

// The member-flag words of the class file, for the raw flags.
QString FlagNames(std::uint16_t flags, bool isField)
{
    QStringList names;
    // Class files give one bit different meanings by kind: 0x0040 is volatile on a field and
    // bridge on a method, so the table has to fit the member. A bit without a word shows only in
    // the number, which is padded to four digits: 0x19 becomes 0x0019.
    for (const SFlagWord& name : isField ? std::span<const SFlagWord>(kFieldFlagNames) : kMethodFlagNames)
        if (flags & name.bit)
            names.append(QString::fromUtf8(name.word.data(), static_cast<qsizetype>(name.word.size())));
    return QStringLiteral("0x%1").arg(flags, 4, 16, QLatin1Char('0')) +
           (names.isEmpty() ? QString() : u' ' + names.join(u", "));
}

} // namespace

CDetailsPane::CDetailsPane(QWidget* parent) : QDockWidget(tr("Details"), parent)
{
    // QMainWindow saves and restores a dock's place by its object name; a new name would lose a
    // layout saved under the old one.
    setObjectName(QStringLiteral("IDW_DETAILS"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pDamage = new CDamageNotice(body);
    layout->addWidget(m_pDamage);
    m_pText = new QPlainTextEdit(body);
    m_pText->setObjectName(QStringLiteral("IDC_DETAILS"));
    m_pText->setReadOnly(true);
    m_pText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The text cursor shows in read-only text too, so Enter can follow the name it is in.
    m_pText->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_pText->installEventFilter(this);
    // The lambda answers with the name at a text position, or an empty string where there is no
    // link. The name CTextLinks then activates is passed on signal to signal.
    connect(new CTextLinks(m_pText,
                           [this](int position) {
                               const SLink* link = LinkAt(position);
                               return link ? link->name : QString();
                           }),
            &CTextLinks::activated, this, &CDetailsPane::classActivated);
    layout->addWidget(m_pText, 1);
    setWidget(body);
}

CDetailsPane::~CDetailsPane() = default;

void CDetailsPane::Show(const CJavaClass* record, const CClassDetails* details, int member)
{
    if (!record || !details) {
        SetText({});
        m_pDamage->SetReasons({}, {});
        return;
    }
    // A negative member means the class. An index past the last member leaves the text empty,
    // while the notice is about the whole class whichever member is shown.
    SetText(member < 0 ? ClassText(*details) : MemberText(*record, *details, member));
    m_pDamage->SetReasons(tr("This class's attributes are damaged:"), DamagedParts(*details));
}

const QStringList& CDetailsPane::Damage() const
{
    return m_pDamage->Reasons();
}

QStringList CDetailsPane::DamagedParts(const CClassDetails& details)
{
    QStringList reasons;
    for (const SProblem& problem : details.DamagedParts())
        reasons.append(QString::fromStdString(problem.reason));
    return reasons;
}

std::vector<CDetailsPane::SLink> CDetailsPane::ClassNames(const QString& text, std::size_t most)
{
    static const QRegularExpression dotted(QStringLiteral("(?<![\\w$.])[A-Za-z_$][\\w$]*(?:\\.[A-Za-z_$][\\w$]*)+"));
    std::vector<SLink> links;
    for (auto match = dotted.globalMatch(text); links.size() < most && match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        const QStringList parts = found.captured().split(u'.');
        qsizetype last = parts.size() - 1;
        // java.lang.String.length has four parts: length is passed over, String stops the walk at
        // 2, and the link covers java.lang.String, 16 characters from the start of the match. For
        // java.base the walk ends at 0 and the word is skipped. The pattern gives each part at
        // least one character, so at(0) is in range.
        while (last > 0 && !(parts[last].at(0) >= u'A' && parts[last].at(0) <= u'Z'))
            --last;
        if (last == 0)
            continue;
        const QString name = parts.mid(0, last + 1).join(u'.');
        links.push_back({static_cast<int>(found.capturedStart()), static_cast<int>(found.capturedStart() + name.size()),
                         name});
    }
    return links;
}

const CDetailsPane::SLink* CDetailsPane::LinkAt(int position) const
{
    // The end is exclusive: a name from 2 to 15 is hit at 14 and not at 15. The pointer returned
    // goes into m_links and is void after the next SetText.
    for (const SLink& link : m_links)
        if (position >= link.start && position < link.end)
            return &link;
    return nullptr;
}

void CDetailsPane::SetText(const QString& text)
{
    m_links = ClassNames(text);
    QTextCharFormat link;
    link.setForeground(m_pText->palette().color(QPalette::Link));
    link.setFontUnderline(true);
    // Written a piece at a time with its format: formatting the names after the text is set
    // costs a split of the document for each, and takes seconds for thousands of names.
    QTextDocument* document = m_pText->document();
    document->clear();
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    int written = 0;
    // With java.util.Map at 2 to 15, two plain characters are written, then the name, then the
    // rest from 15. The ranges ascend without overlap, as globalMatch finds them, so written only
    // moves forward. Plain pieces pass an empty format because text inserted without one would
    // take on the link's format after a name.
    for (const SLink& name : m_links) {
        cursor.insertText(text.mid(written, name.start - written), QTextCharFormat());
        cursor.insertText(name.name, link);
        written = name.end;
    }
    cursor.insertText(text.mid(written), QTextCharFormat());
    cursor.endEditBlock();
    // The insertions push the widget's own cursor to the end; back at the start, a new text shows
    // from its first line.
    m_pText->moveCursor(QTextCursor::Start);
}

bool CDetailsPane::eventFilter(QObject* watched, QEvent* event)
{
    // The links' colour comes from the palette, which a dark desktop has just changed.
    if (watched == m_pText && event->type() == QEvent::ApplicationPaletteChange)
        SetText(m_pText->toPlainText());
    return QDockWidget::eventFilter(watched, event);
}

QString CDetailsPane::Text() const
{
    return m_pText->toPlainText();
}

QString CDetailsPane::ClassText(const CClassDetails& details)
{
    const SClassAttributes& attributes = details.Attributes().Class();
    QString out;
    for (const std::string& annotation : details.m_annotations)
        out += FromText(annotation) + u'\n';
    AddLine(out, QT_TRANSLATE_NOOP("CDetailsPane", "Declaration:"), details.m_declaration);
    AddLine(out, QT_TRANSLATE_NOOP("CDetailsPane", "Kind:"), details.m_kind);
    AddLine(out, QT_TRANSLATE_NOOP("CDetailsPane", "Java Release:"), details.m_javaRelease);
    AddLine(out, QT_TRANSLATE_NOOP("CDetailsPane", "Source File:"), attributes.sourceFile);
    AddLine(out, QT_TRANSLATE_NOOP("CDetailsPane", "Signature:"), attributes.signature);
    AddSection(out, QT_TRANSLATE_NOOP("CDetailsPane", "Record Components:"), details.m_recordComponents);
    AddSection(out, QT_TRANSLATE_NOOP("CDetailsPane", "Permitted Subclasses:"), details.m_permittedSubclasses);
    // A list holding one empty string is not an empty list, so without this test AddSection would
    // print the heading over a blank entry.
    if (!details.m_nestHost.empty())
        AddSection(out, QT_TRANSLATE_NOOP("CDetailsPane", "Nest Host:"), {details.m_nestHost});
    AddSection(out, QT_TRANSLATE_NOOP("CDetailsPane", "Nest Members:"), details.m_nestMembers);
    if (!details.m_enclosingMethod.empty())
        AddSection(out, QT_TRANSLATE_NOOP("CDetailsPane", "Enclosing Method:"), {details.m_enclosingMethod});
    AddSection(out, QT_TRANSLATE_NOOP("CDetailsPane", "Inner Classes:"), details.m_innerClasses);
    AddSection(out, QT_TRANSLATE_NOOP("CDetailsPane", "Module:"), details.m_moduleDirectives);
    return out;
}

QString CDetailsPane::MemberText(const CJavaClass& record, const CClassDetails& details, int member)
{
    if (member < 0 || static_cast<std::size_t>(member) >= record.m_members.size())
        return {};
    // One index serves the record's members, the details' members and their attributes, so details
    // must have been made from this record, with the members in the same order.
    const auto index = static_cast<std::size_t>(member);
    const CJavaMember& raw = record.m_members[index];
    const CClassDetails::SMember& text = details.m_members[index];
    const SMemberAttributes& attributes = details.Attributes().Member(index);
    QString out;
    for (const std::string& annotation : text.annotations)
        out += FromText(annotation) + u'\n';
    out += FromText(text.declaration) + u'\n';
    AddLine(out, QT_TRANSLATE_NOOP("CDetailsPane", "Descriptor:"), raw.m_descriptor);
    out += tr("Flags:") + u' ' + FlagNames(raw.m_access, raw.m_kind == kindField) + u'\n';
    if (!text.generated.empty())
        AddLine(out, QT_TRANSLATE_NOOP("CDetailsPane", "Generated:"), text.generated);
    if (text.hasConstantValue)
        AddLine(out, QT_TRANSLATE_NOOP("CDetailsPane", "Constant Value:"), text.constantValue);
    if (text.hasDefault)
        AddLine(out, QT_TRANSLATE_NOOP("CDetailsPane", "Default:"), text.defaultValue);
    if (!attributes.parameters.empty()) {
        QStringList names;
        // A class file may leave a parameter nameless; the placeholder keeps the others in their
        // places, as in "a, (unnamed), c".
        for (const SParameter& parameter : attributes.parameters)
            names.append(parameter.name.empty() ? tr("(unnamed)") : FromText(parameter.name));
        out += tr("Parameters:") + u' ' + names.join(QStringLiteral(", ")) + u'\n';
    }
    return out;
}
