// SPDX-License-Identifier: GPL-3.0-or-later
// The run history on a real SQLite file: what each end of counting writes, with the meter's exact
// money; the schema's migrations; damaged, unwritable and killed; the CSV export.
#include "BerlinTime.h"
#include "ClockedMeter.h"
#include "SettingsFixture.h"
#include "TestPaths.h"
#include "history/ExportFile.h"
#include "history/HistoryCsv.h"
#include "history/HistoryStore.h"
#include "meter/MeterRun.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <limits>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace SettingsFixture;
using Currency::Raw;

namespace {

const QDateTime t0 = QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);

// A meter whose history is also held open by the test, as the history window holds it.
struct Meter : ClockedMeter
{
    std::unique_ptr<HistoryStore> history;

    explicit Meter(const QByteArray &content)
        : ClockedMeter(content, t0), history(std::make_unique<HistoryStore>(HistoryStore::besideSettings(path)))
    {
    }
    QVector<RunRecord> rows() { return history->runs(); }
};

RunRecord row(qint64 seconds, bool timeLimit, bool countDown, Raw rate, int attendees, Raw money, bool excess,
              const QDateTime &start)
{
    RunRecord r;
    r.start = start;
    r.end = start.addSecs(seconds);
    r.seconds = seconds;
    r.timeLimit = timeLimit;
    r.countDown = countDown;
    r.hourlyRate = rate;
    r.attendees = attendees;
    r.money = money;
    r.excess = excess;
    return r;
}

// Rows an export meets at its edges: money below zero and at its ends, the excess, rates by roles
// and none, durations of many hours and of none, and notes with quotes, separators, line breaks,
// umlauts and the starts of a formula.
QVector<RunRecord> edgeRows()
{
    const std::int64_t least = std::numeric_limits<std::int64_t>::min();
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    QVector<RunRecord> rows;
    const struct
    {
        qint64 seconds;
        bool timeLimit, countDown;
        Raw rate;
        int attendees;
        Raw money;
        bool excess;
        const char16_t *note;
    } table[] = {
        {5400, false, true, 800000, 5, 6000000, false, u""},
        {75, true, false, 250000, 1, 521, true, u"Kunde \"Müller\"; Nachtrag"},
        {1, false, false, 1, 10000, -1234567, false, u"zwei\nZeilen, mit Komma"},
        {0, true, true, 0, 0, 0, false, u"=SUMME(A1:A9)"},
        {59, false, true, 10, 3, -1, true, u"-5 Minuten"},
        {3600 * 123 + 61, true, false, 1234567, 7, 987654321, false, u"+49 30 1234"},
        {-75, false, false, -250000, 2, -10000, false, u"@Team\tmit Tab"},
        {86399, true, true, most, 2, least, false, u"\r=1"},
        {3600, false, false, least, 3, most, true, u"Anführung \" mitten"},
        {90, false, true, 1000000, -4, 12345, false, u"nur\rWagenrücklauf"},
        {7200, true, false, 99990000, 1, 199980000, false, u"Tab\tund, Komma; Semikolon"},
        {30, false, false, 250000, 1, 2083, false, u"'=schon mit Apostroph"},
    };
    QDateTime start = t0;
    for (const auto &t : table) {
        RunRecord r = row(t.seconds, t.timeLimit, t.countDown, t.rate, t.attendees, t.money, t.excess, start);
        r.note = QString::fromUtf16(t.note);
        rows << r;
        start = start.addSecs(86400 * 17 + 3607); // through both changes of summer time
    }
    // Charged by roles (3 × 80 and 2 × 120): no rate per attendee, the sum at the end.
    RunRecord roles = row(1800, false, true, 0, 5, 2400000, false, start);
    roles.rolesRate = 4800000;
    rows << roles;
    return rows;
}

// Compares without the ids, which the history and the meter give.
QVector<RunRecord> withoutIds(QVector<RunRecord> rows)
{
    for (RunRecord &r : rows) {
        r.id = 0;
        r.uid.clear();
    }
    return rows;
}

int integrityAndCount(const QString &path, QString *check)
{
    int count = -1;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("check"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(QStringLiteral("PRAGMA integrity_check")) && q.next())
                *check = q.value(0).toString();
            q.finish();
            if (q.exec(QStringLiteral("SELECT COUNT(*) FROM runs")) && q.next())
                count = q.value(0).toInt();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("check"));
    return count;
}

// A database's file and its -wal as a killed program leaves them: the statements run in WAL mode
// with no checkpoint, and both files taken while the connection still holds them.
std::pair<QByteArray, QByteArray> leftByAKill(const QString &path, const QStringList &statements)
{
    std::pair<QByteArray, QByteArray> files;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("killed"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            for (const QString &s : QStringList{QStringLiteral("PRAGMA journal_mode = WAL"),
                                                QStringLiteral("PRAGMA wal_autocheckpoint = 0")} +
                                        statements)
                if (!q.exec(s))
                    qWarning("%s: %s", qPrintable(s), qPrintable(q.lastError().text()));
            q.finish();
            files = {readFile(path), readFile(path + QStringLiteral("-wal"))};
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("killed"));
    return files;
}

} // namespace

class HistoryTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void everyEndOfCountingShouldWriteOneExactRow();
    void theOverrunShouldSplitTheStretchAtTheLimit_data();
    void theOverrunShouldSplitTheStretchAtTheLimit();
    void nothingShouldBeWrittenOnATick();
    void aStretchShouldKeepWhatItWasCountedWith();
    void aBoxLeftAsItWasShouldEndNoStretch();
    void aClockPutBackShouldMoveNoEnd();
    void aLateTickShouldChargeEverySecondItMissed();
    void aFreshFileAndAVersion1FileShouldReachTheSchema();
    void aHistoryAnotherProgramHoldsShouldWaitNotBeMovedAside();
    void aWalOfAnotherDatabaseShouldGoAsideAndTheRowsStay_data();
    void aWalOfAnotherDatabaseShouldGoAsideAndTheRowsStay();
    void aDamagedFileShouldBeMovedAside_data();
    void aDamagedFileShouldBeMovedAside();
    void aFailedWriteShouldBeToldOnceAndRetried();
    void aKilledWriterShouldLeaveEveryCompletedRow();
    void aReadOnlyFolderShouldWaitAndTell();
    void theCsvsTimesShouldBeLocalTimes_data();
    void theCsvsTimesShouldBeLocalTimes();
    void theCsvShouldMatchItsReference_data();
    void theCsvShouldMatchItsReference();
    void theStreamedExportShouldWriteWhatTheWholeOneWrote_data();
    void theStreamedExportShouldWriteWhatTheWholeOneWrote();
    void anExportOfManyRowsShouldBeTheSameInEveryPiece();
    void aChosenSeparatorShouldSplitEveryRowIntoItsFields_data();
    void aChosenSeparatorShouldSplitEveryRowIntoItsFields();
    void notesAndDeletionShouldBeStored();
    void aTextCellShouldCarryNoFormula_data();
    void aTextCellShouldCarryNoFormula();
    void theHistoryShouldBeTheUsersAlone_data();
    void theHistoryShouldBeTheUsersAlone();
};

void HistoryTest::everyEndOfCountingShouldWriteOneExactRow()
{
    // 36 per hour is 0,0100 a second, 5 attendees 0,0500.
    Meter m("[Default]\nHourlyRate=36\nAttendees=5\nBudget=100\nCountDown=1\nTimestop=0\nTimeReset=1\n");
    QVector<RunRecord> expected;
    const Raw rate = 360000;

    // Warten.
    m.meter->start();
    m.ticks(10);
    m.meter->stop();
    expected << row(10, false, true, rate, 5, 5000, false, t0);
    QCOMPARE(withoutIds(m.rows()), expected);

    // Neustart while counting ends the stretch and begins the next.
    QDateTime start = m.now;
    m.meter->start();
    m.ticks(3);
    m.meter->reset();
    expected << row(3, false, true, rate, 5, 1500, false, start);
    QCOMPARE(withoutIds(m.rows()), expected);

    // A new attendee count while counting: the stretch had the old one.
    start = m.now;
    m.ticks(2);
    m.meter->attendeesEntered(2);
    expected << row(2, false, true, rate, 5, 1000, false, start);
    QCOMPARE(withoutIds(m.rows()), expected);

    // The mode switched while counting.
    start = m.now;
    m.ticks(4);
    m.meter->timeLimitClicked(true);
    expected << row(4, false, true, rate, 2, 800, false, start);
    QCOMPARE(withoutIds(m.rows()), expected);

    // The program ending (Beenden, closing, a signal, the session): the time-limit stretch.
    start = m.now;
    m.ticks(6);
    m.meter->saveAtEnd();
    expected << row(6, true, true, rate, 2, 1200, false, start);
    QCOMPARE(withoutIds(m.rows()), expected);

    // Started and stopped within a second: nothing counted, nothing written.
    m.meter->stop();
    m.meter->start();
    m.meter->stop();
    QCOMPARE(withoutIds(m.rows()), expected);
}

void HistoryTest::theOverrunShouldSplitTheStretchAtTheLimit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<Raw>("beforeLimit");
    QTest::addColumn<Raw>("excess");
    // 25 per hour moves 69 or 70 a tick (0,00694…); both directions cross inside the third tick.
    QTest::newRow("counting down") << QByteArray(
                                          "[Default]\nHourlyRate=25\nBudget=10\nCountDown=1\nTimestop=0\n")
                                   << Raw(150) << Raw(150) << Raw(69 * 3 - 150 + 69 * 2);
    QTest::newRow("counting up") << QByteArray(
                                        "[Default]\nHourlyRate=25\nBudget=0,02\nCountDown=0\nTimestop=0\n")
                                 << Raw(50) << Raw(150) << Raw(50 + 69 * 5 - 200);
}

void HistoryTest::theOverrunShouldSplitTheStretchAtTheLimit()
{
    QFETCH(QByteArray, file);
    QFETCH(Raw, amount);
    QFETCH(Raw, beforeLimit);
    QFETCH(Raw, excess);
    Meter m(file);
    m.meter->start();
    m.meter->setAmount(amount);
    int alarms = 0;
    for (int i = 0; i < 5; ++i) {
        m.now = m.now.addSecs(1);
        alarms += m.meter->tick().overrunDue;
    }
    QCOMPARE(alarms, 1);
    m.meter->stop();
    const QVector<RunRecord> rows = m.rows();
    QCOMPARE(rows.size(), 2);
    QVERIFY(!rows[0].excess);
    QVERIFY(rows[1].excess);
    QCOMPARE(rows[0].seconds + rows[1].seconds, 5);
    QCOMPARE(rows[0].money, beforeLimit);
    QCOMPARE(rows[1].money, excess);
    QCOMPARE(rows[0].end, rows[1].start);
    // In both directions the excess row is what the meter shows after the overrun.
    QCOMPARE(m.meter->state().amount, excess);
}

