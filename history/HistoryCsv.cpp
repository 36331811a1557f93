// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryCsv.h"

#include "meter/Currency.h"

#include <QStringList>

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

QByteArray write(const QVector<RunRecord> &runs, const QLocale &locale, std::optional<QChar> chosen)
{
    const QChar separator = chosen.value_or(defaultSeparator(locale));
    const bool comma = locale.decimalPoint() == QStringLiteral(",");
    const QChar mark = comma && separator != QLatin1Char(',') ? QLatin1Char(',') : QLatin1Char('.');
    const QStringList header{
        QStringLiteral("Datum"),    QStringLiteral("Beginn"),         QStringLiteral("Ende"),
        QStringLiteral("Dauer"),    QStringLiteral("Sekunden"),       QStringLiteral("Modus"),
        QStringLiteral("Richtung"), QStringLiteral("Stundensatz"),    QStringLiteral("Teilnehmer"),
        QStringLiteral("Betrag"),   QStringLiteral("Überschreitung"), QStringLiteral("Notiz"),
        // Last, so that every earlier column stays where readers of older exports look for it.
        QStringLiteral("Stundensatz gesamt")};
    QString out;
    auto line = [&](const QStringList &fields) {
        QStringList cells;
        for (const QString &f : fields)
            cells << quoted(f, separator);
        out += cells.join(separator) + QStringLiteral("\r\n");
    };
    line(header);
    for (const RunRecord &r : runs) {
        const QDateTime start = r.start.toLocalTime(), end = r.end.toLocalTime();
        line({start.toString(QStringLiteral("yyyy-MM-dd")), start.toString(QStringLiteral("HH:mm:ss")),
              end.toString(QStringLiteral("HH:mm:ss")), durationText(r.seconds), QString::number(r.seconds),
              r.timeLimit ? QStringLiteral("Zeitlimit") : QStringLiteral("Budget"),
              r.countDown ? QStringLiteral("abwärts") : QStringLiteral("aufwärts"),
              // Charged by roles, a row has no one rate per attendee, and no role's is told.
              r.rolesRate ? QString() : exactMoney(r.hourlyRate, mark), QString::number(r.attendees),
              exactMoney(r.money, mark), r.excess ? QStringLiteral("ja") : QStringLiteral("nein"), r.note,
              exactMoney(r.perHour(), mark)});
    }
    return QByteArray("\xEF\xBB\xBF") + out.toUtf8();
}

} // namespace HistoryCsv
