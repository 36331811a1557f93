// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Beep.h"

#include <alsa/asoundlib.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace {

// alsa-lib reports a missing device on stderr; the meter does not depend on sound.
void silentAlsaError(const char *, int, const char *, int, const char *, ...) {}

} // namespace

SystemBeeper::SystemBeeper()
{
    snd_lib_error_set_handler(silentAlsaError);
    snd_pcm_t *pcm = nullptr;
    if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0)
        return;
    // 100 ms of latency: enough to keep the stream fed between 10 ms tones.
    if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, 1, SampleRate, 1,
                           100000) < 0) {
        snd_pcm_close(pcm);
        return;
    }
    m_pcm = pcm;
}

SystemBeeper::~SystemBeeper()
{
    if (!m_pcm)
        return;
    auto *pcm = static_cast<snd_pcm_t *>(m_pcm);
    snd_pcm_drain(pcm);
    snd_pcm_close(pcm);
}

void SystemBeeper::Beep(int frequency, int milliseconds)
{
    if (!m_pcm || frequency <= 0 || milliseconds <= 0)
        return;
    auto *pcm = static_cast<snd_pcm_t *>(m_pcm);
    const auto frames = static_cast<std::size_t>(SampleRate) * static_cast<std::size_t>(milliseconds) / 1000;
    std::vector<std::int16_t> samples(frames);
    const double step = 2 * std::numbers::pi * frequency / SampleRate;
    // The phase runs on from tone to tone, so a sweep is one continuous rising tone.
    for (auto &sample : samples) {
        sample = static_cast<std::int16_t>(std::lround(12000 * std::sin(m_phase)));
        m_phase = std::fmod(m_phase + step, 2 * std::numbers::pi);
    }
    std::size_t done = 0;
    while (done < frames) {
        const snd_pcm_sframes_t n = snd_pcm_writei(pcm, samples.data() + done, frames - done);
        if (n < 0) {
            if (snd_pcm_recover(pcm, static_cast<int>(n), 1) < 0)
                return; // a failed tone is ignored; the sweep goes on
            continue;
        }
        done += static_cast<std::size_t>(n);
    }
}
