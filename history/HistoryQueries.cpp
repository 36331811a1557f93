// SPDX-License-Identifier: GPL-3.0-or-later
// What the history window asks of a period, answered by the database itself: its sums and bars
// off an index, its rows a page at a time in any order. Nothing here reads every row into memory.
#include "history/HistoryStore.h"

#include "history/HistoryCsv.h"

#include "meter/CurrencyCodes.h"
#include "resources/Texts.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

// Notes in the order the user's language sorts them, as the table always has.
int localeOrder(void *, int leftBytes, const void *left, int rightBytes, const void *right)
{
    // SQLite hands over lengths in bytes and promises no terminating zero, so both lengths have to
    // go into the conversion. Notes that compare equal here fall to the tie breakers of page()'s
    // ORDER BY.
    return QString::localeAwareCompare(
        QString::fromUtf8(static_cast<const char *>(left), leftBytes),
        QString::fromUtf8(static_cast<const char *>(right), rightBytes));
}

// A collation belongs to one connection, so it is registered on the very connection that will
// sort; registering it again replaces the earlier one. False, where the driver is not SQLite's or
// the registration fails, lets page() fall back to the order of time.
bool addLocaleOrder(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return false;
    // The variant holds the pointer itself, so data() is the address of a sqlite3* and has to be
    // read through once.
    sqlite3 *connection = *static_cast<sqlite3 *const *>(handle.data());
    return connection &&
           sqlite3_create_collation(connection, "tarvo_locale", SQLITE_UTF8, nullptr, &localeOrder) == SQLITE_OK;
}

// The key of an order, as SQL; the start breaks ties, then the row's id.
QString orderKey(HistoryStore::Order order, bool withRoles)
{
    switch (order) {
    case HistoryStore::Order::Start:
        return QStringLiteral("start_utc");
    case HistoryStore::Order::End:
        return QStringLiteral("end_utc");
    case HistoryStore::Order::Seconds:
        return QStringLiteral("seconds");
    case HistoryStore::Order::Mode:
        // Two columns, each needing its own direction: page() fills %1 for the first and appends
        // the direction after the second. Descending gives "time_limit DESC, excess DESC"; without
        // the %1 the first column would stay ascending.
        return QStringLiteral("time_limit %1, excess");
    case HistoryStore::Order::Rate:
        // A row charged by roles by what an hour of them all cost.
        return withRoles ? QStringLiteral("COALESCE(roles_rate, rate)") : QStringLiteral("rate");
    case HistoryStore::Order::Attendees:
        return QStringLiteral("attendees");
    case HistoryStore::Order::Money:
        return QStringLiteral("money");
    case HistoryStore::Order::Note:
        // Prepares only on a connection where addLocaleOrder() has succeeded, which is why page()
        // calls it first.
        return QStringLiteral("note COLLATE tarvo_locale");
    }
    return QStringLiteral("start_utc");
}

} // namespace

// An open end becomes the smallest or largest 64-bit number, so the same SQL with two bounds
// serves open and closed periods. The bounds are half-open: a row starting exactly at `to` belongs
// to the next period.
std::pair<qint64, qint64> HistoryStore::range(const std::optional<QDateTime> &from,
                                              const std::optional<QDateTime> &to)
{
    return {from ? from->toMSecsSinceEpoch() : std::numeric_limits<qint64>::min(),
            to ? to->toMSecsSinceEpoch() : std::numeric_limits<qint64>::max()};
}

