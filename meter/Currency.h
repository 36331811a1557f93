// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>

// Money as a signed 64-bit count of ten-thousandths of a euro. Conversions from floating values go
// through long double (64-bit significand on x86-64) with the default round-to-nearest, ties to even.
// A value that does not fit the raw range is refused rather than converted.
namespace Currency {

using Raw = std::int64_t;

constexpr Raw Scale = 10000;

// v currency units to raw, rounded to nearest with ties to even; nothing when v is not finite or
// the result does not fit.
std::optional<Raw> fromUnits(long double v);

// An integral long double as a 64-bit integer; nothing when it is not finite or lies at or beyond
// 2^63 in magnitude (converting such a value would be undefined).
std::optional<std::int64_t> toInt64(long double integral);

// A raw value (possibly fractional, as in the tick's arithmetic) rounded to the nearest integer.
std::optional<Raw> roundRaw(long double raw);

// raw / 10000 rounded to double: the form stored in the settings file.
double toUnits(Raw raw);

// Currency units per second for an hourly rate: (rate / 3600) / 10000 in extended precision,
// rounded to double.
double costPerSecond(Raw hourlyRate);

// The money the time limit costs at the rate, in raw units, unrounded:
// (hours * 60 + minutes) * (rate / 60).
long double timeLimitRaw(double alarmHours, double alarmMinutes, Raw hourlyRate);

// The same as a stored value: x / 10000 rounded to double, not rounded to whole raw units first.
double timeLimitUnits(double alarmHours, double alarmMinutes, Raw hourlyRate);

} // namespace Currency
