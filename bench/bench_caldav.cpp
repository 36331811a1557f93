// SPDX-License-Identifier: GPL-3.0-or-later
// A calendar of 10,000 events on a Radicale of its own: the first fetch of today's and tomorrow's
// events, and a refresh that finds nothing changed (by the sync token), each with the bytes sent
// and received and the time it took.
#include "../tests/RadicaleFixture.h"
#include "caldav/CalendarServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int events = argc > 1 ? std::atoi(argv[1]) : 10000;
    RadicaleServer radicale;
    if (!radicale.error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(radicale.error));
        return 77;
    }
    // Spread over a year around today, an hour each; the whole calendar put at once.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QByteArray body;
    for (int i = 0; i < events; ++i) {
        const QByteArray e = RadicaleServer::event(QStringLiteral("e%1").arg(i), QStringLiteral("Termin %1").arg(i),
                                                   now.addSecs((i - events / 2) * (365LL * 86400 / events)), 60, 3);
        body += e.mid(e.indexOf("BEGIN:VEVENT"), e.indexOf("END:VCALENDAR") - e.indexOf("BEGIN:VEVENT"));
    }
    QElapsedTimer put;
    put.start();
    if (!radicale.curl(QStringLiteral("PUT"), QStringLiteral("/anna/cal/"),
                       "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Bench//EN\r\n" + body + "END:VCALENDAR\r\n",
                       QStringLiteral("text/calendar"), 20 * 60 * 1000)) {
        std::fprintf(stderr, "the calendar was not put: %s\n", qPrintable(radicale.log()));
        return 1;
    }
    std::printf("%d events put in %lld ms (%lld bytes)\n", events, static_cast<long long>(put.elapsed()),
                static_cast<long long>(body.size()));

    CalendarServer server;
    QEventLoop loop;
    QElapsedTimer took;
    int step = 0;
    QObject::connect(&server, &CalendarServer::fetched, &loop, [&](int n, const QString &sync) {
        std::printf("first fetch: %d events of today and tomorrow in %lld ms, %lld bytes of calendar, by %s\n", n,
                    static_cast<long long>(took.elapsed()), static_cast<long long>(server.calendar().size()),
                    qPrintable(sync));
        took.start();
        step = 1;
    });
    QObject::connect(&server, &CalendarServer::unchanged, &loop, [&](qint64 sent, qint64 received) {
        if (step != 1)
            return;
        std::printf("refresh, nothing changed: %lld bytes sent, %lld received, answered %lld ms after the fetch\n",
                    static_cast<long long>(sent), static_cast<long long>(received),
                    static_cast<long long>(took.elapsed()));
        loop.quit();
    });
    QObject::connect(&server, &CalendarServer::failed, &loop, [&](CalDavBackend::Problem, const QString &m) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(m));
        loop.exit(1);
    });
    took.start();
    server.watch(QUrl(radicale.calendar()), QStringLiteral("anna"), QStringLiteral("anna-pw"), 1000);
    return loop.exec();
}
