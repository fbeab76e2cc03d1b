#include "MemberIcons.h"

#include "JavaMember.h"

#include <QBitmap>
#include <QPixmap>

bool CMemberIcons::Create(const QString& resource)
{
    m_icons.clear();
    QPixmap strip(resource);
    if (strip.isNull() || strip.width() < kCount * kSize || strip.height() < kSize)
        return false;
    strip.setMask(strip.createMaskFromColor(Qt::white));
    m_icons.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        m_icons.emplace_back(strip.copy(i * kSize, 0, kSize, kSize));
    return true;
}

QIcon CMemberIcons::Icon(int image) const
{
    if (image < 0 || static_cast<std::size_t>(image) >= m_icons.size())
        return {};
    return m_icons[static_cast<std::size_t>(image)];
}

int CMemberIcons::ImageIndex(const CJavaMember& member)
{
    int image = 0;
    if (member.m_access & 0x0002)
        image = 1;
    if (member.m_access & 0x0004)
        image = 2;
    if (member.m_access & 0x0001)
        image = 3;
    if (member.m_kind == kindField)
        image += 4;
    return image;
}