void HistoryTest::nothingShouldBeWrittenOnATick()
{
    Meter m("[Default]\nHourlyRate=36\nBudget=100\nCountDown=1\n");
    const QByteArray before = readFile(m.path);
    m.meter->start();
    m.ticks(100);
    QCOMPARE(readFile(m.path), before);
    QVERIFY(!QFile::exists(m.history->path())); // opened when first needed
    m.meter->stop();
    QCOMPARE(m.rows().size(), 1);
}

void HistoryTest::aStretchShouldKeepWhatItWasCountedWith()
{
    // Counting down, then "Count Down" cleared while counting: the first stretch counted down.
    Meter m("[Default]\nHourlyRate=36\nBudget=100\nCountDown=1\n");
    m.meter->start();
    m.ticks(3);
    m.meter->countDownClicked(false, true);
    m.ticks(2);
    m.meter->stop();
    const QVector<RunRecord> rows = m.rows();
    QCOMPARE(rows.size(), 2);
    QVERIFY(rows[0].countDown);
    QCOMPARE(rows[0].seconds, 3);
    QVERIFY(!rows[1].countDown);
    QCOMPARE(rows[1].seconds, 2);
}

void HistoryTest::aBoxLeftAsItWasShouldEndNoStretch()
{
    // Tabbing through the strip while counting leaves each box with its value: one run, one row.
    Meter m("[Default]\nHourlyRate=36\nBudget=100\nAttendees=3\n");
    m.meter->start();
    m.ticks(2);
    m.meter->rateEntered(36);
    m.ticks(2);
    m.meter->attendeesEntered(3);
    m.ticks(2);
    m.meter->stop();
    const QVector<RunRecord> rows = m.rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].seconds, 6);
    QCOMPARE(rows[0].money, 6 * 300);
}

void HistoryTest::aClockPutBackShouldMoveNoEnd()
{
    Meter m("[Default]\nHourlyRate=36\nBudget=100\n");
    m.meter->start();
    m.ticks(5);
    m.now = m.now.addSecs(-2 * 3600); // the wall clock goes back two hours
    m.ticks(5);
    m.meter->stop();
    const QVector<RunRecord> rows = m.rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].start, t0);
    QCOMPARE(rows[0].end, t0.addSecs(10));
}

void HistoryTest::aLateTickShouldChargeEverySecondItMissed()
{
    // A second costs 1,00; 2,50 left. The program is held up for five seconds: the tick after it
    // charges all five, each with its limit test, so the overrun falls on the run's third.
    Meter m("[Default]\nHourlyRate=3600\nBudget=2,5\nRemain=2,5\nCountDown=1\n");
    std::int64_t ms = 0;
    m.meter->setMonotonicSource([&] { return ms; });
    m.meter->start();
    ms = 1000;
    QCOMPARE(m.meter->tick().overrunDue, false);
    ms = 6020;
    const TickResult late = m.meter->tick();
    QVERIFY(late.overrunDue);
    QCOMPARE(m.meter->state().amount, Raw(35000)); // six seconds: 3,50 beyond the limit
    ms = 7010;
    QVERIFY(!m.meter->tick().overrunDue);
    QCOMPARE(m.meter->state().amount, Raw(45000));
    m.meter->stop();
    const QVector<RunRecord> rows = m.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].seconds + rows[1].seconds, 7);
    QCOMPARE(rows[0].money, Raw(25000));
    QCOMPARE(rows[1].money, Raw(45000));
    QVERIFY(rows[1].excess);
}

void HistoryTest::aHistoryAnotherProgramHoldsShouldWaitNotBeMovedAside()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    RunRecord first = row(1, false, true, 250000, 1, 69, false, t0), second = first;
    first.uid = QStringLiteral("first");
    second.uid = QStringLiteral("second");
    QVERIFY(HistoryStore(path).insert({first}));
    {
        // Another program holds it: exclusive locking and a write under way.
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        QVERIFY(other.open());
        QSqlQuery q(other);
        QVERIFY(q.exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("BEGIN EXCLUSIVE")));
        QVERIFY(q.exec(QStringLiteral("UPDATE runs SET note = 'x'")));
        HistoryStore store(path);
        QVERIFY(!store.insert({second}));
        const auto told = store.takeReport();
        QVERIFY(told && told->contains(QStringLiteral("von einem anderen Programm benutzt")));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*beschaedigt*")}, QDir::Files), QStringList());
        QVERIFY(q.exec(QStringLiteral("COMMIT")));
        q.finish();
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    // Free again: the row that waited goes in beside the one that was there.
    HistoryStore again(path);
    QVERIFY(again.insert({second}));
    QCOMPARE(again.runs().size(), 2);
}

