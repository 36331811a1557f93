// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The toggle states of the lock keys: on Linux the X server's keyboard indicators (without an X11
// display, offscreen or Wayland without XWayland, every key reads as off), on Windows GetKeyState.
struct LockKeys
{
    bool num = false;
    bool caps = false;
    bool scroll = false;
};

LockKeys readLockKeys();
