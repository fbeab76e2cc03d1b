#pragma once

#include <QFontMetrics>
#include <QString>
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

class QFont;

// The width in pixels of the widest of many texts in one font. Shaping every
// text to measure it costs more than the rest of a refresh together, so each is
// estimated from cached character advances (its width but for kerning) and only
// the widest few by estimate are measured exactly; kerning cannot reorder texts
// further apart than that.
class CWidestText
{
public:
    static constexpr std::size_t kExactlyMeasured = 64;

    explicit CWidestText(const QFont& font);

    void Add(const QString& text);
    // 0 when nothing was added.
    int Width() const;

private:
    int Estimate(const QString& text);

    QFontMetrics m_metrics;
    std::array<int, 128> m_advances;
    // The widest texts by estimate, as a min-heap on the estimate.
    std::vector<std::pair<int, QString>> m_widest;
};
