// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where the alarm's tones go. Beep returns after its tone has been handed to the output, so
// consecutive tones follow each other without gaps.
class ToneSink
{
  public:
    virtual ~ToneSink() = default;
    virtual void Beep(int frequency, int milliseconds) = 0;
};

// The system's tones: on Linux ALSA's "default" device, opened once for the sink's lifetime,
// without a device the tones are silently dropped, and closing drains what is still queued; on
// Windows the system's own Beep, which returns when its tone has sounded.
class SystemBeeper : public ToneSink
{
  public:
    SystemBeeper();
    ~SystemBeeper() override;
    SystemBeeper(const SystemBeeper &) = delete;
    SystemBeeper &operator=(const SystemBeeper &) = delete;

    bool isOpen() const { return m_pcm != nullptr; }
    void Beep(int frequency, int milliseconds) override;

    // The rate of the tones made on Linux.
    static constexpr unsigned SampleRate = 48000;

  private:
    void *m_pcm = nullptr;
    double m_phase = 0;
};
