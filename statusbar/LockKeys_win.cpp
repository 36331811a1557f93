// SPDX-License-Identifier: GPL-3.0-or-later
#include "statusbar/LockKeys.h"

#include <windows.h>

LockKeys readLockKeys()
{
    // The low bit of a key's state is its toggle.
    LockKeys keys;
    keys.num = ::GetKeyState(VK_NUMLOCK) & 1;
    keys.caps = ::GetKeyState(VK_CAPITAL) & 1;
    keys.scroll = ::GetKeyState(VK_SCROLL) & 1;
    return keys;
}
