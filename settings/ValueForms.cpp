// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/ValueForms.h"

#include "settings/CNumber.h"

#include <QStringList>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace ValueForms {

namespace {

// Turns the text of settings into integers and decimals and writes such values back as text. The
// parsers trim first and give nullopt for a malformed, incomplete or out-of-range text, never the
// part read so far. A decimal may carry a comma or a point whatever the locale, and formatting
// writes no thousands marks, so text written under one locale still reads under another. No state
// is kept between calls.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

// Takes off one matching pair of quotes, so blanks inside them survive the trimming; a lone or
// unmatched quote stays part of the text.
QString unquote(const QString &text)
{
    QString t = text.trimmed();
    if (t.size() >= 2) {
        const QChar first = t.front();
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && t.back() == first)
            t = t.mid(1, t.size() - 2);
    }
    return t;
}

std::optional<std::int32_t> parseInteger(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (i < t.size() && t[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (i + 1 < t.size() && t[i] == QLatin1Char('0') &&
               (t[i + 1] == QLatin1Char('x') || t[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    // Nothing follows the sign or prefix: an empty text, "-" and "$" all end here.
    if (i >= t.size())
        return std::nullopt;
    std::uint64_t value = 0;
    // Decimal lets 2147483648 through, one more than the largest int32, because with a minus sign
    // it is the smallest one; the unsigned case is turned away after the loop.
    const std::uint64_t max = base == 16 ? 0xFFFFFFFFull : 0x80000000ull;
    for (; i < t.size(); ++i) {
        const int d = base == 16 ? hexDigit(t[i]) : (isDigit(t[i]) ? t[i].unicode() - u'0' : -1);
        if (d < 0)
            return std::nullopt;
        value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(d);
        // Checked after every digit, so value never grows far enough to overflow 64 bits, however
        // long the text is.
        if (value > max)
            return std::nullopt;
    }
    if (base == 10) {
        if (!negative && value > 0x7FFFFFFFull)
            return std::nullopt;
        // Negated in 64 bits, since 2147483648 has no positive int32 to start from.
        return negative ? static_cast<std::int32_t>(-static_cast<std::int64_t>(value))
                        : static_cast<std::int32_t>(value);
    }
    // Hexadecimal covers all 32 bits: $FFFFFFFF is -1.
    const auto bits = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // Subtracting unsigned wraps without overflow: -$1 gives -1, and -$80000000 stays the smallest
    // int32.
    return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(bits)) : bits;
}

QString formatInteger(std::int32_t value)
{
    return QString::number(value);
}

std::optional<double> parseNumber(const QString &text)
{
    const QString t = text.trimmed();
    std::string plain;
    plain.reserve(static_cast<std::size_t>(t.size()));
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        if (t[i] == QLatin1Char('-'))
            plain += '-';
        ++i;
    }
    // The digits and separators before any exponent.
    const qsizetype begin = i;
    while (i < t.size() && (isDigit(t[i]) || t[i] == QLatin1Char(',') || t[i] == QLatin1Char('.')))
        ++i;
    const QString mantissa = t.mid(begin, i - begin);
    const qsizetype commas = mantissa.count(QLatin1Char(',')), points = mantissa.count(QLatin1Char('.'));
    QChar decimal, grouping;
    // "1.234,5" has its last mark at the comma, so the point groups and the result is 1234.5.
    if (commas > 0 && points > 0) {
        // Both: the last one is the decimal mark, the other one separates thousands.
        decimal = mantissa.at(
            std::max(mantissa.lastIndexOf(QLatin1Char(',')), mantissa.lastIndexOf(QLatin1Char('.'))));
        grouping = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        if (mantissa.count(decimal) != 1)
            return std::nullopt;
        const QString whole = mantissa.left(mantissa.indexOf(decimal));
        const QStringList groups = whole.split(grouping);
        // The leading group has one to three digits and each later one exactly three: "1234.567,8"
        // and "1.23,4" are refused.
        if (groups.first().isEmpty() || groups.first().size() > 3)
            return std::nullopt;
        for (qsizetype g = 1; g < groups.size(); ++g) {
            if (groups[g].size() != 3)
                return std::nullopt;
        }
    } else if (commas + points > 1) {
        return std::nullopt; // "1.234.567" or "1,2,3": no telling which mark is meant
    } else {
        // A single mark is always the decimal one, even before three digits: "1.234" is 1.234, not
        // 1234.
        decimal = commas ? QLatin1Char(',') : QLatin1Char('.');
    }
    int digits = 0;
    for (const QChar c : mantissa) {
        if (isDigit(c)) {
            plain += static_cast<char>(c.unicode());
            ++digits;
        } else if (c == decimal) {
            plain += '.';
        }
    }
    // Refuses a text of marks alone, such as ",", while ",5" and "5," pass.
    if (digits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        plain += 'e';
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            plain += static_cast<char>(t[i].unicode());
            ++i;
        }
        int expDigits = 0;
        for (; i < t.size() && isDigit(t[i]); ++i, ++expDigits)
            plain += static_cast<char>(t[i].unicode());
        if (expDigits == 0)
            return std::nullopt;
    }
    // Anything left over, such as the unit in "12 h", refuses the whole text.
    if (i != t.size())
        return std::nullopt;
    // The nearest double, in the C locale whatever the user's is: a value too small for a double
    // is 0 (or the nearest subnormal), one too large for it does not parse.
    char *end = nullptr;
    const double value = CNumber::strtod(plain.c_str(), &end);
    if (end != plain.c_str() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseNumber(const QString &text, const QLocale &locale)
{
    const QString mark = locale.decimalPoint();
    // Only a mark other than comma or point needs translating. It becomes a point, so a comma
    // before it can still group thousands.
    if (mark == QLatin1String(",") || mark == QLatin1String(".") || mark.isEmpty() || !text.contains(mark))
        return parseNumber(text);
    return parseNumber(QString(text).replace(mark, QStringLiteral(".")));
}

QString formatNumber(double value, const QLocale &locale)
{
    // Negative zero is written without its sign, and infinities and NaN, which parseNumber would
    // refuse, become 0 as well.
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    char buf[64];
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    // Near the largest double, 15 digits round up beyond it and would not read back: those few
    // values keep all 17 digits.
    if (!std::isfinite(std::strtod(buf, nullptr)))
        std::snprintf(buf, sizeof buf, "%.16e", value);
    // buf: [-]d.dddddddddddddde[+-]xx
    std::string s(buf);
    const bool negative = s[0] == '-';
    if (negative)
        s.erase(0, 1);
    const auto e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    // Joins the digits around the mark by position, so it does not matter which mark the C locale
    // printed. 1234.5 leaves "12345" with exponent 3 once the zeros are gone.
    std::string digits = s.substr(0, 1) + s.substr(2, e - 2);
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    QString sep = locale.decimalPoint();
    // Another mark would be unreadable to the parseNumber that takes no locale.
    if (sep != QLatin1String(",") && sep != QLatin1String("."))
        sep = QStringLiteral(".");
    QString out = negative ? QStringLiteral("-") : QString();
    // Very small and very large values take the exponent form: 0.000015 becomes 1.5E-5 and 1e15
    // becomes 1E15.
    if (exponent < -4 || exponent >= 15) {
        out += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            out += sep + QString::fromLatin1(digits.substr(1));
        out += QStringLiteral("E") + QString::number(exponent);
        return out;
    }
    if (exponent < 0) {
        // For 0.0015 the exponent is -3, so two zeros go between the mark and "15".
        out += QStringLiteral("0") + sep + QString(-exponent - 1, QLatin1Char('0')) +
               QString::fromLatin1(digits);
        return out;
    }
    const auto intDigits = static_cast<std::size_t>(exponent) + 1;
    // Puts back the zeros stripped above: 1200 has digits "12" and four integer places, so two
    // zeros follow.
    if (digits.size() <= intDigits) {
        out += QString::fromLatin1(digits) +
               QString(static_cast<qsizetype>(intDigits - digits.size()), QLatin1Char('0'));
    } else {
        out += QString::fromLatin1(digits.substr(0, intDigits)) + sep +
               QString::fromLatin1(digits.substr(intDigits));
    }
    return out;
}

// Takes the character right after the first run of h or H in the locale's long time format:
// "HH.mm.ss" gives a point. A letter or an opening quote there, or no hour at all, falls back to a
// colon.
QString timeSeparator(const QLocale &locale)
{
    const QString format = locale.timeFormat(QLocale::LongFormat);
    int i = 0;
    while (i < format.size() && format.at(i).toLower() != QLatin1Char('h'))
        ++i;
    while (i < format.size() && format.at(i).toLower() == QLatin1Char('h'))
        ++i;
    if (i < format.size() && !format.at(i).isLetter() && format.at(i) != QLatin1Char('\''))
        return QString(format.at(i));
    return QStringLiteral(":");
}

} // namespace ValueForms
