// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/MeterTexts.h"

#include "settings/ValueForms.h"

#include <cmath>
#include <cstdint>

namespace MeterTexts {

namespace {

// The magnitude of a raw amount in units of 10^-digits of the currency, rounded with ties to the
// even one; unsigned so that the most negative raw value has a magnitude too.
std::uint64_t minorUnits(Currency::Raw amount, int digits)
{
    std::uint64_t divisor = 1;
    for (int i = digits; i < 4; ++i)
        divisor *= 10;
    const std::uint64_t magnitude =
        amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    std::uint64_t units = magnitude / divisor;
    const std::uint64_t rest = magnitude % divisor;
    if (divisor > 1 && (2 * rest > divisor || (2 * rest == divisor && units % 2 == 1)))
        ++units;
    return units;
}

} // namespace

QString currencySymbol(const QString &currency, const QLocale &locale)
{
    const CurrencyCodes::Info &info = CurrencyCodes::info(currency);
    if (locale.currencySymbol(QLocale::CurrencyIsoCode) == info.Code()) {
        const QString own = locale.currencySymbol(QLocale::CurrencySymbol);
        if (!own.isEmpty())
            return own;
    }
    return info.Symbol();
}

QString moneyText(Currency::Raw amount, const QString &currency, const QLocale &locale)
{
    const CurrencyCodes::Info &info = CurrencyCodes::info(currency);
    if (info.Code() == CurrencyCodes::Default)
        return moneyText(amount, locale);
    const int digits = info.minorDigits;
    std::uint64_t scale = 1;
    for (int i = 0; i < digits; ++i)
        scale *= 10;
    const std::uint64_t units = minorUnits(amount, digits);
    QString number = QString::number(units / scale);
    if (digits > 0)
        number += locale.decimalPoint() +
                  QStringLiteral("%1").arg(units % scale, digits, 10, QLatin1Char('0'));
    // The locale's pattern for a currency: which side the symbol goes, with its space. The sign leads,
    // as in the euro's text: an excess in parentheses, as bookkeeping writes it, reads as no sign.
    const QString sign = amount < 0 && units != 0 ? locale.negativeSign() : QString();
    const QChar marker(0xFFFC);
    QString text = locale.toCurrencyString(qlonglong(1), QString(marker));
    const QString one = locale.toString(qlonglong(1));
    const qsizetype at = text.indexOf(one);
    if (at < 0 || !text.contains(marker)) // no pattern to speak of: the form EUR has
        return sign + number + QLatin1Char(' ') + currencySymbol(currency, locale);
    text.replace(at, one.size(), number);
    return sign + text.replace(marker, currencySymbol(currency, locale));
}

QString moneyText(Currency::Raw amount, const QLocale &locale)
{
    // Unsigned so that the most negative raw value has a magnitude too.
    const std::uint64_t magnitude =
        amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
    // Raw units are hundredths of a cent, and the rounding stays in integers so that ties are
    // exact: 12350 is 123 cents and a rest of 50, odd, so 1.24; 12450 is 124 and 50, even, so also
    // 1.24. A raw -50 rounds to 0 cents and loses its sign.
    std::uint64_t cents = magnitude / 100;
    const std::uint64_t rest = magnitude % 100;
    if (rest > 50 || (rest == 50 && cents % 2 == 1))
        ++cents;
    const bool negative = amount < 0 && cents != 0;
    return QStringLiteral("%1%2%3%4 €")
        .arg(negative ? QStringLiteral("-") : QString())
        .arg(cents / 100)
        .arg(locale.decimalPoint())
        .arg(static_cast<int>(cents % 100), 2, 10, QLatin1Char('0'));
}

std::optional<std::int64_t> remainingSeconds(Currency::Raw amount, double costPerSecond)
{
    if (amount == 0 && costPerSecond == 0)
        return 0;
    if (costPerSecond == 0)
        return std::nullopt;
    const long double quotient =
        static_cast<long double>(amount) / static_cast<long double>(costPerSecond) / 10000.0L;
    return Currency::toInt64(std::trunc(quotient));
}

QString remainingTimeText(Currency::Raw amount, double costPerSecond, const QLocale &locale)
{
    if (amount == 0 && costPerSecond == 0)
        return QString();
    const auto whole = remainingSeconds(amount, costPerSecond);
    if (!whole)
        return NoTime;
    const std::int64_t seconds = *whole;
    const std::uint64_t magnitude =
        seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    const QString sep = ValueForms::timeSeparator(locale);
    const QChar zero = QLatin1Char('0');
    return QStringLiteral("%1%2%3%4%5%6")
        .arg(seconds < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 3600, 2, 10, zero)
        .arg(sep)
        .arg(static_cast<int>(magnitude % 3600 / 60), 2, 10, zero)
        .arg(sep)
        .arg(static_cast<int>(magnitude % 60), 2, 10, zero);
}

} // namespace MeterTexts
