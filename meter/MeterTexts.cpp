// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/MeterTexts.h"

#include "settings/ValueForms.h"

#include <cmath>
#include <cstdint>

namespace MeterTexts {

QString moneyText(Currency::Raw amount, const QLocale &locale)
{
    // Unsigned so that the most negative raw value has a magnitude too.
    const std::uint64_t magnitude =
        amount < 0 ? 0 - static_cast<std::uint64_t>(amount) : static_cast<std::uint64_t>(amount);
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
