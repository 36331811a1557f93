// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/FitArithmetic.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace Fit {

int mulDiv(int a, int b, int c)
{
    const std::int64_t p = static_cast<std::int64_t>(a) * b;
    const std::int64_t q = p / c;
    const std::int64_t r = p % c;
    // Halves and more go away from zero.
    if (2 * std::abs(r) >= std::abs(static_cast<std::int64_t>(c)))
        return static_cast<int>(q + ((p < 0) != (c < 0) ? -1 : 1));
    return static_cast<int>(q);
}

Result fit(int panelWidth, int panelHeight, bool timeLimit, const std::function<int(int)> &measure)
{
    Result r;
    const int limit = widthLimit(panelWidth);
    // The measuring font takes the panel font's size, so its height passes through whole points.
    int height = sizeToHeight(heightToSize(startHeight(panelHeight)));
    int width = measure(height);
    r.measurements = 1;
    while (width > limit && height > 2) {
        height -= 2;
        width = measure(height);
        ++r.measurements;
    }
    r.measuredHeight = height;
    r.size = heightToSize(height);
    if (timeLimit)
        r.size += 2;
    r.height = sizeToHeight(r.size);
    return r;
}

Result fitSearched(int panelWidth, int panelHeight, bool timeLimit, const std::function<int(int)> &measure,
                   int &hint)
{
    Result r;
    const int limit = widthLimit(panelWidth);
    const int start = sizeToHeight(heightToSize(startHeight(panelHeight)));
    // Steps 0..last of the loop: height start - 2k; the loop ends at the last step in any case.
    const int last = start > 2 ? (start - 2 + 1) / 2 : 0;
    auto fits = [&](int step) {
        ++r.measurements;
        return measure(start - 2 * step) <= limit;
    };
    // The first step that fits, in (lo, hi], knowing that hi fits or is the last step.
    auto firstFitting = [&](int lo, int hi) {
        while (hi - lo > 1) {
            const int mid = lo + (hi - lo) / 2;
            if (fits(mid))
                hi = mid;
            else
                lo = mid;
        }
        return hi;
    };
    // From the last fit's step outward in growing strides, then halving: a small change of the
    // text costs a few measurements, an unchanged one two.
    const int guess = std::clamp(hint, 0, last);
    int lo = 0, hi = 0;
    if (fits(guess)) {
        hi = guess;
        for (int stride = 1;; stride *= 2) {
            const int probe = hi - stride;
            if (probe < 0) {
                lo = -1;
                break;
            }
            if (!fits(probe)) {
                lo = probe;
                break;
            }
            hi = probe;
        }
    } else {
        lo = guess;
        for (int stride = 1;; stride *= 2) {
            const int probe = lo + stride;
            if (probe >= last) {
                hi = last;
                break;
            }
            if (fits(probe)) {
                hi = probe;
                break;
            }
            lo = probe;
        }
    }
    const int step = firstFitting(lo, hi);
    hint = step;
    r.measuredHeight = start - 2 * step;
    r.size = heightToSize(r.measuredHeight);
    if (timeLimit)
        r.size += 2;
    r.height = sizeToHeight(r.size);
    return r;
}

} // namespace Fit
