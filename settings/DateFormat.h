// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// The date and time formats of the status bar: "dd", "ddd", "dddd", "mmm", "mmmm", "yyyy", "hh",
// "nn", "ss" and ":" (the locale's time separator); letters in any case, other characters copied.
// Names and separators come from the locale. An empty format gives the locale's short date and,
// unless the time is midnight, a space and the long time.
namespace DateFormat {
QString format(const QString &pattern, const QDateTime &when, const QLocale &locale);
// A short form of a date for a narrow place: the weekday's abbreviation without its dot and the
// locale's numeric date with the whole year ("So, 03.01.2027", "Sun, 1/3/2027").
QString shortDate(const QDate &date, const QLocale &locale);
}
