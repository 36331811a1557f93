// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryStore.h"

#include "history/HistoryFiles.h"
#include "meter/CurrencyCodes.h"
#include "resources/Texts.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>
#include <QtEndian>

#include <sqlite3.h>

#include <limits>

namespace {

QAtomicInt connections;

std::function<bool()> &writeFaultHook()
{
    static std::function<bool()> hook;
    return hook;
}

// Times as milliseconds since the epoch, UTC: exact, and ordered as numbers.
qint64 epochMs(const QDateTime &t)
{
    return t.toMSecsSinceEpoch();
}
QDateTime fromEpochMs(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

// The first schema: every later one is reached from it by the migrations below.
const char *const version1[] = {
    "CREATE TABLE runs(id INTEGER PRIMARY KEY, start_utc INTEGER NOT NULL, end_utc INTEGER NOT NULL, "
    "seconds INTEGER NOT NULL, time_limit INTEGER NOT NULL, count_down INTEGER NOT NULL, "
    "rate INTEGER NOT NULL, money INTEGER NOT NULL, excess INTEGER NOT NULL, note TEXT NOT NULL DEFAULT '')",
    "PRAGMA user_version = 1",
};
// Version 2: the attendees, and the index the history window's periods ask.
const char *const version2[] = {
    "ALTER TABLE runs ADD COLUMN attendees INTEGER NOT NULL DEFAULT 1",
    "CREATE INDEX runs_by_start ON runs(start_utc)",
    "PRAGMA user_version = 2",
};
// Version 3: each row's own name, so a row handed over twice (after a kill between the history's
// write and the settings file's) is kept once.
const char *const version3[] = {
    "ALTER TABLE runs ADD COLUMN uid TEXT",
    "CREATE UNIQUE INDEX runs_by_uid ON runs(uid)",
    "PRAGMA user_version = 3",
};
// Version 4: the rate of a row charged by roles, all its people together (none: rate × attendees).
const char *const version4[] = {
    "ALTER TABLE runs ADD COLUMN roles_rate INTEGER",
    "PRAGMA user_version = 4",
};
// Version 5: the sums of a period, with and without the excess, read off an index alone.
const char *const version5[] = {
    "CREATE INDEX runs_for_sums ON runs(excess, start_utc, seconds, money)",
    "PRAGMA user_version = 5",
};
// Version 6: the team's server that acknowledged a row (none: still to send), so what goes is
// known from this file itself and not from what the server holds.
const char *const version6[] = {
    "ALTER TABLE runs ADD COLUMN team_sent TEXT",
    "CREATE INDEX runs_by_team_sent ON runs(team_sent, id)",
    "PRAGMA user_version = 6",
};
// Version 7: the currency of each row (an ISO 4217 code; the rows before it were counted in euros),
// and the sums' index with it, so that each currency is summed off the index alone.
const char *const version7[] = {
    "ALTER TABLE runs ADD COLUMN currency TEXT NOT NULL DEFAULT 'EUR'",
    "DROP INDEX IF EXISTS runs_for_sums",
    "CREATE INDEX runs_for_sums ON runs(excess, currency, start_utc, seconds, money)",
    "PRAGMA user_version = 7",
};

// SQLite's "busy" and "locked", with their extended codes: another connection holds the file.
bool busy(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && ((code & 0xff) == 5 || (code & 0xff) == 6);
}

// The histories this process has open, by the file's identity (device and inode), not its name:
// the POSIX locks SQLite holds on a file are the process's, and closing any other descriptor of
// that file drops them all. So while a history is open here, nothing reads it but SQLite; its -wal
// is live, and ours.
using FileId = std::pair<quint64, quint64>;
QMutex openHereMutex;
QHash<FileId, int> openHere;

// The histories a writer of this process opened, checked whole and holds open.
QHash<FileId, int> checkedHere;

using HistoryFiles::fileId;

// Held from a store's first look at its file until its connection is open and counted, and while
// one is closed: another thread's store cannot read the file between this one's check and open.
QMutex openingMutex;

bool isCheckedHere(const std::optional<FileId> &id)
{
    const QMutexLocker lock(&openHereMutex);
    return id && checkedHere.contains(*id);
}

void hold(QHash<FileId, int> &held, const std::optional<FileId> &id, int change)
{
    if (!id)
        return;
    const QMutexLocker lock(&openHereMutex);
    if ((held[*id] += change) <= 0)
        held.remove(*id);
}

bool isOpenHere(const QString &path)
{
    const std::optional<FileId> id = fileId(path);
    const QMutexLocker lock(&openHereMutex);
    return id && openHere.contains(*id);
}

// Whether a -wal has frames SQLite would apply: a header with its magic, version and checksum, and
// a first frame with the header's salt. Anything else SQLite ignores and starts afresh.
bool walWouldApply(const QString &wal, int *pageSize)
{
    QFile f(wal);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = f.read(32 + 24);
    if (head.size() < 32 + 24)
        return false;
    const auto *h = reinterpret_cast<const uchar *>(head.constData());
    const quint32 magic = qFromBigEndian<quint32>(h);
    if ((magic & ~1u) != 0x377f0682u || qFromBigEndian<quint32>(h + 4) != 3007000u)
        return false;
    // The checksum of the first 24 bytes, in words of the byte order the magic names.
    const bool big = magic & 1u;
    quint32 s0 = 0, s1 = 0;
    for (int i = 0; i < 24; i += 8) {
        const quint32 x0 = big ? qFromBigEndian<quint32>(h + i) : qFromLittleEndian<quint32>(h + i);
        const quint32 x1 = big ? qFromBigEndian<quint32>(h + i + 4) : qFromLittleEndian<quint32>(h + i + 4);
        s0 += x0 + s1;
        s1 += x1 + s0;
    }
    if (s0 != qFromBigEndian<quint32>(h + 24) || s1 != qFromBigEndian<quint32>(h + 28))
        return false;
    *pageSize = int(qFromBigEndian<quint32>(h + 8));
    return qFromBigEndian<quint32>(h + 32 + 8) == qFromBigEndian<quint32>(h + 16) &&
           qFromBigEndian<quint32>(h + 32 + 12) == qFromBigEndian<quint32>(h + 20);
}

// The database's page size from its header (1 stands for 65536); 0 when it has none.
int databasePageSize(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = f.read(100);
    if (head.size() < 100 || !head.startsWith(QByteArrayLiteral("SQLite format 3")))
        return 0;
    const int size = qFromBigEndian<quint16>(head.constData() + 16);
    return size == 1 ? 65536 : size;
}

// The columns of the runs table a schema version has.
QStringList neededColumns(int version)
{
    QStringList needed = {QStringLiteral("id"),         QStringLiteral("start_utc"),
                          QStringLiteral("end_utc"),    QStringLiteral("seconds"),
                          QStringLiteral("time_limit"), QStringLiteral("count_down"),
                          QStringLiteral("rate"),       QStringLiteral("money"),
                          QStringLiteral("excess"),     QStringLiteral("note")};
    if (version >= 2)
        needed << QStringLiteral("attendees");
    if (version >= 3)
        needed << QStringLiteral("uid");
    if (version >= 4)
        needed << QStringLiteral("roles_rate");
    if (version >= 6)
        needed << QStringLiteral("team_sent");
    if (version >= 7)
        needed << QStringLiteral("currency");
    return needed;
}

// Whether a copy of the file (with the -wal of the given name beside it, if any) is whole and of
// this program's making: empty, one of its schemas, or a newer one it cannot judge.
bool wholeAndOurs(const QString &path, const QString &wal)
{
    QTemporaryDir copy;
    const QString db = copy.filePath(QStringLiteral("h.sqlite"));
    if (!copy.isValid() || !QFile::copy(path, db) ||
        (!wal.isEmpty() && !QFile::copy(wal, db + QStringLiteral("-wal"))))
        return true; // no room to look: SQLite's own check decides
    const QString name = QStringLiteral("tarvo-history-check-%1").arg(connections.fetchAndAddRelaxed(1));
    bool ours = false;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(db);
        if (c.open()) {
            QSqlQuery q(c);
            int version = -1;
            QStringList tables, columns;
            if (q.exec(QStringLiteral("PRAGMA quick_check")) && q.next() &&
                q.value(0).toString() == QStringLiteral("ok")) {
                q.finish();
                if (q.exec(QStringLiteral("PRAGMA user_version")) && q.next())
                    version = q.value(0).toInt();
                q.finish();
                if (q.exec(QStringLiteral(
                        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'")))
                    while (q.next())
                        tables << q.value(0).toString();
                if (q.exec(QStringLiteral("SELECT name FROM pragma_table_info('runs')")))
                    while (q.next())
                        columns << q.value(0).toString();
            }
            q.finish();
            const QStringList needed = neededColumns(version);
            const bool known = version >= 1 && version <= HistoryStore::SchemaVersion &&
                               tables == QStringList{QStringLiteral("runs")} &&
                               std::all_of(needed.begin(), needed.end(),
                                           [&](const QString &c) { return columns.contains(c); });
            ours = (version == 0 && tables.isEmpty()) || known || version > HistoryStore::SchemaVersion;
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ours;
}

// SQLite's "not a database" and "malformed": what the file is, not what reading it met.
bool damaged(const QSqlError &error)
{
    bool number = false;
    const int code = error.nativeErrorCode().toInt(&number);
    return number && ((code & 0xff) == 26 || (code & 0xff) == 11);
}

template <std::size_t N> bool apply(QSqlDatabase &db, const char *const (&steps)[N])
{
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    for (const char *step : steps) {
        if (!q.exec(QString::fromLatin1(step))) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

} // namespace

HistoryStore::HistoryStore(const QString &path, Access access)
    : m_path(path), m_access(access),
      m_connection(QStringLiteral("tarvo-history-%1").arg(connections.fetchAndAddRelaxed(1)))
{}

HistoryStore::~HistoryStore()
{
    if (m_open) {
        const QMutexLocker opening(&openingMutex);
        QSqlDatabase::database(m_connection, false).close();
        hold(openHere, m_fileId, -1);
        if (m_access == Access::ReadWrite)
            hold(checkedHere, m_fileId, -1);
    }
    QSqlDatabase::removeDatabase(m_connection);
}

QString HistoryStore::besideSettings(const QString &settingsPath)
{
    return QFileInfo(settingsPath).dir().filePath(QStringLiteral("tarvo-history.sqlite"));
}

void HistoryStore::report(const QString &message)
{
    if (m_reported)
        return;
    m_reported = true;
    m_report = message;
}

QSqlDatabase HistoryStore::connection(const QString &options) const
{
    QSqlDatabase db = QSqlDatabase::contains(m_connection)
                          ? QSqlDatabase::database(m_connection, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
    db.setDatabaseName(m_path);
    // A moment's wait for another connection's write (a second window of the history, the export).
    db.setConnectOptions(options + QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    return db;
}

bool HistoryStore::walBelongs() const
{
    const QString wal = m_path + QStringLiteral("-wal");
    int pageSize = 0;
    if (isOpenHere(m_path) || !walWouldApply(wal, &pageSize) || HistoryFiles::heldElsewhere(m_path))
        return true;
    const int own = databasePageSize(m_path);
    if (own == 0)
        return true; // no database to belong to: SQLite's own check decides
    if (pageSize != own)
        return false;
    // The frames applied to a copy: ours, or a file this program did not make. Only when the
    // database alone is whole and ours is the -wal the stranger.
    return wholeAndOurs(m_path, wal) || !wholeAndOurs(m_path, QString());
}

bool HistoryStore::openAsItIs()
{
    const QMutexLocker opening(&openingMutex);
    if (!walBelongs()) {
        report(Texts::historyCannotRead.arg(
            m_path, Texts::historyForeignWalReason.arg(m_path + QStringLiteral("-wal"))));
        return false;
    }
    QSqlDatabase db = connection(QStringLiteral("QSQLITE_OPEN_READONLY;"));
    if (!db.open()) {
        report(Texts::historyCannotRead.arg(m_path, db.lastError().text()));
        return false;
    }
    QSqlQuery q(db);
    auto unread = [&] {
        report(busy(q.lastError()) ? Texts::historyInUse.arg(m_path)
                                   : Texts::historyCannotRead.arg(m_path, q.lastError().text()));
        db.close();
        return false;
    };
    // Whole, and of a schema this program knows; read as it is, whichever older one. Asked always
    // is what is cheap and certain: SQLite's header (a file that is no database fails the first
    // question), the journal mode and the schema. For a caller that reads the file whole itself
    // afterwards (checkWholeLater()), a file in the mode this program writes is not read whole
    // here: at a million rows that is a third of a second a window need not wait for. Any other
    // file is read whole now, and one this program's own writer checked when it opened it and
    // holds open not again.
    const bool checked = isCheckedHere(fileId(m_path));
    if (!q.exec(QStringLiteral("PRAGMA journal_mode")) || !q.next())
        return unread();
    const bool later = m_checkLater && q.value(0).toString() == QStringLiteral("wal");
    q.finish();
    if (!checked && !later) {
        if (!q.exec(QStringLiteral("PRAGMA quick_check")) || !q.next())
            return unread();
        if (q.value(0).toString() != QStringLiteral("ok")) {
            report(Texts::historyCannotRead.arg(m_path, q.value(0).toString()));
            db.close();
            return false;
        }
        q.finish();
    }
    m_uncheckedWhole = !checked && later;
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next())
        return unread();
    m_version = q.value(0).toInt();
    q.finish();
    if (m_version > SchemaVersion || m_version < 1) {
        report(m_version > SchemaVersion
                   ? Texts::historyTooNew.arg(m_path)
                   : Texts::historyCannotRead.arg(m_path, QStringLiteral("user_version 0")));
        db.close();
        return false;
    }
    QStringList columns;
    if (!q.exec(QStringLiteral("SELECT name FROM pragma_table_info('runs')")))
        return unread();
    while (q.next())
        columns << q.value(0).toString();
    q.finish();
    const QStringList needed = neededColumns(m_version);
    if (!std::all_of(needed.begin(), needed.end(), [&](const QString &c) { return columns.contains(c); })) {
        report(
            Texts::historyCannotRead.arg(m_path, QStringLiteral("runs: ") + columns.join(QLatin1Char(','))));
        db.close();
        return false;
    }
    m_open = true;
    m_fileId = fileId(m_path);
    hold(openHere, m_fileId, 1);
    return true;
}

bool HistoryStore::open()
{
    if (m_open)
        return true;
    if (m_damaged) {
        report(*m_damaged);
        return false;
    }
    if (m_access == Access::ReadOnly)
        return openAsItIs();
    const QMutexLocker opening(&openingMutex);
    HistoryFiles::keepPrivate(m_path);
    // Another database's -wal would replace this one's pages: it goes aside, the file stays.
    if (!walBelongs())
        moveForeignWalAside();
    QSqlDatabase db = connection(QString());
    if (!db.open()) {
        report(Texts::historyCannotWrite.arg(m_path, db.lastError().text()));
        return false;
    }
    QSqlQuery q(db);
    // A file that is no database fails here; a damaged one the check below finds. One that another
    // program holds locked is neither: waited for (the busy timeout), then left as it is.
    const bool checked = q.exec(QStringLiteral("PRAGMA quick_check"));
    if (!checked && busy(q.lastError())) {
        q.finish();
        db.close();
        report(Texts::historyInUse.arg(m_path));
        return false;
    }
    // A file that could not be read (a failing disk, no memory) is not called damaged for it.
    if (!checked && !damaged(q.lastError())) {
        const QString why = q.lastError().text();
        q.finish();
        db.close();
        report(Texts::historyCannotWrite.arg(m_path, why));
        return false;
    }
    const bool readable = checked && q.next() && q.value(0).toString() == QStringLiteral("ok");
    q.finish();
    if (!readable) {
        db.close();
        moveAside();
        HistoryFiles::keepPrivate(m_path);
        if (!db.open())
            return false;
    }
    for (const char *pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"}) {
        QSqlQuery setup(db);
        setup.exec(QString::fromLatin1(pragma));
    }
    m_open = true;
    if (!migrate()) {
        db.close();
        m_open = false;
        return false;
    }
    m_fileId = fileId(m_path);
    hold(openHere, m_fileId, 1);
    hold(checkedHere, m_fileId, 1);
    return true;
}

std::optional<QString> HistoryStore::checkWhole(const QString &path, const std::atomic_bool *stop)
{
    // A connection of this thread's own: SQLite shares what it holds of the file with the store's,
    // and no descriptor but SQLite's ever reads it while it is open here.
    const QString name = QStringLiteral("tarvo-history-whole-%1").arg(connections.fetchAndAddRelaxed(1));
    std::optional<QString> problem;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        c.setDatabaseName(path);
        c.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (c.open()) {
            // Asked to stop (its window closed): SQLite breaks off the check, which then judges nothing.
            const QVariant handle = c.driver()->handle();
            if (stop && qstrcmp(handle.typeName(), "sqlite3*") == 0)
                if (sqlite3 *db = *static_cast<sqlite3 *const *>(handle.data()))
                    sqlite3_progress_handler(
                        db, 1000,
                        [](void *flag) {
                            return static_cast<const std::atomic_bool *>(flag)->load() ? 1 : 0;
                        },
                        const_cast<std::atomic_bool *>(stop));
            QSqlQuery q(c);
            if (q.exec(QStringLiteral("PRAGMA quick_check")) && q.next()) {
                if (q.value(0).toString() != QStringLiteral("ok"))
                    problem = Texts::historyCannotRead.arg(path, q.value(0).toString());
            } else if (damaged(q.lastError())) {
                problem = Texts::historyCannotRead.arg(path, q.lastError().text());
            }
            q.finish();
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

void HistoryStore::setDamaged(const QString &problem)
{
    m_damaged = problem;
    m_uncheckedWhole = false;
    if (!m_open)
        return;
    const QMutexLocker opening(&openingMutex);
    QSqlDatabase::database(m_connection, false).close();
    hold(openHere, m_fileId, -1);
    if (m_access == Access::ReadWrite)
        hold(checkedHere, m_fileId, -1);
    m_open = false;
    m_sortedAs.clear();
}

bool HistoryStore::migrate()
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        report(Texts::historyCannotWrite.arg(m_path, q.lastError().text()));
        return false;
    }
    const int version = q.value(0).toInt();
    q.finish();
    if (version > SchemaVersion) {
        report(Texts::historyTooNew.arg(m_path));
        return false;
    }
    bool ok = true;
    if (version < 1)
        ok = apply(db, version1);
    if (ok && version < 2)
        ok = apply(db, version2);
    if (ok && version < 3)
        ok = apply(db, version3);
    if (ok && version < 4)
        ok = apply(db, version4);
    if (ok && version < 5)
        ok = apply(db, version5);
    if (ok && version < 6)
        ok = apply(db, version6);
    if (ok && version < 7)
        ok = apply(db, version7);
    if (!ok)
        report(Texts::historyCannotWrite.arg(m_path, db.lastError().text()));
    return ok;
}

QString HistoryStore::asideName(const QString &why, const QString &ending) const
{
    const QFileInfo info(m_path);
    return info.dir().filePath(
        QStringLiteral("%1-%2-%3.%4%5")
            .arg(info.completeBaseName(), why,
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss")), info.suffix(),
                 ending));
}

void HistoryStore::moveAside()
{
    const QString aside = asideName(QStringLiteral("beschaedigt"), QString());
    QFile::rename(m_path, aside);
    for (const QString &companion : {QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::rename(m_path + companion, aside + companion);
    m_report = Texts::historyMovedAside.arg(m_path, aside);
}

void HistoryStore::moveForeignWalAside()
{
    const QString aside = asideName(QStringLiteral("fremd"), QStringLiteral("-wal"));
    if (!QFile::rename(m_path + QStringLiteral("-wal"), aside))
        return; // SQLite's own check decides then
    // The index of those frames goes with them; SQLite makes a new one.
    QFile::rename(m_path + QStringLiteral("-shm"), aside.chopped(4) + QStringLiteral("-shm"));
    report(Texts::historyForeignWal.arg(m_path + QStringLiteral("-wal"), aside));
}

bool HistoryStore::append(const RunRecord &run)
{
    m_waiting.push_back(run);
    return flush();
}

bool HistoryStore::appendAll(const QVector<RunRecord> &runs)
{
    m_waiting += runs;
    return flush();
}

bool HistoryStore::flush()
{
    if (m_waiting.isEmpty())
        return true;
    if (!open())
        return false;
    if (!writeWaiting()) {
        report(Texts::historyCannotWrite.arg(m_path, m_error));
        return false;
    }
    m_waiting.clear();
    m_reported = false;
    return true;
}

bool HistoryStore::insert(const QVector<RunRecord> &runs)
{
    if (runs.isEmpty())
        return true;
    if (!open())
        return false;
    if (!writeRows(runs)) {
        report(Texts::historyCannotWrite.arg(m_path, m_error));
        return false;
    }
    m_reported = false;
    return true;
}

bool HistoryStore::writeWaiting()
{
    return writeRows(m_waiting);
}

void HistoryStore::setWriteFaultHook(std::function<bool()> hook)
{
    writeFaultHook() = std::move(hook);
}

bool HistoryStore::writeRows(const QVector<RunRecord> &rows)
{
    if (writeFaultHook() && writeFaultHook()()) {
        m_error = QStringLiteral("database or disk is full");
        return false;
    }
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction()) {
        m_error = db.lastError().text();
        return false;
    }
    QSqlQuery q(db);
    q.prepare(
        QStringLiteral("INSERT OR IGNORE INTO runs(start_utc, end_utc, seconds, time_limit, count_down, "
                       "rate, attendees, money, excess, note, uid, roles_rate, currency) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const RunRecord &r : rows) {
        q.addBindValue(epochMs(r.start));
        q.addBindValue(epochMs(r.end));
        q.addBindValue(qint64(r.seconds));
        q.addBindValue(int(r.timeLimit));
        q.addBindValue(int(r.countDown));
        q.addBindValue(qint64(r.hourlyRate));
        q.addBindValue(r.attendees);
        q.addBindValue(qint64(r.money));
        q.addBindValue(int(r.excess));
        q.addBindValue(r.note.isNull() ? QStringLiteral("") : r.note);
        q.addBindValue(r.uid.isEmpty() ? QVariant() : QVariant(r.uid));
        q.addBindValue(r.rolesRate ? QVariant(qint64(*r.rolesRate)) : QVariant(QMetaType(QMetaType::LongLong)));
        q.addBindValue(CurrencyCodes::normalized(r.currency));
        if (!q.exec()) {
            m_error = q.lastError().text();
            db.rollback();
            return false;
        }
    }
    if (!db.commit()) {
        m_error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

QVector<RunRecord> HistoryStore::runs(const std::optional<QDateTime> &from,
                                      const std::optional<QDateTime> &to)
{
    return read(from, to).value_or(QVector<RunRecord>());
}

QString HistoryStore::rowColumns(const QString &table) const
{
    // An older file read as it is has no attendees (version 1), no names of rows (2), no roles (3)
    // or no currency (6: its rows are in euros).
    const QString t = table.isEmpty() ? QString() : table + QLatin1Char('.');
    return QStringLiteral("%1id, %1start_utc, %1end_utc, %1seconds, %1time_limit, %1count_down, %1rate, %2, "
                          "%1money, %1excess, %1note, %3, %4, %5")
        .arg(t, m_version >= 2 ? t + QStringLiteral("attendees") : QStringLiteral("1"),
             m_version >= 3 ? t + QStringLiteral("uid") : QStringLiteral("NULL"),
             m_version >= 4 ? t + QStringLiteral("roles_rate") : QStringLiteral("NULL"),
             m_version >= 7 ? t + QStringLiteral("currency") : QStringLiteral("'EUR'"));
}

RunRecord HistoryStore::rowFrom(const QSqlQuery &q)
{
    RunRecord r;
    r.id = q.value(0).toLongLong();
    r.start = fromEpochMs(q.value(1).toLongLong());
    r.end = fromEpochMs(q.value(2).toLongLong());
    r.seconds = q.value(3).toLongLong();
    r.timeLimit = q.value(4).toInt() != 0;
    r.countDown = q.value(5).toInt() != 0;
    r.hourlyRate = q.value(6).toLongLong();
    r.attendees = q.value(7).toInt();
    r.money = q.value(8).toLongLong();
    r.excess = q.value(9).toInt() != 0;
    r.note = q.value(10).toString();
    r.uid = q.value(11).toString();
    if (!q.isNull(12))
        r.rolesRate = q.value(12).toLongLong();
    r.currency = CurrencyCodes::normalized(q.value(13).toString());
    return r;
}

std::optional<QVector<RunRecord>> HistoryStore::read(const std::optional<QDateTime> &from,
                                                     const std::optional<QDateTime> &to)
{
    QVector<RunRecord> rows;
    if (!open())
        return std::nullopt;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT %1 FROM runs WHERE start_utc >= ? AND start_utc < ? ORDER BY start_utc, id")
                  .arg(rowColumns(QString())));
    q.addBindValue(from ? epochMs(*from) : std::numeric_limits<qint64>::min());
    q.addBindValue(to ? epochMs(*to) : std::numeric_limits<qint64>::max());
    if (!q.exec()) {
        report(Texts::historyCannotRead.arg(m_path, q.lastError().text()));
        return std::nullopt;
    }
    rows.reserve(1024);
    while (q.next())
        rows.push_back(rowFrom(q));
    return rows;
}

bool HistoryStore::setNote(std::int64_t id, const QString &note)
{
    if (!open())
        return false;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    q.prepare(QStringLiteral("UPDATE runs SET note = ? WHERE id = ?"));
    q.addBindValue(note);
    q.addBindValue(qint64(id));
    return q.exec();
}

bool HistoryStore::remove(const QList<std::int64_t> &ids)
{
    if (!open())
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.transaction())
        return false;
    QSqlQuery q(db);
    q.prepare(QStringLiteral("DELETE FROM runs WHERE id = ?"));
    for (std::int64_t id : ids) {
        q.addBindValue(qint64(id));
        if (!q.exec()) {
            db.rollback();
            return false;
        }
    }
    return db.commit();
}

bool HistoryStore::createVersion1(const QString &path)
{
    const QString name = QStringLiteral("tarvo-history-v1-%1").arg(connections.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ok = db.open() && apply(db, version1);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}
