// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Currency.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace Currency {

// Converts between currency units and raw units by way of long double. Values bound for raw end
// here: fromUnits() scales and hands on to roundRaw(), which rounds and leaves the range check to
// this function.
std::optional<std::int64_t> toInt64(long double integral)
{
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr long double limit = 9223372036854775808.0L;
    // The range is half open: -2^63 itself still fits, 2^63 does not.
    if (!std::isfinite(integral) || integral >= limit || integral < -limit)
        return std::nullopt;
    return static_cast<std::int64_t>(integral);
}

std::optional<Raw> roundRaw(long double raw)
{
    // NaN and infinity pass through the rounding and are refused by toInt64(); 2.5 becomes 2, 3.5
    // becomes 4.
    return toInt64(std::nearbyint(raw));
}

std::optional<Raw> fromUnits(long double v)
{
    return roundRaw(v * static_cast<long double>(Scale));
}

double toUnits(Raw raw)
{
    return static_cast<double>(static_cast<long double>(raw) / static_cast<long double>(Scale));
}

double costPerSecond(Raw hourlyRate)
{
    return static_cast<double>(static_cast<long double>(hourlyRate) / 3600.0L /
                               static_cast<long double>(Scale));
}

long double timeLimitRaw(double alarmHours, double alarmMinutes, Raw hourlyRate)
{
    // 1 h 30 min gives 90 minutes; at 600000 raw an hour that costs 90 * 10000 = 900000 raw.
    const long double minutes = static_cast<long double>(alarmHours) * 60.0L + alarmMinutes;
    return minutes * (static_cast<long double>(hourlyRate) / 60.0L);
}

double timeLimitUnits(double alarmHours, double alarmMinutes, Raw hourlyRate)
{
    return static_cast<double>(timeLimitRaw(alarmHours, alarmMinutes, hourlyRate) /
                               static_cast<long double>(Scale));
}

} // namespace Currency
