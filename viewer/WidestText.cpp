/*
 * Finds the greatest text width by keeping the 64 texts with the largest estimates in a heap and
 * measuring only those exactly when Width is asked.
 */
#include "WidestText.h"

#include <QFont>
#include <algorithm>

namespace {

const auto kWider = [](const std::pair<int, QString>& a, const std::pair<int, QString>& b) {
    return a.first > b.first;
};

} // namespace

CWidestText::CWidestText(const QFont& font) : m_metrics(font)
{
    // -1 marks an advance not yet measured, since 0 can be a real width.
    m_advances.fill(-1);
    m_widest.reserve(kExactlyMeasured);
}

int CWidestText::Estimate(const QString& text)
{
    int width = 0;
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        // One character beyond the 128 cached ones drops the sum so far and measures the whole
        // text.
        if (code >= m_advances.size())
            return m_metrics.horizontalAdvance(text);
        int& advance = m_advances[code];
        if (advance < 0)
            advance = m_metrics.horizontalAdvance(c);
        width += advance;
    }
    return width;
}

void CWidestText::Add(const QString& text)
{
    const int estimate = Estimate(text);
    if (m_widest.size() < kExactlyMeasured) {
        m_widest.emplace_back(estimate, text);
        std::push_heap(m_widest.begin(), m_widest.end(), kWider);
    } else if (estimate > m_widest.front().first) {
        // The front is the narrowest kept: with 40 in front, an estimate of 55 replaces it and 40
        // does not.
        std::pop_heap(m_widest.begin(), m_widest.end(), kWider);
        m_widest.back() = {estimate, text};
        std::push_heap(m_widest.begin(), m_widest.end(), kWider);
    }
}

int CWidestText::Width() const
{
    int widest = 0;
    for (const auto& [estimate, text] : m_widest)
        widest = std::max(widest, m_metrics.horizontalAdvance(text));
    return widest;
}
