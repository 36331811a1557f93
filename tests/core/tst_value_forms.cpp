// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ValueForms.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

// Pins how numbers are written as text and read back, and how integers and quoted values are read
// from stored text. Qt Test pairs each test slot with the slot of the same name plus _data: the
// data slot declares typed columns and adds rows, then the test slot runs once per row and fetches
// the columns by name. The format, parse and unquote tables compare against fixed results, while
// the three round-trip tests feed formatNumber's text to parseNumber and compare numbers. The
// slots share only two constant locales, so rows can run alone or in any order.
class ValueFormsTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void formatNumber_data();
    void formatNumber();
    void parseNumber_data();
    void parseNumber();
    void parseInteger_data();
    void parseInteger();
    void shouldKeepFourDecimalMoneyThroughWriteAndRead_data();
    void shouldKeepFourDecimalMoneyThroughWriteAndRead();
    void shouldReadBackEveryFiniteValue_data();
    void shouldReadBackEveryFiniteValue();
    void shouldReadBackUnderEveryLocale_data();
    void shouldReadBackUnderEveryLocale();
    void unquote_data();
    void unquote();
};

// The two locales differ in their decimal mark, a comma here and a point in C, so a result that
// ignored the locale would fail one of them.
static const QLocale German(QLocale::German, QLocale::Germany);
static const QLocale C(QLocale::C);

void ValueFormsTest::formatNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("german");
    QTest::addColumn<QString>("c");
    QTest::newRow("integral without separator") << 25.0 << QStringLiteral("25") << QStringLiteral("25");
    QTest::newRow("trailing zeros dropped") << 12.5 << QStringLiteral("12,5") << QStringLiteral("12.5");
    QTest::newRow("hundred") << 100.0 << QStringLiteral("100") << QStringLiteral("100");
    QTest::newRow("zero") << 0.0 << QStringLiteral("0") << QStringLiteral("0");
    // -0.0 compares equal to 0.0 but keeps its sign bit, so formatting it directly could give
    // "-0"; no sign may show.
    QTest::newRow("negative zero") << -0.0 << QStringLiteral("0") << QStringLiteral("0");
    QTest::newRow("negative amount") << -0.0056 << QStringLiteral("-0,0056") << QStringLiteral("-0.0056");
    // The border between the two forms: 0.0001 is still written out, while a tenth of it in the
    // next row becomes "1E-5", with no zero padding in the exponent.
    QTest::newRow("smallest fixed form") << 0.0001 << QStringLiteral("0,0001") << QStringLiteral("0.0001");
    QTest::newRow("below 0.0001 is exponent form")
        << 0.00001 << QStringLiteral("1E-5") << QStringLiteral("1E-5");
    QTest::newRow("one millionth") << 1e-6 << QStringLiteral("1E-6") << QStringLiteral("1E-6");
    QTest::newRow("large exponent") << 1.5e20 << QStringLiteral("1,5E20") << QStringLiteral("1.5E20");
    QTest::newRow("fifteen integer digits")
        << 123456789012345.0 << QStringLiteral("123456789012345") << QStringLiteral("123456789012345");
    // One digit past the limit of fifteen: the number is rounded to fifteen significant digits, so
    // ...3456 ends in ...346, and the form changes to an exponent.
    QTest::newRow("sixteen integer digits") << 1234567890123456.0 << QStringLiteral("1,23456789012346E15")
                                            << QStringLiteral("1.23456789012346E15");
    // The sum is 0.30000000000000004 at seventeen digits; rounding to fifteen leaves 0.3 once the
    // trailing zeros are gone.
    QTest::newRow("fifteen significant digits")
        << 0.1 + 0.2 << QStringLiteral("0,3") << QStringLiteral("0.3");
    QTest::newRow("a third") << 1.0 / 3 << QStringLiteral("0,333333333333333")
                             << QStringLiteral("0.333333333333333");
    QTest::newRow("time-limit amount") << 3.5 << QStringLiteral("3,5") << QStringLiteral("3.5");
}

