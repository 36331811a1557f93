// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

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
    };
    Found found = Found::NoEvent;
    QVector<CalendarEvent> events;
    QString problem; // for Unreadable: the system's reason
};

namespace CalendarFile {

inline constexpr qint64 MaxBytes = 16 * 1024 * 1024;

// The meeting of an iCalendar text at `now` (UTC; "today" is the local day). All-day events are
// no meetings and are left out, as are cancelled ones and those without a length.
CalendarReading read(const QByteArray &text, const QDateTime &now);
CalendarReading readFile(const QString &path, const QDateTime &now);

} // namespace CalendarFile
