// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "calendar/CalendarFile.h"

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

// When a calendar's meeting is due: the one in progress, once, with how long it has run; else the
// moment the next one of today begins, to look again then. It knows neither the meter nor the
// server: what it is shown is a reading of the calendar at a moment.
class MeetingArming
{
  public:
    struct Due
    {
        CalendarEvent event;
        qint64 lateSeconds = 0;
    };
    struct Step
    {
        std::optional<Due> due;
        // When to look again: the next start today.
        std::optional<QDateTime> next;
    };

    Step look(const CalendarReading &reading, const QDateTime &now) const;
    // A meeting taken (or turned down) is not due again.
    void taken(const CalendarEvent &event) { m_taken.insert(key(event)); }
    // A meeting that began more than this ago is no longer armed: the program started long after.
    static constexpr qint64 MostLateSeconds = 4 * 3600;

  private:
    static QString key(const CalendarEvent &e) { return e.summary + QLatin1Char('\n') + e.start.toString(Qt::ISODate); }
    QSet<QString> m_taken;
};
