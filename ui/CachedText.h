// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// Text drawn from images of its glyphs, kept between paints. Qt's raster engine keeps no glyph
// larger than 64 pixels and fills such glyphs from their outlines at every paint; a readout's digits
// are several times that size and change every second.
namespace CachedText {

// True when text in this font is drawn from the kept images rather than by Qt.
bool appliesTo(const QFont &font, qreal devicePixelRatio);

// Draws the text on one line, centred in the area, as QPainter::drawText(area, Qt::AlignCenter)
// places it, each glyph at a whole device pixel.
void draw(QPainter &painter, const QRectF &area, const QString &text, const QFont &font, const QColor &color,
          qreal devicePixelRatio);

// The kept images: at most this many bytes; the least recently drawn go first.
constexpr qsizetype MaxBytes = 8 << 20;
qsizetype bytesInUse();
qsizetype imagesMade();
void clear();

} // namespace CachedText
