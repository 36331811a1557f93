// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QString>

namespace QrCode {

// The text as a QR code, black on white with the quiet zone around it, each module `scale`
// pixels; a null image when it does not fit a code.
QImage image(const QString &text, int scale = 4);

} // namespace QrCode
