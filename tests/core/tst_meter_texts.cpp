// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Currency.h"
#include "meter/MeterTexts.h"

#include <QTest>

#include <limits>

using Currency::Raw;

// Checks the conversions between raw amounts, which are ten-thousandths of a currency unit, and
// the texts, times and doubles made from them. Qt Test runs each slot ending in _data before its
// namesake and then calls the namesake once per row, so a table's columns and the QFETCH names
// must agree. The table tests go through MeterTexts or CurrencyCodes, and the last slots call the
// Currency arithmetic directly. Locales are passed explicitly, so the expected texts do not depend
// on the machine's default locale.
class MeterTextsTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void moneyText_data();
    void moneyText();
    void moneyTextInACurrency_data();
    void moneyTextInACurrency();
    void shouldReadAnyOtherCodeAsEuro_data();
    void shouldReadAnyOtherCodeAsEuro();
    void timeText_data();
    void timeText();
    void conversions_data();
    void conversions();
    void roundRawShouldTieToEvenWithinTheRange();
    void shouldDeriveCostPerSecondInExtendedPrecision();
    void shouldComputeTimeLimitValueMinutesFirst();
};

// Shared by several tables. German gives the decimal comma, English the decimal point, and Finnish
// the dot between hours, minutes and seconds.
static const QLocale German(QLocale::German, QLocale::Germany);
static const QLocale English(QLocale::English, QLocale::UnitedStates);
static const QLocale Finnish(QLocale::Finnish, QLocale::Finland);

void MeterTextsTest::moneyText_data()
{
    // Values streamed into a row must match the columns in order and in exact type, which is why
    // integer literals are wrapped in Raw.
    QTest::addColumn<Raw>("raw");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("25 euro") << Raw(250000) << German << QStringLiteral("25,00 €");
    // Two decimals drop the last two raw digits: 123450 is 1234.5 cents, a tie that goes to the
    // even 1234. The next row, 1235.5 cents, goes up to 1236 by the same rule.
    QTest::newRow("tie goes to the even cent below") << Raw(123450) << German << QStringLiteral("12,34 €");
    QTest::newRow("tie goes to the even cent above") << Raw(123550) << German << QStringLiteral("12,36 €");
    // One ten-thousandth past the tie is enough: 1234.51 cents is nearer to 1235, so evenness
    // plays no part.
    QTest::newRow("above the tie rounds up") << Raw(123451) << German << QStringLiteral("12,35 €");
    // The sign follows the rounded cents, not the raw amount. Here -0.56 cents becomes -1 and
    // keeps its minus, while -42 and -50 below both round to 0 and must lose it.
    QTest::newRow("a negative cent keeps its sign") << Raw(-56) << German << QStringLiteral("-0,01 €");
    QTest::newRow("rounds to zero without a sign") << Raw(-42) << German << QStringLiteral("0,00 €");
    QTest::newRow("negative tie to zero has no sign") << Raw(-50) << German << QStringLiteral("0,00 €");
    // -1.5 cents goes to -2 and, in the next row, -2.5 cents goes to -2 as well: ties go to even
    // on both sides of zero, not away from it or toward it.
    QTest::newRow("negative tie goes to the even cent") << Raw(-150) << German << QStringLiteral("-0,02 €");
    QTest::newRow("negative amounts round like positive ones")
        << Raw(-250) << German << QStringLiteral("-0,02 €");
    QTest::newRow("zero") << Raw(0) << German << QStringLiteral("0,00 €");
    QTest::newRow("no thousands separator") << Raw(10000000000) << German << QStringLiteral("1000000,00 €");
    QTest::newRow("English separator") << Raw(123450) << English << QStringLiteral("12.34 €");
    // The extremes of the 64-bit range must survive formatting. The smallest value has no positive
    // counterpart in Raw, so negating it before formatting would overflow.
    QTest::newRow("largest raw value")
        << std::numeric_limits<Raw>::max() << German << QStringLiteral("922337203685477,58 €");
    QTest::newRow("smallest raw value")
        << std::numeric_limits<Raw>::min() << German << QStringLiteral("-922337203685477,58 €");
}

void MeterTextsTest::moneyText()
{
    QFETCH(Raw, raw);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(MeterTexts::moneyText(raw, locale), text);
}

