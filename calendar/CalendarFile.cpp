// SPDX-License-Identifier: GPL-3.0-or-later
#include "calendar/CalendarFile.h"

#include "meter/MeterTexts.h"
#include "resources/Texts.h"

#include <QFile>
#include <QScopeGuard>
#include <QHash>
#include <QSet>
#include <QTimeZone>
#include <QVarLengthArray>

#include <libical/ical.h>


#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <optional>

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

// The summary as it names a meeting: one line, cut to a length a note and a window can hold.
QString summaryOf(icalcomponent *event)
{
    const QString s = text(icalcomponent_get_summary(event)).simplified();
    if (s.size() <= CalendarFile::MaxSummary)
        return s;
    qsizetype n = CalendarFile::MaxSummary - 1;
    if (s.at(n - 1).isHighSurrogate())
        --n;
    return s.left(n) + QChar(0x2026);
}

// When a property's time is, counted as the series' spans are: in UTC, in the zone its TZID names
// (one of the file's, else a known one), else in the given zone.
time_t timeOf(icalcomponent *root, icalproperty *p, const icaltimetype &t, const icaltimezone *otherwise)
{
    const icaltimezone *zone = icaltime_is_utc(t) ? icaltimezone_get_utc_timezone() : icaltime_get_timezone(t);
    if (icalparameter *tz = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER); tz && !zone) {
        const char *tzid = icalparameter_get_tzid(tz);
        zone = icalcomponent_get_timezone(root, tzid);
        if (!zone)
            zone = icaltimezone_get_builtin_timezone(tzid);
    }
    if (!zone)
        zone = otherwise;
    return icaltime_as_timet_with_zone(t, zone ? zone : icaltimezone_get_utc_timezone());
}

// When the instance an exception replaces began: its RECURRENCE-ID.
qint64 recurrenceStart(icalcomponent *root, icalcomponent *event)
{
    icalproperty *p = icalcomponent_get_first_property(event, ICAL_RECURRENCEID_PROPERTY);
    return static_cast<qint64>(timeOf(root, p, icalproperty_get_recurrenceid(p), nullptr));
}

using Found = CalendarReading::Found;

// The text as libical is to read it: unfolded, a line at most MaxLineBytes long, and checked for
// what would make libical recurse too deep or take too long, before it builds anything.
std::optional<Found> prepare(const QByteArray &bytes, QByteArray &out)
{
    // libical reads up to the first NUL.
    const qsizetype size = bytes.contains('\0') ? bytes.indexOf('\0') : bytes.size();
    out.reserve(size + 2);
    QVarLengthArray<QByteArray, CalendarFile::MaxDepth> open; // the components begun, by name
    int zones = 0;
    qint64 lines = 0, components = 0;
    QByteArray line;
    bool cut = false;
    const auto finish = [&]() -> std::optional<Found> {
        if (line.isEmpty())
            return std::nullopt;
        if (++lines > CalendarFile::MaxLines)
            return Found::TooManyParts;
        if (cut) {
            // Not in the middle of a character or of an escape.
            while (!line.isEmpty() && (static_cast<unsigned char>(line.back()) & 0xC0) == 0x80)
                line.chop(1);
            if (!line.isEmpty() && static_cast<unsigned char>(line.back()) >= 0xC0)
                line.chop(1);
            qsizetype backslashes = 0;
            while (backslashes < line.size() && line.at(line.size() - 1 - backslashes) == '\\')
                ++backslashes;
            if (backslashes % 2)
                line.chop(1);
        }
        qsizetype nameEnd = line.size();
        for (const char c : {':', ';'}) {
            if (const qsizetype at = line.indexOf(c); at >= 0)
                nameEnd = std::min(nameEnd, at);
        }
        const QByteArray name = line.left(nameEnd).trimmed().toUpper();
        if (name == "BEGIN" || name == "END") {
            const qsizetype colon = line.indexOf(':');
            const QByteArray value = colon < 0 ? QByteArray() : line.mid(colon + 1).trimmed().toUpper();
            if (name == "BEGIN") {
                if (open.size() >= CalendarFile::MaxDepth)
                    return Found::TooDeep;
                if (++components > CalendarFile::MaxComponents)
                    return Found::TooManyParts;
                open.append(value);
                if (value == "VTIMEZONE" && ++zones > CalendarFile::MaxZones)
                    return Found::TooManyZones;
            } else if (!open.isEmpty() && open.back() == value) {
                // An END of another name ends nothing here: counted deep rather than shallow.
                open.removeLast();
            }
        }
        out += line;
        out += "\r\n";
        line.clear();
        cut = false;
        return std::nullopt;
    };
    for (qsizetype at = 0; at < size;) {
        qsizetype next = bytes.indexOf('\n', at);
        if (next < 0 || next > size)
            next = size;
        qsizetype stop = next;
        if (stop > at && bytes.at(stop - 1) == '\r')
            --stop;
        const bool folded = stop > at && (bytes.at(at) == ' ' || bytes.at(at) == '\t');
        qsizetype from = at;
        if (folded && !line.isEmpty()) {
            ++from;
        } else {
            if (const auto refused = finish())
                return refused;
            // No line begins with a blank: libical would take it for a fold.
            while (from < stop && (bytes.at(from) == ' ' || bytes.at(from) == '\t'))
                ++from;
        }
        const qsizetype room = CalendarFile::MaxLineBytes - line.size();
        if (stop - from > room) {
            cut = true;
            stop = from + std::max<qsizetype>(room, 0);
        }
        line.append(bytes.constData() + from, stop - from);
        at = next + 1;
    }
    return finish();
}

