#include "meter/AlarmSound.h"

#include "platform/Beep.h"

#include <atomic>
#include <system_error>
#include <thread>

namespace {
std::atomic<int> playing{0};
}

void AlarmSound(ToneSink &sink)
{
    for (int sweep = 0; sweep < 8; ++sweep) {
        int f = 400;
        do {
            f += 40;
            sink.Beep(f, 10);
            sink.Beep(f - 5, 10);
        } while (f <= 1320);
    }
}

bool startAlarmSoundThread()
{
    try {
        ++playing;
        std::thread([] {
            {
                AlsaBeeper beeper;
                AlarmSound(beeper);
            }
            --playing;
        }).detach();
        return true;
    } catch (const std::system_error &) {
        --playing;
        return false;
    }
}

bool alarmSoundPlaying()
{
    return playing.load() > 0;
}