void MeterTextsTest::moneyTextInACurrency_data()
{
    QTest::addColumn<Raw>("raw");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    // Same language as German but another territory: the CHF rows show that the territory decides
    // the decimal sign, a point for Switzerland and a comma for Germany.
    const QLocale Swiss(QLocale::German, QLocale::Switzerland);
    const QLocale British(QLocale::English, QLocale::UnitedKingdom);
    // Spelled out by code point because a no-break space looks like an ordinary one in the source,
    // yet a text with the wrong one would fail the comparison.
    const QString nbsp(QChar(0x00A0));
    QTest::newRow("EUR as ever") << Raw(123450) << QStringLiteral("EUR") << German << QStringLiteral("12,34 €");
    QTest::newRow("EUR as ever in English") << Raw(123450) << QStringLiteral("EUR") << English
                                            << QStringLiteral("12.34 €");
    QTest::newRow("USD in German after the number")
        << Raw(123450) << QStringLiteral("USD") << German << QStringLiteral("12,34") + nbsp + QStringLiteral("$");
    QTest::newRow("USD in English before it") << Raw(123450) << QStringLiteral("USD") << English
                                              << QStringLiteral("$12.34");
    // The minus stands before the symbol, not between symbol and number. -12345.67 cents rounds to
    // -12346, hence 123.46.
    QTest::newRow("USD negative excess in English")
        << Raw(-1234567) << QStringLiteral("USD") << English << QStringLiteral("-$123.46");
    QTest::newRow("USD no thousands separator")
        << Raw(10000000000) << QStringLiteral("USD") << English << QStringLiteral("$1000000.00");
    // The number of minor digits sets the rounding step. Without any, a whole unit is 10000 raw,
    // so 1234567 is 123.4567 and shows as 123.
    QTest::newRow("JPY has no minor digits")
        << Raw(1234567) << QStringLiteral("JPY") << German << QStringLiteral("123") + nbsp + QStringLiteral("¥");
    // 25000 raw is 2.5 yen and goes to the even 2; -35000 below is -3.5 and goes to -4.
    QTest::newRow("JPY tie goes to the even yen")
        << Raw(25000) << QStringLiteral("JPY") << German << QStringLiteral("2") + nbsp + QStringLiteral("¥");
    QTest::newRow("JPY negative")
        << Raw(-35000) << QStringLiteral("JPY") << German << QStringLiteral("-4") + nbsp + QStringLiteral("¥");
    QTest::newRow("JPY below half a yen has no sign")
        << Raw(-4999) << QStringLiteral("JPY") << German << QStringLiteral("0") + nbsp + QStringLiteral("¥");
    QTest::newRow("KWD has three")
        << Raw(123456) << QStringLiteral("KWD") << German << QStringLiteral("12,346") + nbsp + QStringLiteral("KWD");
    // With three digits the step is 10 raw: 123455 is 12345.5 steps and goes to the even 12346.
    // The row above reaches the same text from 12345.6 by plain rounding.
    QTest::newRow("KWD tie goes to the even fils")
        << Raw(123455) << QStringLiteral("KWD") << German << QStringLiteral("12,346") + nbsp + QStringLiteral("KWD");
    // Exactly half a step below zero ties to 0, and the sign goes with it.
    QTest::newRow("KWD negative")
        << Raw(-5) << QStringLiteral("KWD") << German << QStringLiteral("0,000") + nbsp + QStringLiteral("KWD");
    QTest::newRow("KWD smallest") << std::numeric_limits<Raw>::min() << QStringLiteral("KWD") << German
                                  << QStringLiteral("-922337203685477,581") + nbsp + QStringLiteral("KWD");
    QTest::newRow("GBP in Britain") << Raw(-123450) << QStringLiteral("GBP") << British
                                    << QStringLiteral("-£12.34");
    // Rounding carries into the whole units: 999.99 pence becomes 1000, shown as 10,00.
    QTest::newRow("GBP in German")
        << Raw(99999) << QStringLiteral("GBP") << German << QStringLiteral("10,00") + nbsp + QStringLiteral("£");
    QTest::newRow("CHF in Switzerland") << Raw(123450) << QStringLiteral("CHF") << Swiss
                                        << QStringLiteral("12.34") + nbsp + QStringLiteral("CHF");
    QTest::newRow("CHF in Germany")
        << Raw(123450) << QStringLiteral("CHF") << German << QStringLiteral("12,34") + nbsp + QStringLiteral("CHF");
}

