// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The periods the history is read by: their local days, the times those days span, and the bars
// of a chart of the money over them (at most about sixty, of days, weeks from Monday, months or
// years) with their labels. No widget: the window shows what this computes.
namespace HistoryPeriod {

// In the order the window's period box lists them.
enum Kind { Today, ThisWeek, ThisMonth, ThisYear, All, Range };

// Local days [first, last], either open.
struct Days
{
    std::optional<QDate> first, last;
    bool operator==(const Days &) const = default;
};
// The days of a kind of period around today; a range is from and to, in either order.
Days days(Kind kind, const QDate &today, const QDate &from = {}, const QDate &to = {});

// The moments the days span, as UTC: [start, end), the end the next day's first moment.
struct Times
{
    std::optional<QDateTime> start, end;
};
Times times(const Days &days);

// Open ends taken from the rows' own first and last moments, where there are rows.
Days filled(const Days &days, const std::optional<std::pair<QDateTime, QDateTime>> &span);

enum class Step { Day, Week, Month, Year };
Step stepFor(qint64 days);
QDate barStart(const QDate &d, Step step);
QDate nextBar(const QDate &d, Step step);

// The bars from the first day to the last: each one's first day and its first moment as UTC
// milliseconds. None where an end is open.
struct Bars
{
    Step step = Step::Day;
    std::vector<QDate> days;
    std::vector<qint64> starts;
};
Bars between(const QDate &first, const QDate &last);
Bars bars(const Days &days);

// Short, so that some sixty fit under the bars: the day alone under day bars, whose months are
// named apart.
QString barLabel(const QDate &day, Step step, const QLocale &locale);

// What a chart shows of the bars and their money in one currency: labels, values in its units,
// and the months named under day bars, each from its first bar.
struct Chart
{
    QStringList labels;
    QList<double> values;
    QList<QPair<int, QString>> groups;
    QString currency = QStringLiteral("EUR");
};
// A period's charts: one a currency, the euro first; never one of them added to another.
using Charts = QList<Chart>;
Chart chart(const std::vector<QDate> &days, const std::vector<std::int64_t> &money, Step step,
            const QLocale &locale);

} // namespace HistoryPeriod