CalendarRepeat repeatOf(const icalrecurrencetype &rule)
{
    CalendarRepeat r;
    switch (rule.freq) {
    case ICAL_DAILY_RECURRENCE:
        r.every = CalendarRepeat::Every::Day;
        break;
    case ICAL_WEEKLY_RECURRENCE:
        r.every = CalendarRepeat::Every::Week;
        break;
    case ICAL_MONTHLY_RECURRENCE:
        r.every = CalendarRepeat::Every::Month;
        break;
    case ICAL_YEARLY_RECURRENCE:
        r.every = CalendarRepeat::Every::Year;
        break;
    default:
        return r; // by the hour or minute: no meeting's rule
    }
    r.interval = std::clamp<int>(rule.interval, 1, 1000);
    for (int i = 0; i < ICAL_BY_DAY_SIZE && rule.by_day[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        ++r.days;
    r.days = std::min(r.days, 7);
    return r;
}

// The instances of the file's events near today, bounded in number and by the deadline.
struct Expansion
{
    icalcomponent *root;
    time_t from, to;
    QDeadlineTimer deadline;
    QHash<QString, QSet<qint64>> replaced; // per UID: starts of instances that an exception replaces
    QHash<QString, CalendarRepeat> repeats; // per UID: the series' rule, for its exceptions too
    QVector<CalendarEvent> found;
    qint64 steps = 0;
    std::optional<Found> stopped;

    bool step()
    {
        if (++steps > CalendarFile::MaxRepeats)
            stopped = Found::TooManyRepeats;
        else if (steps % 1024 == 0 && deadline.hasExpired())
            stopped = Found::TooSlow;
        return !stopped;
    }

    void event(icalcomponent *e);
};

void Expansion::event(icalcomponent *e)
{
    const icaltimetype start = icalcomponent_get_dtstart(e);
    if (icaltime_is_null_time(start) || start.is_date || cancelled(e))
        return; // no start, an all-day event, or called off
    const bool exception = icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY) != nullptr;
    const bool isFloating = floating(start);
    const icaltimezone *zone = isFloating ? nullptr : icaltime_get_timezone(start);
    const icaltimezone *counted = zone ? zone : icaltimezone_get_utc_timezone();
    const time_t first = icaltime_as_timet_with_zone(start, counted);
    const bool noEnd = !icalcomponent_get_first_property(e, ICAL_DTEND_PROPERTY) &&
                       !icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY);
    qint64 length = 0;
    if (!noEnd) {
        const icaltimetype end = icalcomponent_get_dtend(e);
        const icaltimezone *endZone = isFloating ? nullptr : icaltime_get_timezone(end);
        length = static_cast<qint64>(icaltime_as_timet_with_zone(end, endZone ? endZone : counted)) -
                 static_cast<qint64>(first);
        if (length <= 0)
            return; // no length
    }

    const QString uid = text(icalcomponent_get_uid(e));
    const QSet<qint64> *replacedHere = nullptr;
    if (const auto it = replaced.constFind(uid); !exception && it != replaced.cend())
        replacedHere = &*it;
    QSet<qint64> excluded, seen;
    QSet<QDate> excludedDays;
    for (icalproperty *p = icalcomponent_get_first_property(e, ICAL_EXDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(e, ICAL_EXDATE_PROPERTY)) {
        if (!step())
            return;
        const icaltimetype t = icalproperty_get_exdate(p);
        if (t.is_date)
            excludedDays.insert(QDate(t.year, t.month, t.day));
        else
            excluded.insert(static_cast<qint64>(timeOf(root, p, t, zone)));
    }
    CalendarEvent shape;
    shape.summary = summaryOf(e);
    shape.attendees = invited(e);
    shape.noEnd = noEnd;
    shape.repeat = repeats.value(uid);
    const qint64 reach = std::max<qint64>(length, 1);
    const auto offer = [&](time_t at) {
        const auto s = static_cast<qint64>(at);
        if (s + reach <= static_cast<qint64>(from) || s >= static_cast<qint64>(to) || seen.contains(s) ||
            excluded.contains(s) || (replacedHere && replacedHere->contains(s)))
            return;
        if (!excludedDays.isEmpty()) {
            const icaltimetype local = icaltime_from_timet_with_zone(at, 0, counted);
            if (excludedDays.contains(QDate(local.year, local.month, local.day)))
                return;
        }
        seen.insert(s);
        CalendarEvent x = shape;
        x.start = instant(at, isFloating);
        x.end = instant(static_cast<time_t>(s + length), isFloating);
        found.append(x);
    };

    // The start is the first instance, whatever the rules say (an UNTIL before it included).
    if (!step())
        return;
    offer(first);
    if (exception)
        return; // its own time, once
    for (icalproperty *p = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY); p;
         p = icalcomponent_get_next_property(e, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype rule = icalproperty_get_rrule(p);
        std::unique_ptr<icalrecur_iterator, decltype(&icalrecur_iterator_free)> it(
            icalrecur_iterator_new(rule, start), &icalrecur_iterator_free);
        if (!it)
            continue;
        // Without a COUNT the series need not be walked from its start: from shortly before the
        // window on.
        const qint64 jump = static_cast<qint64>(from) - length - 1;
        if (rule.count == 0 && jump > static_cast<qint64>(first)) {
            icaltimetype near = icaltime_from_timet_with_zone(static_cast<time_t>(jump), 0, counted);
            if (isFloating)
                near.zone = nullptr;
            icalrecur_iterator_set_start(it.get(), near);
        }
        for (icaltimetype t = icalrecur_iterator_next(it.get()); !icaltime_is_null_time(t);
             t = icalrecur_iterator_next(it.get())) {
            if (!step())
                return;
            const time_t at = icaltime_as_timet_with_zone(t, counted);
            if (at >= to)
                break;
            offer(at);
        }
    }
    for (icalproperty *p = icalcomponent_get_first_property(e, ICAL_RDATE_PROPERTY); p;
         p = icalcomponent_get_next_property(e, ICAL_RDATE_PROPERTY)) {
        if (!step())
            return;
        const icaldatetimeperiodtype d = icalproperty_get_rdate(p);
        const icaltimetype t = icaltime_is_null_time(d.time) ? d.period.start : d.time;
        if (!icaltime_is_null_time(t) && !t.is_date)
            offer(isFloating ? icaltime_as_timet_with_zone(t, counted) : timeOf(root, p, t, zone));
    }
}

} // namespace