void HistoryTest::aFreshFileAndAVersion1FileShouldReachTheSchema()
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.sqlite"));
    const QString old = dir.filePath(QStringLiteral("old.sqlite"));
    QVERIFY(HistoryStore::createVersion1(old));
    {
        // A row as version 1 wrote it: no attendees.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(old);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("INSERT INTO runs(start_utc, end_utc, seconds, time_limit, count_down, rate, "
                           "money, excess, note) VALUES(%1, %2, 60, 0, 1, 250000, 4167, 0, 'alt')")
                .arg(t0.toMSecsSinceEpoch())
                .arg(t0.addSecs(60).toMSecsSinceEpoch())));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));
    for (const QString &path : {fresh, old}) {
        HistoryStore store(path);
        QVERIFY(store.append(row(5, true, false, 100000, 3, 417, false, t0.addDays(1))));
        QVERIFY(!store.takeReport());
    }
    {
        HistoryStore store(old);
        const QVector<RunRecord> rows = store.runs();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].attendees, 1); // the column's default for the rows of version 1
        QCOMPARE(rows[0].money, Raw(4167));
        QCOMPARE(rows[0].note, QStringLiteral("alt"));
        QCOMPARE(rows[1].attendees, 3);
    }
    for (const QString &path : {fresh, old}) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        auto closeAfter = qScopeGuard([&] {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("v"));
        });
        QSqlQuery q(db);
        QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
        QCOMPARE(q.value(0).toInt(), HistoryStore::SchemaVersion);
        q.finish();
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
        q.finish();
        QVERIFY(q.exec(QStringLiteral(
                    "SELECT name FROM sqlite_master WHERE type = 'index' AND name = 'runs_by_start'")) &&
                q.next());
        q = QSqlQuery();
    }
}

void HistoryTest::aWalOfAnotherDatabaseShouldGoAsideAndTheRowsStay_data()
{
    QTest::addColumn<QStringList>("other"); // what made the other database's -wal; none: the history's own
    QTest::addColumn<bool>("belongs");
    QTest::addColumn<int>("rows"); // in the history afterwards, before the one added
    const QString row =
        QStringLiteral("INSERT INTO runs(start_utc, end_utc, seconds, time_limit, count_down, "
                       "rate, money, excess) VALUES(1, 2, 1, 0, 1, 250000, 69, 0)");
    QTest::newRow("the history's own, left by a kill") << QStringList{row, row} << true << 1002;
    QTest::newRow("another program's database")
        << QStringList{QStringLiteral("CREATE TABLE notes(x)"), QStringLiteral("INSERT INTO notes VALUES(1)")}
        << false << 1000;
    QTest::newRow("another history, emptied")
        << QStringList{QStringLiteral("DELETE FROM runs"), QStringLiteral("DROP TABLE runs"),
                       QStringLiteral("CREATE TABLE runs(id INTEGER PRIMARY KEY, x)")}
        << false << 1000;
    QTest::newRow("a database of another page size")
        << QStringList{QStringLiteral("PRAGMA journal_mode = DELETE"),
                       QStringLiteral("PRAGMA page_size = 8192"), QStringLiteral("VACUUM"),
                       QStringLiteral("PRAGMA journal_mode = WAL"),
                       QStringLiteral("INSERT INTO runs(start_utc, end_utc, seconds, time_limit, count_down, "
                                      "rate, money, excess) VALUES(1, 2, 1, 0, 1, 250000, 69, 0)")}
        << false << 1000;
}

void HistoryTest::aWalOfAnotherDatabaseShouldGoAsideAndTheRowsStay()
{
    QFETCH(QStringList, other);
    QFETCH(bool, belongs);
    QFETCH(int, rows);
    QTemporaryDir dir, elsewhere;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    QVector<RunRecord> thousand;
    for (int i = 0; i < 1000; ++i)
        thousand << row(60, false, true, 250000, 1, 4167, false, t0.addSecs(60 * i));
    QVERIFY(HistoryStore(path).appendAll(thousand));

    // The -wal: the history's own (a kill after two more rows), or that of a database elsewhere.
    const QString source = belongs ? path : elsewhere.filePath(QStringLiteral("other.sqlite"));
    if (!belongs)
        QVERIFY(QFile::copy(path, source)); // a copy, so that its pages look like the history's
    const auto [file, wal] = leftByAKill(source, other);
    QVERIFY(wal.size() > 32);
    if (belongs)
        writeFile(path, file);
    writeFile(path + QStringLiteral("-wal"), wal);
    const QByteArray history = readFile(path);

    // Read as it is (the export, the history window): never changed, and no rows of a stranger.
    {
        HistoryStore reader(path, HistoryStore::Access::ReadOnly);
        const auto read = reader.read();
        const auto told = reader.takeReport();
        if (belongs) {
            QVERIFY(read && !told);
            QCOMPARE(read->size(), rows);
        } else {
            QVERIFY(!read);
            QVERIFY(told && told->contains(QStringLiteral("-wal gehört nicht dazu")));
            QCOMPARE(readFile(path), history);
            QCOMPARE(readFile(path + QStringLiteral("-wal")), wal);
        }
    }

    // Written: a stranger's -wal goes aside whole, told once, the history's rows all there.
    HistoryStore store(path);
    QVERIFY(store.append(row(5, false, true, 250000, 1, 347, false, t0.addDays(1))));
    const auto told = store.takeReport();
    QCOMPARE(store.runs().size(), rows + 1);
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral("tarvo-history-fremd-*.sqlite-wal")});
    if (belongs) {
        QVERIFY2(!told, qPrintable(told.value_or(QString())));
        QCOMPARE(aside, QStringList());
    } else {
        QVERIFY(told && told->contains(QStringLiteral("gehörte nicht zum Verlauf")));
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readFile(dir.filePath(aside.first())), wal);
    }
    QVERIFY(!store.takeReport());
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*beschaedigt*")}), QStringList());
}

void HistoryTest::aDamagedFileShouldBeMovedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("no database") << QByteArray("[Default]\nthis is an INI file, not a database\n");
    QByteArray header("SQLite format 3");
    header.append('\0');
    QTest::newRow("a database cut short") << header + QByteArray(200, '\x7f');
}

