// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/AlarmSound.h"

#include "platform/Beep.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {
// Counts the sound threads, alarm and chime alike, from just before their start until their output
// is closed.
std::atomic<int> playing{0};
}

void AlarmSound(ToneSink &sink)
{
    for (int sweep = 0; sweep < 8; ++sweep) {
        int f = 400;
        do {
            // Raised before playing and tested after: 1320 still passes, so the last step plays
            // 1360 and 1355.
            f += 40;
            sink.Beep(f, 10);
            sink.Beep(f - 5, 10);
        } while (f <= 1320);
    }
}

void WarningChime(ToneSink &sink)
{
    sink.Beep(988, 180);
    sink.Beep(784, 320);
}

namespace {

bool startSoundThread(void (*sound)(ToneSink &))
{
    try {
        // Counted before the thread exists, so alarmSoundPlaying() is already true when the start
        // returns.
        ++playing;
        std::thread([sound] {
            {
                // The inner block destroys the beeper before the count falls.
                SystemBeeper beeper;
                sound(beeper);
            }
            --playing;
        }).detach();
        return true;
    } catch (const std::system_error &) {
        --playing;
        return false;
    }
}

} // namespace

bool startAlarmSoundThread()
{
    return startSoundThread(AlarmSound);
}

bool startWarningChimeThread()
{
    return startSoundThread(WarningChime);
}

bool alarmSoundPlaying()
{
    return playing.load() > 0;
}
