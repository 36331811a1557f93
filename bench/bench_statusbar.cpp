// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's five-times-a-second tick when nothing changed, and one repaint.
#include "BenchUtil.h"
#include "statusbar/SMBar.h"

#include <QApplication>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    // Qt reads the platform while the application object is built, so it is set before; one
    // already given is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    for (bool program : {true, false}) {
        // A new bar each round, so the second one has its defaults, not the first one's settings.
        TSystembar bar;
        const QDateTime fixed(QDate(2026, 12, 15), QTime(9, 5, 7));
        // The clock stands still, so the date and time texts stay the same from tick to tick.
        bar.setClock([&] { return fixed; });
        if (program) {
            bar.setPanelBevel(pbNone);
            bar.setFormatDate(QStringLiteral("dddd, dd. mmmm yyyy"));
            bar.setFormatTime(QStringLiteral("hh:nn:ss"));
            bar.setPanelModes({pmDate, pmTime});
            bar.setSimpleText(QStringLiteral("Steuerung: Rechtsklick | Hilfe: Logo oben | WARTE"));
        }
        bar.resize(404, 17);
        bar.show();
        (void)QTest::qWaitForWindowExposed(&bar);
        // One tick and its pending paints run untimed, keeping first-time work out of the figures.
        bar.Tick();
        QApplication::processEvents();
        // Memory figures move between ticks; with the program's modes nothing changes.
        const Timing tick = timeIt(5000, [&] { bar.Tick(); });
        // A repaint happens inside the timed step, where an update would only be queued; of 2000
        // sorted times, entry 1000 is the median and 1800 the p90.
        const Timing paint = timeIt(2000, [&] { bar.repaint(); });
        std::printf(
            "%s: tick without change median %.1f us (p90 %.1f us); repaint median %.1f us (p90 %.1f us)\n",
            program ? "program's bar (date, time)" : "default bar (memory, keys, date, time)", tick.median,
            tick.p90, paint.median, paint.p90);
    }
    return 0;
}
