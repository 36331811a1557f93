// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ToneSink;

// The rising alarm: eight sweeps from 440 to 1360 Hz in 40 Hz steps, each step a 10 ms tone at f
// and one at f - 5 Hz.
void AlarmSound(ToneSink &sink);

// The early warning: one chime of two tones, falling, once.
void WarningChime(ToneSink &sink);

// Plays AlarmSound on a detached thread with its own ALSA output. The thread shares nothing with
// the caller and nothing waits for it. Returns false when the thread could not be started.
bool startAlarmSoundThread();
// The same for the warning's chime.
bool startWarningChimeThread();

// Whether an alarm thread is still playing; the program ends without unwinding while one does.
bool alarmSoundPlaying();
