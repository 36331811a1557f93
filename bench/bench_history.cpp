// SPDX-License-Identifier: GPL-3.0-or-later
// The run history's costs: writing one row (as a stop does) next to a meter tick, and the history
// window opened and drawn over 100,000 rows next to an empty history. Prints figures; offscreen
// unless QT_QPA_PLATFORM says otherwise.
//   bench_history [rows]
#include "BenchUtil.h"
#include "history/HistoryStore.h"
#include "meter/MeterRun.h"
#include "ui/HistoryWindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Rows as a working life makes them: a few stretches a working day, over as many days as needed.
QVector<RunRecord> workingRows(int count)
{
    QVector<RunRecord> rows;
    rows.reserve(count);
    QDateTime t = QDateTime::currentDateTimeUtc().addDays(-count / 6);
    for (int i = 0; i < count; ++i) {
        RunRecord r;
        r.start = t;
        r.seconds = 600 + (i * 7919) % 5400;
        r.end = t.addSecs(r.seconds);
        r.countDown = i % 3 != 0;
        r.timeLimit = i % 5 == 0;
        r.hourlyRate = 800000;
        r.attendees = 1 + i % 6;
        r.money = r.seconds * 2222 * r.attendees / 10;
        r.excess = i % 17 == 0;
        rows.push_back(r);
        t = r.end.addSecs(i % 6 == 5 ? 16 * 3600 : 1800);
    }
    return rows;
}

// Opened as the user opens it (this month), or at once on every row ("Alle").
double openAndDraw(HistoryStore &store, bool all)
{
    QElapsedTimer t;
    t.start();
    HistoryWindow window(store);
    if (all)
        window.setPeriod(HistoryWindow::All);
    window.show();
    window.grab(); // one whole paint: the table, the sums, the chart
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    QTemporaryDir dir;

    // One row, as a stop writes it (WAL, full synchronous), next to the tick it follows.
    HistoryStore rows(dir.filePath(QStringLiteral("rows.sqlite")));
    rows.append(workingRows(1).first()); // opened and made
    const QVector<RunRecord> some = workingRows(200);
    int next = 0;
    const Timing write = timeIt(200, [&] { rows.append(some[next++]); });
    MeterRun meter(dir.filePath(QStringLiteral("tarvo.ini")), QLocale());
    meter.startUp();
    meter.start();
    const Timing tick = timeIt(20000, [&] { meter.tick(); });
    std::printf("a row written (stop, overrun): median %.0f us, p90 %.0f us; a tick: median %.2f us\n",
                write.median, write.p90, tick.median);
    std::printf("  ordinary ticks write nothing; a stop's row costs %.0f ticks' time, once\n",
                write.median / std::max(tick.median, 0.01));

    // The window over an empty history and over the full one, three times each, interleaved.
    HistoryStore empty(dir.filePath(QStringLiteral("empty.sqlite")));
    empty.appendAll({});
    HistoryStore full(dir.filePath(QStringLiteral("full.sqlite")));
    QElapsedTimer fill;
    fill.start();
    full.appendAll(workingRows(count));
    std::printf("filled %d rows in %.0f ms (one transaction)\n", count, double(fill.elapsed()));
    {
        QElapsedTimer t;
        t.start();
        const auto all = full.runs();
        std::printf("  reading the %lld rows: %.0f ms\n", static_cast<long long>(all.size()),
                    double(t.nsecsElapsed()) / 1e6);
    }
    for (const bool all : {false, true}) {
        std::vector<double> e, f;
        for (int i = 0; i < 3; ++i) {
            e.push_back(openAndDraw(empty, all));
            f.push_back(openAndDraw(full, all));
        }
        std::sort(e.begin(), e.end());
        std::sort(f.begin(), f.end());
        std::printf(
            "history window opened and drawn (%s): empty %.0f ms (%.0f–%.0f), %d rows %.0f ms (%.0f–%.0f), "
            "ratio %.2f\n",
            all ? "Alle" : "Dieser Monat", e[1], e[0], e[2], count, f[1], f[0], f[2],
            f[1] / std::max(e[1], 0.01));
    }
    return 0;
}
