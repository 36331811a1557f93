// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

// The arithmetic of fitting a readout's font, apart from any font: heights follow the logical-font
// convention (positive is a cell height with internal leading, negative a character height, 0 the
// face's default); sizes in points are derived at 96 dpi with MulDiv rounding, and the fitting goes
// through whole points. The caller measures; ui/FitReadout.h does it with real fonts.
namespace Fit {

constexpr int Dpi = 96;

// a * b / c in 64 bits, rounded to nearest with halves away from zero.
int mulDiv(int a, int b, int c);
inline int heightToSize(int height)
{
    return -mulDiv(height, 72, Dpi);
}
inline int sizeToHeight(int size)
{
    return -mulDiv(size, Dpi, 72);
}

// The start height for a panel: (h div 100) * 80.
inline int startHeight(int panelHeight)
{
    return panelHeight / 100 * 80;
}
// The widest a fitted text may be: (w div 100) * 90.
inline int widthLimit(int panelWidth)
{
    return panelWidth / 100 * 90;
}

struct Result
{
    int measuredHeight = 0; // the measuring font's height when the loop ended
    int size = 0;           // the panel font's size, in whole points from the measured height
    int height = 0;         // the panel font's final height
    int measurements = 0;   // how many texts were measured
};

// The fitting loop over a measuring function (width of the text at a height). The loop stops at
// the smallest positive height, 2, since a logical height has no lower bound of its own.
Result fit(int panelWidth, int panelHeight, bool timeLimit, const std::function<int(int height)> &measure);

// The same result with few measurements. The loop walks down a 2-pixel grid of heights and stops
// at the first whose width fits; since a text's width only falls as its height falls, that step
// is found by a search on the grid. It starts next to the step of the last fit of the same panel
// (hint, updated): from one second to the next that is usually the answer, checked by two
// measurements.
Result fitSearched(int panelWidth, int panelHeight, bool timeLimit,
                   const std::function<int(int height)> &measure, int &hint);

} // namespace Fit
