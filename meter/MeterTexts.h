// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/Currency.h"
#include "meter/CurrencyCodes.h"

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// The two texts the readouts show. Pure functions of the meter values and a locale.
namespace MeterTexts {

// "%.2f €" with the locale's decimal separator: cents rounded from the raw value, ties to the even
// cent, the sign only when the rounded cents are not zero.
QString moneyText(Currency::Raw amount, const QLocale &locale);
// The same in a currency (an ISO 4217 code; one not known is EUR): rounded to the currency's minor
// digits, ties to the even one, and written as the locale writes that currency, with its decimal
// separator but no thousands separator. EUR keeps the form above in every locale.
QString moneyText(Currency::Raw amount, const QString &currency, const QLocale &locale);
// The currency's symbol as the locale writes it: the locale's own where it is the locale's
// currency.
QString currencySymbol(const QString &currency, const QLocale &locale);

// The time the amount lasts at the rate, as a signed duration with hours of at least two digits
// (40:00:00, -00:00:20). Empty when both are zero; "--:--:--" when no time can be derived.
QString remainingTimeText(Currency::Raw amount, double costPerSecond, const QLocale &locale);
// The whole seconds that text shows (0 when it is empty); nothing where it shows "--:--:--".
std::optional<std::int64_t> remainingSeconds(Currency::Raw amount, double costPerSecond);

inline const QString NoTime = QStringLiteral("--:--:--");

} // namespace MeterTexts