void HistoryTest::aDamagedFileShouldBeMovedAside()
{
    QFETCH(QByteArray, content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    writeFile(path, content);
    HistoryStore store(path);
    QVERIFY(store.append(row(5, false, true, 250000, 1, 347, false, t0)));
    const auto told = store.takeReport();
    QVERIFY(told && told->contains(QStringLiteral("beschädigt")));
    QVERIFY(!store.takeReport()); // once
    // The old file kept whole under a dated name, and a fresh history with the row.
    const QStringList aside =
        QDir(dir.path()).entryList({QStringLiteral("tarvo-history-beschaedigt-*.sqlite")});
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readFile(dir.filePath(aside.first())), content);
    QCOMPARE(store.runs().size(), 1);
}

void HistoryTest::aFailedWriteShouldBeToldOnceAndRetried()
{
    // A full disk, as SQLite meets it: the file may not grow beyond its pages.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    HistoryStore store(path);
    QVERIFY(store.append(row(1, false, true, 250000, 1, 69, false, t0)));
    // The limit is a setting of the connection that writes: the store's own.
    QSqlQuery limit(QSqlDatabase::database(
        QSqlDatabase::connectionNames().filter(QStringLiteral("tarvo-history-")).first(), false));
    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = 1")));
    limit.finish();

    QString big(20000, QLatin1Char('x'));
    RunRecord noted = row(2, false, true, 250000, 1, 139, false, t0.addSecs(10));
    noted.note = big;
    QVERIFY(!store.append(noted));
    QVERIFY(store.takeReport());
    QCOMPARE(store.waiting(), 1);
    QVERIFY(!store.append(row(3, false, true, 250000, 1, 208, false, t0.addSecs(20))));
    QVERIFY(!store.takeReport()); // told once
    QCOMPARE(store.waiting(), 2);

    // Room again: both waiting rows go with the next write.
    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = 1000000")));
    limit.finish();
    QVERIFY(store.append(row(4, false, true, 250000, 1, 278, false, t0.addSecs(30))));
    QCOMPARE(store.waiting(), 0);
    QCOMPARE(store.runs().size(), 4);
    QCOMPARE(store.runs()[1].note, big);

    // A second failure after a success is told again.
    QVERIFY(limit.exec(QStringLiteral("PRAGMA max_page_count = 1")));
    limit.finish();
    QVERIFY(!store.append(noted));
    QVERIFY(store.takeReport());
}

void HistoryTest::aKilledWriterShouldLeaveEveryCompletedRow()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    int written = 0;
    // 20 rounds here; bench/history_kill_soak.sh asks for a thousand.
    const int rounds = qEnvironmentVariableIntValue("TARVO_HISTORY_KILLS") > 0
                           ? qEnvironmentVariableIntValue("TARVO_HISTORY_KILLS")
                           : 20;
    for (int round = 0; round < rounds; ++round) {
        int pipeFds[2];
        QCOMPARE(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            HistoryStore store(path);
            for (int i = 0;; ++i) {
                if (!store.append(row(i, false, true, 250000, 1, i, false, t0.addSecs(i))))
                    ::_exit(3);
                const char done = 1; // this row is in: the parent counts it
                if (::write(pipeFds[1], &done, 1) != 1)
                    ::_exit(4);
            }
        }
        ::close(pipeFds[1]);
        // Killed after a few rows, at a moment the writer chose nothing about.
        char buffer[64];
        int rows = 0;
        while (rows < 3 + round % 20) {
            const ssize_t n = ::read(pipeFds[0], buffer, sizeof buffer);
            QVERIFY(n > 0);
            rows += int(n);
        }
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            rows += int(n);
        ::close(pipeFds[0]);
        written += rows;
        QString check;
        const int count = integrityAndCount(path, &check);
        QCOMPARE(check, QStringLiteral("ok"));
        // Every row the writer saw committed is there; at most the one being written more.
        QVERIFY2(
            count >= written && count <= written + 1,
            qPrintable(QStringLiteral("round %1: %2 rows, %3 committed").arg(round).arg(count).arg(written)));
        written = count;
    }
    qInfo("%d kills, %d rows, every completed one present", rounds, written);
}

void HistoryTest::aReadOnlyFolderShouldWaitAndTell()
{
    QTemporaryDir dir;
    QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                                  QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup));
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    auto attempt = [&] {
        HistoryStore store(path);
        if (store.append(row(3, false, true, 250000, 1, 208, false, t0)))
            return 1;
        const auto told = store.takeReport();
        if (!told || !told->startsWith(QStringLiteral("In den Verlauf ")))
            return 2;
        if (store.append(row(4, false, true, 250000, 1, 278, false, t0.addSecs(9))) || store.takeReport())
            return 3; // told once
        return store.waiting() == 2 ? 0 : 4;
    };
    if (::getuid() != 0) {
        QCOMPARE(attempt(), 0);
    } else {
        // Root writes through a folder's permissions: the user who cannot write tries.
        const pid_t child = ::fork();
        if (child == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                ::_exit(9);
            ::_exit(attempt());
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
    QVERIFY(!QFile::exists(path));
}

namespace {

// A spreadsheet's reading of the file: RFC 4180 fields by the separator, quotes undone.
QList<QStringList> splitCsv(const QString &text, QChar separator)
{
    QList<QStringList> rows{{}};
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                field += c, ++i;
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"')) {
            quoted = true;
        } else if (c == separator) {
            rows.back() << std::exchange(field, QString());
        } else if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) {
            rows.back() << std::exchange(field, QString());
            rows << QStringList();
            ++i;
        } else {
            field += c;
        }
    }
    if (rows.back().isEmpty())
        rows.removeLast();
    return rows;
}

} // namespace