void MeterTextsTest::moneyTextInACurrency()
{
    QFETCH(Raw, raw);
    QFETCH(QString, currency);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(MeterTexts::moneyText(raw, currency, locale), text);
}

// Codes must match exactly: neither letter case nor surrounding spaces are repaired, so even near
// misses of USD end up as euro.
void MeterTextsTest::shouldReadAnyOtherCodeAsEuro_data()
{
    QTest::addColumn<QString>("code");
    QTest::newRow("empty") << QString();
    QTest::newRow("unknown") << QStringLiteral("XYZ");
    QTest::newRow("small letters") << QStringLiteral("usd");
    QTest::newRow("too long") << QStringLiteral("USDX");
    QTest::newRow("too short") << QStringLiteral("US");
    QTest::newRow("spaces") << QStringLiteral(" USD");
    QTest::newRow("a number") << QStringLiteral("840");
}

void MeterTextsTest::shouldReadAnyOtherCodeAsEuro()
{
    QFETCH(QString, code);
    QCOMPARE(CurrencyCodes::normalized(code), QStringLiteral("EUR"));
    QCOMPARE(CurrencyCodes::info(code).minorDigits, 2);
    // The code goes in as it stands, not normalized first, so this also checks that moneyText
    // applies the same fallback itself.
    QCOMPARE(MeterTexts::moneyText(123450, code, German), QStringLiteral("12,34 €"));
}

void MeterTextsTest::timeText_data()
{
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<Raw>("rate");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::newRow("an hour of money") << Raw(250000) << Raw(250000) << German << QStringLiteral("01:00:00");
    QTest::newRow("half an hour") << Raw(125000) << Raw(250000) << German << QStringLiteral("00:30:00");
    // 1 euro at 25 per hour lasts 3600 / 25 = 144 seconds, which is 2 minutes 24.
    QTest::newRow("one euro at 25") << Raw(10000) << Raw(250000) << German << QStringLiteral("00:02:24");
    // The cost per second of 36 per hour is a double slightly above 0.01, so the quotient falls
    // just short of 3600 and is cut, not rounded, to 3599. Rounding the seconds would break this
    // row and its neighbours.
    QTest::newRow("36 at 36 is a second short")
        << Raw(360000) << Raw(360000) << German << QStringLiteral("00:59:59");
    QTest::newRow("45 at 45 is a second short")
        << Raw(450000) << Raw(450000) << German << QStringLiteral("00:59:59");
    QTest::newRow("90 at 90 is a second short")
        << Raw(900000) << Raw(900000) << German << QStringLiteral("00:59:59");
    // A zero rate allows no division, so the amount decides: nothing left gives an empty text, any
    // money gives NoTime.
    QTest::newRow("nothing at rate 0 is empty") << Raw(0) << Raw(0) << German << QString();
    QTest::newRow("money at rate 0 has no time") << Raw(10000) << Raw(0) << German << MeterTexts::NoTime;
    QTest::newRow("nothing at a rate") << Raw(0) << Raw(250000) << German << QStringLiteral("00:00:00");
    // Seconds are cut toward zero: -0.0056 / 0.00694 is about -0.8 and becomes 0, without a sign.
    // The next row gives about -10.008 and becomes -10.
    QTest::newRow("less than a second below zero")
        << Raw(-56) << Raw(250000) << German << QStringLiteral("00:00:00");
    QTest::newRow("ten seconds over") << Raw(-695) << Raw(250000) << German << QStringLiteral("-00:00:10");
    // Hours run on past 24 instead of turning into days or wrapping round.
    QTest::newRow("1000 euro at 25 is 40 hours")
        << Raw(10000000) << Raw(250000) << German << QStringLiteral("40:00:00");
    QTest::newRow("24 hours at 25") << Raw(6000000) << Raw(250000) << German << QStringLiteral("24:00:00");
    QTest::newRow("24 hours at 36") << Raw(8640000) << Raw(360000) << German << QStringLiteral("23:59:59");
    QTest::newRow("a year and more") << Raw(2400000000) << Raw(250000) << German
                                     << QStringLiteral("9600:00:00");
    QTest::newRow("English") << Raw(250000) << Raw(250000) << English << QStringLiteral("01:00:00");
    QTest::newRow("Finnish separator") << Raw(250000) << Raw(250000) << Finnish << QStringLiteral("01.00.00");
    // About 9.2e14 units at 0.0001 per hour last some 3.3e22 seconds, more than a 64-bit integer
    // holds, so NoTime is expected instead of an overflowed number.
    QTest::newRow("beyond 64-bit seconds")
        << std::numeric_limits<Raw>::max() << Raw(1) << German << MeterTexts::NoTime;
}

