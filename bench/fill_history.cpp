// SPDX-License-Identifier: GPL-3.0-or-later
// Fills the run history beside a settings file with a month of meetings, counted by the meter's
// own code on a simulated clock (each tick a second): the history window's screenshot and a look
// at a used history. Working days of the last month, two to four meetings a day.
//   fill_history FOLDER [days]
#include "history/HistoryStore.h"
#include "meter/MeterRun.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fill_history FOLDER [days]\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const int days = argc > 2 ? std::max(1, std::atoi(argv[2])) : 30;
    const QString settings = dir.filePath(QStringLiteral("tarvo.ini"));
    HistoryStore store(HistoryStore::besideSettings(settings));
    MeterRun meter(settings, QLocale());
    QDateTime now;
    meter.setTimeSource([&] { return now; });
    meter.startUp();
    meter.budgetEntered(600);

    const QStringList notes = {QString(), QStringLiteral("Projektbesprechung"),
                               QString(), QStringLiteral("Kunde Müller"),
                               QString(), QStringLiteral("Planung Q1")};
    int written = 0;
    const QDate today = QDate::currentDate();
    for (QDate day = today.addDays(-days + 1); day <= today; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5)
            continue;
        const int meetings = 2 + (day.day() * 7) % 3;
        for (int m = 0; m < meetings; ++m) {
            now = QDateTime(day, QTime(9 + m * 2, (day.day() * 13 + m * 17) % 60)).toUTC();
            meter.rateEntered(60 + (day.day() + m) % 4 * 20);
            meter.attendeesEntered(2 + (day.day() * 3 + m) % 6);
            meter.reset();
            meter.start();
            const int seconds = 900 + ((day.day() * 811 + m * 1237) % 4500);
            for (int s = 0; s < seconds; ++s) {
                now = now.addSecs(1);
                meter.tick();
            }
            meter.stop();
        }
    }
    QVector<RunRecord> rows = store.runs();
    for (int i = 0; i < rows.size(); ++i) {
        if (const QString &note = notes[i % notes.size()]; !note.isEmpty())
            store.setNote(rows[i].id, note);
    }
    written = int(rows.size());
    std::printf("%d rows in %s\n", written, qPrintable(store.path()));
    return 0;
}