void ValueFormsTest::formatNumber()
{
    QFETCH(double, value);
    QFETCH(QString, german);
    QFETCH(QString, c);
    QCOMPARE(ValueForms::formatNumber(value, German), german);
    QCOMPARE(ValueForms::formatNumber(value, C), c);
}

void ValueFormsTest::parseNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<double>("value");
    QTest::newRow("German separator") << QStringLiteral("12,5") << true << 12.5;
    // parseNumber gets no locale in this table, so a comma and a point must both work as the
    // decimal mark.
    QTest::newRow("point separator") << QStringLiteral("12.5") << true << 12.5;
    QTest::newRow("blanks around") << QStringLiteral("  12,5 ") << true << 12.5;
    QTest::newRow("five decimals") << QStringLiteral("12,34567") << true << 12.34567;
    QTest::newRow("exponent") << QStringLiteral("1E-6") << true << 1e-6;
    QTest::newRow("exponent with separator") << QStringLiteral("1,5E20") << true << 1.5e20;
    QTest::newRow("small e and plus") << QStringLiteral("2e+3") << true << 2000.0;
    QTest::newRow("negative") << QStringLiteral("-0,0056") << true << -0.0056;
    QTest::newRow("plus sign") << QStringLiteral("+3") << true << 3.0;
    QTest::newRow("leading separator") << QStringLiteral(",5") << true << 0.5;
    QTest::newRow("trailing separator") << QStringLiteral("5.") << true << 5.0;
    // In rows that do not parse, the last column is only a filler, as the test never compares it.
    QTest::newRow("empty") << QString() << false << 0.0;
    QTest::newRow("words") << QStringLiteral("abc") << false << 0.0;
    QTest::newRow("nan") << QStringLiteral("nan") << false << 0.0;
    QTest::newRow("inf") << QStringLiteral("inf") << false << 0.0;
    QTest::newRow("infinity") << QStringLiteral("-Infinity") << false << 0.0;
    // The two ends of the range differ: a number too large is refused, while one too small, in the
    // next row, is accepted as zero.
    QTest::newRow("overflows a double") << QStringLiteral("1e400") << false << 0.0;
    QTest::newRow("too small for a double is zero") << QStringLiteral("353E-353581") << true << 0.0;
    QTest::newRow("subnormal") << QStringLiteral("4,9E-324") << true << 4.9e-324;
    // When both marks occur, the last one is the decimal mark and the other separates groups:
    // "1,234.5" gives 1234.5, and "-1.234.567,25" gives -1234567.25.
    QTest::newRow("thousands separators, decimal point") << QStringLiteral("1,234.5") << true << 1234.5;
    QTest::newRow("thousands separators, decimal comma")
        << QStringLiteral("-1.234.567,25") << true << -1234567.25;
    // A repeated mark cannot be a decimal mark, and without a second kind of mark the text is
    // refused rather than read as 1234567.
    QTest::newRow("thousands without a decimal mark do not parse")
        << QStringLiteral("1.234.567") << false << 0.0;
    // Each group after the first needs exactly three digits, and "34" has two; the first may have
    // one to three, which rules out "1234" in the next row.
    QTest::newRow("groups not of three do not parse") << QStringLiteral("12.34,5") << false << 0.0;
    QTest::newRow("a leading group of four does not parse") << QStringLiteral("1234.567,5") << false << 0.0;
    QTest::newRow("two decimal marks do not parse") << QStringLiteral("1.234,5,6") << false << 0.0;
    QTest::newRow("a decimal mark before a group mark does not parse")
        << QStringLiteral("1,5.000") << false << 0.0;
    QTest::newRow("a group mark at the start does not parse") << QStringLiteral(".234,5") << false << 0.0;
    // Hexadecimal belongs to parseInteger alone, which accepts the same prefix.
    QTest::newRow("hexadecimal") << QStringLiteral("0x10") << false << 0.0;
    QTest::newRow("exponent without digits") << QStringLiteral("1e") << false << 0.0;
    QTest::newRow("two signs") << QStringLiteral("--1") << false << 0.0;
    QTest::newRow("separator alone") << QStringLiteral(",") << false << 0.0;
    QTest::newRow("text after the number") << QStringLiteral("12 €") << false << 0.0;
}

