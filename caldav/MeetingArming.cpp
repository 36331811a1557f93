// SPDX-License-Identifier: GPL-3.0-or-later
#include "caldav/MeetingArming.h"

MeetingArming::Step MeetingArming::look(const CalendarReading &reading, const QDateTime &now) const
{
    using Found = CalendarReading::Found;
    Step step;
    if (reading.events.isEmpty())
        return step;
    const CalendarEvent &e = reading.events.constFirst();
    if (reading.found == Found::InProgress) {
        const qint64 late = std::max<qint64>(0, e.start.secsTo(now));
        if (!m_taken.contains(key(e)) && late <= MostLateSeconds && !e.noEnd)
            step.due = Due{e, late};
        // The next may begin when this one ends (or before): looked at again then.
        step.next = e.end;
    } else if (reading.found == Found::NextToday) {
        step.next = e.start;
    }
    return step;
}
