// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryCsv.h"

#include "meter/Currency.h"

#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <limits>

namespace HistoryCsv {

namespace {

QString quoted(const QString &field, QChar separator)
{
    const bool plain = !field.contains(separator) && !field.contains(QLatin1Char('"')) &&
                       !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'));
    if (plain)
        return field;
    QString escaped = field;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// A text a spreadsheet would take for a formula (or a cell's start it drops) gets an apostrophe
// before it: a note one person wrote never runs in another's spreadsheet.
QString text(const QString &field, QChar separator)
{
    static const QString starts = QStringLiteral("=+-@\t\r");
    if (!field.isEmpty() && starts.contains(field.front()))
        return quoted(QLatin1Char('\'') + field, separator);
    return quoted(field, separator);
}

} // namespace

QString durationText(std::int64_t seconds)
{
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QString exactMoney(std::int64_t raw, QChar decimalMark)
{
    constexpr auto Scale = static_cast<std::uint64_t>(Currency::Scale);
    const bool negative = raw < 0;
    // The magnitude as unsigned: -2^63 has none as a signed number.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    QString fraction = QStringLiteral("%1").arg(magnitude % Scale, 4, 10, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / Scale) + decimalMark +
           fraction;
}

QChar defaultSeparator(const QLocale &locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(',');
}

std::optional<QChar> separatorNamed(const QString &name)
{
    if (name == QStringLiteral(";") || name == QStringLiteral(","))
        return name.front();
    if (name == QStringLiteral("tab") || name == QStringLiteral("\t"))
        return QLatin1Char('\t');
    return std::nullopt;
}

namespace {

// Local time for many rows: the offset from UTC is asked once for each stretch between two of the
// zone's transitions, by the same conversion a single time takes.
class LocalClock
{
  public:
    // The local date and time of a moment: yyyy-MM-dd and HH:mm:ss.
    void put(qint64 utcMs, char *date, char *time)
    {
        if (utcMs < m_from || utcMs >= m_to)
            learn(utcMs);
        const qint64 local = utcMs + m_offsetMs;
        qint64 days = local / 86400000;
        qint64 ms = local % 86400000;
        if (ms < 0)
            ms += 86400000, --days;
        civil(days, date);
        const int secs = int(ms / 1000);
        two(time, secs / 3600);
        time[2] = ':';
        two(time + 3, secs / 60 % 60);
        time[5] = ':';
        two(time + 6, secs % 60);
    }

  private:
    void learn(qint64 utcMs)
    {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(utcMs, Qt::UTC);
        m_offsetMs = qint64(at.toLocalTime().offsetFromUtc()) * 1000;
        m_from = m_to = utcMs; // this moment alone, unless the zone tells its transitions
        if (m_zone.isValid() && m_zone.hasTransitions()) {
            const QTimeZone::OffsetData before = m_zone.previousTransition(at.addMSecs(1));
            const QTimeZone::OffsetData after = m_zone.nextTransition(at);
            m_from = before.atUtc.isValid() ? before.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
            m_to = after.atUtc.isValid() ? after.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
        } else if (m_zone.isValid()) {
            m_from = std::numeric_limits<qint64>::min(), m_to = std::numeric_limits<qint64>::max();
        }
        // The zone and the conversion disagree (a zone Qt reads differently): each moment its own.
        if (m_zone.isValid() && qint64(m_zone.offsetFromUtc(at)) * 1000 != m_offsetMs)
            m_from = m_to = utcMs;
        if (m_from == m_to)
            m_to = utcMs + 1;
    }
    static void two(char *at, int value)
    {
        at[0] = char('0' + value / 10 % 10);
        at[1] = char('0' + value % 10);
    }
    // Days since 1970-01-01 as yyyy-MM-dd (the proleptic Gregorian calendar).
    static void civil(qint64 days, char *at)
    {
        days += 719468;
        const qint64 era = (days >= 0 ? days : days - 146096) / 146097;
        const qint64 doe = days - era * 146097;
        const qint64 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
        const qint64 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
        const qint64 mp = (5 * doy + 2) / 153;
        const int d = int(doy - (153 * mp + 2) / 5 + 1);
        const int m = int(mp < 10 ? mp + 3 : mp - 9);
        const qint64 y = yoe + era * 400 + (m <= 2);
        const int year = int(std::clamp<qint64>(y, 0, 9999));
        two(at, year / 100);
        two(at + 2, year % 100);
        at[4] = '-';
        two(at + 5, m);
        at[7] = '-';
        two(at + 8, d);
    }

    QTimeZone m_zone = QTimeZone::systemTimeZone();
    qint64 m_offsetMs = 0;
    qint64 m_from = 0, m_to = 0; // [from, to): the offset holds
};

void appendNumber(QByteArray &out, std::int64_t value)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    out.append(digits, int(end - digits));
}

} // namespace

QByteArray write(const QVector<RunRecord> &runs, const QLocale &locale, std::optional<QChar> chosen,
                 const QStringList *people)
{
    const QChar separator = chosen.value_or(defaultSeparator(locale));
    const bool comma = locale.decimalPoint() == QStringLiteral(",");
    const QChar mark = comma && separator != QLatin1Char(',') ? QLatin1Char(',') : QLatin1Char('.');
    QStringList header{
        QStringLiteral("Datum"),    QStringLiteral("Beginn"),         QStringLiteral("Ende"),
        QStringLiteral("Dauer"),    QStringLiteral("Sekunden"),       QStringLiteral("Modus"),
        QStringLiteral("Richtung"), QStringLiteral("Stundensatz"),    QStringLiteral("Teilnehmer"),
        QStringLiteral("Betrag"),   QStringLiteral("Überschreitung"), QStringLiteral("Notiz"),
        // Last, so that every earlier column stays where readers of older exports look for it.
        QStringLiteral("Stundensatz gesamt")};
    if (people)
        header << QStringLiteral("Person");
    // Every field but the note is made of digits, marks and fixed words that hold no separator,
    // quote or line break: written as they are, straight as UTF-8.
    const QByteArray sep = QString(separator).toUtf8();
    const QByteArray timeLimit = QByteArrayLiteral("Zeitlimit"), budget = QByteArrayLiteral("Budget");
    const QByteArray down = QStringLiteral("abwärts").toUtf8(), up = QStringLiteral("aufwärts").toUtf8();
    const QByteArray yes = QByteArrayLiteral("ja"), no = QByteArrayLiteral("nein");
    QByteArray out;
    out.reserve(int(std::min<qsizetype>(qsizetype(runs.size()) * 110 + 256, 1 << 30)));
    out += "\xEF\xBB\xBF";
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (i)
            out += sep;
        out += quoted(header[i], separator).toUtf8();
    }
    out += "\r\n";
    LocalClock clock;
    char startDate[10], startTime[8], endDate[10], endTime[8];
    for (const RunRecord &r : runs) {
        clock.put(r.start.toMSecsSinceEpoch(), startDate, startTime);
        clock.put(r.end.toMSecsSinceEpoch(), endDate, endTime);
        out.append(startDate, 10);
        out += sep;
        out.append(startTime, 8);
        out += sep;
        out.append(endTime, 8);
        out += sep;
        out += durationText(r.seconds).toLatin1();
        out += sep;
        appendNumber(out, r.seconds);
        out += sep;
        out += r.timeLimit ? timeLimit : budget;
        out += sep;
        out += r.countDown ? down : up;
        out += sep;
        // Charged by roles, a row has no one rate per attendee, and no role's is told.
        if (!r.rolesRate)
            out += exactMoney(r.hourlyRate, mark).toLatin1();
        out += sep;
        appendNumber(out, r.attendees);
        out += sep;
        out += exactMoney(r.money, mark).toLatin1();
        out += sep;
        out += r.excess ? yes : no;
        out += sep;
        if (!r.note.isEmpty())
            out += text(r.note, separator).toUtf8();
        out += sep;
        out += exactMoney(r.perHour(), mark).toLatin1();
        if (people) {
            out += sep;
            const qsizetype i = &r - runs.constData();
            if (i < people->size())
                out += text(people->at(i), separator).toUtf8();
        }
        out += "\r\n";
    }
    return out;
}

} // namespace HistoryCsv
