// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/Currency.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// The two texts the readouts show. Pure functions of the meter values and a locale.
namespace MeterTexts {

// "%.2f €" with the locale's decimal separator: cents rounded from the raw value, ties to the even
// cent, the sign only when the rounded cents are not zero.
QString moneyText(Currency::Raw amount, const QLocale &locale);

// The time the amount lasts at the rate, as a signed duration with hours of at least two digits
// (40:00:00, -00:00:20). Empty when both are zero; "--:--:--" when no time can be derived.
QString remainingTimeText(Currency::Raw amount, double costPerSecond, const QLocale &locale);
// The whole seconds that text shows (0 when it is empty); nothing where it shows "--:--:--".
std::optional<std::int64_t> remainingSeconds(Currency::Raw amount, double costPerSecond);

inline const QString NoTime = QStringLiteral("--:--:--");

} // namespace MeterTexts
