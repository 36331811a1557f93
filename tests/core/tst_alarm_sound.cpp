// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/AlarmSound.h"
#include "platform/Beep.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace {

// Checks the alarm sound at three depths: the tones it asks for, the audio that reaches the sound
// device, and what happens when no device opens. The first test passes a recorder in place of a
// beeper. The second sends ALSA's output to a WAV file, plays through the alarm's own thread and
// measures pitch and gaps in the captured samples. ALSA finds its configuration through an
// environment variable of the whole process, so the tests set it before a device is opened.
struct Recorder : ToneSink
{
    std::vector<std::pair<int, int>> tones;
    void Beep(int frequency, int milliseconds) override { tones.emplace_back(frequency, milliseconds); }
};

// Points ALSA's default device at a WAV file (through the file plugin onto a null device).
QString captureTo(const QTemporaryDir &dir, const QString &name)
{
    const QString wav = dir.filePath(name);
    const QString conf = dir.filePath(name + QStringLiteral(".conf"));
    QFile f(conf);
    if (f.open(QIODevice::WriteOnly))
        f.write(QStringLiteral(
                    "pcm.!default { type file; slave.pcm { type null }; file \"%1\"; format \"wav\" }\n")
                    .arg(wav)
                    .toUtf8());
    // The text written through f is flushed at the latest when f is destroyed on return, so a
    // device may be opened only after this function has finished.
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(conf));
    return wav;
}

// The 16-bit mono samples of a WAV file's data chunk.
std::vector<std::int16_t> samples(const QString &wav, int *rate)
{
    QFile f(wav);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = f.readAll();
    std::vector<std::int16_t> out;
    // Chunks begin after the 12-byte RIFF header: tag, size and form type.
    qsizetype at = 12;
    while (at + 8 <= data.size()) {
        const QByteArray id = data.mid(at, 4);
        std::uint32_t size = 0;
        std::memcpy(&size, data.constData() + at + 4, 4);
        // The rate lies 12 bytes into the chunk: 8 for its id and size, 2 for the format tag, 2
        // for the channel count.
        if (id == "fmt ")
            std::memcpy(rate, data.constData() + at + 12, 4);
        if (id == "data") {
            // The file plugin may leave the size unset until closed; take what is there.
            const qsizetype bytes =
                std::min<qsizetype>(data.size() - at - 8, size ? qsizetype(size) : data.size());
            out.resize(static_cast<std::size_t>(bytes / 2));
            std::memcpy(out.data(), data.constData() + at + 8, out.size() * 2);
            break;
        }
        at += 8 + size;
    }
    return out;
}

// Frequency of a stretch of samples from its zero crossings, placed between samples by linear
// interpolation: the half periods between the first and the last crossing.
double frequency(const std::vector<std::int16_t> &s, std::size_t from, std::size_t count, int rate)
{
    double first = -1, last = -1;
    int crossings = 0;
    for (std::size_t i = from + 1; i < from + count && i < s.size(); ++i) {
        if ((s[i - 1] < 0) == (s[i] < 0))
            continue;
        // The signs differ here, so the divisor is not zero. Samples of -300 at 9 and 100 at 10
        // cross at 9 + 300/400 = 9.75.
        const double t = static_cast<double>(i - 1) + static_cast<double>(s[i - 1]) / (s[i - 1] - s[i]);
        if (first < 0)
            first = t;
        last = t;
        ++crossings;
    }
    if (crossings < 2)
        return 0;
    // n crossings span n - 1 half periods: 17 crossings over 0.02 s are 8 periods, which gives 400
    // Hz.
    return (crossings - 1) / 2.0 / ((last - first) / rate);
}

} // namespace

class AlarmSoundTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void shouldPlayEightRisingSweepsOfPairedTones();
    void shouldReachTheDeviceAsOneRisingToneOnItsOwnThread();
    void shouldStaySilentWithoutDevice();

  private:
    QTemporaryDir m_dir;
};

void AlarmSoundTest::shouldPlayEightRisingSweepsOfPairedTones()
{
    Recorder r;
    AlarmSound(r);
    // 8 sweeps of 24 steps with 2 tones each; at 10 ms a tone that lasts 3.84 s.
    QCOMPARE(r.tones.size(), std::size_t(384));
    for (std::size_t i = 0; i < r.tones.size(); i += 2) {
        const int step = static_cast<int>(i / 2 % 24);
        QCOMPARE(r.tones[i], std::make_pair(440 + 40 * step, 10));
        QCOMPARE(r.tones[i + 1], std::make_pair(435 + 40 * step, 10));
    }
    QCOMPARE(r.tones[46].first, 1360);
    QCOMPARE(r.tones[48].first, 440);
}

void AlarmSoundTest::shouldReachTheDeviceAsOneRisingToneOnItsOwnThread()
{
    const QString wav = captureTo(m_dir, QStringLiteral("alarm.wav"));
    QVERIFY(startAlarmSoundThread());
    QVERIFY(alarmSoundPlaying());
    // The WAV file is read only after playing has ended, so that the whole alarm is in it.
    QTRY_VERIFY_WITH_TIMEOUT(!alarmSoundPlaying(), 15000);

    int rate = 0;
    const std::vector<std::int16_t> s = samples(wav, &rate);
    QCOMPARE(rate, int(SystemBeeper::SampleRate));
    const double seconds = static_cast<double>(s.size()) / rate;
    QVERIFY2(seconds > 3.80 && seconds < 3.90, qPrintable(QString::number(seconds)));

    // Each 20 ms step sounds f then f - 5 Hz: about f - 2.5 Hz on average, f from 440 to 1360.
    const std::size_t step = static_cast<std::size_t>(rate) / 50;
    for (int sweep = 0; sweep < 8; ++sweep) {
        double previous = 0;
        for (int i = 0; i < 24; ++i) {
            const double f = frequency(s, (static_cast<std::size_t>(sweep) * 24 + i) * step, step, rate);
            const double expected = 440 + 40 * i - 2.5;
            QVERIFY2(std::abs(f - expected) <= 10,
                     qPrintable(QStringLiteral("sweep %1 step %2: %3 Hz").arg(sweep).arg(i).arg(f)));
            // The previous pitch starts at 0 in each sweep, so the fall from 1360 back to 440 Hz
            // is not compared.
            QVERIFY(f > previous);
            previous = f;
        }
    }
    // No gap: nowhere a run of silence as long as a tone.
    int silent = 0, longest = 0;
    for (std::int16_t v : s) {
        silent = v == 0 ? silent + 1 : 0;
        longest = std::max(longest, silent);
    }
    // The limit is one millisecond of samples, a tenth of a tone; single zeros at crossings stay
    // below it.
    QVERIFY2(longest < rate / 1000, qPrintable(QString::number(longest)));
}

void AlarmSoundTest::shouldStaySilentWithoutDevice()
{
    const QString conf = m_dir.filePath(QStringLiteral("nodevice.conf"));
    QFile f(conf);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("pcm.!default { type hw; card 97 }\n");
    f.close();
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(conf));
    SystemBeeper beeper;
    QVERIFY(!beeper.isOpen());
    QElapsedTimer clock;
    clock.start();
    AlarmSound(beeper);
    // Played out, the tones would take 3.84 s, so a closed beeper must not wait for their length
    // either.
    QVERIFY(clock.elapsed() < 1000);
}

QTEST_GUILESS_MAIN(AlarmSoundTest)
#include "tst_alarm_sound.moc"
