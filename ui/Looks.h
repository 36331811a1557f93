// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterState.h"

#include <QColor>
#include <QString>

// The readouts' three looks, wherever they are shown: the window, the second screen.
namespace Looks {

struct Colors
{
    QColor text;
    QColor background;
};

// Normal: the menu's colours; warning: amber; overrun: the normal look inverted. A waiting meter's
// text lies part-way into its background, in any look.
Colors colors(MeterLook look, bool running);

} // namespace Looks
