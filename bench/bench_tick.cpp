// SPDX-License-Identifier: GPL-3.0-or-later
// One tick of the meter on a shown window, the handler (arithmetic, both fits, the status bar)
// and the painting apart, with the texts a user sees, with warm caches and with caches emptied.
// Then the text measurements per fit, and the CPU a running meter uses over 60 s next to a bare Qt
// program that updates one label every second.
#include "tests/window/WindowParts.h"
#include "BenchUtil.h"
#include "ui/FitReadout.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

// Measurements of one fit: the literal loop, and the search from the panel's last fit (the steady
// case of a running meter: the same text length at the same size).
std::pair<int, int> measurements(const TForm1 &form, const TPanel *panel, const QString &text)
{
    auto measure = [&](int h) { return Fit::textWidth(form.font(), h, text); };
    const int loop = Fit::fit(panel->width(), panel->height(), false, measure).measurements;
    int hint = 0;
    Fit::fitSearched(panel->width(), panel->height(), false, measure, hint);
    const int searched = Fit::fitSearched(panel->width(), panel->height(), false, measure, hint).measurements;
    return {loop, searched};
}

void printMeasurements(const TForm1 &form, const char *where)
{
    std::printf("text measurements per fit %s (money panel %d x %d, time panel %d x %d), loop -> search:",
                where, parts(form).pCost->width(), parts(form).pCost->height(), parts(form).pTime->width(), parts(form).pTime->height());
    const std::pair<const TPanel *, QString> cases[] = {{parts(form).pCost, QStringLiteral("96,00 €")},
                                                        {parts(form).pTime, QStringLiteral("01:00:00")},
                                                        {parts(form).pCost, QStringLiteral("100000,00 €")},
                                                        {parts(form).pTime, QStringLiteral("40000:00:00")}};
    for (const auto &[panel, text] : cases) {
        const auto [loop, searched] = measurements(form, panel, text);
        std::printf(" \"%s\" %d -> %d", qPrintable(text), loop, searched);
    }
    std::printf("\n");
}

// Touches more memory than the processor's caches hold: what a second of other programs leaves
// of this one's data and code in them.
void evictCaches()
{
    static std::vector<char> other(64 << 20);
    for (std::size_t i = 0; i < other.size(); i += 64)
        other[i] = static_cast<char>(other[i] + 1);
}

// One tick apart: the handler (arithmetic, both fits, the status bar, the repaint requests), then
// the painting; cold, with the caches emptied before each tick as a running program meets it.
void timeTicks(TForm1 &form, int rounds, const char *where, bool cold = false)
{
    QList<double> handler, paint;
    for (int i = 0; i < rounds; ++i) {
        if (cold)
            evictCaches();
        QElapsedTimer t;
        t.start();
        form.timerTimer(nullptr);
        const qint64 a = t.nsecsElapsed();
        QApplication::processEvents();
        const qint64 b = t.nsecsElapsed();
        handler << a / 1000.0;
        paint << (b - a) / 1000.0;
    }
    auto median = [](QList<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("one tick %s%s (%d x %d, %s, \"%s\"): handler %.1f us, painting %.1f us (medians of %d)\n",
                where, cold ? ", caches emptied before it" : "", form.width(), form.height(),
                qPrintable(QString::fromLatin1(qgetenv("QT_QPA_PLATFORM"))),
                qPrintable(parts(form).pCost->Caption()), median(handler), median(paint), rounds);
}

// utime + stime of a process in seconds.
double cpuSeconds(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return (fields.value(11).toDouble() + fields.value(12).toDouble()) /
           static_cast<double>(::sysconf(_SC_CLK_TCK));
}

int runMeter(int seconds)
{
    QTemporaryDir dir;
    TForm1 form(dir.filePath(QStringLiteral("tarvo.ini")));
    form.show();
    form.Start1Click(nullptr);
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}

int runLabel(int seconds)
{
    QLabel label;
    label.resize(410, 410);
    label.show();
    int n = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &label, [&] { label.setText(QString::number(++n)); });
    timer.start(1000);
    QTimer::singleShot(seconds * 1000, qApp, &QCoreApplication::quit);
    return QApplication::exec();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QStringList args = QApplication::arguments();
    if (args.size() == 3 && args[1] == QStringLiteral("--meter"))
        return runMeter(args[2].toInt());
    if (args.size() == 3 && args[1] == QStringLiteral("--label"))
        return runLabel(args[2].toInt());

    QTemporaryDir dir;
    TForm1 form(dir.filePath(QStringLiteral("tarvo.ini")));
    form.startAlarm = [] { return true; };
    form.show();
    (void)QTest::qWaitForWindowExposed(&form);
    // The texts a user sees: 96 euros at 25 an hour, a cent less each second.
    form.Meter.setRate(250000);
    form.Meter.setAmount(960000);
    QApplication::processEvents();
    timeTicks(form, 2000, "at 410 x 410");
    timeTicks(form, 200, "at 410 x 410", true);
    printMeasurements(form, "at 410 x 410");
    form.showMaximized();
    QTest::qWait(500);
    timeTicks(form, 1000, "maximised");
    timeTicks(form, 200, "maximised", true);
    printMeasurements(form, "maximised");

    const int seconds = args.size() == 2 ? args[1].toInt() : 60;
    if (seconds <= 0)
        return 0;
    QProcess meter, label;
    meter.start(QApplication::applicationFilePath(), {QStringLiteral("--meter"), QString::number(seconds)});
    label.start(QApplication::applicationFilePath(), {QStringLiteral("--label"), QString::number(seconds)});
    meter.waitForStarted();
    label.waitForStarted();
    const qint64 meterPid = meter.processId(), labelPid = label.processId();
    double meterCpu = 0, labelCpu = 0;
    while (meter.state() == QProcess::Running || label.state() == QProcess::Running) {
        if (meter.state() == QProcess::Running)
            meterCpu = cpuSeconds(meterPid);
        if (label.state() == QProcess::Running)
            labelCpu = cpuSeconds(labelPid);
        meter.waitForFinished(200);
        label.waitForFinished(10);
    }
    std::printf("CPU over %d s of running (whole process, %s): running meter %.2f s (%.3f %%), bare label "
                "%.2f s (%.3f %%)\n",
                seconds, qPrintable(QString::fromLatin1(qgetenv("QT_QPA_PLATFORM"))), meterCpu,
                100 * meterCpu / seconds, labelCpu, 100 * labelCpu / seconds);
    return 0;
}