// Adds up the rows that start in [from, to) by currency, by side of the limit and by bar.
// barStarts has to ascend; when it is empty there are totals and no bars. A failure in any of the
// queries gives nullopt, not the part summed so far.
std::optional<HistoryStore::Sums> HistoryStore::sums(const std::optional<QDateTime> &from,
                                                     const std::optional<QDateTime> &to,
                                                     const std::vector<qint64> &barStarts)
{
    if (!open())
        return std::nullopt;
    const auto [first, end] = range(from, to);
    // Each bar's stretch, cut to the period; before the first bar and after the last, what is left
    // of the period (nothing, when the bars cover it), so that the sums are the period's whole.
    struct Stretch
    {
        qint64 from, to;
        int bar; // -1: outside the bars
    };
    std::vector<Stretch> stretches;
    if (barStarts.empty()) {
        stretches.push_back({first, end, -1});
    } else {
        // For a period of 0 to 100 with bars at 10 and 40 the stretches are [0, 10) outside the
        // bars, [10, 40) for bar 0 and [40, 100) for bar 1. They neither overlap nor leave a gap,
        // which is what keeps a row from being counted twice or missed.
        stretches.push_back({first, std::max(first, std::min(end, barStarts.front())), -1});
        for (std::size_t i = 0; i < barStarts.size(); ++i) {
            const qint64 next = i + 1 < barStarts.size() ? barStarts[i + 1] : end;
            // A first bar that begins before the period, as a week may, is cut to the period's
            // start. A bar wholly past the end comes out with from >= to and is skipped below.
            stretches.push_back({std::max(first, barStarts[i]), std::min(end, next), int(i)});
        }
    }
    Sums sums;
    // Each currency's money apart; an older file's rows are all in euros.
    const auto moneyOf = [&](const QString &code) -> Money & {
        for (Money &m : sums.money) {
            if (m.currency == code)
                return m;
        }
        sums.money.push_back({code, 0, 0, std::vector<std::int64_t>(barStarts.size(), 0)});
        return sums.money.back();
    };
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    const auto failed = [&] {
        report(Texts::historyCannotRead.arg(m_path, q.lastError().text()));
        return std::nullopt;
    };
    // The currencies the rows are in, each found by one step through the index (an older file's
    // rows are all in euros). Codes this program does not know are the euro's, as a row reads; a
    // file with more codes than any program writes is read for the first of them.
    const bool indexed = m_access == Access::ReadWrite || m_version >= 5;
    // A file opened for writing is taken to have the index and the currency column; one opened for
    // reading alone may be older, so its version decides. Naming a column or an index the file
    // lacks would make the whole statement fail.
    const bool withCurrency = m_access == Access::ReadWrite || m_version >= 7;
    QStringList codes;
    if (withCurrency) {
        // Bounds the search on each side of the limit, so a file full of odd codes cannot make it
        // run on.
        constexpr int MostCodes = 64;
        q.prepare(QStringLiteral("SELECT min(currency) FROM runs INDEXED BY runs_for_sums WHERE excess = ? AND "
                                 "currency > ?"));
        // Each round asks for the smallest code greater than the last one found. With rows in EUR
        // and USD the answers are EUR, USD and then NULL. The index is searched once for each side
        // of the limit because `excess` has to be fixed before currencies can be stepped through.
        for (const bool excess : {false, true}) {
            QString after = QStringLiteral(""); // a null text would be bound as NULL
            for (int i = 0; i < MostCodes; ++i) {
                q.addBindValue(int(excess));
                q.addBindValue(after);
                if (!q.exec() || !q.next())
                    return failed();
                // min() over no rows still returns one row, holding NULL; so the end shows here
                // and not in next().
                if (q.isNull(0))
                    break;
                after = q.value(0).toString();
                q.finish();
                // A code found on both sides of the limit is kept once: the sums below ask both
                // sides for each code, and a second entry would double its money.
                if (!codes.contains(after))
                    codes << after;
            }
            q.finish();
        }
    } else {
        codes << CurrencyCodes::Default;
    }
    // One range of the index a currency, a stretch and a side of the limit: no row is read, none
    // twice.
    q.prepare(QStringLiteral("SELECT count(*), sum(seconds), sum(money) FROM runs %1"
                             "WHERE excess = ? AND start_utc >= ? AND start_utc < ?%2")
                  .arg(indexed ? QStringLiteral("INDEXED BY runs_for_sums ") : QString(),
                       withCurrency ? QStringLiteral(" AND currency = ?") : QString()));
    for (qsizetype c = 0; c < codes.size(); ++c) {
        // The name is normalized for the result, while the query below binds the code as stored.
        // Rows under an unknown code are thus still found, and their money goes to the currency
        // they are read as.
        const QString code = CurrencyCodes::normalized(codes[c]);
        std::int64_t rows = 0;
        // Collected apart from `sums` first, so that a currency without rows in this period leaves
        // no empty entry there.
        Money money{code, 0, 0, std::vector<std::int64_t>(barStarts.size(), 0)};
        for (const Stretch &s : stretches) {
            if (s.from >= s.to)
                continue;
            for (const bool excess : {false, true}) {
                q.addBindValue(int(excess));
                q.addBindValue(s.from);
                q.addBindValue(s.to);
                if (withCurrency)
                    q.addBindValue(codes[c]);
                if (!q.exec() || !q.next())
                    return failed();
                Totals &t = excess ? sums.excess : sums.counted;
                // sum() over no rows is NULL, which toLongLong() reads as 0, so an empty stretch
                // adds nothing.
                const std::int64_t amount = q.value(2).toLongLong();
                rows += q.value(0).toLongLong();
                // Rows and seconds run over all currencies, since they can be added; the amounts
                // go to this currency's Money and to no common total.
                t.rows += q.value(0).toLongLong();
                t.seconds += q.value(1).toLongLong();
                (excess ? money.excess : money.counted) += amount;
                if (s.bar >= 0)
                    money.bars[std::size_t(s.bar)] += amount;
                q.finish();
            }
        }
        // A currency of other periods is none of this one's.
        if (rows == 0)
            continue;
        // Two stored codes can normalize to the same currency, hence adding and not assigning. The
        // reference points into sums.money and holds until moneyOf() appends another currency, so
        // it is used up within this round.
        Money &m = moneyOf(code);
        m.counted += money.counted;
        m.excess += money.excess;
        for (std::size_t b = 0; b < m.bars.size(); ++b)
            m.bars[b] += money.bars[b];
    }
    orderMoney(sums, barStarts.size());
    return sums;
}

