// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DateFormat.h"

#include <QTest>

// Checks that DateFormat writes a date and time by a pattern and a locale, and a short date with
// its weekday. Qt Test pairs each test slot with the slot of the same name ending in _data: that
// one fills a table, and the test then runs once per row, fetching the columns by name. Both
// tables use the three fixed locales below, so the expected texts don't follow the language
// settings of the machine.
class DateFormatTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void format_data();
    void format();
    void shortDate_data();
    void shortDate();
};

static const QLocale German(QLocale::German, QLocale::Germany);
static const QLocale English(QLocale::English, QLocale::UnitedStates);
static const QLocale Finnish(QLocale::Finnish, QLocale::Finland);

void DateFormatTest::format_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("text");
    // Hour, minute and second have one digit each, so padding shows: hh gives 09 where h gives 9.
    const QDateTime morning(QDate(2026, 12, 15), QTime(9, 5, 7));
    const QDateTime midnight(QDate(2026, 12, 15), QTime(0, 0));
    const QDateTime evening(QDate(2009, 12, 14), QTime(14, 23, 5));
    QTest::newRow("window date, German") << QStringLiteral("dddd, dd. mmmm yyyy") << German << morning
                                         << QStringLiteral("Dienstag, 15. Dezember 2026");
    QTest::newRow("window date, English") << QStringLiteral("dddd, dd. mmmm yyyy") << English << morning
                                          << QStringLiteral("Tuesday, 15. December 2026");
    QTest::newRow("another Monday") << QStringLiteral("dddd, dd. mmmm yyyy") << German << evening
                                    << QStringLiteral("Montag, 14. Dezember 2009");
    QTest::newRow("window time") << QStringLiteral("hh:nn:ss") << German << evening
                                 << QStringLiteral("14:23:05");
    QTest::newRow("two-digit fields")
        << QStringLiteral("hh:nn:ss") << German << morning << QStringLiteral("09:05:07");
    // The colon in a pattern stands for the locale's time separator, so Finnish gets dots.
    QTest::newRow("locale time separator")
        << QStringLiteral("hh:nn:ss") << Finnish << morning << QStringLiteral("09.05.07");
    QTest::newRow("default time") << QStringLiteral("hh:nn") << German << morning << QStringLiteral("09:05");
    QTest::newRow("default date, English")
        << QStringLiteral("ddd dd-mmm-yyyy") << English << morning << QStringLiteral("Tue 15-Dec-2026");
    // The short names are asked of QLocale because its locale data can change between Qt versions.
    // Day 2 is Tuesday, as Qt counts from Monday as 1.
    QTest::newRow("default date, German")
        << QStringLiteral("ddd dd-mmm-yyyy") << German << morning
        << QStringLiteral("%1 15-%2-2026")
               .arg(German.dayName(2, QLocale::ShortFormat), German.monthName(12, QLocale::ShortFormat));
    // Minutes have the letter n, so m stays the month in either case: MM gives 12, NN gives 05.
    QTest::newRow("letters in any case") << QStringLiteral("DD.MM.YYYY HH:NN:SS") << German << morning
                                         << QStringLiteral("15.12.2026 09:05:07");
    QTest::newRow("single letters") << QStringLiteral("d.m.yy h:n:s") << German << morning
                                    << QStringLiteral("15.12.26 9:5:7");
    QTest::newRow("other characters copied")
        << QStringLiteral("yyyy/dd, (x) - ") << German << morning << QStringLiteral("2026/15, (x) - ");
    // A pattern that names the time gets it even at midnight, unlike the empty pattern below.
    QTest::newRow("time specifiers at midnight")
        << QStringLiteral("dd hh:nn") << German << midnight << QStringLiteral("15 00:00");
    // An empty pattern gives the locale's short date, and 00:00:00 adds no time to it.
    QTest::newRow("empty format at midnight")
        << QString() << German << midnight << German.toString(QDate(2026, 12, 15), QLocale::ShortFormat);
    QTest::newRow("empty format at another time")
        << QString() << German << morning
        << German.toString(QDate(2026, 12, 15), QLocale::ShortFormat) + QStringLiteral(" 09:05:07");
}

void DateFormatTest::format()
{
    // Name and type must match the column added in the data slot, or Qt Test aborts the run.
    QFETCH(QString, pattern);
    QFETCH(QLocale, locale);
    QFETCH(QDateTime, when);
    QFETCH(QString, text);
    QCOMPARE(DateFormat::format(pattern, when, locale), text);
}

void DateFormatTest::shortDate_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("text");
    QTest::newRow("German Sunday, its dot left out")
        << German << QDate(2027, 1, 3) << QStringLiteral("So, 03.01.2027");
    QTest::newRow("German Tuesday") << German << QDate(2026, 12, 15) << QStringLiteral("Di, 15.12.2026");
    QTest::newRow("English, the whole year")
        << English << QDate(2027, 1, 3) << QStringLiteral("Sun, 1/3/2027");
    // Day 7 is Sunday. Finnish pads neither day nor month: 3.1.2027, where German has 03.01.2027.
    QTest::newRow("Finnish") << Finnish << QDate(2027, 1, 3)
                             << Finnish.dayName(7, QLocale::ShortFormat).remove(QLatin1Char('.')) +
                                    QStringLiteral(", 3.1.2027");
}

void DateFormatTest::shortDate()
{
    QFETCH(QLocale, locale);
    QFETCH(QDate, date);
    QFETCH(QString, text);
    QCOMPARE(DateFormat::shortDate(date, locale), text);
}

QTEST_GUILESS_MAIN(DateFormatTest)
#include "tst_date_format.moc"
