// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CachedText.h"

#include <QCache>
#include <QGlyphRun>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <cmath>

namespace {

// Qt's own cache takes glyphs up to this size (device pixels).
constexpr qreal LargestKeptByQt = 64;

struct GlyphKey
{
    QString face; // family, style and size of the raw font the glyph comes from
    quint32 glyph = 0;
    QRgb color = 0;
    int scale = 100; // device pixel ratio in hundredths

    bool operator==(const GlyphKey &other) const = default;
};

size_t qHash(const GlyphKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.face, key.glyph, key.color, key.scale);
}

struct GlyphImage
{
    QImage image;   // the glyph in its colour on transparent, at device pixels
    QPoint fromPen; // the image's top left relative to the glyph's pen position, device pixels
};

QCache<GlyphKey, GlyphImage> &cache()
{
    static QCache<GlyphKey, GlyphImage> images(CachedText::MaxBytes);
    return images;
}

qsizetype made = 0;

QString faceOf(const QRawFont &font)
{
    return QStringLiteral("%1|%2|%3|%4")
        .arg(font.familyName(), font.styleName())
        .arg(font.pixelSize())
        .arg(font.weight());
}

GlyphImage render(const QRawFont &font, quint32 glyph, const QColor &color, qreal dpr)
{
    const QPainterPath path = QTransform::fromScale(dpr, dpr).map(font.pathForGlyph(glyph));
    // One pixel around the outline for the antialiased edge.
    const QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    GlyphImage g{QImage(bounds.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied),
                 bounds.topLeft()};
    g.image.fill(Qt::transparent);
    QPainter p(&g.image);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(-bounds.topLeft());
    p.fillPath(path, color);
    p.end();
    g.image.setDevicePixelRatio(dpr);
    ++made;
    return g;
}

} // namespace

bool CachedText::appliesTo(const QFont &font, qreal devicePixelRatio)
{
    const qreal size = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
    return size * devicePixelRatio > LargestKeptByQt;
}

void CachedText::draw(QPainter &painter, const QRectF &area, const QString &text, const QFont &font,
                      const QColor &color, qreal dpr)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (!line.isValid()) {
        layout.endLayout();
        return;
    }
    line.setLeadingIncluded(false);
    line.setLineWidth(1e9);
    layout.endLayout();
    const QPointF origin(area.x() + (area.width() - line.naturalTextWidth()) / 2,
                         area.y() + (area.height() - line.height()) / 2);
    const int scale = qRound(dpr * 100);
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QString face = faceOf(raw);
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < glyphs.size(); ++i) {
            const GlyphKey key{face, glyphs[i], color.rgba(), scale};
            const GlyphImage *g = cache().object(key);
            GlyphImage fresh;
            if (!g) {
                fresh = render(raw, glyphs[i], color, dpr);
                // Kept for the next paints; a glyph larger than the whole cache is drawn this once.
                cache().insert(key, new GlyphImage(fresh), fresh.image.sizeInBytes());
                g = &fresh;
            }
            // Each glyph at a whole device pixel: the same pixels wherever the glyph is drawn again.
            const QPointF pen = (origin + positions[i]) * dpr;
            const QPoint at(qRound(pen.x()) + g->fromPen.x(), qRound(pen.y()) + g->fromPen.y());
            painter.drawImage(QPointF(at) / dpr, g->image);
        }
    }
}

qsizetype CachedText::bytesInUse()
{
    return cache().totalCost();
}

qsizetype CachedText::imagesMade()
{
    return made;
}

void CachedText::clear()
{
    cache().clear();
}
