// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar reader on any bytes, with the limits it reads files with: it ends, and what it
// gives is sound: an event it names runs for a positive length (or says it has no end) with at
// least one person and a summary of a bounded length, a meeting now holds now, and a choice is in
// order.
#include "calendar/CalendarFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray text(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    static const QDateTime now = QDateTime::fromSecsSinceEpoch(1797498000, Qt::UTC); // 2026-12-17 09:00
    const CalendarReading r = CalendarFile::read(text, now);
    for (const CalendarEvent &e : r.events) {
        if (!(e.noEnd ? e.end == e.start : e.end > e.start) || e.attendees < 1 ||
            e.summary.size() > CalendarFile::MaxSummary)
            std::abort();
    }
    if (r.found == CalendarReading::Found::InProgress &&
        (r.events.size() != 1 || r.events[0].start > now || r.events[0].end <= now))
        std::abort();
    for (qsizetype i = 1; i < r.events.size(); ++i) {
        if (r.events[i].start < r.events[i - 1].start)
            std::abort();
    }
    return 0;
}
