#pragma once

#include <QFont>
#include <QRect>

// Turns form positions given in dialog units into pixels for one font: a
// horizontal unit is a quarter of the font's average character width, a
// vertical unit an eighth of its height.
class CDialogUnits
{
public:
    explicit CDialogUnits(const QFont& font);

    int X(int units) const;
    int Y(int units) const;
    QRect Rect(int x, int y, int width, int height) const;

private:
    int m_charWidth;
    int m_charHeight;
};
