// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

#include <cstdint>
#include <optional>

// Text forms of the values in the settings file. Reading never throws: a text that does not parse
// gives nothing, and the caller takes its default.
namespace ValueForms {

// Decimal with optional sign, or hexadecimal after "$", "0x" or "0X" (up to 32 bits, taken as
// signed). Values outside the 32-bit range do not parse.
std::optional<std::int32_t> parseInteger(const QString &text);
QString formatInteger(std::int32_t value);

// Optional sign, digits with at most one decimal separator ("," or "."), optional exponent.
// With both separators, the last is the decimal mark and the other separates groups of three
// digits ("1.234,50", "1,234.50"); anything else with more than one separator does not parse.
// Only finite results parse.
std::optional<double> parseNumber(const QString &text);
// The same, taking also the locale's own decimal mark where it is neither "," nor ".".
std::optional<double> parseNumber(const QString &text, const QLocale &locale);

// General form with at most 15 significant digits and the locale's decimal separator when that is
// "," or "." (any other, such as U+066B, is written as "." so that every locale reads it); exponent
// form below 0.0001 or beyond 15 integer digits (1E-6, 1,5E20). Every finite value reads back as
// a finite one: where 15 digits would round beyond the largest double, all 17 are written.
QString formatNumber(double value, const QLocale &locale);

// The value as it is read: blanks around it dropped, then one pair of enclosing quotes.
QString unquote(const QString &text);

// The separator between hours, minutes and seconds in the locale's long time format.
QString timeSeparator(const QLocale &locale);

} // namespace ValueForms
