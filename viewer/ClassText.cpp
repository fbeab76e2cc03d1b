#include "ClassText.h"

#include "ModifiedUtf8.h"

QString CClassText::FromClass(std::string_view text)
{
    return QString::fromStdString(ModifiedUtf8ToUtf8(text));
}

QString CClassText::Shown(const QString& text)
{
    if (!IsCut(text))
        return text;
    qsizetype cut = kShownLength;
    // A character outside the BMP is two code units: it is kept whole or not at all.
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString CClassText::ToolTip(const QString& text)
{
    if (!IsCut(text))
        return {};
    // As rich text a tooltip wraps; escaped, so "<init>" is not taken for markup.
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}
