#include "IconStrip.h"

#include <QBitmap>
#include <QPixmap>

QList<QIcon> CIconStrip::Cut(const QString& name, int count, QSize size, Mask mask)
{
    QList<QIcon> icons(count);
    for (const int scale : {1, 2}) {
        QPixmap strip(QStringLiteral(":/%1%2.xpm").arg(name, scale == 1 ? QString() : QStringLiteral("@2x")));
        const QSize each = size * scale;
        if (strip.isNull() || strip.width() < count * each.width() || strip.height() < each.height())
            return {};
        // Qt reads "@2x" in the name as a ratio; as a plain size of its own the icon serves zoom and density alike.
        strip.setDevicePixelRatio(1);
        if (mask == maskWhite)
            strip.setMask(strip.createMaskFromColor(Qt::white));
        for (int i = 0; i < count; ++i)
            icons[i].addPixmap(strip.copy(i * each.width(), 0, each.width(), each.height()));
    }
    return icons;
}

QIcon CIconStrip::AppIcon()
{
    const QList<QIcon> icons = Cut(QStringLiteral("mainframe"), 1, {32, 32}, maskNone);
    return icons.isEmpty() ? QIcon() : icons.first();
}
