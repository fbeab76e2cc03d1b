#pragma once

#include "ClassComparison.h"

#include <QColor>
#include <QString>

class QPalette;

// How a row of a comparison reads in the window: a leading mark ("-" removed,
// "+" added, "~" changed, "=" same), so the rows read without colour, and a text
// colour for the rows that differ, chosen against the list's Base colour so it
// reads on light and dark palettes alike.
class CChangeMarks
{
public:
    using Change = CClassComparison::Change;

    // The WCAG contrast the colours keep to the Base colour at least.
    static constexpr double kMinContrast = 4.5;

    static QChar Mark(Change change);
    // "Removed", "Added", "Changed" or "Same in both", for tooltips.
    static QString Name(Change change);
    // An invalid colour for a same row: it keeps the list's own.
    static QColor Colour(Change change, const QPalette& palette);
    // The WCAG contrast ratio of two colours, 1 to 21.
    static double Contrast(const QColor& a, const QColor& b);

    // The row's line after its mark; a changed member reads "OLD -> NEW".
    static QString Text(const CClassComparison::SMember& row);
    static QString Text(const CClassComparison::SInterface& row);
    // "OLD -> NEW", as a changed header text reads.
    static QString Both(const QString& oldText, const QString& newText);
};
