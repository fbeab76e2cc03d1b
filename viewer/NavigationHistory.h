#pragma once

#include <QString>
#include <QStringList>

// The classes shown in one window, in the order they were shown, and the place
// Back and Forward stand at among them, as a web browser keeps its pages.
class CNavigationHistory
{
public:
    // path is shown: it becomes the place, after the old one, and what lay
    // forward of the old one is dropped. The place itself shown again changes nothing.
    void Visit(const QString& path);
    // The path step places from the current one (-1 back, 1 forward); empty when there is none.
    QString At(int step) const;
    // Moves the place by step, once At(step) has been shown.
    void Step(int step);

    const QStringList& Paths() const { return m_paths; }
    qsizetype Place() const { return m_place; }

private:
    QStringList m_paths;
    qsizetype m_place = -1;
};
