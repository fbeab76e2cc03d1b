/*
 * Colours Java text line by line, as QSyntaxHighlighter hands each block to highlightBlock(). The
 * scan runs from left to right, and each branch consumes a whole token before the next is looked
 * at, so keywords inside strings or comments stay unmarked. The one thing carried from line to
 * line is the block state, which tells whether a block comment is still open. Formats get weight,
 * slant and underline in the constructor and their colours from SetPalette().
 */
#include "JavaHighlighter.h"

#include <QPalette>
#include <QSet>

namespace {

const QSet<QString>& Keywords()
{
    // Built on the first call and then shared, since the scan looks up every word here.
    static const QSet<QString> words = {
        "abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const",
        "continue", "default", "do", "double", "else", "enum", "extends", "final", "finally", "float",
        "for", "goto", "if", "implements", "import", "instanceof", "int", "interface", "long", "native",
        "new", "package", "private", "protected", "public", "return", "short", "static", "strictfp",
        "super", "switch", "synchronized", "this", "throw", "throws", "transient", "try", "void",
        "volatile", "while", "true", "false", "null", "var", "record", "yield", "sealed", "permits",
        "non-sealed"};
    return words;
}

bool IsIdentifierStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u'$';
}

bool IsIdentifierPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Inside a block comment at the end of the line.
constexpr int kInComment = 1;

} // namespace

CJavaHighlighter::CJavaHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    m_keyword.setFontWeight(QFont::Bold);
    m_comment.setFontItalic(true);
    m_link.setFontUnderline(true);
}

void CJavaHighlighter::SetPalette(const QPalette& palette)
{
    // The same hues, lighter on a dark ground, so each reads on both.
    const bool dark = palette.color(QPalette::Base).lightness() < 128;
    m_keyword.setForeground(dark ? QColor(0xcc, 0x99, 0xff) : QColor(0x00, 0x33, 0xb3));
    m_literal.setForeground(dark ? QColor(0x98, 0xc3, 0x79) : QColor(0x06, 0x7d, 0x17));
    m_comment.setForeground(dark ? QColor(0x9a, 0x9a, 0x9a) : QColor(0x6e, 0x6e, 0x6e));
    m_annotation.setForeground(dark ? QColor(0xe5, 0xc0, 0x7b) : QColor(0x80, 0x60, 0x00));
    m_link.setForeground(palette.color(QPalette::Link));
    // Blocks already coloured keep their old formats until they are highlighted again.
    rehighlight();
}

// Only stores the names: text already highlighted shows them as links after its next highlighting,
// for example through SetPalette().
void CJavaHighlighter::SetTypes(QHash<QString, QString> types)
{
    m_types = std::move(types);
}

void CJavaHighlighter::highlightBlock(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    if (previousBlockState() == kInComment) {
        const qsizetype end = text.indexOf(QStringLiteral("*/"));
        if (end < 0) {
            setFormat(0, static_cast<int>(n), m_comment);
            setCurrentBlockState(kInComment);
            return;
        }
        setFormat(0, static_cast<int>(end + 2), m_comment);
        i = end + 2;
    }
    // Clears what an earlier pass may have left on this block; without it, a line whose comment
    // has since been closed would still pass the open state on. Only an unclosed comment below
    // sets it again.
    setCurrentBlockState(0);
    while (i < n) {
        const QChar c = text[i];
        if (c == u'/' && i + 1 < n && text[i + 1] == u'/') {
            setFormat(static_cast<int>(i), static_cast<int>(n - i), m_comment);
            return;
        }
        if (c == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0) {
                setFormat(static_cast<int>(i), static_cast<int>(n - i), m_comment);
                setCurrentBlockState(kInComment);
                return;
            }
            setFormat(static_cast<int>(i), static_cast<int>(end + 2 - i), m_comment);
            i = end + 2;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            // A backslash skips the character after it, so an escaped quote does not end the
            // literal.
            while (j < n && text[j] != c)
                j += text[j] == u'\\' ? 2 : 1;
            // Takes in the closing quote, but stops at the line's end when there is none. A
            // backslash as last character can carry j past n: with n = 4 and the backslash at 3, j
            // becomes 5 and is cut to 4.
            j = qMin(j + 1, n);
            setFormat(static_cast<int>(i), static_cast<int>(j - i), m_literal);
            i = j;
            continue;
        }
        if (c.isDigit()) {
            // Letters, underscores and dots belong to the number, which keeps 0x1F, 1_000L and
            // 3.14f whole.
            qsizetype j = i;
            while (j < n && (IsIdentifierPart(text[j]) || text[j] == u'.'))
                ++j;
            setFormat(static_cast<int>(i), static_cast<int>(j - i), m_literal);
            i = j;
            continue;
        }
        if (c == u'@' && i + 1 < n && IsIdentifierStart(text[i + 1])) {
            qsizetype j = i + 1;
            // Dots are included, so a qualified annotation such as @java.lang.Override is coloured
            // as one.
            while (j < n && (IsIdentifierPart(text[j]) || text[j] == u'.'))
                ++j;
            setFormat(static_cast<int>(i), static_cast<int>(j - i), m_annotation);
            i = j;
            continue;
        }
        if (IsIdentifierStart(c)) {
            qsizetype j = i;
            // Takes the longest run before any lookup, so "format" is not mistaken for "for". A
            // dot ends the run: in Map.Entry both parts are looked up separately.
            while (j < n && IsIdentifierPart(text[j]))
                ++j;
            const QString word = text.mid(i, j - i);
            // Keywords win over a type of the same name.
            if (Keywords().contains(word))
                setFormat(static_cast<int>(i), static_cast<int>(j - i), m_keyword);
            else if (m_types.contains(word))
                setFormat(static_cast<int>(i), static_cast<int>(j - i), m_link);
            i = j;
            continue;
        }
        ++i;
    }
}
