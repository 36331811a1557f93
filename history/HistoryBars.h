// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>

#include <vector>

// The bars of a chart of the money over a span of local days: at most about sixty, of days,
// weeks (from Monday), months or years.
namespace HistoryBars {

enum class Step { Day, Week, Month, Year };

inline Step stepFor(qint64 days)
{
    return days <= 62 ? Step::Day : days <= 62 * 7 ? Step::Week : days <= 62 * 31 ? Step::Month : Step::Year;
}

inline QDate barStart(const QDate &d, Step step)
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

inline QDate nextBar(const QDate &d, Step step)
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

// The bars from the first day to the last: each one's first day and its first moment as UTC
// milliseconds.
struct Bars
{
    Step step = Step::Day;
    std::vector<QDate> days;
    std::vector<qint64> starts;
};
inline Bars between(const QDate &first, const QDate &last)
{
    Bars b;
    b.step = stepFor(first.daysTo(last) + 1);
    for (QDate d = barStart(first, b.step); d <= last; d = nextBar(d, b.step)) {
        b.days.push_back(d);
        b.starts.push_back(d.startOfDay().toMSecsSinceEpoch());
    }
    return b;
}

} // namespace HistoryBars
