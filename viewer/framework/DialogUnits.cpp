/*
 * Measures the font once at construction, then scales dialog units by that character size.
 */
#include "DialogUnits.h"

#include <QFontMetrics>

CDialogUnits::CDialogUnits(const QFont& font)
{
    const QFontMetrics metrics(font);
    m_charWidth = qMax(1, metrics.averageCharWidth());
    m_charHeight = qMax(1, metrics.height());
}

int CDialogUnits::X(int units) const
{
    // Multiplying before dividing keeps the precision: 6 units at width 7 give 10, not 7.
    return units * m_charWidth / 4;
}

int CDialogUnits::Y(int units) const
{
    return units * m_charHeight / 8;
}

QRect CDialogUnits::Rect(int x, int y, int width, int height) const
{
    return {X(x), Y(y), X(width), Y(height)};
}
