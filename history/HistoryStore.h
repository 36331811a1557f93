// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/RunRecord.h"

#include <QList>
#include <QString>
#include <QVector>

#include <vector>

class QSqlDatabase;
class QSqlQuery;

#include <atomic>
#include <functional>
#include <optional>
#include <utility>

// The run history: an SQLite file (WAL journal, full synchronous) opened when it is first needed.
// A row once written survives any end of the program. A row that cannot be written (a full disk,
// a read-only folder) stays waiting in memory and goes with the next write; the user hears of it
// once until a write succeeds again. A file that is no database, or a damaged one, is moved aside
// with the time in its name and a fresh one started; a -wal another database left beside it is
// moved aside alone. One that another program holds is waited for, then left as it is. Nothing here
// touches the settings file.
class HistoryStore
{
  public:
    static constexpr int SchemaVersion = 7;

    // Read-only, the file is never changed: no migration, nothing moved aside, nothing written.
    enum class Access { ReadWrite, ReadOnly };
    explicit HistoryStore(const QString &path, Access access = Access::ReadWrite);
    ~HistoryStore();
    HistoryStore(const HistoryStore &) = delete;
    HistoryStore &operator=(const HistoryStore &) = delete;

    // The history beside a settings file.
    static QString besideSettings(const QString &settingsPath);

    QString path() const { return m_path; }

    // Writes the row with those still waiting; false when they wait for the next write.
    bool append(const RunRecord &run);
    // Many rows in one write (an import, a benchmark's fill).
    bool appendAll(const QVector<RunRecord> &runs);
    // Tries the waiting rows again.
    bool flush();
    // Writes the rows in one transaction, each at most once: a row whose uid the history holds
    // already is left out. Nothing waits here: on false the caller keeps them.
    bool insert(const QVector<RunRecord> &runs);
    int waiting() const { return int(m_waiting.size()); }

    // The rows that start in [from, to) (either end open), oldest first.
    // Nothing when the history cannot be read (takeReport() says why).
    std::optional<QVector<RunRecord>> read(const std::optional<QDateTime> &from = std::nullopt,
                                           const std::optional<QDateTime> &to = std::nullopt);
    // Each row that starts in [from, to), oldest first, straight from the database and none kept:
    // an export of any size. `each` says false to stop. False when the history cannot be read
    // (takeReport() says why).
    bool forEach(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to,
                 const std::function<bool(const StoredRun &)> &each);
    QVector<RunRecord> runs(const std::optional<QDateTime> &from = std::nullopt,
                            const std::optional<QDateTime> &to = std::nullopt);
    bool setNote(std::int64_t id, const QString &note);
    bool remove(const QList<std::int64_t> &ids);

    // What the history window asks of a period [from, to), without reading its rows: the database
    // counts and sums them. Nothing when the history cannot be read (takeReport() says why).
    struct Totals
    {
        std::int64_t rows = 0;
        std::int64_t seconds = 0;
        std::int64_t money = 0;
        bool operator==(const Totals &) const = default;
    };
    // The money of one currency in a period: never added to another's.
    struct Money
    {
        QString currency;
        std::int64_t counted = 0;
        std::int64_t excess = 0;
        // Of each bar: from one start (UTC milliseconds) to the next, the last to `to`.
        std::vector<std::int64_t> bars;
        bool operator==(const Money &) const = default;
    };
    struct Sums
    {
        // The rows and seconds of every currency; the money of the first currency of `money` alone.
        Totals counted; // before the limit
        Totals excess;  // beyond it
        std::vector<std::int64_t> barMoney;
        // Each currency of the period, the euro first and then by code; the euro alone when the
        // period has no rows.
        std::vector<Money> money;
    };
    std::optional<Sums> sums(const std::optional<QDateTime> &from, const std::optional<QDateTime> &to,
                             const std::vector<qint64> &barStarts = {});
    // Puts the currencies in their order (the euro alone for none), and the first one's money in
    // the totals and bars of sums: for every reader of sums, the team's too.
    static void orderMoney(std::vector<Money> &money, std::size_t bars);
    static void orderMoney(Sums &sums, std::size_t bars);
    // The first and the last start in the period; none without rows.
    std::optional<std::optional<std::pair<QDateTime, QDateTime>>> span(const std::optional<QDateTime> &from,
                                                                       const std::optional<QDateTime> &to);
    // The rows of the period in an order, from a position on: a page of the history window's table.
    // A new order (or a new period in one) is made once; ask forgetOrder() after the rows changed.
    enum class Order { Start, End, Seconds, Mode, Rate, Attendees, Money, Note };
    std::optional<QVector<RunRecord>> page(const std::optional<QDateTime> &from,
                                           const std::optional<QDateTime> &to, Order order, bool descending,
                                           std::int64_t offset, int limit);
    void forgetOrder() { m_sortedAs.clear(); }
    // The rows after a row id, in the order of their ids (as they were written), and how many.
    std::optional<QVector<RunRecord>> rowsAfter(std::int64_t id, int limit);
    std::optional<std::int64_t> countAfter(std::int64_t id);
    // The rows after an id that a team's server (by its own name; empty: any) has not acknowledged,
    // in the order of their ids, and how many; marked once it has. A file older than the mark has
    // every row still to send.
    std::optional<QVector<RunRecord>> unsent(const QString &team, std::int64_t after, int limit);
    std::optional<std::int64_t> countUnsent(const QString &team);
    bool markSent(const QString &team, const QVector<RunRecord> &rows);
    // The row of an id; none when there is no such row (or it cannot be read).
    std::optional<RunRecord> row(std::int64_t id);

