// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Beep.h"

#include <windows.h>

// Windows sounds its tones itself: there is no device to open or to drain, so the sink is always
// open (its handle is only a mark of that).
SystemBeeper::SystemBeeper() : m_pcm(this) {}

SystemBeeper::~SystemBeeper() = default;

void SystemBeeper::Beep(int frequency, int milliseconds)
{
    // Beep takes 37 to 32767 Hz; a tone outside is skipped as a missing device would skip it.
    if (frequency < 37 || frequency > 32767 || milliseconds <= 0)
        return;
    ::Beep(static_cast<DWORD>(frequency), static_cast<DWORD>(milliseconds));
}
