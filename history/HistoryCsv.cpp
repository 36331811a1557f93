// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryCsv.h"

#include "meter/Currency.h"
#include "meter/CurrencyCodes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QStringList>
#include <QTimeZone>

#include <algorithm>
#include <charconv>
#include <limits>

namespace HistoryCsv {

namespace {

// The header row in the chosen language; the rows' words stay as they are read back.
QString tr(const char *text)
{
    return QCoreApplication::translate("HistoryCsv", text);
}

// Turns run records into CSV bytes for a spreadsheet. write settles the separator and the decimal
// mark first, then passes the header and each record through one lambda that quotes the fields and
// ends the line. Durations and money are formatted by integer arithmetic, so no floating-point
// rounding enters. The functions keep no state between calls.
QString quoted(const QString &field, QChar separator)
{
    const bool plain = !field.contains(separator) && !field.contains(QLatin1Char('"')) &&
                       !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r'));
    if (plain)
        return field;
    QString escaped = field;
    // Inner quotes are doubled before the outer pair is added, or that pair would be doubled too:
    // say "b" becomes "say ""b""".
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// The names of the columns, in the chosen language.
QStringList headerRow(bool people)
{
    QStringList header{tr("Datum"), tr("Beginn"), tr("Ende"), tr("Dauer"), tr("Sekunden"), tr("Modus"),
                       tr("Richtung"), tr("Stundensatz"), tr("Teilnehmer"), tr("Betrag"),
                       tr("Überschreitung"), tr("Notiz"),
                       // Last, so that every earlier column stays where readers of older exports look for it.
                       tr("Stundensatz gesamt")};
    if (people)
        header << tr("Person");
    // The currency every amount and rate of the row is in (an ISO 4217 code), after all of them.
    header << tr("Währung");
    return header;
}

} // namespace

QString durationText(std::int64_t seconds)
{
    // Two digits is a minimum, and hours never roll over into days: 3661 gives 01:01:01, 360000
    // gives 100:00:00.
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
    // Padded to four digits because leading zeros carry value: 800500 leaves 500, which must read
    // 80,0500 and not 80,500.
    QString fraction = QStringLiteral("%1").arg(magnitude % Scale, 4, 10, QLatin1Char('0'));
    while (fraction.size() > 2 && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // The sign is put in front by hand, since a whole part of 0 could not carry it: -1000 gives
    // -0,10.
    return (negative ? QStringLiteral("-") : QString()) + QString::number(magnitude / Scale) + decimalMark +
           fraction;
}

QChar defaultSeparator(const QLocale &locale)
{
    return locale.decimalPoint() == QStringLiteral(",") ? QLatin1Char(';') : QLatin1Char(',');
}

// The match is exact, so "Tab" or an empty name gives nothing; a literal tab character is taken as
// well as the word.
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

// Bytes of a field that quoting is about: the separator, a quote, a line break. Each is ASCII or
// the separator's own bytes, which no other character's UTF-8 holds.
bool needsQuotes(std::string_view field, std::string_view separator)
{
    return field.find_first_of("\"\n\r") != std::string_view::npos ||
           field.find(separator) != std::string_view::npos;
}

// The size the buffer is handed over at: a few pages, whatever the number of rows.
constexpr std::size_t Spill = 64 * 1024;

} // namespace

struct Writer::Clock : LocalClock
{
};

Writer::Writer(const QLocale &locale, std::optional<QChar> chosen, bool people, Put put)
    : m_clock(std::make_unique<Clock>()), m_put(std::move(put)), m_people(people)
{
    const QChar separator = chosen.value_or(defaultSeparator(locale));
    const bool comma = locale.decimalPoint() == QStringLiteral(",");
    m_mark = comma && separator != QLatin1Char(',') ? ',' : '.';
    m_sep = QString(separator).toStdString();
    const QStringList header = headerRow(people);
    m_out.reserve(Spill + 4096);
    m_out += "\xEF\xBB\xBF";
    for (qsizetype i = 0; i < header.size(); ++i) {
        if (i)
            m_out += m_sep;
        m_out += quoted(header[i], separator).toStdString();
    }
    m_out += "\r\n";
}

Writer::~Writer() = default;

void Writer::number(std::int64_t value)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    m_out.append(digits, std::size_t(end - digits));
}

// Ten-thousandths as units, the mark and the fraction with at least two of its four digits.
void Writer::money(std::int64_t raw)
{
    constexpr auto Scale = static_cast<std::uint64_t>(Currency::Scale);
    static_assert(Scale == 10000);
    const std::uint64_t magnitude =
        raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
    if (raw < 0)
        m_out += '-';
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, magnitude / Scale);
    m_out.append(digits, std::size_t(end - digits));
    m_out += m_mark;
    unsigned fraction = unsigned(magnitude % Scale);
    char four[4] = {char('0' + fraction / 1000), char('0' + fraction / 100 % 10),
                    char('0' + fraction / 10 % 10), char('0' + fraction % 10)};
    std::size_t kept = 4;
    while (kept > 2 && four[kept - 1] == '0')
        --kept;
    m_out.append(four, kept);
}

