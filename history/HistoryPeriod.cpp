// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryPeriod.h"

#include "meter/Currency.h"

#include <algorithm>

namespace HistoryPeriod {

// Turns a kind of period into local days, those days into UTC moments, and two days into the bars
// of a chart with labels and values. A period goes from days() to times() for the bounds of a
// read; filled() closes open ends from the rows' span, since bars() gives no bars while one is
// open. stepFor() picks the bars' width, barStart() and nextBar() walk them, and chart() pairs
// each bar with its money. Nothing is kept between calls, and local days follow the system's time
// zone.
Days days(Kind kind, const QDate &today, const QDate &from, const QDate &to)
{
    switch (kind) {
    case Today:
        return {today, today};
    case ThisWeek:
        // Qt numbers Monday 1 and Sunday 7: a Wednesday (3) goes back two days and forward four.
        return {today.addDays(1 - today.dayOfWeek()), today.addDays(7 - today.dayOfWeek())};
    case ThisMonth: {
        const QDate first(today.year(), today.month(), 1);
        return {first, first.addMonths(1).addDays(-1)};
    }
    case ThisYear:
        return {QDate(today.year(), 1, 1), QDate(today.year(), 12, 31)};
    case All:
        return {};
    case Range:
        return {std::min(from, to), std::max(from, to)};
    }
    return {};
}

Times times(const Days &days)
{
    Times t;
    if (days.first)
        t.start = days.first->startOfDay().toUTC();
    // The next day's own first moment, not 24 hours later: a day on which the clocks change has 23
    // or 25.
    if (days.last)
        t.end = days.last->addDays(1).startOfDay().toUTC();
    return t;
}

Days filled(const Days &days, const std::optional<std::pair<QDateTime, QDateTime>> &span)
{
    if (!span)
        return days;
    return {days.first.value_or(span->first.toLocalTime().date()),
            days.last.value_or(span->second.toLocalTime().date())};
}

Step stepFor(qint64 days)
{
    // 62 days give day bars and 63 week bars; 434 days are the last in weeks, 1922 the last in
    // months.
    return days <= 62 ? Step::Day : days <= 62 * 7 ? Step::Week : days <= 62 * 31 ? Step::Month : Step::Year;
}

QDate barStart(const QDate &d, Step step)
{
    switch (step) {
    case Step::Day:
        return d;
    case Step::Week:
        return d.addDays(1 - d.dayOfWeek());
    case Step::Month:
        return QDate(d.year(), d.month(), 1);
    case Step::Year:
        return QDate(d.year(), 1, 1);
    }
    return d;
}

QDate nextBar(const QDate &d, Step step)
{
    switch (step) {
    case Step::Day:
        return d.addDays(1);
    case Step::Week:
        return d.addDays(7);
    case Step::Month:
        return d.addMonths(1);
    case Step::Year:
        return d.addYears(1);
    }
    return d.addDays(1);
}

Bars between(const QDate &first, const QDate &last)
{
    Bars b;
    b.step = stepFor(first.daysTo(last) + 1);
    // The first bar may begin before `first`, as a week's Monday does. With `last` before `first`
    // there are no bars.
    for (QDate d = barStart(first, b.step); d <= last; d = nextBar(d, b.step)) {
        b.days.push_back(d);
        b.starts.push_back(d.startOfDay().toMSecsSinceEpoch());
    }
    return b;
}

Bars bars(const Days &days)
{
    return days.first && days.last ? between(*days.first, *days.last) : Bars();
}

QString barLabel(const QDate &day, Step step, const QLocale &locale)
{
    switch (step) {
    case Step::Year:
        return locale.toString(day, QStringLiteral("yyyy"));
    case Step::Month:
        return locale.toString(day, QStringLiteral("MM/yy"));
    case Step::Week:
        return locale.toString(day, QStringLiteral("d.M."));
    case Step::Day:
        break;
    }
    return locale.toString(day, QStringLiteral("d"));
}

Chart chart(const std::vector<QDate> &days, const std::vector<std::int64_t> &money, Step step,
            const QLocale &locale)
{
    Chart c;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const QDate &day = days[i];
        // A bar without an amount counts as zero, so values and labels stay equally long.
        c.values << Currency::toUnits(i < money.size() ? money[i] : 0);
        if (step == Step::Day && (i == 0 || day.day() == 1))
            c.groups.append({int(i), locale.toString(day, QStringLiteral("MMMM yyyy"))});
        c.labels << barLabel(day, step, locale);
    }
    return c;
}

} // namespace HistoryPeriod
