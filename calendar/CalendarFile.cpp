// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/CalendarFile.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <memory>

namespace {

using Component = std::unique_ptr<icalcomponent, decltype(&icalcomponent_free)>;

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

// Whether a time has no zone at all: floating, the wall clock wherever the reader is.
bool floating(const icaltimetype &t)
{
    return !t.is_date && !icaltime_is_utc(t) && !icaltime_get_timezone(t);
}

// A span's end point in UTC; a floating event's span was counted as if in UTC, and is the local
// wall clock.
QDateTime instant(time_t t, bool isFloating)
{
    const QDateTime asUtc = QDateTime::fromSecsSinceEpoch(static_cast<qint64>(t), Qt::UTC);
    if (!isFloating)
        return asUtc;
    return QDateTime(asUtc.date(), asUtc.time(), Qt::LocalTime).toUTC();
}

// The people an event invites: the organizer and each attendee that is a person and did not
// decline, by address, each once.
int invited(icalcomponent *event)
{
    QSet<QString> people;
    auto address = [](icalproperty *p) {
        return text(icalproperty_get_value_as_string(p)).trimmed().toLower();
    };
    for (icalproperty *p = icalcomponent_get_first_property(event, ICAL_ATTENDEE_PROPERTY); p;
         p = icalcomponent_get_next_property(event, ICAL_ATTENDEE_PROPERTY)) {
        if (icalparameter *kind = icalproperty_get_first_parameter(p, ICAL_CUTYPE_PARAMETER)) {
            const icalparameter_cutype cutype = icalparameter_get_cutype(kind);
            if (cutype == ICAL_CUTYPE_ROOM || cutype == ICAL_CUTYPE_RESOURCE)
                continue;
        }
        if (icalparameter *state = icalproperty_get_first_parameter(p, ICAL_PARTSTAT_PARAMETER);
            state && icalparameter_get_partstat(state) == ICAL_PARTSTAT_DECLINED)
            continue;
        people.insert(address(p));
    }
    if (icalproperty *organizer = icalcomponent_get_first_property(event, ICAL_ORGANIZER_PROPERTY))
        people.insert(address(organizer));
    people.remove(QString());
    return std::max<int>(1, static_cast<int>(people.size()));
}

bool cancelled(icalcomponent *event)
{
    icalproperty *status = icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY);
    return status && icalproperty_get_status(status) == ICAL_STATUS_CANCELLED;
}

struct Expansion
{
    QVector<CalendarEvent> *events;
    icalcomponent *event;
    bool isFloating;
    const QSet<qint64> *replaced; // starts of this event's instances that an exception replaces
};

void collect(icalcomponent *, icaltime_span *span, void *data)
{
    auto *x = static_cast<Expansion *>(data);
    if (x->replaced && x->replaced->contains(static_cast<qint64>(span->start)))
        return;
    CalendarEvent e;
    e.summary = text(icalcomponent_get_summary(x->event)).simplified();
    e.start = instant(span->start, x->isFloating);
    e.end = instant(span->end, x->isFloating);
    e.attendees = invited(x->event);
    if (e.end > e.start)
        x->events->append(e);
}

// When the instance an exception replaces began: its RECURRENCE-ID in the zone it names (one of
// the file's, else a known one), counted as the series' spans are.
qint64 recurrenceStart(icalcomponent *root, icalcomponent *event)
{
    icalproperty *p = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    const icaltimetype id = icalproperty_get_recurrenceid(p);
    icaltimezone *zone = icaltime_is_utc(id) ? icaltimezone_get_utc_timezone() : nullptr;
    if (icalparameter *tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER); tz && !zone) {
        const char *tzid = icalparameter_get_tzid(tz);
        zone = icalcomponent_get_timezone(root, tzid);
        if (!zone)
            zone = icaltimezone_get_builtin_timezone(tzid);
    }
    return static_cast<qint64>(icaltime_as_timet_with_zone(id, zone));
}

icaltimetype utcTime(const QDateTime &t)
{
    return icaltime_from_timet_with_zone(static_cast<time_t>(t.toSecsSinceEpoch()), 0,
                                         icaltimezone_get_utc_timezone());
}

} // namespace

