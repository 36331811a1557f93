// SPDX-License-Identifier: GPL-3.0-or-later
// The team's history on a local PostgreSQL server made for the run (initdb, a Unix socket): a
// local history of many rows sent to it, then the team's sums of every row per person and a bar
// a year, as the server groups them, next to a bare SELECT of the same rows through the same
// driver and next to the server's own sequential scan of them; a month's sums next to the same
// month counted. Three interleaved runs, each figure with its ratio and spread.
//   bench_team [rows]
#include "../tests/PostgresFixture.h"
#include "BenchUtil.h"
#include "history/HistoryStore.h"
#include "history/TeamHistory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
    PostgresServer pg;
    if (!pg.up) {
        std::printf("no PostgreSQL server: %s\n", qPrintable(pg.error));
        return 0;
    }
    if (const QString why = setUpTeam(pg); !why.isEmpty()) {
        std::printf("no team schema: %s\n", qPrintable(why));
        return 1;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    {
        HistoryStore local(path);
        QVector<RunRecord> rows;
        rows.reserve(count);
        QDateTime t = QDateTime(QDate(2020, 1, 6), QTime(8, 0), Qt::UTC);
        for (int i = 0; i < count; ++i) {
            RunRecord r;
            r.uid = QStringLiteral("row-%1").arg(i);
            r.start = t;
            r.seconds = 600 + (i * 7919) % 5400;
            r.end = t.addSecs(r.seconds);
            r.hourlyRate = 800000;
            r.attendees = 1 + i % 6;
            r.money = r.seconds * 2222 * r.attendees / 10;
            r.excess = i % 17 == 0;
            rows << r;
            t = r.end.addSecs(1800);
        }
        local.insert(rows);
    }
    // Sent by two people's programs, half each: the sums have two names to group by.
    QElapsedTimer clock;
    clock.start();
    TeamHistory team(path, QStringLiteral("bench"));
    team.configure({pg.address(QStringLiteral("anna")), QStringLiteral("Anna"), QStringLiteral("anna-pw")});
    while (!(team.state().connected && team.state().waiting == 0)) {
        if (!team.state().problem.isEmpty() && !team.state().connected && clock.elapsed() > 120000) {
            std::printf("not sent: %s\n", qPrintable(team.state().problem));
            return 1;
        }
        QTest::qWait(50);
    }
    const double sent = double(clock.elapsed());
    pg.inTarvo(QStringLiteral("UPDATE tarvo.runs SET person = 'Ben' WHERE local_id % 2 = 0; VACUUM ANALYZE tarvo.runs"));
    std::printf("%d rows sent to the team's server in %.1f s (%.0f rows a second)\n", count, sent / 1000,
                count / std::max(sent / 1000, 0.001));

    // The peers, through the same driver: every row's person and money brought here and summed,
    // and the server's own scan of every row, counted and summed there (the floor of any sums).
    auto peer = [&](const QString &sql) {
        QElapsedTimer t;
        t.start();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("bare"));
            db.setHostName(pg.socket());
            db.setDatabaseName(QStringLiteral("tarvo"));
            db.setUserName(QStringLiteral("anna"));
            db.setPassword(QStringLiteral("anna-pw"));
            db.open();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.exec(sql);
            qint64 total = 0;
            while (q.next())
                total += q.value(q.record().count() - 1).toLongLong();
            if (total == 42)
                std::printf(" ");
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bare"));
        return double(t.nsecsElapsed()) / 1e6;
    };
    Against bare, scan, period;
    for (int run = 0; run < 3; ++run) {
        QSignalSpy ready(&team, &TeamHistory::sumsReady);
        clock.restart();
        team.askSums(std::nullopt, std::nullopt);
        ready.wait(120000);
        const double sums = double(clock.nsecsElapsed()) / 1e6;
        bare.add(sums, peer(QStringLiteral("SELECT person, money FROM tarvo.runs")));
        scan.add(sums, peer(QStringLiteral("SELECT count(*), sum(seconds), sum(money) FROM tarvo.runs")));
        // A month: the index's range, against the same scan of that month's rows.
        ready.clear();
        clock.restart();
        team.askSums(QDate(2021, 3, 1), QDate(2021, 3, 31));
        ready.wait(120000);
        const double month = double(clock.nsecsElapsed()) / 1e6;
        period.add(month,
                   peer(QStringLiteral("SELECT count(*), sum(seconds), sum(money) FROM tarvo.runs WHERE "
                                       "start_ms >= %1 AND start_ms < %2")
                            .arg(QDateTime(QDate(2021, 3, 1), QTime(0, 0)).toMSecsSinceEpoch())
                            .arg(QDateTime(QDate(2021, 4, 1), QTime(0, 0)).toMSecsSinceEpoch())));
    }
    // What stands between the sums and one scan: the server's own account of grouping all days
    // per person and per bar (the program's two passes), and by both at once (one pass, which the
    // planner takes for many groups and sorts on disk), next to a scan that sums.
    for (const char *sql :
         {"SELECT person, excess, count(*), sum(seconds)::bigint, sum(money)::bigint FROM tarvo.runs "
          "GROUP BY person, excess ORDER BY person, excess",
          "SELECT width_bucket(start_ms, ARRAY[1577836800000, 1609459200000, 1640995200000, "
          "1672531200000]::bigint[]) AS bar, sum(money)::bigint FROM tarvo.runs GROUP BY bar",
          "SELECT person, excess, width_bucket(start_ms, ARRAY[1577836800000, 1609459200000, "
          "1640995200000, 1672531200000]::bigint[]) AS bar, count(*), sum(seconds)::bigint, "
          "sum(money)::bigint FROM tarvo.runs GROUP BY person, excess, bar ORDER BY person, excess",
          "SELECT count(*), sum(seconds), sum(money) FROM tarvo.runs"}) {
        const auto plan =
            pg.inTarvo(QStringLiteral("EXPLAIN (ANALYZE, TIMING OFF) ") + QString::fromLatin1(sql));
        std::printf("%s\n%s\n", sql, qPrintable(plan.value_or(QStringLiteral("(no plan)"))));
    }
    std::printf("the team's sums of %d rows (per person, a bar a year), asked of the server:\n", count);
    bare.print("  all days", "a bare SELECT of the same rows through the same driver");
    scan.print("  all days", "the server's sequential scan counting and summing every row");
    period.print("  a month", "the server counting and summing that month's rows");
    return 0;
}