void MeterTextsTest::timeText()
{
    QFETCH(Raw, amount);
    QFETCH(Raw, rate);
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QCOMPARE(MeterTexts::remainingTimeText(amount, Currency::costPerSecond(rate), locale), text);
}

void MeterTextsTest::conversions_data()
{
    QTest::addColumn<double>("units");
    QTest::addColumn<bool>("fits");
    QTest::addColumn<Raw>("raw");
    QTest::newRow("four decimals") << 12.3456 << true << Raw(123456);
    QTest::newRow("five decimals round") << 12.34567 << true << Raw(123457);
    // In double arithmetic 0.00005 * 10000 is exactly 0.5 and would go to the even 0; the extended
    // product keeps the excess of the stored double and rounds up.
    QTest::newRow("extended precision decides") << 0.00005 << true << Raw(1);
    QTest::newRow("negative") << -0.0056 << true << Raw(-56);
    // Scaled by 10000 this is 9e18, below the limit of about 9.22e18; 1e15 in the next row would
    // become 1e19.
    QTest::newRow("largest that fits") << 900000000000000.0 << true << Raw(9000000000000000000);
    QTest::newRow("beyond the raw range") << 1e15 << false << Raw(0);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << false << Raw(0);
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << false << Raw(0);
}

void MeterTextsTest::conversions()
{
    QFETCH(double, units);
    QFETCH(bool, fits);
    QFETCH(Raw, raw);
    const auto result = Currency::fromUnits(static_cast<long double>(units));
    QCOMPARE(result.has_value(), fits);
    // A result without a value must not be dereferenced, so rows that do not fit check only that
    // it is empty.
    if (fits)
        QCOMPARE(*result, raw);
}

void MeterTextsTest::roundRawShouldTieToEvenWithinTheRange()
{
    // Ties to even where the tie is exact; 2^63 is the first value beyond the range.
    QCOMPARE(*Currency::roundRaw(12.5L), Raw(12));
    QCOMPARE(*Currency::roundRaw(13.5L), Raw(14));
    QCOMPARE(*Currency::roundRaw(-1.5L), Raw(-2));
    QCOMPARE(*Currency::roundRaw(-0.5L), Raw(0));
    QVERIFY(!Currency::roundRaw(9223372036854775808.0L));
    // The range is not symmetric: -2^63 is itself a Raw value and must be accepted, although +2^63
    // is refused.
    QCOMPARE(*Currency::roundRaw(-9223372036854775808.0L), std::numeric_limits<Raw>::min());
}

void MeterTextsTest::shouldDeriveCostPerSecondInExtendedPrecision()
{
    QCOMPARE(Currency::costPerSecond(250000), 0x1.c71c71c71c71cp-8); // 25 / 3600, to the nearest double
    QCOMPARE(Currency::costPerSecond(360000), 0.01);
    // The rounded value lies just above 0.01, which is why 36 € last 3599 seconds.
    QVERIFY(static_cast<long double>(Currency::costPerSecond(360000)) > 0.01L);
    QCOMPARE(Currency::costPerSecond(0), 0.0);
    QCOMPARE(Currency::toUnits(123457), 12.3457);
}

void MeterTextsTest::shouldComputeTimeLimitValueMinutesFirst()
{
    // A quarter of an hour at 25 per hour is 6.25, or 62500 raw. timeLimitRaw returns an unrounded
    // long double, so it passes through roundRaw before the comparison with a Raw.
    QCOMPARE(*Currency::roundRaw(Currency::timeLimitRaw(0, 15, 250000)), Raw(62500));
    QCOMPARE(Currency::timeLimitUnits(0, 15, 250000), 6.25);
    QCOMPARE(*Currency::roundRaw(Currency::timeLimitRaw(1, 15, 250000)), Raw(312500));
    QCOMPARE(*Currency::roundRaw(Currency::timeLimitRaw(24, 0, 250000)), Raw(6000000));
    QCOMPARE(Currency::timeLimitRaw(0, 0, 250000), 0.0L);
}

// Supplies main() with a core application only, so the tests need no display.
QTEST_GUILESS_MAIN(MeterTextsTest)
#include "tst_meter_texts.moc"