CalendarReading CalendarFile::read(const QByteArray &bytes, const QDateTime &now, QDeadlineTimer deadline)
{
    CalendarReading r;
    if (bytes.size() > MaxBytes) {
        r.found = CalendarReading::Found::TooLarge;
        return r;
    }
    QByteArray prepared;
    if (const auto refused = prepare(bytes, prepared)) {
        r.found = *refused;
        return r;
    }
    Component root(icalparser_parse_string(prepared.constData()), &icalcomponent_free);
    prepared = QByteArray();
    if (!root || (icalcomponent_isa(root.get()) != ICAL_VCALENDAR_COMPONENT &&
                  icalcomponent_isa(root.get()) != ICAL_VEVENT_COMPONENT)) {
        r.found = CalendarReading::Found::NotACalendar;
        return r;
    }
    if (deadline.hasExpired()) {
        r.found = CalendarReading::Found::TooSlow;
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
    Expansion x{root.get(),
                static_cast<time_t>(dayStart.addDays(-1).toSecsSinceEpoch()),
                static_cast<time_t>(afterTomorrow.addDays(1).toSecsSinceEpoch()),
                deadline,
                {},
                {},
                {},
                0,
                std::nullopt};

    // Exceptions (RECURRENCE-ID) replace the instance of their series that starts then; each
    // instance, exceptions included, carries its series' rule.
    for (icalcomponent *e : std::as_const(events)) {
        if (icalproperty *p = icalcomponent_get_first_property(e, ICAL_RRULE_PROPERTY))
            x.repeats.insert(text(icalcomponent_get_uid(e)), repeatOf(icalproperty_get_rrule(p)));
        if (icalcomponent_get_first_property(e, ICAL_RECURRENCEID_PROPERTY))
            x.replaced[text(icalcomponent_get_uid(e))].insert(recurrenceStart(root.get(), e));
    }
    for (icalcomponent *e : std::as_const(events)) {
        x.event(e);
        if (x.stopped) {
            r.found = *x.stopped;
            return r;
        }
    }
    QVector<CalendarEvent> &found = x.found;

    const auto byStart = [](const CalendarEvent &a, const CalendarEvent &b) {
        return a.start != b.start ? a.start < b.start : a.summary < b.summary;
    };
    std::sort(found.begin(), found.end(), byStart);
    const QDateTime nowUtc = now.toUTC();
    for (const CalendarEvent &e : std::as_const(found)) {
        if (e.start > nowUtc && e.start < afterTomorrow) {
            r.nextStart = e.start; // sorted: the first is the next
            break;
        }
    }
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

int CalendarRepeat::perYear() const
{
    double n = 0;
    switch (every) {
    case Every::None:
        return 0;
    case Every::Day:
        n = days > 0 ? 52.0 * days : 365.0; // named days: those of each week
        break;
    case Every::Week:
        n = 52.0 * std::max(days, 1);
        break;
    case Every::Month:
        n = 12.0;
        break;
    case Every::Year:
        n = 1.0;
        break;
    }
    return std::max(1, qRound(n / interval));
}

QString CalendarFile::repeatCost(const CalendarRepeat &repeat, std::int64_t cost, const QLocale &locale,
                                 const QString &currency)
{
    using Every = CalendarRepeat::Every;
    if (repeat.every == Every::None || cost < 0)
        return QString();
    const int n = repeat.interval;
    QString rule;
    switch (repeat.every) {
    case Every::None:
        break;
    case Every::Day:
        rule = repeat.days == 5 && n == 1 ? Texts::repeatWorkday
               : n == 1                   ? Texts::repeatDaily
                                          : Texts::repeatDays.arg(n);
        break;
    case Every::Week:
        if (repeat.days > 1)
            rule = n == 1 ? Texts::repeatTimesWeekly.arg(repeat.days)
                          : Texts::repeatTimesWeeks.arg(repeat.days).arg(n);
        else
            rule = n == 1 ? Texts::repeatWeekly : Texts::repeatWeeks.arg(n);
        break;
    case Every::Month:
        rule = n == 1 ? Texts::repeatMonthly : Texts::repeatMonths.arg(n);
        break;
    case Every::Year:
        rule = n == 1 ? Texts::repeatYearly : Texts::repeatYears.arg(n);
        break;
    }
    // Rounded as the readouts round, in the readouts' form of the currency; the year's with its
    // thousands marked in the whole part (the text's first digits).
    const auto money = [&locale, &currency](std::int64_t raw, bool grouped) {
        QString text = MeterTexts::moneyText(raw, currency, locale);
        const QChar mark = locale.decimalPoint() == QLatin1String(",") ? QLatin1Char('.') : QLatin1Char(',');
        qsizetype first = 0;
        while (first < text.size() && !text[first].isDigit())
            ++first;
        qsizetype end = first;
        while (end < text.size() && text[end].isDigit())
            ++end;
        if (grouped)
            for (qsizetype i = end - 3; i > first; i -= 3)
                text.insert(i, mark);
        return text;
    };
    const std::int64_t year = cost > std::numeric_limits<std::int64_t>::max() / 400 ? -1 : cost * repeat.perYear();
    if (year < 0)
        return QString();
    return Texts::repeatCost.arg(rule, money(cost, false), money(year, true));
}
