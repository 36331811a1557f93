// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/RunRecord.h"

#include <QByteArray>
#include <QLocale>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The rows as a spreadsheet takes them: RFC 4180 quoting, a header row, UTF-8 with a byte-order
// mark. Unless one is chosen, where the locale's decimal mark is a comma the fields are separated
// by ';', else by ','. Numbers take the locale's decimal mark, a point where ',' separates. Times
// in local time as yyyy-MM-dd and HH:mm:ss; money and rates exact, with as many decimals as they
// have (at least two).
namespace HistoryCsv {

// The file made as the rows come, in pieces of a bounded size handed to `put` (false: the file takes
// no more). Every field but the notes and names is formatted from its integers, no text made of it.
class Writer
{
  public:
    using Put = std::function<bool(const char *data, qsizetype size)>;
    // With people, their names in a column "Person"; the currency's code last ("Währung").
    Writer(const QLocale &locale, std::optional<QChar> separator, bool people, Put put);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // False when the file took no more: nothing is written after that.
    bool add(const StoredRun &run, std::string_view person = {});
    bool add(const RunRecord &run, const QString *person = nullptr);
    // What is left handed over; false when the file did not take it.
    bool finish();
    qint64 rows() const { return m_rows; }

  private:
    bool spill();
    void text(std::string_view field);
    void money(std::int64_t raw);
    void number(std::int64_t value);

    struct Clock;
    std::unique_ptr<Clock> m_clock;
    Put m_put;
    std::string m_out;
    std::string m_sep;
    char m_mark = '.';
    bool m_people = false;
    bool m_failed = false;
    qint64 m_rows = 0;
};

// With people (one for each row: the team's rows), their names in a column "Person". The rows'
// currency is the last column, after every column of older exports.
QByteArray write(const QVector<RunRecord> &runs, const QLocale &locale, std::optional<QChar> separator = {},
                 const QStringList *people = nullptr);

// Whether the bytes are UTF-8 that a text would write back unchanged.
bool isUtf8(std::string_view bytes);

// The separator by the locale's rule: ';' where its decimal mark is a comma, else ','.
QChar defaultSeparator(const QLocale &locale);

// The separator a user names: ";", "," or "tab"; nothing for any other.
std::optional<QChar> separatorNamed(const QString &name);

// Seconds as hh:mm:ss, the hours with two digits at least.
QString durationText(std::int64_t seconds);

// An exact amount of ten-thousandths: "12,3456", "80,00", "-0,10".
QString exactMoney(std::int64_t raw, QChar decimalMark);

} // namespace HistoryCsv
