#pragma once

#include <QIcon>
#include <QList>
#include <QSize>
#include <QString>

// Pictures drawn side by side in one strip, at their size (":/NAME.xpm") and at
// twice it (":/NAME@2x.xpm"), so that zoomed and high-density screens get sharp
// icons. Each icon cut from it holds both.
class CIconStrip
{
public:
    enum Mask { maskNone, maskWhite };

    // count icons of size each, from the left; white is transparent with maskWhite.
    // Empty when the strip cannot be loaded or is too small.
    static QList<QIcon> Cut(const QString& name, int count, QSize size, Mask mask);
    // The program's icon, 32 x 32 on a transparent ground; null when it cannot be loaded.
    static QIcon AppIcon();
};
