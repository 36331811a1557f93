// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/MeetingArming.h"

// Turns one reading into a step: the running meeting if it is due, and when to look again. It
// records nothing, so a meeting can be due at every look until taken() is called for it.
MeetingArming::Step MeetingArming::look(const CalendarReading &reading, const QDateTime &now) const
{
    using Found = CalendarReading::Found;
    Step step;
    if (reading.nextStart.isValid())
        step.next = reading.nextStart;
    if (reading.events.isEmpty())
        return step;
    const CalendarEvent &e = reading.events.constFirst();
    if (reading.found == Found::InProgress) {
        const qint64 late = std::max<qint64>(0, e.start.secsTo(now));
        // The limit is inclusive: 14400 seconds late is still due, 14401 is not.
        if (!m_taken.contains(key(e)) && late <= MostLateSeconds && !e.noEnd)
            step.due = Due{e, late};
        // Looked at again when this one ends, or the next begins.
        if (!step.next || e.end < *step.next)
            step.next = e.end;
    }
    return step;
}
