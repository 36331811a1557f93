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

// Tones on ALSA's "default" device, opened once for the sink's lifetime. Without a device the
// tones are silently dropped. Closing drains what is still queued.
class AlsaBeeper : public ToneSink
{
  public:
    AlsaBeeper();
    ~AlsaBeeper() override;
    AlsaBeeper(const AlsaBeeper &) = delete;
    AlsaBeeper &operator=(const AlsaBeeper &) = delete;

    bool isOpen() const { return m_pcm != nullptr; }
    void Beep(int frequency, int milliseconds) override;

    static constexpr unsigned SampleRate = 48000;

  private:
    void *m_pcm = nullptr;
    double m_phase = 0;
};