// Leaves at least one entry, zero euros when there was no money, so that front() may be used
// afterwards. The default currency comes first and the rest follow by code: CHF, EUR, USD becomes
// EUR, CHF, USD.
void HistoryStore::orderMoney(std::vector<Money> &money, std::size_t bars)
{
    if (money.empty())
        money.push_back({CurrencyCodes::Default, 0, 0, std::vector<std::int64_t>(bars, 0)});
    std::sort(money.begin(), money.end(), [](const Money &a, const Money &b) {
        // Where exactly one of the two is the euro it goes first; otherwise the codes decide.
        // Equal entries give false both ways, as std::sort requires.
        const bool euroA = a.currency == CurrencyCodes::Default, euroB = b.currency == CurrencyCodes::Default;
        return euroA != euroB ? euroA : a.currency < b.currency;
    });
}

// The single money figures of the totals and bars are those of the first currency alone, so they
// have to be copied after the sorting. Without euro rows that is the first code by alphabet; the
// other currencies are found in sums.money only.
void HistoryStore::orderMoney(Sums &sums, std::size_t bars)
{
    orderMoney(sums.money, bars);
    sums.counted.money = sums.money.front().counted;
    sums.excess.money = sums.money.front().excess;
    sums.barMoney = sums.money.front().bars;
}

// The outer optional is empty when the read failed, the inner one when the period has no rows.
// Both moments are starts of rows: the second is the latest start, not the latest end.
std::optional<std::optional<std::pair<QDateTime, QDateTime>>>
HistoryStore::span(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to)
{
    if (!open())
        return std::nullopt;
    const auto [first, end] = range(from, to);
    qint64 ends[2] = {};
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // The earliest and the latest start are each read as the first row of an ordered query, one
    // ascending and one descending.
    for (int i = 0; i < 2; ++i) {
        q.prepare(QStringLiteral("SELECT start_utc FROM runs WHERE start_utc >= ? AND start_utc < ? "
                                 "ORDER BY start_utc %1 LIMIT 1")
                      .arg(i == 0 ? QStringLiteral("ASC") : QStringLiteral("DESC")));
        q.addBindValue(first);
        q.addBindValue(end);
        if (!q.exec()) {
            report(Texts::historyCannotRead.arg(m_path, q.lastError().text()));
            return std::nullopt;
        }
        if (!q.next())
            return std::optional<std::pair<QDateTime, QDateTime>>();
        ends[i] = q.value(0).toLongLong();
        q.finish();
    }
    return std::optional(std::pair(QDateTime::fromMSecsSinceEpoch(ends[0], Qt::UTC),
                                   QDateTime::fromMSecsSinceEpoch(ends[1], Qt::UTC)));
}