CalendarReading CalendarFile::read(const QByteArray &bytes, const QDateTime &now)
{
    CalendarReading r;
    if (bytes.size() > MaxBytes) {
        r.found = CalendarReading::Found::TooLarge;
        return r;
    }
    const QByteArray terminated = bytes + '\0';
    Component root(icalparser_parse_string(terminated.constData()), &icalcomponent_free);
    if (!root || (icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT &&
                  icalcomponent_isa(root.get()) != ICAL_VEVENT_COMPONENT)) {
        r.found = CalendarReading::Found::NotACalendar;
        return r;
    }

    QVector<icalcomponent *> events;
    if (icalcomponent_isa(root.get()) == ICAL_VEVENT_COMPONENT) {
        events.append(root.get());
    } else {
        for (icalcomponent *c = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT))
            events.append(c);
    }
    if (events.isEmpty()) {
        r.found = CalendarReading::Found::NotACalendar;
        return r;
    }

    // Today and tomorrow by the local clock, with a day's margin for long meetings and zones.
    const QDate today = now.toLocalTime().date();
    const QDateTime dayStart = QDateTime(today, QTime(0, 0), Qt::LocalTime).toUTC();
    const QDateTime afterTomorrow = QDateTime(today.addDays(2), QTime(0, 0), Qt::LocalTime).toUTC();
    const icaltimetype from = utcTime(dayStart.addDays(-1)), to = utcTime(afterTomorrow.addDays(1));

    // Exceptions (RECURRENCE-ID) replace the instance of their series that starts then.
    QHash<QString, QSet<qint64>> replaced;
    for (icalcomponent *e : std::as_const(events)) {
        if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
            replaced[text(icalcomponent_get_uid(e))].insert(recurrenceStart(root.get(), e));
    }
    QVector<CalendarEvent> found;
    for (icalcomponent *e : std::as_const(events)) {
        const icaltimetype start = icalcomponent_get_dtstart(e);
        if (icaltime_is_null_time(start) || start.is_date || cancelled(e))
            continue; // no start, an all-day event, or called off
        const bool exception = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY) != nullptr;
        const auto series = replaced.constFind(text(icalcomponent_get_uid(e)));
        Expansion x{&found, e, floating(start), exception || series == replaced.cend() ? nullptr : &*series};
        if (exception) {
            // Its own time, once.
            icaltime_span span = icaltime_span_new(start, icalcomponent_get_dtend(e), 1);
            if (!x.isFloating) {
                span.start = icaltime_as_timet_with_zone(start, icaltime_get_timezone(start));
                const icaltimetype end = icalcomponent_get_dtend(e);
                span.end = icaltime_as_timet_with_zone(end, icaltime_get_timezone(end));
            }
            collect(e, &span, &x);
        } else {
            icalcomponent_foreach_recurrence(e, from, to, &collect, &x);
        }
    }

    const auto byStart = [](const CalendarEvent &a, const CalendarEvent &b) {
        return a.start != b.start ? a.start < b.start : a.summary < b.summary;
    };
    std::sort(found.begin(), found.end(), byStart);
    const QDateTime nowUtc = now.toUTC();
    // In progress: of several, the one begun last.
    const CalendarEvent *running = nullptr;
    for (const CalendarEvent &e : std::as_const(found)) {
        if (e.start <= nowUtc && nowUtc < e.end)
            running = &e;
    }
    if (running) {
        r.found = CalendarReading::Found::InProgress;
        r.events = {*running};
        return r;
    }
    const QDateTime tonight = QDateTime(today.addDays(1), QTime(0, 0), Qt::LocalTime).toUTC();
    for (const CalendarEvent &e : std::as_const(found)) {
        if (e.start > nowUtc && e.start < tonight) {
            r.found = CalendarReading::Found::NextToday;
            r.events = {e};
            return r;
        }
    }
    for (const CalendarEvent &e : std::as_const(found)) {
        if (e.end > dayStart && e.start < afterTomorrow)
            r.events.append(e);
    }
    r.found = r.events.isEmpty() ? CalendarReading::Found::NoEvent : CalendarReading::Found::Choice;
    return r;
}

CalendarReading CalendarFile::readFile(const QString &path, const QDateTime &now)
{
    QFile file(path);
    CalendarReading r;
    if (!file.open(QIODevice::ReadOnly)) {
        r.found = CalendarReading::Found::Unreadable;
        r.problem = file.errorString();
        return r;
    }
    // One byte more than the most it takes: enough to tell it is too large.
    const QByteArray bytes = file.read(MaxBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        r.found = CalendarReading::Found::Unreadable;
        r.problem = file.errorString();
        return r;
    }
    return read(bytes, now);
}
