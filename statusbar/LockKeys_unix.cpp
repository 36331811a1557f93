// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusbar/LockKeys.h"

#include <QGuiApplication>

#include <X11/XKBlib.h>

// Reads the core keyboard's indicator bits from the X server and spreads them over the three
// flags; without a display or on a failed request all stay false.
LockKeys readLockKeys()
{
    LockKeys keys;
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display *display = x11 ? x11->display() : nullptr;
    if (!display)
        return keys;
    unsigned int state = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &state) != Success)
        return keys;
    keys.caps = state & 1u;
    keys.num = state & 2u;
    keys.scroll = state & 4u;
    return keys;
}
