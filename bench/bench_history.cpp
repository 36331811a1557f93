// SPDX-License-Identifier: GPL-3.0-or-later
// The run history's costs: writing one row (as a stop does) next to a meter tick; the history
// window opened and drawn over 100,000 rows (or as many as asked) next to an empty history and to a
// bare SELECT of the same rows through the same driver; scrolling it to the end and a page at a
// time, sorting it, and exporting every row. Prints figures; offscreen unless QT_QPA_PLATFORM says
// otherwise. Then the history's figures against their baselines over three interleaved runs: Verlauf
// on "Alle" painted from a file not yet read whole, against the bare sums and first page; sorted by
// the money, against the bare ORDER BY of every id. With --fill, only writes a history of that many
// rows (for bench/history_figures.sh, which times the real program).
//   bench_history [rows]
//   bench_history --fill FILE rows
#include "BenchUtil.h"
#include "history/HistoryCsv.h"
#include "history/HistoryStore.h"
#include "meter/MeterRun.h"
#include "ui/HistoryWindow.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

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
        if (i % 3 == 0)
            r.note = QStringLiteral("Kundentermin %1, Abstimmung").arg(i);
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
    if (argc == 4 && qstrcmp(argv[1], "--fill") == 0) {
        HistoryStore store(QString::fromLocal8Bit(argv[2]));
        const int rows = std::max(0, std::atoi(argv[3]));
        return store.appendAll(workingRows(rows)) ? 0 : 1;
    }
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
    // The peer: every row of the history through the same driver, a bare SELECT, nothing kept.
    auto bareSelect = [&](const char *columns) {
        QElapsedTimer t;
        t.start();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
            db.setDatabaseName(dir.filePath(QStringLiteral("full.sqlite")));
            db.open();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(QStringLiteral("SELECT %1 FROM runs").arg(QString::fromLatin1(columns)));
            std::int64_t sum = 0;
            while (q.next())
                sum += q.value(0).toLongLong();
            if (sum == 42)
                std::printf(" ");
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bare"));
        return double(t.nsecsElapsed()) / 1e6;
    };
    const double bareMoney = bareSelect("money");
    const double bareAll = bareSelect("*");
    std::printf("  a bare SELECT of every row through the same driver: one column %.0f ms, all %.0f ms\n",
                bareMoney, bareAll);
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
        std::printf("  %.2f times a bare SELECT of one column of every row\n", f[1] / std::max(bareMoney, 0.01));
    }

    // On "Alle": to the end of the table and back, a page at a time, and the export of every row.
    {
        HistoryWindow window(full);
        window.setPeriod(HistoryWindow::All);
        window.show();
        window.grab();
        QTableView *table = window.table();
        QElapsedTimer t;
        t.start();
        table->scrollToBottom();
        window.grab();
        const double toEnd = double(t.nsecsElapsed()) / 1e6;
        std::vector<double> steps;
        for (int i = 0; i < 200; ++i) {
            t.restart();
            QTest::keyClick(table, i < 100 ? Qt::Key_PageUp : Qt::Key_PageDown);
            table->viewport()->grab();
            steps.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::sort(steps.begin(), steps.end());
        std::printf("scrolling on Alle over %d rows: to the end %.0f ms; a page up or down: median %.1f ms, "
                    "slowest %.1f ms (%d pages read)\n",
                    count, toEnd, steps[steps.size() / 2], steps.back(), window.model()->pagesRead());
        table->sortByColumn(HistoryModel::Money, Qt::DescendingOrder);
        t.restart();
        window.grab();
        std::printf("  sorted by the money: %.0f ms (sorted once by the database)\n", double(t.nsecsElapsed()) / 1e6);
        t.restart();
        const bool written = window.exportTo(dir.filePath(QStringLiteral("export.csv")));
        const double exported = double(t.nsecsElapsed()) / 1e6;
        std::printf("the export of %d rows: %.0f ms%s, %.2f times the bare SELECT of all columns\n", count,
                    exported, written ? "" : " (FAILED)", exported / std::max(bareAll, 0.01));
        t.restart();
        const QVector<RunRecord> rows = full.runs();
        const double read = double(t.nsecsElapsed()) / 1e6;
        t.restart();
        const QByteArray csv = HistoryCsv::write(rows, QLocale());
        std::printf("  of it: the rows read %.0f ms, made CSV %.0f ms (%lld MB)\n", read,
                    double(t.nsecsElapsed()) / 1e6, static_cast<long long>(csv.size() >> 20));
    }

    // Against their baselines, interleaved: each run opens the file anew, as a program that has not
    // written it does (the first open not yet read whole).
    const QString fullPath = dir.filePath(QStringLiteral("full.sqlite"));
    auto bare = [&](const std::function<void(QSqlQuery &)> &ask) {
        QElapsedTimer t;
        t.start();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bare"));
            db.setDatabaseName(fullPath);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            db.open();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            ask(q);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bare"));
        return double(t.nsecsElapsed()) / 1e6;
    };
    auto drain = [](QSqlQuery &q, const QString &sql) {
        q.exec(sql);
        std::int64_t sum = 0;
        while (q.next())
            sum += q.value(0).toLongLong();
        if (sum == 42)
            std::printf(" ");
    };
    Against alle, sorted;
    for (int run = 0; run < 3; ++run) {
        HistoryStore fresh(fullPath);
        double painted = 0, sortedMs = 0;
        {
            QElapsedTimer t;
            t.start();
            HistoryWindow window(fresh);
            window.setPeriod(HistoryWindow::All);
            window.show();
            window.grab();
            painted = double(t.nsecsElapsed()) / 1e6;
            t.restart();
            window.table()->sortByColumn(HistoryModel::Money, Qt::DescendingOrder);
            window.grab();
            sortedMs = double(t.nsecsElapsed()) / 1e6;
        }
        const double firstPage = bare([&](QSqlQuery &q) {
            for (const char *excess : {"0", "1"})
                drain(q,
                      QStringLiteral("SELECT count(*), sum(seconds), sum(money) FROM runs WHERE excess = %1")
                          .arg(QLatin1String(excess)));
            drain(q, QStringLiteral("SELECT * FROM runs ORDER BY start_utc DESC, id DESC LIMIT %1")
                         .arg(HistoryModel::PageRows));
        });
        const double byMoney = bare([&](QSqlQuery &q) {
            drain(q, QStringLiteral("SELECT id FROM runs ORDER BY money DESC, start_utc DESC, id DESC"));
        });
        alle.add(painted, firstPage);
        sorted.add(sortedMs, byMoney);
    }
    std::printf("\nover %d rows, against baselines in the same runs:\n", count);
    alle.print("Verlauf on Alle, painted (the file not yet read whole)", "the bare sums and first page");
    sorted.print("sorted by the money and painted", "the bare ORDER BY money of every id");
    return 0;
}
