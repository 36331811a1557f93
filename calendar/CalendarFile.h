// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QLocale>
#include <QString>
#include <QVector>

// How a meeting recurs, by the first rule of its series: every `interval` days, weeks, months or
// years, on `days` days of such a week (a weekly rule's BYDAY; a daily one's, as days of a week).
struct CalendarRepeat
{
    enum class Every { None, Day, Week, Month, Year };
    Every every = Every::None;
    int interval = 1;
    int days = 0; // 0: no days named
    // Its instances in a year at that rule (its COUNT and UNTIL aside); 0 for a single meeting.
    int perYear() const;
    bool operator==(const CalendarRepeat &) const = default;
};

// A meeting taken from an iCalendar file (RFC 5545, read by libical): its summary, when it runs
// (recurrences, exceptions and time zones expanded), and how many people are invited.
struct CalendarEvent
{
    QString summary;
    QDateTime start; // UTC
    QDateTime end;   // UTC
    // The organizer and the attendees that are people (not rooms or resources) and have not
    // declined, each once; at least one.
    int attendees = 1;
    // Written with a start alone (no DTEND, no DURATION): end is its start, the length is asked.
    bool noEnd = false;
    CalendarRepeat repeat;

    qint64 seconds() const { return start.secsTo(end); }
    bool operator==(const CalendarEvent &) const = default;
};

struct CalendarReading
{
    enum class Found {
        InProgress,   // events[0] runs now
        NextToday,    // events[0] is the next one today
        Choice,       // none now or later today: events are today's and tomorrow's, to choose from
        NoEvent,      // nothing today or tomorrow
        NotACalendar, // no iCalendar text, or no event in it
        TooLarge,     // larger than MaxBytes
        Unreadable,   // the file cannot be read
        NotAFile,     // a FIFO, a device, a folder: not opened to be read
        TooDeep,      // components nested deeper than MaxDepth
        TooManyZones, // more than MaxZones time zones
        TooManyParts, // more than MaxLines lines or MaxComponents components
        TooManyRepeats, // more than MaxRepeats instances to expand
        TooSlow,      // the deadline passed
    };
    Found found = Found::NoEvent;
    QVector<CalendarEvent> events;
    // The next start after the moment read at, today or tomorrow, whatever was found: for whoever
    // waits for meetings to begin.
    QDateTime nextStart;
    QString problem; // for Unreadable: the system's reason
};

namespace CalendarFile {

inline constexpr qint64 MaxBytes = 16 * 1024 * 1024;
// Limits a calendar program's file stays far below, checked before libical builds anything: its
// free and its walks recurse once per level, its parser takes time by the square of a line's
// length, and each time zone costs it time and memory when the tree is freed.
inline constexpr int MaxDepth = 64;
inline constexpr int MaxZones = 1000;
// libical keeps some hundred bytes for each line it reads: 16 MiB of the shortest lines took 880 MB.
inline constexpr qint64 MaxLines = 500000;
inline constexpr qint64 MaxComponents = 100000;
inline constexpr qsizetype MaxLineBytes = 64 * 1024; // longer (unfolded) lines are cut
// Instances looked at over all series of a file, from their starts on where a rule has a COUNT.
inline constexpr qint64 MaxRepeats = 200000;
// A summary longer than this is cut (with "…") before it names anything.
inline constexpr qsizetype MaxSummary = 200;
// More than a working day: a meeting of that length is taken only when the user says so.
inline constexpr qint64 WorkingDaySeconds = 10 * 3600;

// The meeting of an iCalendar text at `now` (UTC; "today" is the local day). All-day events are
// no meetings and are left out, as are cancelled ones; one without an end is given with noEnd.
// Past the deadline it stops with TooSlow.
CalendarReading read(const QByteArray &text, const QDateTime &now,
                     QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));
// A regular file only: anything else is refused before it is opened to be read.
CalendarReading readFile(const QString &path, const QDateTime &now,
                         QDeadlineTimer deadline = QDeadlineTimer(QDeadlineTimer::Forever));

// What a recurring meeting costs at its rule: "jede Woche: 480,00 € je Termin, 24.960,00 € im
// Jahr", in the currency (an ISO 4217 code) as the readouts write it; empty for a single one.
QString repeatCost(const CalendarRepeat &repeat, std::int64_t costPerOccurrence, const QLocale &locale,
                   const QString &currency = QStringLiteral("EUR"));

} // namespace CalendarFile