void ValueFormsTest::parseNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(double, value);
    const std::optional<double> result = ValueForms::parseNumber(text);
    // Checked before the value, because QCOMPARE leaves the function on failure and an empty
    // optional must not be dereferenced below.
    QCOMPARE(result.has_value(), parses);
    if (parses)
        QCOMPARE(*result, value);
}

void ValueFormsTest::parseInteger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("parses");
    QTest::addColumn<int>("value");
    QTest::newRow("decimal") << QStringLiteral("50") << true << 50;
    QTest::newRow("negative") << QStringLiteral("-12") << true << -12;
    QTest::newRow("blanks") << QStringLiteral(" 7 ") << true << 7;
    QTest::newRow("0x prefix") << QStringLiteral("0x1F") << true << 31;
    QTest::newRow("0X prefix") << QStringLiteral("0X1f") << true << 31;
    QTest::newRow("dollar prefix") << QStringLiteral("$1F") << true << 31;
    // Hex digits give the bit pattern, so 0xFFFFFFFF becomes -1 in two's complement, whereas
    // decimal text must lie within the signed range: 2147483648 is refused below.
    QTest::newRow("all 32 bits in hex") << QStringLiteral("$FFFFFFFF") << true << -1;
    QTest::newRow("largest") << QStringLiteral("2147483647") << true << 2147483647;
    // The LL suffix has the minus applied in 64 bits; the result fits an int, so the cast keeps
    // its value.
    QTest::newRow("smallest") << QStringLiteral("-2147483648") << true << int(-2147483648LL);
    QTest::newRow("beyond 32 bits") << QStringLiteral("2147483648") << false << 0;
    QTest::newRow("hex beyond 32 bits") << QStringLiteral("0x100000000") << false << 0;
    // A fraction is refused, not cut down to 50.
    QTest::newRow("fraction") << QStringLiteral("50.5") << false << 0;
    QTest::newRow("word true") << QStringLiteral("true") << false << 0;
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("prefix alone") << QStringLiteral("0x") << false << 0;
}

void ValueFormsTest::parseInteger()
{
    QFETCH(QString, text);
    QFETCH(bool, parses);
    QFETCH(int, value);
    const auto result = ValueForms::parseInteger(text);
    QCOMPARE(result.has_value(), parses);
    if (parses)
        QCOMPARE(*result, value);
}

void ValueFormsTest::shouldKeepFourDecimalMoneyThroughWriteAndRead_data()
{
    QTest::addColumn<double>("units");
    // 99999999999.9999 uses all fifteen digits, eleven before the mark and four after. The tags
    // have seventeen digits so that neighbouring doubles stay distinct, and newRow copies them, so
    // the temporary string may go.
    for (double v : {0.0001, 12.3456, -0.0056, 123456.789, 99999999999.9999, 0.0069, 24.84, 1e-4 * 3})
        QTest::newRow(qPrintable(QString::number(v, 'g', 17))) << v;
}

void ValueFormsTest::shouldKeepFourDecimalMoneyThroughWriteAndRead()
{
    QFETCH(double, units);
    double v = units;
    // Each result is the input of the next trip, so over ten trips, five per locale, small errors
    // would add up instead of starting afresh.
    for (int cycle = 0; cycle < 5; ++cycle) {
        for (const QLocale &locale : {German, C}) {
            const auto back = ValueForms::parseNumber(ValueForms::formatNumber(v, locale));
            QVERIFY(back);
            QCOMPARE(*back, v);
            v = *back;
        }
    }
}

void ValueFormsTest::shouldReadBackEveryFiniteValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("exact"); // at most 15 digits: the same double; else the nearest 15-digit one
    // Rounded to fifteen digits this would be 1.79769313486232E308, which lies above the largest
    // double and would be refused as an overflow. The same holds for the two rows that follow.
    QTest::newRow("largest") << std::numeric_limits<double>::max() << true;
    QTest::newRow("most negative") << -std::numeric_limits<double>::max() << true;
    QTest::newRow("just under the largest")
        << std::nextafter(std::numeric_limits<double>::max(), 0.0) << true;
    // Needs seventeen digits (2.2250738585072014E-308), so a fifteen-digit text reads back
    // slightly smaller.
    QTest::newRow("smallest normal") << std::numeric_limits<double>::min() << false;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << false;
    QTest::newRow("1e308") << 1e308 << true;
}