// The export's dates and times are the local ones of each moment, in any zone, across its
// transitions, as a single conversion gives them.
void HistoryTest::theCsvsTimesShouldBeLocalTimes_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QDateTime>("around"); // a transition, or any moment
    const auto utc = [](int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi), Qt::UTC); };
    QTest::newRow("Berlin, into summer time") << QByteArray("Europe/Berlin") << utc(2026, 3, 29, 1, 0);
    QTest::newRow("Berlin, out of it") << QByteArray("Europe/Berlin") << utc(2026, 10, 25, 1, 0);
    QTest::newRow("Berlin, 1980, before it") << QByteArray("Europe/Berlin") << utc(1980, 4, 6, 1, 0);
    QTest::newRow("half an hour: Kolkata") << QByteArray("Asia/Kolkata") << utc(2026, 12, 31, 18, 30);
    QTest::newRow("three quarters: Kathmandu") << QByteArray("Asia/Kathmandu") << utc(2026, 6, 30, 18, 15);
    QTest::newRow("Sydney, out of summer time") << QByteArray("Australia/Sydney") << utc(2026, 4, 4, 16, 0);
    QTest::newRow("New York, the year's end") << QByteArray("America/New_York") << utc(2027, 1, 1, 4, 59);
    QTest::newRow("UTC, a leap day") << QByteArray("UTC") << utc(2028, 2, 29, 23, 59);
    QTest::newRow("a rule, no file") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3") << utc(2026, 3, 29, 1, 0);
}

void HistoryTest::theCsvsTimesShouldBeLocalTimes()
{
    QFETCH(QByteArray, zone);
    QFETCH(QDateTime, around);
    const QByteArray was = qgetenv("TZ");
    qputenv("TZ", zone);
    ::tzset();
    QVector<RunRecord> rows;
    for (const qint64 offset : {-86400LL * 200, -7200LL, -3601LL, -3600LL, -1LL, 0LL, 1LL, 1799LL, 3599LL,
                                3600LL, 7200LL, 86400LL * 200})
        rows << row(1800, false, true, 250000, 1, 12500, false, around.addSecs(offset));
    const QList<QStringList> read = splitCsv(QString::fromUtf8(HistoryCsv::write(rows, QLocale(), QLatin1Char(',')).mid(3)), QLatin1Char(','));
    QCOMPARE(read.size(), rows.size() + 1);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QDateTime start = rows[i].start.toLocalTime(), end = rows[i].end.toLocalTime();
        const QStringList expected{start.toString(QStringLiteral("yyyy-MM-dd")), start.toString(QStringLiteral("HH:mm:ss")),
                                   end.toString(QStringLiteral("HH:mm:ss"))};
        QCOMPARE(read[i + 1].mid(0, 3), expected);
    }
    if (was.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", was);
    ::tzset();
}

void HistoryTest::theCsvShouldMatchItsReference_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("reference");
    QTest::newRow("German") << QStringLiteral("de_DE") << QStringLiteral("history-de.csv");
    QTest::newRow("English") << QStringLiteral("en_US") << QStringLiteral("history-en.csv");
}

void HistoryTest::theCsvShouldMatchItsReference()
{
    QFETCH(QString, locale);
    QFETCH(QString, reference);
    qputenv("TZ", "Europe/Berlin");
    QVector<RunRecord> rows;
    rows << row(5400, false, true, 800000, 5, 6000000, false, t0);
    RunRecord excess = row(75, true, false, 250000, 1, 521, true, t0.addSecs(5400));
    excess.note = QStringLiteral("Kunde \"Müller\"; Nachtrag");
    rows << excess;
    RunRecord odd = row(1, false, false, 1, 10000, -1234567, false, t0.addDays(1));
    odd.note = QStringLiteral("zwei\nZeilen, mit Komma");
    rows << odd;
    // Charged by roles (3 × 80 and 2 × 120): no rate per attendee, the sum at the end.
    RunRecord roles = row(1800, false, true, 0, 5, 2400000, false, t0.addDays(2));
    roles.rolesRate = 4800000;
    rows << roles;
    const QByteArray csv = HistoryCsv::write(rows, QLocale(locale));
    const QByteArray expected = readFile(TestPaths::testData(reference));
    QCOMPARE(csv, expected);
}

namespace {

// The team's people for the edge rows: a formula, quotes and a separator, and none.
QStringList edgePeople(qsizetype rows)
{
    QStringList people;
    for (qsizetype i = 0; i < rows; ++i)
        people << (i % 3 == 0   ? QStringLiteral("=Eva")
                   : i % 3 == 1 ? QStringLiteral("Jörg, \"J\"")
                                : QString());
    return people;
}

// The rows as the export writes them: from the history file, through the writer, into a file.
QByteArray exported(const QString &historyPath, const QLocale &locale, std::optional<QChar> separator,
                    const QString &target)
{
    HistoryStore store(historyPath, HistoryStore::Access::ReadOnly);
    const ExportFile::Feed feed = [&](const ExportFile::Put &put) -> std::optional<QString> {
        HistoryCsv::Writer writer(locale, separator, false, put);
        if (!store.forEach(std::nullopt, std::nullopt,
                           [&writer](const StoredRun &r) { return writer.add(r); }))
            return store.takeReport().value_or(QStringLiteral("unread"));
        writer.finish();
        return std::nullopt;
    };
    if (const auto refused = ExportFile::write(target, feed, {historyPath}))
        return refused->toUtf8();
    return readFile(target);
}

} // namespace

