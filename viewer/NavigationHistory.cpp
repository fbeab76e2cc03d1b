/*
 * Keeps the shown paths in one list with m_place as a cursor, -1 while empty, so Step moves only
 * the cursor and forward paths last until Visit cuts them off.
 */
#include "NavigationHistory.h"

void CNavigationHistory::Visit(const QString& path)
{
    if (m_place >= 0 && m_paths.at(m_place) == path)
        return;
    m_paths.resize(m_place + 1);
    m_paths.append(path);
    m_place = m_paths.size() - 1;
}

QString CNavigationHistory::At(int step) const
{
    // At place 2 of 3 paths, step 1 gives 3, which is past the end, so the result is empty and
    // Step stays put.
    const qsizetype to = m_place + step;
    return to >= 0 && to < m_paths.size() ? m_paths.at(to) : QString();
}

void CNavigationHistory::Step(int step)
{
    if (!At(step).isEmpty())
        m_place += step;
}
