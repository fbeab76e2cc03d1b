/*
 * Turns the outcome of a class comparison into what a row shows: a mark, a name, a line of text
 * and a colour. The marks and names come from CClassComparison, and the texts of a row pass
 * through CClassText. The colour starts from a fixed hue and is shifted in lightness until its
 * contrast with the palette's Base is high enough. Nothing is kept between calls.
 */
#include "ChangeMarks.h"

#include "ClassText.h"

#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

double Linear(double channel)
{
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

// Relative luminance, from 0 for black to 1 for white; the channels must be made linear before
// they are weighted.
double Luminance(const QColor& colour)
{
    return 0.2126 * Linear(colour.redF()) + 0.7152 * Linear(colour.greenF()) + 0.0722 * Linear(colour.blueF());
}

} // namespace

QChar CChangeMarks::Mark(Change change)
{
    return QLatin1Char(CClassComparison::Mark(change));
}

QString CChangeMarks::Name(Change change)
{
    return QString::fromLatin1(CClassComparison::Title(change));
}

double CChangeMarks::Contrast(const QColor& a, const QColor& b)
{
    const double x = Luminance(a) + 0.05;
    const double y = Luminance(b) + 0.05;
    // The lighter colour is divided by the darker, so the order of the arguments does not matter:
    // white and black give 1.05 / 0.05 = 21.
    return x > y ? x / y : y / x;
}

QColor CChangeMarks::Colour(Change change, const QPalette& palette)
{
    int hue = 0;  // red for removed
    switch (change) {
    case CClassComparison::changeSame:
        return {};
    case CClassComparison::changeRemoved:
        break;
    case CClassComparison::changeAdded:
        hue = 130;  // green
        break;
    case CClassComparison::changeChanged:
        hue = 30;  // amber
        break;
    }
    // Dark on a light ground, light on a dark one; then away from the ground until the text reads.
    const QColor base = palette.color(QPalette::Active, QPalette::Base);
    // At 0.18 either end still reaches 4.5: black on it gives 0.23 / 0.05 = 4.6, and white on a
    // ground just below it about 1.05 / 0.23 = 4.57.
    const bool darkBase = Luminance(base) < 0.18;
    double lightness = darkBase ? 0.70 : 0.33;
    QColor colour = QColor::fromHslF(hue / 360.0f, 0.85f, static_cast<float>(lightness));
    // About eleven steps take 0.33 to black, and ten take 0.70 to white, so the limit of 20 does
    // not cut the search short.
    for (int step = 0; step < 20 && Contrast(colour, base) < kMinContrast; ++step) {
        lightness = std::clamp(lightness + (darkBase ? 0.03 : -0.03), 0.0, 1.0);
        colour = QColor::fromHslF(hue / 360.0f, 0.85f, static_cast<float>(lightness));
    }
    return colour;
}

QString CChangeMarks::Both(const QString& oldText, const QString& newText)
{
    return oldText + QStringLiteral(" -> ") + newText;
}

QString CChangeMarks::Text(const CClassComparison::SMember& row)
{
    QString line;
    switch (row.change) {
    case CClassComparison::changeRemoved:
        line = CClassText::FromClass(row.oldLine);
        break;
    case CClassComparison::changeChanged:
        line = Both(CClassText::FromClass(row.oldLine), CClassText::FromClass(row.newLine));
        break;
    case CClassComparison::changeAdded:
    case CClassComparison::changeSame:
        line = CClassText::FromClass(row.newLine);
        break;
    }
    return Mark(row.change) + QLatin1Char(' ') + line;
}

QString CChangeMarks::Text(const CClassComparison::SInterface& row)
{
    return Mark(row.change) + QLatin1Char(' ') + CClassText::FromClass(row.name);
}
