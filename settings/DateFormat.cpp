// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/DateFormat.h"

#include "settings/ValueForms.h"

namespace DateFormat {

namespace {

// The width is a minimum: 7 gives "07", while a longer number would keep its digits.
QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// One run of a specifier letter; further lengths follow the same family (d, m, yy, h, n, s).
QString run(QChar letter, qsizetype count, const QDateTime &when, const QLocale &locale)
{
    const QDate date = when.date();
    const QTime time = when.time();
    switch (letter.toLower().unicode()) {
    case u'd':
        if (count == 1)
            return QString::number(date.day());
        if (count == 2)
            return twoDigits(date.day());
        if (count == 3)
            return locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
        if (count == 4)
            return locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
        // Five letters give the locale's whole short date, six or more its long one.
        if (count == 5)
            return locale.toString(date, QLocale::ShortFormat);
        return locale.toString(date, QLocale::LongFormat);
    case u'm':
        if (count == 1)
            return QString::number(date.month());
        if (count == 2)
            return twoDigits(date.month());
        if (count == 3)
            return locale.monthName(date.month(), QLocale::ShortFormat);
        return locale.monthName(date.month(), QLocale::LongFormat);
    case u'y':
        // "yyy" already gives the full year: 2027 is "27" for one or two letters and "2027" from
        // three on.
        if (count <= 2)
            return twoDigits(date.year() % 100);
        return QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
    case u'h':
        return count == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
    // Minutes have their own letter because m means the month even after an hour: "hh:mm" puts the
    // month behind the colon.
    case u'n':
        return count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
    case u's':
        return count == 1 ? QString::number(time.second()) : twoDigits(time.second());
    default:
        // format() passes only letters that isSpecifier() accepts, and each of those has a case
        // above.
        return QString(count, letter);
    }
}

// The long time format without its time-zone field, as a clock on the desktop shows it.
QString longTimeFormat(const QLocale &locale)
{
    QString f = locale.timeFormat(QLocale::LongFormat);
    f.remove(QLatin1Char('t'));
    // Taking the t out of "HH:mm:ss t" leaves a space at the end, which would show in the text.
    return f.trimmed();
}

// Keep these letters in step with the switch in run(): one added only here would be copied out
// unchanged.
bool isSpecifier(QChar c)
{
    switch (c.toLower().unicode()) {
    case u'd':
    case u'm':
    case u'y':
    case u'h':
    case u'n':
    case u's':
        return true;
    default:
        return false;
    }
}

} // namespace

QString format(const QString &pattern, const QDateTime &when, const QLocale &locale)
{
    if (pattern.isEmpty()) {
        QString text = locale.toString(when.date(), QLocale::ShortFormat);
        // The comparison goes down to the millisecond, so half a second past midnight still shows
        // a time.
        if (when.time() != QTime(0, 0))
            text += QLatin1Char(' ') + locale.toString(when.time(), longTimeFormat(locale));
        return text;
    }
    QString out;
    const QString separator = ValueForms::timeSeparator(locale);
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == QLatin1Char(':')) {
            out += separator;
            ++i;
            continue;
        }
        if (!isSpecifier(c)) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i;
        // Case is ignored within a run too, so "dD" counts as two. For "dd.mm" the first run ends
        // at j = 2, and the dot there is copied by the next pass.
        while (j < pattern.size() && pattern[j].toLower() == c.toLower())
            ++j;
        out += run(c, j - i, when, locale);
        i = j;
    }
    return out;
}

QString shortDate(const QDate &date, const QLocale &locale)
{
    QString day = locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
    if (day.endsWith(QLatin1Char('.')))
        day.chop(1);
    // The locale's short date, its year whole: a two-digit year reads as a day or a month.
    QString numeric = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype y = numeric.indexOf(QLatin1String("yy"));
    // "yyyy" contains "yy" as well, so a year that is already whole must be ruled out or it would
    // grow to six letters. "dd.MM.yy" has y = 6 and becomes "dd.MM.yyyy".
    if (y >= 0 && numeric.indexOf(QLatin1String("yyyy")) < 0)
        numeric.replace(y, 2, QStringLiteral("yyyy"));
    return day + QStringLiteral(", ") + locale.toString(date, numeric);
}

} // namespace DateFormat
