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
}
