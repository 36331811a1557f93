// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/Looks.h"

#include <QApplication>
#include <QPalette>

namespace {

QColor menuColor()
{
    // Asked for at each call, not kept, so a palette changed while the program runs shows at the
    // next one.
    return QApplication::palette("QMenu").color(QPalette::Window);
}
QColor menuTextColor()
{
    return QApplication::palette("QMenu").color(QPalette::WindowText);
}

// Amber with near-black: far from the light normal look and the dark overrun look alike, and
// legible at any size.
const QColor warningColor(0xff, 0xb3, 0x00);
const QColor warningTextColor(0x1a, 0x1a, 0x1a);

QColor muted(const QColor &text, const QColor &background)
{
    // The text's share of each channel: black (0) on white (1) gives 0 * 0.45 + 1 * 0.55 = 0.55, a
    // mid grey.
    constexpr float keep = 0.45f;
    return QColor::fromRgbF(text.redF() * keep + background.redF() * (1 - keep),
                            text.greenF() * keep + background.greenF() * (1 - keep),
                            text.blueF() * keep + background.blueF() * (1 - keep));
}

} // namespace

Looks::Colors Looks::colors(MeterLook look, bool running)
{
    Colors c;
    switch (look) {
    case MeterLook::Normal:
        c = {menuTextColor(), menuColor()};
        break;
    case MeterLook::Warning:
        c = {warningTextColor, warningColor};
        break;
    case MeterLook::Overrun:
        c = {menuColor(), menuTextColor()};
        break;
    }
    // Done last, so the text fades towards the background its look was just given: a waiting
    // overrun fades into the menu's text colour.
    if (!running)
        c.text = muted(c.text, c.background);
    return c;
}