// Reads at most `limit` rows of the period from position `offset` on. The order by start is paged
// straight from `runs`, any other through the temporary table `sorted`. Both end their ORDER BY
// with the id, so rows that tie keep one fixed order and no row turns up on two pages. A page past
// the end is an empty list; nullopt means failure.
std::optional<QVector<RunRecord>> HistoryStore::page(const std::optional<QDateTime> &from,
                                                     const std::optional<QDateTime> &to, Order order,
                                                     bool descending, std::int64_t offset, int limit)
{
    if (!open())
        return std::nullopt;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    const auto [first, end] = range(from, to);
    const QString direction = descending ? QStringLiteral("DESC") : QStringLiteral("ASC");
    QSqlQuery q(db);
    q.setForwardOnly(true);
    auto failed = [&] {
        report(Texts::historyCannotRead.arg(m_path, q.lastError().text()));
        return std::nullopt;
    };
    if (order == Order::Start) {
        // The index's own order: a page anywhere is a step through it.
        q.prepare(QStringLiteral("SELECT %1 FROM runs WHERE start_utc >= ? AND start_utc < ? "
                                 "ORDER BY start_utc %2, id %2 LIMIT ? OFFSET ?")
                      .arg(rowColumns(QString()), direction));
        q.addBindValue(first);
        q.addBindValue(end);
        q.addBindValue(limit);
        q.addBindValue(qint64(offset));
    } else {
        // Any other order is sorted once into a table of positions; a page is then a range of it.
        const QString key = QStringLiteral("%1|%2|%3|%4").arg(first).arg(end).arg(int(order)).arg(descending);
        // The key names the period, the order and the direction, not the rows' contents. While it
        // matches, a page shows the positions of the last sorting: a row added since is absent,
        // and one deleted since drops out of the join.
        if (m_sortedAs != key) {
            // The key was made before this change of order, so the fallback table is remembered
            // under the order asked for and the next page does not sort again.
            if (order == Order::Note && !addLocaleOrder(db))
                order = Order::Start; // no collation to sort by: the rows keep their time's order
            QString sortKey = orderKey(order, m_version >= 4);
            // Only the key for Mode has a place for the direction; arg() on a text without one
            // would print a warning.
            sortKey = sortKey.contains(QStringLiteral("%1")) ? sortKey.arg(direction) : sortKey;
            for (const char *step : {"DROP TABLE IF EXISTS temp.sorted",
                                     "CREATE TEMP TABLE sorted(pos INTEGER PRIMARY KEY, id INTEGER NOT NULL)"}) {
                if (!q.exec(QString::fromLatin1(step)))
                    return failed();
            }
            // `pos` is not given, so SQLite numbers the rows itself as they are inserted, from 1
            // in the sorted order.
            q.prepare(QStringLiteral("INSERT INTO temp.sorted(id) SELECT id FROM runs WHERE start_utc >= ? AND "
                                     "start_utc < ? ORDER BY %1 %2, start_utc %2, id %2")
                          .arg(sortKey, direction));
            q.addBindValue(first);
            q.addBindValue(end);
            if (!q.exec())
                return failed();
            m_sortedAs = key;
        }
        // With offset 100 and limit 50 this reads positions 101 to 150, reached by the table's key
        // without stepping over the rows before them. Sorting by s.pos is needed because a join
        // promises no order.
        q.prepare(QStringLiteral("SELECT %1 FROM temp.sorted s JOIN runs r ON r.id = s.id WHERE s.pos > ? "
                                 "ORDER BY s.pos LIMIT ?")
                      .arg(rowColumns(QStringLiteral("r"))));
        q.addBindValue(qint64(offset));
        q.addBindValue(limit);
    }
    if (!q.exec())
        return failed();
    QVector<RunRecord> rows;
    rows.reserve(limit);
    while (q.next())
        rows.push_back(rowFrom(q));
    return rows;
}

// Runs a query that is already prepared and bound. It has to select rowColumns(), since rowFrom()
// reads the cells by that list. No rows give an empty list, a failed start a report and nullopt.
std::optional<QVector<RunRecord>> HistoryStore::readRows(QSqlQuery &q)
{
    if (!q.exec()) {
        report(Texts::historyCannotRead.arg(m_path, q.lastError().text()));
        return std::nullopt;
    }
    QVector<RunRecord> rows;
    while (q.next())
        rows.push_back(rowFrom(q));
    return rows;
}

// Pages by id and not by offset: the caller passes the last id it got, so rows deleted between two
// calls shift nothing and none is skipped.
std::optional<QVector<RunRecord>> HistoryStore::rowsAfter(std::int64_t id, int limit)
{
    if (!open())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM runs WHERE id > ? ORDER BY id LIMIT ?").arg(rowColumns(QString())));
    q.addBindValue(qint64(id));
    q.addBindValue(limit);
    return readRows(q);
}

