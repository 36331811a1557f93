// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The toggle states of the lock keys, from the X server's keyboard indicators. Without an X11
// display (offscreen, Wayland without XWayland) every key reads as off.
struct LockKeys
{
    bool num = false;
    bool caps = false;
    bool scroll = false;
};

LockKeys readLockKeys();