void ValueFormsTest::shouldReadBackEveryFiniteValue()
{
    QFETCH(double, value);
    QFETCH(bool, exact);
    for (const QLocale &locale : {German, C}) {
        const QString text = ValueForms::formatNumber(value, locale);
        const auto back = ValueForms::parseNumber(text);
        QVERIFY2(back, qPrintable(text));
        // Rounding to fifteen significant digits shifts a value by at most 5e-15 of its size, so
        // 1e-14 leaves room. For the smallest subnormal the bound itself underflows to zero, and
        // only the same double passes.
        if (exact)
            QCOMPARE(*back, value);
        else
            QVERIFY(std::abs(*back - value) <= std::abs(value) * 1e-14);
    }
}

void ValueFormsTest::unquote_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("read");
    QTest::newRow("blanks") << QStringLiteral("  12,5  ") << QStringLiteral("12,5");
    QTest::newRow("double quotes") << QStringLiteral("\"12,5\"") << QStringLiteral("12,5");
    QTest::newRow("single quotes") << QStringLiteral("'40'") << QStringLiteral("40");
    QTest::newRow("only one pair") << QStringLiteral("\"\"x\"\"") << QStringLiteral("\"x\"");
    QTest::newRow("unmatched quote stays") << QStringLiteral("\"12") << QStringLiteral("\"12");
    // Blanks are trimmed before the quotes come off and not again afterwards, so those within the
    // quotes survive.
    QTest::newRow("blanks inside quotes stay") << QStringLiteral(" \" a \" ") << QStringLiteral(" a ");
}

void ValueFormsTest::unquote()
{
    QFETCH(QString, stored);
    QFETCH(QString, read);
    QCOMPARE(ValueForms::unquote(stored), read);
}

void ValueFormsTest::shouldReadBackUnderEveryLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    // Matches every locale Qt knows, so the number of rows depends on the Qt in use. The decimal
    // mark in the tag shows which kind of locale failed.
    for (const QLocale &locale :
         QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory))
        QTest::newRow(qPrintable(locale.name() + QLatin1Char(' ') + locale.decimalPoint())) << locale;
}

void ValueFormsTest::shouldReadBackUnderEveryLocale()
{
    // Written under one locale, read under it, under C and under German: the same value, from an
    // ASCII text, whatever the locale's own decimal mark.
    QFETCH(QLocale, locale);
    const QLocale c = QLocale::c(), german(QLocale::German, QLocale::Germany);
    // No value here has more than fifteen significant digits, so rounding to fifteen loses nothing
    // and the exact == below can hold.
    for (double value : {12.5, -0.0056, 1e-6, 1.5e20, 922337203685477.0, 0.1, 25.0}) {
        const QString text = ValueForms::formatNumber(value, locale);
        // Some locales have their own digits, minus signs or decimal marks outside ASCII; none of
        // these may reach the text.
        for (const QChar ch : text)
            QVERIFY2(ch.unicode() < 128, qPrintable(text));
        for (const QLocale &reader : {locale, c, german}) {
            const auto back = ValueForms::parseNumber(text, reader);
            QVERIFY2(back && *back == value, qPrintable(text + QStringLiteral(" under ") + reader.name()));
        }
    }
    // The locale's own mark reads too.
    const QString own = QStringLiteral("12") + locale.decimalPoint() + QStringLiteral("5");
    // The mark may lie outside ASCII, such as U+066B in some Arabic locales, so the locale is
    // passed along. Comparing optionals checks presence and value in one step.
    QCOMPARE(ValueForms::parseNumber(own, locale), std::optional<double>(12.5));
}

// Runs on a QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(ValueFormsTest)
#include "tst_value_forms.moc"