// The files the export wrote when it built the whole file in memory, before it wrote as the rows
// came: the same bytes now, from the history's file and from the team's rows.
void HistoryTest::theStreamedExportShouldWriteWhatTheWholeOneWrote_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("separator"); // as the command line names it; empty: the locale's rule
    QTest::addColumn<QString>("reference");
    QTest::newRow("German, by its rule")
        << QStringLiteral("de_DE") << QString() << QStringLiteral("export-de-semicolon");
    QTest::newRow("German, commas") << QStringLiteral("de_DE") << QStringLiteral(",")
                                    << QStringLiteral("export-de-comma");
    QTest::newRow("English, by its rule")
        << QStringLiteral("en_US") << QString() << QStringLiteral("export-en-comma");
    QTest::newRow("English, semicolons")
        << QStringLiteral("en_US") << QStringLiteral(";") << QStringLiteral("export-en-semicolon");
}

void HistoryTest::theStreamedExportShouldWriteWhatTheWholeOneWrote()
{
    QFETCH(QString, locale);
    QFETCH(QString, separator);
    QFETCH(QString, reference);
    const BerlinTime berlin;
    const std::optional<QChar> named =
        separator.isEmpty() ? std::nullopt : HistoryCsv::separatorNamed(separator);
    const QVector<RunRecord> rows = edgeRows();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    {
        HistoryStore store(path);
        QVERIFY(store.appendAll(rows));
    }
    // A new file, and one of the user's replaced.
    const QString target = dir.filePath(QStringLiteral("export.csv"));
    const QByteArray expected = readFile(TestPaths::testData(reference + QStringLiteral(".csv")));
    QCOMPARE(exported(path, QLocale(locale), named, target), expected);
    QCOMPARE(exported(path, QLocale(locale), named, target), expected);
    // The team's rows, with their people.
    const QStringList people = edgePeople(rows.size());
    QCOMPARE(HistoryCsv::write(rows, QLocale(locale), named, &people),
             readFile(TestPaths::testData(reference + QStringLiteral("-team.csv"))));
}

// Rows enough for many pieces: none lost, split or doubled where one piece ends and the next begins.
void HistoryTest::anExportOfManyRowsShouldBeTheSameInEveryPiece()
{
    const BerlinTime berlin;
    QVector<RunRecord> rows;
    const QVector<RunRecord> edges = edgeRows();
    for (int i = 0; i < 3000; ++i) {
        RunRecord r = edges[i % edges.size()];
        r.start = t0.addSecs(i * 977);
        r.end = r.start.addSecs(r.seconds);
        rows << r;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    {
        HistoryStore store(path);
        QVERIFY(store.appendAll(rows));
    }
    // Some notes another program left that are no UTF-8: written as reading them into a text
    // makes them, as the export always wrote them.
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
        db.setDatabaseName(path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        QVERIFY(q.exec(
            QStringLiteral("UPDATE runs SET note = CAST(X'C328E282414280FF' AS TEXT) WHERE id % 500 = 7")));
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
    const QLocale german(QLocale::German, QLocale::Germany);
    const QByteArray streamed = exported(path, german, std::nullopt, dir.filePath(QStringLiteral("all.csv")));
    QVERIFY(streamed.size() > 4 * 64 * 1024);
    HistoryStore reader(path, HistoryStore::Access::ReadOnly);
    const QVector<RunRecord> read = reader.runs();
    QCOMPARE(read.size(), rows.size());
    QVERIFY(read[6].note.contains(QChar::ReplacementCharacter));
    QCOMPARE(streamed, HistoryCsv::write(read, german));
}

void HistoryTest::aChosenSeparatorShouldSplitEveryRowIntoItsFields_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("chosen"); // as the command line names it; empty: the locale's rule
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("money"); // the first row's amount as written
    QTest::newRow("German, by its rule")
        << QStringLiteral("de_DE") << QString() << QChar(u';') << QStringLiteral("600,00");
    QTest::newRow("German, commas") << QStringLiteral("de_DE") << QStringLiteral(",") << QChar(u',')
                                    << QStringLiteral("600.00");
    QTest::newRow("German, tabs") << QStringLiteral("de_DE") << QStringLiteral("tab") << QChar(u'\t')
                                  << QStringLiteral("600,00");
    QTest::newRow("English, by its rule")
        << QStringLiteral("en_US") << QString() << QChar(u',') << QStringLiteral("600.00");
    QTest::newRow("English, semicolons")
        << QStringLiteral("en_US") << QStringLiteral(";") << QChar(u';') << QStringLiteral("600.00");
}

void HistoryTest::aChosenSeparatorShouldSplitEveryRowIntoItsFields()
{
    QFETCH(QString, locale);
    QFETCH(QString, chosen);
    QFETCH(QChar, separator);
    QFETCH(QString, money);
    QVector<RunRecord> rows;
    rows << row(5400, false, true, 800000, 5, 6000000, false, t0);
    RunRecord noted = row(75, true, false, 250000, 1, 521, true, t0.addSecs(5400));
    noted.note = QStringLiteral("Kunde \"Müller\"; Nachtrag,\tmit Tab\nund Zeile");
    rows << noted;
    const std::optional<QChar> named = chosen.isEmpty() ? std::nullopt : HistoryCsv::separatorNamed(chosen);
    QVERIFY(chosen.isEmpty() || named);
    const QByteArray csv = HistoryCsv::write(rows, QLocale(locale), named);
    QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
    const QList<QStringList> read = splitCsv(QString::fromUtf8(csv.mid(3)), separator);
    QCOMPARE(read.size(), 3);
    for (const QStringList &fields : read)
        QCOMPARE(fields.size(), 14);
    QCOMPARE(read[0][0], QStringLiteral("Datum"));
    QCOMPARE(read[0][13], QStringLiteral("Währung"));
    QCOMPARE(read[2][13], QStringLiteral("EUR"));
    QCOMPARE(read[0][11], QStringLiteral("Notiz"));
    QCOMPARE(read[1][9], money);
    QCOMPARE(read[2][11], noted.note);
    QCOMPARE(read[1][12], QString(money).replace(QStringLiteral("600"), QStringLiteral("400")));
    QVERIFY(!HistoryCsv::separatorNamed(QStringLiteral(":")));
}

void HistoryTest::notesAndDeletionShouldBeStored()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    {
        HistoryStore store(path);
        for (int i = 0; i < 3; ++i)
            QVERIFY(store.append(row(10, false, true, 250000, 1, 694, false, t0.addDays(i))));
        const QVector<RunRecord> rows = store.runs();
        QVERIFY(store.setNote(rows[1].id, QStringLiteral("Angebot; \"A\"")));
        QVERIFY(store.remove({rows[0].id}));
        // A period: the rows that start in it.
        QCOMPARE(store.runs(t0.addDays(1), t0.addDays(2)).size(), 1);
    }
    HistoryStore again(path);
    const QVector<RunRecord> rows = again.runs();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].note, QStringLiteral("Angebot; \"A\""));
}