// A note or a name: an apostrophe before what a spreadsheet would take for a formula (or a cell's
// start it drops), so that a note one person wrote never runs in another's spreadsheet; quoted
// when it holds a separator, a quote or a line break.
void Writer::text(std::string_view field)
{
    if (field.empty())
        return;
    const bool formula = std::string_view("=+-@\t\r").find(field.front()) != std::string_view::npos;
    const bool quote = needsQuotes(field, m_sep) || (formula && m_sep == "'");
    if (quote)
        m_out += '"';
    if (formula)
        m_out += '\'';
    if (!quote) {
        m_out.append(field);
        return;
    }
    for (std::size_t from = 0;;) {
        const std::size_t at = field.find('"', from);
        m_out.append(field.substr(from, at - from));
        if (at == std::string_view::npos)
            break;
        m_out += "\"\"";
        from = at + 1;
    }
    m_out += '"';
}

bool Writer::add(const StoredRun &r, std::string_view person)
{
    if (m_failed)
        return false;
    // Every field but the note and the name is made of digits, marks and fixed words that hold no
    // separator, quote or line break: written as they are.
    char date[10], startTime[8], endDate[10], endTime[8];
    m_clock->put(r.startMs, date, startTime);
    m_clock->put(r.endMs, endDate, endTime);
    m_out.append(date, 10);
    m_out += m_sep;
    m_out.append(startTime, 8);
    m_out += m_sep;
    m_out.append(endTime, 8);
    m_out += m_sep;
    // As hh:mm:ss: two digits at least in each part (a negative one keeps its sign).
    const std::int64_t parts[] = {r.seconds / 3600, r.seconds / 60 % 60, r.seconds % 60};
    for (int i = 0; i < 3; ++i) {
        if (i)
            m_out += ':';
        if (parts[i] >= 0 && parts[i] < 10)
            m_out += '0';
        number(parts[i]);
    }
    m_out += m_sep;
    number(r.seconds);
    m_out += m_sep;
    m_out += r.timeLimit ? "Zeitlimit" : "Budget";
    m_out += m_sep;
    m_out += r.countDown ? "abw\xC3\xA4rts" : "aufw\xC3\xA4rts";
    m_out += m_sep;
    // Charged by roles, a row has no one rate per attendee, and no role's is told.
    if (!r.rolesRate)
        money(r.hourlyRate);
    m_out += m_sep;
    number(r.attendees);
    m_out += m_sep;
    money(r.money);
    m_out += m_sep;
    m_out += r.excess ? "ja" : "nein";
    m_out += m_sep;
    text(r.note);
    m_out += m_sep;
    money(RunRecord::perHourOf(r.hourlyRate, r.attendees, r.rolesRate));
    if (m_people) {
        m_out += m_sep;
        text(person);
    }
    m_out += m_sep;
    m_out += r.currency; // three capital letters: no separator, quote or formula
    m_out += "\r\n";
    ++m_rows;
    return m_out.size() < Spill || spill();
}

bool Writer::add(const RunRecord &r, const QString *person)
{
    const QByteArray note = r.note.toUtf8();
    const QByteArray name = person ? person->toUtf8() : QByteArray();
    StoredRun s;
    s.startMs = r.start.toMSecsSinceEpoch();
    s.endMs = r.end.toMSecsSinceEpoch();
    s.seconds = r.seconds;
    s.timeLimit = r.timeLimit;
    s.countDown = r.countDown;
    s.hourlyRate = r.hourlyRate;
    s.attendees = r.attendees;
    s.rolesRate = r.rolesRate;
    s.money = r.money;
    s.excess = r.excess;
    s.note = std::string_view(note.constData(), std::size_t(note.size()));
    const QByteArray currency = CurrencyCodes::normalized(r.currency).toLatin1();
    s.currency = std::string_view(currency.constData(), std::size_t(currency.size()));
    return add(s, std::string_view(name.constData(), std::size_t(name.size())));
}

bool Writer::spill()
{
    if (m_failed)
        return false;
    if (!m_out.empty() && !m_put(m_out.data(), qsizetype(m_out.size())))
        m_failed = true;
    m_out.clear();
    return !m_failed;
}

bool Writer::finish()
{
    return spill();
}

bool isUtf8(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int more = 0;
        std::uint32_t code = 0;
        if (c >= 0xC2 && c <= 0xDF)
            more = 1, code = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF)
            more = 2, code = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4)
            more = 3, code = c & 0x07;
        else
            return false;
        if (end - p <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            if ((p[k] & 0xC0) != 0x80)
                return false;
            code = code << 6 | (p[k] & 0x3F);
        }
        if ((more == 2 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
            (more == 3 && (code < 0x10000 || code > 0x10FFFF)))
            return false;
        p += more + 1;
    }
    return true;
}

QByteArray write(const QVector<RunRecord> &runs, const QLocale &locale, std::optional<QChar> chosen,
                 const QStringList *people)
{
    QByteArray out;
    Writer writer(locale, chosen, people != nullptr, [&out](const char *data, qsizetype size) {
        out.append(data, size);
        return true;
    });
    for (qsizetype i = 0; i < runs.size(); ++i) {
        const QString *person = people && i < people->size() ? &people->at(i) : nullptr;
        writer.add(runs[i], person);
    }
    writer.finish();
    return out;
}

} // namespace HistoryCsv
