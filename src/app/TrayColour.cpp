// SPDX-License-Identifier: GPL-3.0-or-later
#include "TrayColour.h"

#include <cmath>

namespace {

// Small text needs 4.5:1; a glyph of thin dotted lines is no easier to see.
constexpr double enoughContrast = 4.5;

// Chooses a glyph colour that stands out from the tray: a reported foreground is taken as it is,
// otherwise the palette's two colours compete by contrast with the background, and black or white
// steps in when neither reaches the threshold.
double channel(double value)
{
    // Turns an sRGB channel into linear light: 0.5 becomes about 0.214.
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(const QColor &colour)
{
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

} // namespace

namespace TrayColour {

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The order of the arguments does not matter; white and black give 1.05 / 0.05 = 21, equal
    // colours 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor glyphColour(const DesktopPlatform::TrayColours &tray, const QPalette &palette)
{
    if (tray.foreground)
        return *tray.foreground;
    const QColor background = tray.background.value_or(palette.color(QPalette::Active, QPalette::Window));
    QColor best;
    double bestContrast = 0;
    for (const QColor &candidate :
         {palette.color(QPalette::Active, QPalette::WindowText), palette.color(QPalette::Active, QPalette::Window)}) {
        const double ratio = contrast(candidate, background);
        if (ratio > bestContrast) {
            best = candidate;
            bestContrast = ratio;
        }
    }
    if (bestContrast >= enoughContrast)
        return best;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // The two ratios multiply to 21, so the larger is at least about 4.58, above enoughContrast.
    return contrast(black, background) >= contrast(white, background) ? black : white;
}

} // namespace TrayColour
