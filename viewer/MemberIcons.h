#pragma once

#include <QIcon>
#include <vector>

class CJavaMember;

// The eight member icons, cut from one 128 x 16 strip whose white is the mask
// (and its 256 x 32 twin): methods 0-3, fields 4-7, each as package, private,
// protected, public.
class CMemberIcons
{
public:
    static constexpr int kCount = 8;
    static constexpr int kSize = 16;

    // Empty until Create.
    CMemberIcons() = default;
    // False when the strip cannot be loaded; the list then shows no icons.
    bool Create(const QString& name = QStringLiteral("membericons"));

    // An empty icon for an index outside 0-7 or before Create.
    QIcon Icon(int image) const;

    // 0 for package access; private gives 1, then protected 2, then public 3,
    // the later test winning when several bits are set; fields add 4.
    static int ImageIndex(const CJavaMember& member);

private:
    std::vector<QIcon> m_icons;
};
