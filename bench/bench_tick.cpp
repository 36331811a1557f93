// One tick of the meter on a shown window: the arithmetic, both fits and both repaints. Then the
// text measurements per fit, and the CPU a running meter uses over 60 s next to a bare Qt program
// that updates one label every second.
#include "BenchUtil.h"
#include "ui/FitReadout.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

int measurements(const TForm1 &form, const TPanel *panel, const QString &text)
{
    return Fit::fit(panel->width(), panel->height(), false,
                    [&](int h) { return Fit::textWidth(form.font(), h, text); })
        .measurements;
}

void printMeasurements(const TForm1 &form, const char *where)
{
    std::printf("text measurements per fit %s (money panel %d x %d, time panel %d x %d): "
                "\"25,00 €\" %d, \"01:00:00\" %d, \"100000,00 €\" %d, \"40000:00:00\" %d\n",
                where, form.pCost->width(), form.pCost->height(), form.pTime->width(), form.pTime->height(),
                measurements(form, form.pCost, QStringLiteral("25,00 €")),
                measurements(form, form.pTime, QStringLiteral("01:00:00")),
                measurements(form, form.pCost, QStringLiteral("100000,00 €")),
                measurements(form, form.pTime, QStringLiteral("40000:00:00")));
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
    form.Meter.amount = 1000000000; // a long count-down: no announcement during the run
    QApplication::processEvents();
    const Timing tick = timeIt(3000, [&] {
        form.timerTimer(nullptr);
        QApplication::processEvents(); // the two readouts repaint
    });
    std::printf("one tick at 410 x 410 (arithmetic, both fits, both repaints; \"100000,00 €\"): median %.1f "
                "us, p90 %.1f us\n",
                tick.median, tick.p90);
    printMeasurements(form, "at 410 x 410");
    form.showMaximized();
    QTest::qWait(500);
    const Timing big = timeIt(1000, [&] {
        form.timerTimer(nullptr);
        QApplication::processEvents();
    });
    std::printf("one tick maximised (%d x %d): median %.1f us, p90 %.1f us\n", form.width(), form.height(),
                big.median, big.p90);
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
