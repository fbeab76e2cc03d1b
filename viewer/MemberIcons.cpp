/*
 * Cuts a strip of images into icons and picks a member's icon number from its access flags and its
 * kind.
 */
#include "MemberIcons.h"

#include "AccessFlags.h"
#include "IconStrip.h"
#include "JavaMember.h"

bool CMemberIcons::Create(const QString& name)
{
    const QList<QIcon> icons = CIconStrip::Cut(name, kCount, {kSize, kSize}, CIconStrip::maskWhite);
    m_icons.assign(icons.begin(), icons.end());
    return !m_icons.empty();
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
    if (member.m_access & accPrivate)
        image = 1;
    if (member.m_access & accProtected)
        image = 2;
    if (member.m_access & accPublic)
        image = 3;
    // A protected field gets 2 + 4 = 6, and a field with none of the three access flags gets 4.
    if (member.m_kind == kindField)
        image += 4;
    return image;
}