    // Read as it is, a file in the journal mode this program writes is opened without reading it
    // whole when the caller reads it whole afterwards (checkWhole(), on a thread of its own, once
    // its first page is shown); asked before the first question.
    void checkWholeLater() { m_checkLater = true; }
    // Opened so, and not yet said whole or damaged.
    bool uncheckedWhole() const { return m_uncheckedWhole; }
    // Reads every page of the file on a connection of the calling thread's own; why it is damaged,
    // or nothing (whole, or not to be judged now: held by another program, or stopped).
    static std::optional<QString> checkWhole(const QString &path, const std::atomic_bool *stop = nullptr);
    // What checkWhole() found: from now on nothing is read, each question told the problem.
    void setDamaged(const QString &problem);

    // What the user is to be told, once: a failed write, a damaged file moved aside.
    std::optional<QString> takeReport() { return std::exchange(m_report, std::nullopt); }

    // Asked before each write of rows; true makes it fail as a full disk would. For tests of every
    // failure (and of a kill at that moment).
    static void setWriteFaultHook(std::function<bool()> hook);

    // Creates a file of schema version 1, the first the program wrote: for the migration's tests.
    static bool createVersion1(const QString &path);

  private:
    bool open();
    bool openAsItIs();
    // The store's connection to its file, with the given options before the busy timeout.
    QSqlDatabase connection(const QString &options) const;
    bool migrate();
    void moveAside();
    // A name beside the file for what goes aside: "<name>-<why>-<time>.<suffix><ending>".
    QString asideName(const QString &why, const QString &ending) const;
    // A -wal beside the file that SQLite would apply is this database's: its page size, and the
    // file with it applied whole and of this program's schema.
    bool walBelongs() const;
    void moveForeignWalAside();
    void report(const QString &message);
    bool writeWaiting();
    bool writeRows(const QVector<RunRecord> &rows);
    // The columns a row is read from, of a table named so (or none), for this file's schema.
    QString rowColumns(const QString &table) const;
    static RunRecord rowFrom(const QSqlQuery &q);
    // The rows a prepared query gives; nothing when it fails, told as a read error.
    std::optional<QVector<RunRecord>> readRows(QSqlQuery &q);
    // The period as bound values: [from, to) in UTC milliseconds, open ends the widest.
    static std::pair<qint64, qint64> range(const std::optional<QDateTime> &from,
                                           const std::optional<QDateTime> &to);
    // The order a page was last asked in, made once as a table of positions (not for Start).
    QString m_sortedAs;

    QString m_path;
    Access m_access = Access::ReadWrite;
    int m_version = SchemaVersion; // of a file read as it is
    QString m_connection;
    bool m_open = false;
    std::optional<std::pair<quint64, quint64>> m_fileId; // device and inode of the file held open
    bool m_reported = false; // a failure told and not yet followed by a success
    QVector<RunRecord> m_waiting;
    QString m_error; // why the last write failed
    std::optional<QString> m_report;
    bool m_checkLater = false;
    bool m_uncheckedWhole = false;
    std::optional<QString> m_damaged;
};
