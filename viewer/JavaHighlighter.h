#pragma once

#include <QHash>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QPalette;

// Colours Java source: keywords, literals, comments and annotations, in colours
// chosen for the palette's ground (light or dark), and draws the type names it is
// given as links.
class CJavaHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit CJavaHighlighter(QTextDocument* document);

    // Colours for palette's ground and links; colours the text again.
    void SetPalette(const QPalette& palette);
    // Simple type names (Map, Entry) and the dotted names they stand for (java.util.Map$Entry).
    void SetTypes(QHash<QString, QString> types);
    // The dotted name word stands for, or empty when it is no type of the class.
    QString TypeName(const QString& word) const { return m_types.value(word); }

    QTextCharFormat m_keyword;
    QTextCharFormat m_literal;
    QTextCharFormat m_comment;
    QTextCharFormat m_annotation;
    QTextCharFormat m_link;

protected:
    void highlightBlock(const QString& text) override;

private:
    QHash<QString, QString> m_types;
};
