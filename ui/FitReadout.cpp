// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FitReadout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace Fit {

namespace {

// Pixel size per pixel of cell height, per face and weight.
double emPerCell(const QFont &base)
{
    // Kept for the life of the process and not locked, so calls must stay on one thread. The size
    // is not in the key: the ratio is taken as the same at every size.
    static QHash<QString, double> cache;
    const QString key = base.family() + QLatin1Char('/') + QString::number(base.weight()) + QLatin1Char('/') +
                        QString::number(static_cast<int>(base.style()));
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont probe(base);
    // A large probe keeps rounding in the metrics small: a cell of 250 for 200 pixels gives 0.8.
    probe.setPixelSize(200);
    const double cell = QFontMetricsF(probe).height();
    const double ratio = cell > 0 ? 200.0 / cell : 1.0;
    cache.insert(key, ratio);
    return ratio;
}

} // namespace

QFont fontForHeight(const QFont &base, int height)
{
    QFont font(base);
    if (height < 0) {
        font.setPixelSize(-height);
    } else if (height > 0) {
        // With a ratio of 0.8, height 100 becomes 80 pixels. At least 1, since Qt refuses a pixel
        // size of 0.
        font.setPixelSize(std::max(1, static_cast<int>(std::lround(height * emPerCell(base)))));
    } else {
        // The face's default height: the window font's own.
        font.setPixelSize(11);
    }
    return font;
}

int textWidth(const QFont &base, int height, const QString &text)
{
    if (text.isEmpty())
        return 0;
    return QFontMetrics(fontForHeight(base, height)).horizontalAdvance(text);
}

} // namespace Fit
