// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/QrCode.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

// Encodes the text's UTF-8 bytes with libqrencode at error correction level M, then paints each
// dark module as a square of pixels into a one-bit image.
QImage QrCode::image(const QString &text, int scale)
{
    const QByteArray bytes = text.toUtf8();
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return {};
    constexpr int quiet = 4; // modules of white around the code, as readers expect
    const int modules = code->width;
    // The border counts on both sides: 21 modules at scale 4 give (21 + 8) * 4 = 116 pixels.
    const int side = (modules + 2 * quiet) * scale;
    QImage picture(side, side, QImage::Format_Mono);
    picture.setColor(0, qRgb(255, 255, 255));
    picture.setColor(1, qRgb(0, 0, 0));
    picture.fill(0);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // Only the lowest bit of a module's byte tells dark from light; the others describe
            // its role in the code.
            if (!(code->data[y * modules + x] & 1))
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx)
                    picture.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, 1);
            }
        }
    }
    return picture;
}
