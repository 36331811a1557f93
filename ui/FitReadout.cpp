#include "ui/FitReadout.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>

#include <cmath>
#include <cstdint>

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

namespace {

// Pixel size per pixel of cell height, per face and weight.
double emPerCell(const QFont &base)
{
    static QHash<QString, double> cache;
    const QString key = base.family() + QLatin1Char('/') + QString::number(base.weight()) + QLatin1Char('/') +
                        QString::number(static_cast<int>(base.style()));
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;
    QFont probe(base);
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