void HistoryTest::aTextCellShouldCarryNoFormula_data()
{
    QTest::addColumn<QString>("text");      // a note, and a team member's name
    QTest::addColumn<QByteArray>("written"); // its cell in the file
    QTest::newRow("a formula") << QStringLiteral("=1+1") << QByteArray("'=1+1");
    QTest::newRow("plus") << QStringLiteral("+49 30 1234") << QByteArray("'+49 30 1234");
    QTest::newRow("minus") << QStringLiteral("-2+3") << QByteArray("'-2+3");
    QTest::newRow("at") << QStringLiteral("@SUM(A1)") << QByteArray("'@SUM(A1)");
    QTest::newRow("a tab first") << QStringLiteral("\t=1") << QByteArray("'\t=1");
    QTest::newRow("a carriage return first") << QStringLiteral("\r=1") << QByteArray("\"'\r=1\"");
    QTest::newRow("a formula quoted for its separator") << QStringLiteral("=A1;B1") << QByteArray("\"'=A1;B1\"");
    QTest::newRow("one within") << QStringLiteral("Kunde =A1") << QByteArray("Kunde =A1");
    QTest::newRow("an apostrophe already") << QStringLiteral("'=1") << QByteArray("'=1");
}

// OWASP's rule for CSV: a text that begins as a formula would is written after an apostrophe,
// in the local and the team's export; money below zero stays a number.
void HistoryTest::aTextCellShouldCarryNoFormula()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, written);
    RunRecord r = row(60, false, false, 250000, 1, -1000, false, t0);
    r.note = text;
    const QStringList people{text};
    for (const QStringList *team : {static_cast<const QStringList *>(nullptr), &people}) {
        const QByteArray csv = HistoryCsv::write({r}, QLocale(QLocale::German, QLocale::Germany), {}, team);
        const QByteArray line = csv.mid(csv.indexOf("\r\n") + 2).chopped(2);
        const QByteArray expected =
            "-0,10;nein;" + written + ";25,00" + (team ? ";" + written : QByteArray()) + ";EUR";
        QVERIFY2(line.endsWith(expected), line.constData());
    }
}

void HistoryTest::theHistoryShouldBeTheUsersAlone_data()
{
    QTest::addColumn<int>("before"); // the mode of a history an older program left, or 0: none
    QTest::newRow("a new history") << 0;
    QTest::newRow("one readable by all") << 0644;
    QTest::newRow("one the group may write") << 0664;
}

// Money and notes: the history, its -wal and its -shm are the user's alone, whatever the umask.
void HistoryTest::theHistoryShouldBeTheUsersAlone()
{
    QFETCH(int, before);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    const mode_t mask = ::umask(022);
    const auto restore = qScopeGuard([mask] { ::umask(mask); });
    if (before) {
        {
            HistoryStore older(path);
            QVERIFY(older.append(row(60, false, false, 250000, 1, 41667, false, t0)));
        }
        for (const QString &file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")})
            QVERIFY(!QFileInfo::exists(file) || ::chmod(QFile::encodeName(file).constData(), mode_t(before)) == 0);
    }
    HistoryStore store(path);
    QVERIFY(store.append(row(30, false, false, 250000, 1, 20833, false, t0.addSecs(120))));
    for (const QString &file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        struct stat st = {};
        QVERIFY2(::stat(QFile::encodeName(file).constData(), &st) == 0, qPrintable(file));
        QCOMPARE(st.st_mode & 0777, mode_t(0600));
    }
    QCOMPARE(store.runs().size(), before ? 2 : 1);
}

QTEST_GUILESS_MAIN(HistoryTest)
#include "tst_history.moc"