// Uses the condition of rowsAfter(), so it tells how many rows are still to come from that id on.
std::optional<std::int64_t> HistoryStore::countAfter(std::int64_t id)
{
    if (!open())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT count(*) FROM runs WHERE id > ?"));
    q.addBindValue(qint64(id));
    if (!q.exec() || !q.next()) {
        report(Texts::historyCannotRead.arg(m_path, q.lastError().text()));
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

std::optional<RunRecord> HistoryStore::row(std::int64_t id)
{
    // Finds the first row at or after `id`. If 7 was deleted, row 8 comes back, and the comparison
    // of ids turns that into nullopt. A failed read gives nullopt as well, so the two cannot be
    // told apart here.
    const auto rows = rowsAfter(id - 1, 1);
    if (!rows || rows->isEmpty() || rows->front().id != id)
        return std::nullopt;
    return rows->front();
}

namespace {

// Rows no server acknowledged, or another than this one (a server not known yet: none); the index
// of the mark serves both.
QString unsentWhere(int version, const QString &team)
{
    // The mark is used from version 6 on; for an older file every row past the given id counts as
    // unsent.
    if (version < 6)
        return QStringLiteral("id > :after");
    // "Less or greater" stands for "not equal" because SQLite can look up two ranges in an index
    // but not an inequality. NULL is neither less nor greater, so unmarked rows need their own
    // test.
    return team.isEmpty() ? QStringLiteral("team_sent IS NULL AND id > :after")
                          : QStringLiteral("(team_sent IS NULL OR team_sent < :team OR team_sent > :team) AND id > :after");
}

// Binds :team under the same condition under which unsentWhere() writes it; the two have to change
// together. One bind by name fills both places where it appears.
void bindTeam(QSqlQuery &q, int version, const QString &team, std::int64_t after)
{
    if (version >= 6 && !team.isEmpty())
        q.bindValue(QStringLiteral(":team"), team);
    q.bindValue(QStringLiteral(":after"), qint64(after));
}

} // namespace

// Goes on from the last id received, like rowsAfter(). The id is needed even when rows are marked
// in between, or a batch not marked yet would be returned again.
std::optional<QVector<RunRecord>> HistoryStore::unsent(const QString &team, std::int64_t after, int limit)
{
    if (!open())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM runs WHERE %2 ORDER BY id LIMIT :limit")
                  .arg(rowColumns(QString()), unsentWhere(m_version, team)));
    bindTeam(q, m_version, team, after);
    q.bindValue(QStringLiteral(":limit"), limit);
    return readRows(q);
}

std::optional<std::int64_t> HistoryStore::countUnsent(const QString &team)
{
    if (!open())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("SELECT count(*) FROM runs WHERE %1").arg(unsentWhere(m_version, team)));
    // Counts from the start: ids that SQLite assigns by itself begin at 1.
    bindTeam(q, m_version, team, 0);
    if (!q.exec() || !q.next()) {
        report(Texts::historyCannotRead.arg(m_path, q.lastError().text()));
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

// Marks all the rows or none. The mark holds one team, so marking for a second one replaces the
// first, for which the row then counts as unsent again. An empty list succeeds even in a file
// opened for reading only.
bool HistoryStore::markSent(const QString &team, const QVector<RunRecord> &rows)
{
    if (rows.isEmpty())
        return true;
    if (m_access == Access::ReadOnly || !open())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    // One transaction for the batch: a failure midway takes back the marks already set, and the
    // rows are not committed one by one.
    if (!db.transaction()) {
        report(Texts::historyCannotWrite.arg(m_path, db.lastError().text()));
        return false;
    }
    QSqlQuery q(db);
    // A row deleted meanwhile and its id given to a new one: the new one is not marked.
    q.prepare(QStringLiteral("UPDATE runs SET team_sent = ? WHERE id = ? AND uid IS ?"));
    for (const RunRecord &r : rows) {
        q.addBindValue(team);
        q.addBindValue(qint64(r.id));
        // A row without a uid is bound as NULL, and `IS` matches NULL with NULL where `=` would
        // not. A row that no longer matches is simply not updated, which is no error.
        q.addBindValue(r.uid.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(r.uid));
        if (!q.exec()) {
            report(Texts::historyCannotWrite.arg(m_path, q.lastError().text()));
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        report(Texts::historyCannotWrite.arg(m_path, db.lastError().text()));
        db.rollback();
        return false;
    }
    return true;
}

// Hands the rows over one at a time in order of start. The note and currency in StoredRun are
// views into memory that the next step reuses, so `each` has to copy what it wants to keep. False
// can come after some rows were already handed over.
bool HistoryStore::forEach(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to,
                           const std::function<bool(const StoredRun &)> &each)
{
    if (!open())
        return false;
    const QVariant handle = QSqlDatabase::database(m_connection, false).driver()->handle();
    sqlite3 *db =
        qstrcmp(handle.typeName(), "sqlite3*") == 0 ? *static_cast<sqlite3 *const *>(handle.data()) : nullptr;
    if (!db) {
        report(Texts::historyCannotRead.arg(m_path, QString()));
        return false;
    }
    // SQLite's own statement, no value made of a cell: the rows as they come, in the read's order.
    const QByteArray sql =
        QStringLiteral("SELECT %1 FROM runs WHERE start_utc >= ? AND start_utc < ? ORDER BY start_utc, id")
            .arg(rowColumns(QString()))
            .toUtf8();
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) != SQLITE_OK) {
        report(Texts::historyCannotRead.arg(m_path, QString::fromUtf8(sqlite3_errmsg(db))));
        sqlite3_finalize(statement);
        return false;
    }
    const auto [first, end] = range(from, to);
    sqlite3_bind_int64(statement, 1, first);
    sqlite3_bind_int64(statement, 2, end);
    StoredRun r;
    QByteArray mended; // a note that is no valid UTF-8, as reading it into a text makes it
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        // SQLite counts columns from 0 but bound values from 1. The numbers are places in
        // rowColumns(), so a change to that list has to be followed here; 0 and 11 are not read.
        r.startMs = sqlite3_column_int64(statement, 1);
        r.endMs = sqlite3_column_int64(statement, 2);
        r.seconds = sqlite3_column_int64(statement, 3);
        r.timeLimit = int(sqlite3_column_int64(statement, 4)) != 0;
        r.countDown = int(sqlite3_column_int64(statement, 5)) != 0;
        r.hourlyRate = sqlite3_column_int64(statement, 6);
        r.attendees = std::int32_t(sqlite3_column_int64(statement, 7));
        r.money = sqlite3_column_int64(statement, 8);
        r.excess = int(sqlite3_column_int64(statement, 9)) != 0;
        // The text is asked for before its length, so the byte count is that of the UTF-8 form.
        const auto *note = reinterpret_cast<const char *>(sqlite3_column_text(statement, 10));
        r.note = note ? std::string_view(note, std::size_t(sqlite3_column_bytes(statement, 10)))
                      : std::string_view();
        if (!HistoryCsv::isUtf8(r.note)) {
            // Converting the cell to UTF-16 may free the UTF-8 text r.note points at, so r.note is
            // set anew below. The length is in bytes, two to a char16_t. `mended` lives outside
            // the loop so that the view still holds when `each` is called.
            const auto *wide = static_cast<const char16_t *>(sqlite3_column_text16(statement, 10));
            mended = QString::fromUtf16(wide, sqlite3_column_bytes16(statement, 10) / 2).toUtf8();
            r.note = std::string_view(mended.constData(), std::size_t(mended.size()));
        }
        // sqlite3_column_int64() gives 0 for NULL, so the type is checked to tell a run without a
        // roles' rate from one whose rate is 0.
        r.rolesRate = sqlite3_column_type(statement, 12) == SQLITE_NULL
                          ? std::nullopt
                          : std::optional<std::int64_t>(sqlite3_column_int64(statement, 12));
        // A code this program does not know reads as the euro, as everywhere.
        const auto *code = reinterpret_cast<const char *>(sqlite3_column_text(statement, 13));
        const std::string_view currency =
            code ? std::string_view(code, std::size_t(sqlite3_column_bytes(statement, 13))) : std::string_view();
        r.currency = std::string_view("EUR");
        // Euro rows, and codes that are not three bytes long, end here without a QString being
        // made. A code that normalized() returns unchanged is a known one.
        if (currency.size() == 3 && currency != r.currency) {
            const QString read = QString::fromLatin1(currency.data(), 3);
            if (CurrencyCodes::normalized(read) == read)
                r.currency = currency;
        }
        if (!each(r)) {
            // Stopping at the callback's wish counts as success: forEach() returns true and
            // reports nothing. A caller that has to know it stopped early must remember that
            // itself.
            step = SQLITE_DONE;
            break;
        }
    }
    // The message is read before the statement is finalized, while it still belongs to the failed
    // step.
    if (step != SQLITE_DONE)
        report(Texts::historyCannotRead.arg(m_path, QString::fromUtf8(sqlite3_errmsg(db))));
    sqlite3_finalize(statement);
    return step == SQLITE_DONE;
}
