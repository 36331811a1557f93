// SPDX-License-Identifier: GPL-3.0-or-later
// The periods of Verlauf without a window: each kind's days at the ends of months and years and
// on leap days, the moments those days span in Berlin across the changes of the clocks, "Alle"
// taking the rows' own first and last day, and the bars' steps, starts and labels.
#include "BerlinTime.h"
#include "history/HistoryPeriod.h"
#include "meter/Currency.h"

#include <QTest>


using namespace HistoryPeriod;

namespace {

// The tests' days begin in Berlin.
const BerlinTime berlin;

// Labels such as "5.1." and "Januar 2026" are compared as text, so the locale is fixed here and
// does not come from the machine that runs the tests.
const QLocale german(QLocale::German, QLocale::Germany);

} // namespace

// Lets an optional date be a column for addColumn and QFETCH. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace and before the first test that uses the type.
Q_DECLARE_METATYPE(std::optional<QDate>)

class HistoryPeriodTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The kind travels as an int and is cast back in the test. The expected ends are optional
    // because an open end is a valid result, not a missing one.
    void eachKindShouldTakeItsDays_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<std::optional<QDate>>("first");
        QTest::addColumn<std::optional<QDate>>("last");
        // These are backwards on purpose, 20 May before 3 May. The test body writes the same two
        // dates out again in its call of days, so both places must change together.
        const QDate from(2026, 5, 20), to(2026, 5, 3);
        const auto day = [](int y, int m, int d) { return std::optional<QDate>(QDate(y, m, d)); };
        QTest::newRow("today, a leap day") << int(Today) << QDate(2024, 2, 29) << day(2024, 2, 29) << day(2024, 2, 29);
        // 1 January 2025 is a Wednesday: two days back give Monday 30 December 2024, and six days
        // on from there Sunday 5 January, so the week crosses both month and year.
        QTest::newRow("the week over the new year, from its Monday")
            << int(ThisWeek) << QDate(2025, 1, 1) << day(2024, 12, 30) << day(2025, 1, 5);
        // Sunday closes the week and does not open the next: from 29 March the Monday is six days
        // back, the 23rd.
        QTest::newRow("the week on its Sunday, the clocks' change")
            << int(ThisWeek) << QDate(2026, 3, 29) << day(2026, 3, 23) << day(2026, 3, 29);
        // The same week seen from its other end: on a Monday there is nothing to step back.
        QTest::newRow("the week on its Monday") << int(ThisWeek) << QDate(2026, 3, 23) << day(2026, 3, 23)
                                                << day(2026, 3, 29);
        QTest::newRow("a leap February") << int(ThisMonth) << QDate(2024, 2, 10) << day(2024, 2, 1) << day(2024, 2, 29);
        QTest::newRow("a plain February") << int(ThisMonth) << QDate(2025, 2, 28) << day(2025, 2, 1)
                                          << day(2025, 2, 28);
        QTest::newRow("the month on its last day") << int(ThisMonth) << QDate(2026, 12, 31) << day(2026, 12, 1)
                                                   << day(2026, 12, 31);
        QTest::newRow("a month of thirty days") << int(ThisMonth) << QDate(2026, 4, 1) << day(2026, 4, 1)
                                                << day(2026, 4, 30);
        QTest::newRow("the year on its last day") << int(ThisYear) << QDate(2024, 12, 31) << day(2024, 1, 1)
                                                  << day(2024, 12, 31);
        QTest::newRow("the year on its first day") << int(ThisYear) << QDate(2025, 1, 1) << day(2025, 1, 1)
                                                   << day(2025, 12, 31);
        // The kind alone cannot know these ends; they stay empty until filled gets the span of the
        // rows.
        QTest::newRow("all: both ends open") << int(All) << QDate(2026, 5, 10) << std::optional<QDate>()
                                             << std::optional<QDate>();
        // The ends come out in order, 3 May to 20 May, and today, 1 January, plays no part.
        QTest::newRow("a range given backwards") << int(Range) << QDate(2026, 1, 1) << std::optional(to)
                                                 << std::optional(from);
    }
    void eachKindShouldTakeItsDays()
    {
        QFETCH(int, kind);
        QFETCH(QDate, today);
        QFETCH(std::optional<QDate>, first);
        QFETCH(std::optional<QDate>, last);
        // The chosen dates are handed over for each kind, so the rows other than the range also
        // show that these dates do not leak into their result.
        const Days d = days(Kind(kind), today, QDate(2026, 5, 20), QDate(2026, 5, 3));
        QCOMPARE(d.first, first);
        QCOMPARE(d.last, last);
    }

    void daysShouldSpanTheirLocalMoments_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<qint64>("hours");
        // Berlin is one hour ahead of UTC in winter, so its midnight is 23:00 UTC the day before.
        // The end is the midnight after the last day, not the last day's own last moment.
        QTest::newRow("a winter day") << QDate(2026, 1, 15) << QDate(2026, 1, 15) << utc("2026-01-14T23:00:00")
                                      << utc("2026-01-15T23:00:00") << qint64(24);
        // The day begins at one hour ahead of UTC and ends at two: from 23:00 to 22:00 the next
        // day is 23 hours.
        QTest::newRow("the spring's short day") << QDate(2026, 3, 29) << QDate(2026, 3, 29)
                                                << utc("2026-03-28T23:00:00") << utc("2026-03-29T22:00:00")
                                                << qint64(23);
        // The reverse of spring: it begins two hours ahead and ends one ahead, 22:00 to 23:00 the
        // next day, 25 hours.
        QTest::newRow("the autumn's long day") << QDate(2026, 10, 25) << QDate(2026, 10, 25)
                                               << utc("2026-10-24T22:00:00") << utc("2026-10-25T23:00:00")
                                               << qint64(25);
        QTest::newRow("a summer week over the end of a month")
            << QDate(2026, 6, 29) << QDate(2026, 7, 5) << utc("2026-06-28T22:00:00") << utc("2026-07-05T22:00:00")
            << qint64(7 * 24);
        // The hour lost in March comes back in October, so the sum is 366 whole days, 8784 hours.
        QTest::newRow("a leap year, the clocks changed twice") << QDate(2024, 1, 1) << QDate(2024, 12, 31)
                                                               << utc("2023-12-31T23:00:00")
                                                               << utc("2024-12-31T23:00:00") << qint64(366 * 24);
    }
    void daysShouldSpanTheirLocalMoments()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(qint64, hours);
        const Times t = times({first, last});
        // QVERIFY leaves the test when it fails, so the optionals below are not dereferenced while
        // empty.
        QVERIFY(t.start && t.end);
        QCOMPARE(*t.start, start);
        QCOMPARE(*t.end, end);
        QCOMPARE(t.start->secsTo(*t.end), hours * 3600);
        // QDateTime compares moments, and an equal moment in local time would pass the comparisons
        // above. That the results are held in UTC needs its own check.
        QCOMPARE(t.start->timeSpec(), Qt::UTC);
        QCOMPARE(t.end->timeSpec(), Qt::UTC);
    }

    void openEndsShouldStayOpenInTime()
    {
        const Times all = times({});
        QVERIFY(!all.start && !all.end);
        // Each end is converted by itself. The clocks change only later on 29 March, so its
        // midnight is still one hour ahead of UTC.
        const Times since = times({QDate(2026, 3, 29), std::nullopt});
        QCOMPARE(since.start, std::optional(utc("2026-03-28T23:00:00")));
        QVERIFY(!since.end);
    }

    void allShouldTakeTheRowsOwnFirstAndLastDay_data()
    {
        QTest::addColumn<std::optional<QDate>>("chosenFirst");
        QTest::addColumn<std::optional<QDate>>("chosenLast");
        QTest::addColumn<bool>("rows");
        QTest::addColumn<std::optional<QDate>>("first");
        QTest::addColumn<std::optional<QDate>>("last");
        const std::optional<QDate> open;
        // The rows: from half past midnight in Berlin, a day later than in UTC, to half past
        // eleven in the evening of a summer day, the same day in both.
        QTest::newRow("all, the local days of the rows")
            << open << open << true << std::optional(QDate(2025, 3, 10)) << std::optional(QDate(2026, 6, 1));
        // Without rows there is nothing to take the days from, and the ends stay open instead of
        // falling back to some date.
        QTest::newRow("all, no rows: open") << open << open << false << open << open;
        // The given 1 January 2025 stays although the first row is from March; only the missing
        // end is filled.
        QTest::newRow("an open end alone") << std::optional(QDate(2025, 1, 1)) << open << true
                                           << std::optional(QDate(2025, 1, 1)) << std::optional(QDate(2026, 6, 1));
        // The rows reach beyond January 2026 on both sides, yet they do not widen a period whose
        // ends are set.
        QTest::newRow("given ends kept") << std::optional(QDate(2026, 1, 1)) << std::optional(QDate(2026, 1, 31))
                                         << true << std::optional(QDate(2026, 1, 1))
                                         << std::optional(QDate(2026, 1, 31));
    }
    void allShouldTakeTheRowsOwnFirstAndLastDay()
    {
        QFETCH(std::optional<QDate>, chosenFirst);
        QFETCH(std::optional<QDate>, chosenLast);
        QFETCH(bool, rows);
        QFETCH(std::optional<QDate>, first);
        QFETCH(std::optional<QDate>, last);
        // Left empty, this stands for a history without rows.
        std::optional<std::pair<QDateTime, QDateTime>> span;
        if (rows)
            span = std::pair(utc("2025-03-09T23:30:00"), utc("2026-06-01T21:30:00"));
        const Days d = filled({chosenFirst, chosenLast}, span);
        QCOMPARE(d.first, first);
        QCOMPARE(d.last, last);
    }

    void barsShouldStepByTheLengthOfThePeriod_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<QDate>("last");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("count");
        QTest::addColumn<QDate>("firstBar");
        QTest::addColumn<QDate>("lastBar");
        QTest::addColumn<QString>("firstLabel");
        QTest::addColumn<QString>("lastLabel");
        const QDate d(2026, 1, 7); // a Wednesday
        QTest::newRow("one day") << d << d << int(Step::Day) << 1 << d << d << QStringLiteral("7")
                                 << QStringLiteral("7");
        // The last length that still gets day bars: 7 January and 61 days more is 9 March.
        QTest::newRow("62 days, each its bar")
            << d << d.addDays(61) << int(Step::Day) << 62 << d << d.addDays(61) << QStringLiteral("7")
            << QStringLiteral("9");
        // One day more turns to weeks. The first bar starts on Monday 5 January, before the period
        // itself, and the last on 9 March, nine weeks later: ten bars.
        QTest::newRow("63 days, weeks from Monday")
            << d << d.addDays(62) << int(Step::Week) << 10 << QDate(2026, 1, 5) << QDate(2026, 3, 9)
            << QStringLiteral("5.1.") << QStringLiteral("9.3.");
        // The limit counts days, not bars: 62 * 7 = 434 days are still weeks, though starting on a
        // Wednesday they touch 63 of them.
        QTest::newRow("62 weeks still weeks") << d << d.addDays(62 * 7 - 1) << int(Step::Week) << 63
                                              << QDate(2026, 1, 5) << QDate(2027, 3, 15) << QStringLiteral("5.1.")
                                              << QStringLiteral("15.3.");
        QTest::newRow("a day more, months from the first")
            << d << d.addDays(62 * 7) << int(Step::Month) << 15 << QDate(2026, 1, 1) << QDate(2027, 3, 1)
            << QStringLiteral("01/26") << QStringLiteral("03/27");
        QTest::newRow("days over a leap day") << QDate(2024, 2, 27) << QDate(2024, 3, 2) << int(Step::Day) << 5
                                              << QDate(2024, 2, 27) << QDate(2024, 3, 2) << QStringLiteral("27")
                                              << QStringLiteral("2");
        QTest::newRow("months over a leap February")
            << QDate(2023, 12, 15) << QDate(2025, 3, 31) << int(Step::Month) << 16 << QDate(2023, 12, 1)
            << QDate(2025, 3, 1) << QStringLiteral("12/23") << QStringLiteral("03/25");
        // The same holds here: 62 * 31 = 1922 days end on 12 April 2031 and touch 64 months, more
        // than 62 bars.
        QTest::newRow("62 months of 31 days still months")
            << d << d.addDays(62 * 31 - 1) << int(Step::Month) << 64 << QDate(2026, 1, 1) << QDate(2031, 4, 1)
            << QStringLiteral("01/26") << QStringLiteral("04/31");
        QTest::newRow("a day more, years") << d << d.addDays(62 * 31) << int(Step::Year) << 6 << QDate(2026, 1, 1)
                                           << QDate(2031, 1, 1) << QStringLiteral("2026") << QStringLiteral("2031");
    }
    void barsShouldStepByTheLengthOfThePeriod()
    {
        QFETCH(QDate, first);
        QFETCH(QDate, last);
        QFETCH(int, step);
        QFETCH(int, count);
        QFETCH(QDate, firstBar);
        QFETCH(QDate, lastBar);
        QFETCH(QString, firstLabel);
        QFETCH(QString, lastLabel);
        const Bars b = bars({first, last});
        QCOMPARE(int(b.step), step);
        // The count is at least one in each row, so once this passes front and back have an
        // element to read.
        QCOMPARE(int(b.days.size()), count);
        QCOMPARE(b.starts.size(), b.days.size());
        QCOMPARE(b.days.front(), firstBar);
        QCOMPARE(b.days.back(), lastBar);
        for (std::size_t i = 0; i < b.days.size(); ++i) {
            QCOMPARE(b.starts[i], b.days[i].startOfDay().toMSecsSinceEpoch());
            // The first bar has no predecessor. From the second on, each must be what nextBar
            // gives for the one before, which rules out gaps and doubled bars.
            if (i > 0)
                QCOMPARE(b.days[i], nextBar(b.days[i - 1], b.step));
        }
        // No money is passed, so the chart must still give one label and one zero for each bar.
        const Chart c = chart(b.days, {}, b.step, german);
        QCOMPARE(c.labels.size(), count);
        QCOMPARE(c.labels.front(), firstLabel);
        QCOMPARE(c.labels.back(), lastLabel);
        QCOMPARE(c.values, QList<double>(count, 0.0));
    }

    void barsShouldStartAtTheirLocalMidnight()
    {
        // Across the spring's change: the short day's bar ends an hour early.
        const Bars spring = bars({QDate(2026, 3, 28), QDate(2026, 3, 30)});
        // The starts lie 24 and then 23 hours apart; adding a fixed 24 hours would put the third
        // an hour late.
        QCOMPARE(spring.starts,
                 (std::vector<qint64>{utc("2026-03-27T23:00:00").toMSecsSinceEpoch(),
                                      utc("2026-03-28T23:00:00").toMSecsSinceEpoch(),
                                      utc("2026-03-29T22:00:00").toMSecsSinceEpoch()}));
        // Bars need both ends: with none, or with only the first, the lists come back empty.
        QVERIFY(bars({}).days.empty());
        QVERIFY(bars({QDate(2026, 3, 28), std::nullopt}).starts.empty());
    }

    void dayBarsShouldNameTheirMonthsAndCarryTheirMoney()
    {
        const Bars b = bars({QDate(2026, 1, 30), QDate(2026, 2, 2)});
        // Three amounts for four bars. They are whole numbers in units of Currency::Scale and are
        // divided by it for the chart: 12345 becomes 1.2345, Scale * 3 becomes 3.0.
        const Chart c = chart(b.days, {12345, 0, Currency::Scale * 3}, b.step, german);
        QCOMPARE(c.labels, (QStringList{QStringLiteral("30"), QStringLiteral("31"), QStringLiteral("1"),
                                        QStringLiteral("2")}));
        QCOMPARE(c.values, (QList<double>{1.2345, 0.0, 3.0, 0.0})); // a bar without its money: none
        // Each name goes with the index of the first bar of its month: 30 January is bar 0, 1
        // February bar 2.
        QCOMPARE(c.groups, (QList<QPair<int, QString>>{{0, QStringLiteral("Januar 2026")},
                                                       {2, QStringLiteral("Februar 2026")}}));
        // Longer bars name their own months or years: no names under them.
        const Bars weeks = bars({QDate(2026, 1, 1), QDate(2026, 6, 30)});
        QVERIFY(chart(weeks.days, {}, weeks.step, german).groups.isEmpty());
        // An empty list of bars is valid input and gives an empty chart.
        QVERIFY(chart({}, {}, Step::Day, german).labels.isEmpty());
    }
};

// Dates, locales and strings need only a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(HistoryPeriodTest)
#include "tst_history_period.moc"
