// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/RunRecord.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>
#include <QVector>

#include <optional>

// The rows as a spreadsheet takes them: RFC 4180 quoting, a header row, UTF-8 with a byte-order
// mark. Unless one is chosen, where the locale's decimal mark is a comma the fields are separated
// by ';', else by ','. Numbers take the locale's decimal mark, a point where ',' separates. Times
// in local time as yyyy-MM-dd and HH:mm:ss; money and rates exact, with as many decimals as they
// have (at least two).
namespace HistoryCsv {

// With people (one for each row: the team's rows), their names in a last column "Person".
QByteArray write(const QVector<RunRecord> &runs, const QLocale &locale, std::optional<QChar> separator = {},
                 const QStringList *people = nullptr);

// The separator by the locale's rule: ';' where its decimal mark is a comma, else ','.
QChar defaultSeparator(const QLocale &locale);

// The separator a user names: ";", "," or "tab"; nothing for any other.
std::optional<QChar> separatorNamed(const QString &name);

// Seconds as hh:mm:ss, the hours with two digits at least.
QString durationText(std::int64_t seconds);

// An exact amount of ten-thousandths: "12,3456", "80,00", "-0,10".
QString exactMoney(std::int64_t raw, QChar decimalMark);

} // namespace HistoryCsv
