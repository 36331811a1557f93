// SPDX-License-Identifier: GPL-3.0-or-later
// The team's history against a real PostgreSQL server made for each test: every local row
// arrives once, when the server goes away and comes back mid-send, after the program ended
// between its local write and the send, and from two people's programs at once; the team's sums
// are those of both local histories; a wrong password, a refused connection and a server that
// never answers each give one clear message while the caller's thread goes on; a newer schema
// is left alone. The server decides who wrote a row, and no member changes another's; the first
// schema migrates with its rows; a history made anew or a copied settings file sends every row
// once; a send cut at any step (a kill, the server stopped, the local mark failing) loses and
// doubles none.
#include "PostgresFixture.h"
#include "SqliteFaults.h"
#include "TestPaths.h"
#include "history/HistoryStore.h"
#include "history/TeamHistory.h"
#include "resources/Texts.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <memory>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Raw = std::int64_t;

// A local history of some rows, with what they sum to.
struct Local
{
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    HistoryStore store{path};
    int next = 0;
    Raw money = 0, excessMoney = 0, seconds = 0;

    void add(int rows, const QString &tag, const QString &currency = QStringLiteral("EUR"))
    {
        QVector<RunRecord> batch;
        for (int i = 0; i < rows; ++i, ++next) {
            RunRecord r;
            r.uid = QStringLiteral("%1-%2").arg(tag).arg(next);
            r.start = QDateTime(QDate(2026, 12, 1), QTime(8, 0), Qt::UTC).addSecs(qint64(next) * 600);
            r.seconds = 60 + next % 300;
            r.end = r.start.addSecs(r.seconds);
            r.hourlyRate = 800000;
            r.attendees = 1 + next % 4;
            r.money = 10000 + (next * 7919) % 90000;
            r.excess = next % 11 == 0;
            r.note = QStringLiteral("Besprechung %1").arg(next);
            r.currency = currency;
            (r.excess ? excessMoney : money) += r.money;
            if (!r.excess)
                seconds += r.seconds;
            batch << r;
        }
        QVERIFY(store.insert(batch));
    }
};

TeamConnection as(const PostgresServer &pg, const QString &user, const QString &password = {})
{
    return {pg.address(user), user == QStringLiteral("anna") ? QStringLiteral("Anna") : QStringLiteral("Ben"),
            password.isNull() ? user + QStringLiteral("-pw") : password};
}

// Waits for a state that says everything was sent, or for the time given.
bool allSent(TeamHistory &team, int seconds = 60)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < seconds * 1000) {
        const TeamState s = team.state();
        if (s.configured && s.connected && s.waiting == 0 && s.problem.isEmpty())
            return true;
        QTest::qWait(20);
    }
    return false;
}

// The team's schema as its administrator's program made it.
bool madeBySetUp(const PostgresServer &pg)
{
    const QString why = setUpTeam(pg);
    if (!why.isEmpty())
        qWarning("%s", qPrintable(why));
    return why.isEmpty();
}

qint64 serverRows(const PostgresServer &pg, const QString &where = QStringLiteral("true"))
{
    return pg.inTarvo(QStringLiteral("SELECT count(*) FROM tarvo.runs WHERE ") + where).value_or(QStringLiteral("-1")).toLongLong();
}

} // namespace

class TeamTest : public QObject
{
    Q_OBJECT
    int m_cutsTried = 0;

  private Q_SLOTS:
    void initTestCase() { qputenv("TZ", "UTC"); } // the days of the bars are local days
    void cleanupTestCase()
    {
        if (m_cutsTried > 0)
            qInfo("fault loop of the send: %d failure points tried, every row on the server once after each", m_cutsTried);
    }

    void addressesShouldBeTakenOrRefused_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("a host: TLS required") << QStringLiteral("postgresql://anna@db.example.org:5433/tarvo") << true
                                              << QStringLiteral("db.example.org") << QStringList{QStringLiteral("sslmode=require")};
        QTest::newRow("TLS chosen otherwise") << QStringLiteral("postgresql://anna@db.example.org/tarvo?sslmode=verify-full")
                                              << true << QStringLiteral("db.example.org")
                                              << QStringList{QStringLiteral("sslmode=verify-full")};
        QTest::newRow("this machine: no TLS asked") << QStringLiteral("postgres://anna@localhost/tarvo") << true
                                                    << QStringLiteral("localhost") << QStringList{};
        QTest::newRow("a socket's folder") << QStringLiteral("postgresql://anna@localhost/tarvo?host=/run/pg") << true
                                           << QStringLiteral("/run/pg") << QStringList{};
        QTest::newRow("a service") << QStringLiteral("service=team") << true << QString() << QStringList{QStringLiteral("service=team")};
        QTest::newRow("a password in it") << QStringLiteral("postgresql://anna:geheim@db.example.org/tarvo") << false
                                          << QString() << QStringList{};
        QTest::newRow("a password as an option") << QStringLiteral("postgresql://anna@db.example.org/tarvo?password=x")
                                                 << false << QString() << QStringList{};
        QTest::newRow("an option that would start another")
            << QStringLiteral("postgresql://anna@db.example.org/tarvo?sslmode=disable;sslmode=require") << false << QString()
            << QStringList{};
        QTest::newRow("another scheme") << QStringLiteral("mysql://anna@db.example.org/tarvo") << false << QString()
                                        << QStringList{};
        QTest::newRow("a service of two words") << QStringLiteral("service=team x") << false << QString() << QStringList{};
    }
    void addressesShouldBeTakenOrRefused()
    {
        QFETCH(QString, server);
        QFETCH(bool, taken);
        QFETCH(QString, host);
        QFETCH(QStringList, options);
        const auto parts = TeamConnection::parse(server);
        QCOMPARE(parts.has_value(), taken);
        if (!taken)
            return;
        QCOMPARE(parts->host, host);
        QCOMPARE(parts->options, options);
        // Made again from its parts, it says the same.
        const auto again = TeamConnection::parse(TeamConnection::compose(*parts));
        QVERIFY(again);
        QCOMPARE(again->host, parts->host);
        QCOMPARE(again->options, parts->options);
        QCOMPARE(again->database, parts->database);
        QCOMPARE(again->user, parts->user);
    }

    // Every row once, with its person; more rows later, and the program started again, add none twice.
    void rowsShouldArriveOnce()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        Local local;
        local.add(1234, QStringLiteral("a"));
        {
            TeamHistory team(local.path, QStringLiteral("source-a"));
            team.configure(as(pg, QStringLiteral("anna")));
            QVERIFY2(allSent(team), qPrintable(team.state().problem));
            QCOMPARE(serverRows(pg), 1234);
            local.add(5, QStringLiteral("a"));
            team.rowsRecorded();
            QTRY_COMPARE_WITH_TIMEOUT(serverRows(pg), 1239, 20000);
            QVERIFY(allSent(team));
        }
        TeamHistory again(local.path, QStringLiteral("source-a"));
        again.configure(as(pg, QStringLiteral("anna")));
        QVERIFY(allSent(again));
        QCOMPARE(serverRows(pg), 1239);
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT count(DISTINCT id), min(person), max(person), sum(money) FROM tarvo.runs")),
                 QStringLiteral("1239|anna|anna|%1").arg(local.money + local.excessMoney));
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT note FROM tarvo.runs WHERE id = 'a-7'")), QStringLiteral("Besprechung 7"));
        // A page far down, the newest first, each row with its person.
        QSignalSpy pages(&again, &TeamHistory::rowsReady);
        const int request = again.askPage(std::nullopt, std::nullopt, 1200, 200);
        QVERIFY(pages.wait(20000));
        QCOMPARE(pages.first().at(0).toInt(), request);
        const auto rows = pages.first().at(1).value<QVector<RunRecord>>();
        QCOMPARE(rows.size(), 39);
        QCOMPARE(rows.front().uid, QStringLiteral("a-38"));
        QCOMPARE(rows.back().uid, QStringLiteral("a-0"));
        QCOMPARE(pages.first().at(2).toStringList(), QStringList(39, QStringLiteral("Anna")));
    }

    // The server goes away mid-send and comes back: the rows wait, then go, each once.
    void aServerAwayMidSendShouldGetEveryRowOnce()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        Local local;
        local.add(30000, QStringLiteral("m"));
        TeamHistory team(local.path, QStringLiteral("source-m"));
        team.configure(as(pg, QStringLiteral("anna")));
        QTRY_VERIFY_WITH_TIMEOUT(serverRows(pg) > 0, 30000);
        QVERIFY(pg.stop());
        // Told, once its next try finds no server.
        QTRY_VERIFY_WITH_TIMEOUT(team.state().problem.contains(QStringLiteral("nicht erreichbar")), 30000);
        const qint64 waiting = team.state().waiting;
        QVERIFY2(waiting > 0 && waiting < 30000, qPrintable(QString::number(waiting)));
        QVERIFY(pg.start());
        QVERIFY2(allSent(team, 90), qPrintable(team.state().problem));
        QCOMPARE(serverRows(pg), 30000);
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT count(DISTINCT id) FROM tarvo.runs")), QStringLiteral("30000"));
    }

    // The program ended after its local write and before the send: the next start sends the rest.
    void rowsLeftUnsentByAnEndedProgramShouldGoAtTheNextStart()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        Local local;
        local.add(100, QStringLiteral("k"));
        {
            TeamHistory team(local.path, QStringLiteral("source-k"));
            team.configure(as(pg, QStringLiteral("anna")));
            QVERIFY(allSent(team));
        }
        // Written locally by a program that ended before it sent them: what such a kill leaves
        // is rows in the local history that the server lacks. (Written here, not in a forked
        // child: a fork of a process with threads may hang in the child under the sanitizers.)
        {
            HistoryStore store(local.path);
            QVector<RunRecord> rows;
            for (int i = 0; i < 40; ++i) {
                RunRecord r;
                r.uid = QStringLiteral("killed-%1").arg(i);
                r.start = QDateTime(QDate(2026, 12, 20), QTime(9, 0), Qt::UTC).addSecs(i * 60);
                r.end = r.start.addSecs(30);
                r.seconds = 30;
                r.money = 1000;
                rows << r;
            }
            QVERIFY(store.insert(rows));
        }
        TeamHistory next(local.path, QStringLiteral("source-k"));
        next.configure(as(pg, QStringLiteral("anna")));
        QVERIFY(allSent(next));
        QCOMPARE(serverRows(pg), 140);
        QCOMPARE(serverRows(pg, QStringLiteral("id LIKE 'killed-%'")), 40);
    }

    // The newest local row deleted: its id given again to the next row, which still reaches the
    // server; with no row after it, nothing is left waiting.
    void aRowUnderAnIdGivenAgainShouldArrive()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        Local local;
        local.add(10, QStringLiteral("r"));
        const std::int64_t newest = local.store.runs().back().id;
        {
            TeamHistory team(local.path, QStringLiteral("source-r"));
            team.configure(as(pg, QStringLiteral("anna")));
            QVERIFY(allSent(team));
        }
        QVERIFY(local.store.remove({newest}));
        {
            TeamHistory team(local.path, QStringLiteral("source-r"));
            team.configure(as(pg, QStringLiteral("anna")));
            QVERIFY(allSent(team));
            QCOMPARE(team.state().waiting, 0);
        }
        local.add(1, QStringLiteral("again"));
        QCOMPARE(local.store.runs().back().id, newest); // the id given again
        TeamHistory team(local.path, QStringLiteral("source-r"));
        team.configure(as(pg, QStringLiteral("anna")));
        QVERIFY(allSent(team));
        QCOMPARE(serverRows(pg), 11);
        QCOMPARE(serverRows(pg, QStringLiteral("id = 'again-10'")), 1);
    }

    // Two people's programs at once into one server: the team's sums are both histories'.
    // The sums of all days read the whole table, and the server is told no bounds: it scans it,
    // the fastest way through every row. A period takes the index. Shown by the plans the server
    // made for the program's own queries (auto_explain), with no statistics to help it guess.
    void theSumsShouldScanForAllDaysAndTakeTheIndexForAPeriod()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        for (const char *setting : {"ALTER DATABASE tarvo SET session_preload_libraries = 'auto_explain'",
                                    "ALTER DATABASE tarvo SET auto_explain.log_min_duration = 0"})
            QVERIFY(pg.sql(QString::fromLatin1(setting)));
        QVERIFY(madeBySetUp(pg));
        Local anna;
        anna.add(10, QStringLiteral("anna"));
        TeamHistory a(anna.path, QStringLiteral("source-anna"));
        a.configure(as(pg, QStringLiteral("anna")));
        QVERIFY2(allSent(a), qPrintable(a.state().problem));
        QVERIFY(pg.inTarvo(QStringLiteral("ALTER TABLE tarvo.runs SET (autovacuum_enabled = false)")));
        QVERIFY(pg.inTarvo(QStringLiteral(
            "INSERT INTO tarvo.runs(id, source, local_id, person, start_ms, end_ms, seconds, time_limit, "
            "count_down, rate, attendees, money, excess, note) "
            "SELECT 'bulk-' || g, 'bulk', g, 'Ben', 1764576000000 + g::bigint * 600000, 1764576000000 + "
            "g::bigint * 600000 + "
            "300000, 300, false, true, 800000, 2, 1000 + g % 5000, g % 11 = 0, 'Besprechung' "
            "FROM generate_series(1, 60000) g")));

        QSignalSpy ready(&a, &TeamHistory::sumsReady);
        a.askSums(std::nullopt, std::nullopt);
        QVERIFY(ready.wait(60000));
        QCOMPARE(ready.first().at(1).value<TeamSums>().people.size(), 2);
        ready.clear();
        a.askSums(QDate(2026, 12, 2), QDate(2026, 12, 2));
        QVERIFY(ready.wait(60000));
        QVERIFY(ready.first().at(1).value<TeamSums>().problem.isEmpty());

        // Each plan of the sums' query, in the order asked: all days, then the period.
        QFile log(pg.dir.filePath(QStringLiteral("log")));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QStringList plans;
        bool inPlan = false;
        for (const QByteArray &line : log.readAll().split('\n')) {
            if (line.contains("LOG:"))
                inPlan = false;
            if (line.contains("Query Text:") && line.contains("SELECT coalesce(p.name, r.person), r.excess")) {
                inPlan = true;
                plans << QString();
            }
            if (inPlan)
                plans.back() += QString::fromUtf8(line) + QLatin1Char('\n');
        }
        QCOMPARE(plans.size(), 2);
        // The runs' part of each plan: the names beside them come from a small table of their own.
        const auto indexOnRuns = [](const QString &plan) {
            const QStringList lines = plan.split(QLatin1Char('\n'));
            return std::any_of(lines.begin(), lines.end(), [](const QString &l) {
                return l.contains(QStringLiteral("Index")) && l.contains(QStringLiteral(" runs"));
            });
        };
        QVERIFY2(plans[0].contains(QStringLiteral("Seq Scan on runs")) && !indexOnRuns(plans[0]), qPrintable(plans[0]));
        QVERIFY2(indexOnRuns(plans[1]), qPrintable(plans[1]));
    }

    void twoProgramsAtOnceShouldSumUp()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        Local anna, ben;
        anna.add(4000, QStringLiteral("anna"));
        ben.add(3000, QStringLiteral("ben"));
        TeamHistory a(anna.path, QStringLiteral("source-anna")), b(ben.path, QStringLiteral("source-ben"));
        a.configure(as(pg, QStringLiteral("anna")));
        b.configure(as(pg, QStringLiteral("ben")));
        QVERIFY2(allSent(a) && allSent(b), qPrintable(a.state().problem + b.state().problem));
        QCOMPARE(serverRows(pg), 7000);

        // The sums of all days, as the server groups them (the rows span some seven weeks: a bar a day).
        QSignalSpy ready(&a, &TeamHistory::sumsReady);
        const int request = a.askSums(std::nullopt, std::nullopt);
        QVERIFY(ready.wait(20000));
        QCOMPARE(ready.first().at(0).toInt(), request);
        const TeamSums sums = ready.first().at(1).value<TeamSums>();
        QVERIFY2(sums.problem.isEmpty(), qPrintable(sums.problem));
        QCOMPARE(sums.people.size(), 2);
        QCOMPARE(sums.people[0].name, QStringLiteral("Anna"));
        QCOMPARE(sums.people[0].rows, 4000);
        QCOMPARE(sums.people[0].money, anna.money);
        QCOMPARE(sums.people[0].excessMoney, anna.excessMoney);
        QCOMPARE(sums.people[0].seconds, anna.seconds);
        QCOMPARE(sums.people[1].name, QStringLiteral("Ben"));
        QCOMPARE(sums.people[1].money, ben.money);
        QCOMPARE(sums.people[1].excessMoney, ben.excessMoney);
        QCOMPARE(sums.barDays.front(), QDate(2026, 12, 1));
        QCOMPARE(sums.barDays.size(), sums.barMoney.size());
        Raw barSum = 0;
        for (Raw m : sums.barMoney)
            barSum += m;
        // A period of its own: December's first week alone.
        ready.clear();
        a.askSums(QDate(2026, 12, 1), QDate(2026, 12, 7));
        QVERIFY(ready.wait(20000));
        const TeamSums week = ready.first().at(1).value<TeamSums>();
        QCOMPARE(week.barDays.size(), std::size_t(7));
        Raw weekRows = 0;
        for (const TeamSums::Person &p : week.people)
            weekRows += p.rows;
        // Ten-minute steps from the 1st at 08:00 UTC on, in both histories: 7 days less 8 hours.
        QCOMPARE(weekRows, 2 * (7 * 24 - 8) * 6);
        QCOMPARE(barSum, anna.money + anna.excessMoney + ben.money + ben.excessMoney);
    }

    // Money of two currencies is never added together: each person's rows of each currency are a
    // line of their own, the period's money and bars are per currency, and a row keeps its own.
    void theTeamsSumsShouldBePerCurrency()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        Local anna, ben;
        anna.add(30, QStringLiteral("anna-eur"));
        const Raw annaEuros = anna.money, annaEuroExcess = anna.excessMoney;
        anna.money = anna.excessMoney = 0;
        anna.add(20, QStringLiteral("anna-usd"), QStringLiteral("USD"));
        ben.add(10, QStringLiteral("ben"));
        TeamHistory a(anna.path, QStringLiteral("source-anna")), b(ben.path, QStringLiteral("source-ben"));
        a.configure(as(pg, QStringLiteral("anna")));
        b.configure(as(pg, QStringLiteral("ben")));
        QVERIFY2(allSent(a) && allSent(b), qPrintable(a.state().problem + b.state().problem));
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT string_agg(currency || ':' || n, ',' ORDER BY currency) FROM "
                                           "(SELECT currency, count(*) AS n FROM tarvo.runs GROUP BY currency) c")),
                 QStringLiteral("EUR:40,USD:20"));

        QSignalSpy ready(&a, &TeamHistory::sumsReady);
        a.askSums(std::nullopt, std::nullopt);
        QVERIFY(ready.wait(20000));
        const TeamSums sums = ready.first().at(1).value<TeamSums>();
        QVERIFY2(sums.problem.isEmpty(), qPrintable(sums.problem));
        QCOMPARE(sums.people.size(), 3);
        QCOMPARE(sums.people[0].name, QStringLiteral("Anna"));
        QCOMPARE(sums.people[0].currency, QStringLiteral("EUR"));
        QCOMPARE(sums.people[0].rows, 30);
        QCOMPARE(sums.people[0].money, annaEuros);
        QCOMPARE(sums.people[1].name, QStringLiteral("Anna"));
        QCOMPARE(sums.people[1].currency, QStringLiteral("USD"));
        QCOMPARE(sums.people[1].rows, 20);
        QCOMPARE(sums.people[1].money, anna.money);
        QCOMPARE(sums.people[1].excessMoney, anna.excessMoney);
        QCOMPARE(sums.people[2].name, QStringLiteral("Ben"));
        QCOMPARE(sums.people[2].currency, QStringLiteral("EUR"));
        QCOMPARE(sums.money.size(), std::size_t(2));
        QCOMPARE(sums.money[0].currency, QStringLiteral("EUR"));
        QCOMPARE(sums.money[0].counted, annaEuros + ben.money);
        QCOMPARE(sums.money[0].excess, annaEuroExcess + ben.excessMoney);
        QCOMPARE(sums.money[1].currency, QStringLiteral("USD"));
        QCOMPARE(sums.money[1].counted, anna.money);
        for (const HistoryStore::Money &m : sums.money) {
            Raw bars = 0;
            for (Raw bar : m.bars)
                bars += bar;
            QCOMPARE(bars, m.counted + m.excess);
        }
        QCOMPARE(sums.barMoney, sums.money[0].bars);

        QSignalSpy pages(&a, &TeamHistory::rowsReady);
        a.askPage(std::nullopt, std::nullopt, 0, 100);
        QVERIFY(pages.wait(20000));
        const auto rows = pages.first().at(1).value<QVector<RunRecord>>();
        QCOMPARE(rows.size(), 60);
        for (const RunRecord &r : rows)
            QCOMPARE(r.currency, r.uid.startsWith(QStringLiteral("anna-usd")) ? QStringLiteral("USD")
                                                                               : QStringLiteral("EUR"));
    }

    // What goes wrong is said once and plainly, in a short sentence of one line, the server's own
    // words apart; the caller's thread goes on meanwhile.
    void failuresShouldBeToldWhileTheCallerGoesOn_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("told");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("wantsPassword");
        QTest::newRow("no password") << QStringLiteral("none") << Texts::teamNeedsPassword
                                     << QStringLiteral("no password supplied") << true;
        QTest::newRow("a wrong password") << QStringLiteral("password") << Texts::teamWrongPassword
                                          << QStringLiteral("password authentication failed") << true;
        QTest::newRow("a refused connection") << QStringLiteral("refused") << Texts::teamCannotConnect
                                              << QStringLiteral("No such file or directory") << false;
        QTest::newRow("a server that never answers") << QStringLiteral("silent") << Texts::teamCannotConnect
                                                     << QStringLiteral("timeout") << false;
    }
    void failuresShouldBeToldWhileTheCallerGoesOn()
    {
        QFETCH(QString, kind);
        QFETCH(QString, told);
        QFETCH(QString, said);
        QFETCH(bool, wantsPassword);
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        Local local;
        local.add(10, QStringLiteral("f"));
        QTemporaryDir elsewhere;
        int listener = -1;
        TeamConnection c = as(pg, QStringLiteral("anna"));
        if (kind == QStringLiteral("password")) {
            c.password = QStringLiteral("falsch");
        } else if (kind == QStringLiteral("none")) {
            c.password.clear();
        } else {
            c.server = QStringLiteral("postgresql://anna@localhost/tarvo?host=") + elsewhere.path();
            if (kind == QStringLiteral("silent")) {
                // A socket that takes the connection and never says a word.
                listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address = {};
                address.sun_family = AF_UNIX;
                const QByteArray path = QFile::encodeName(elsewhere.filePath(QStringLiteral(".s.PGSQL.5432")));
                std::memcpy(address.sun_path, path.constData(), std::min<std::size_t>(path.size(), sizeof address.sun_path - 1));
                QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
                QVERIFY(::listen(listener, 8) == 0);
            }
        }
        TeamHistory team(local.path, QStringLiteral("source-f"));
        QSignalSpy states(&team, &TeamHistory::stateChanged);
        int ticks = 0;
        QTimer meter;
        meter.setInterval(50);
        QObject::connect(&meter, &QTimer::timeout, [&] { ++ticks; });
        meter.start();
        QElapsedTimer t;
        t.start();
        team.configure(c);
        QTRY_VERIFY_WITH_TIMEOUT(!team.state().problem.isEmpty(), 20000);
        const qint64 took = t.elapsed();
        const QString problem = team.state().problem;
        QCOMPARE(problem, told.arg(TeamConnection::shownName(c.server)));
        QVERIFY2(team.state().detail.contains(said, Qt::CaseInsensitive), qPrintable(team.state().detail));
        QCOMPARE(team.state().wantsPassword, wantsPassword);
        QCOMPARE(team.state().waiting, 10);
        // While the thread waited for the server, this one counted on.
        QVERIFY2(ticks >= took / 50 - 10, qPrintable(QStringLiteral("%1 ticks in %2 ms").arg(ticks).arg(took)));
        // Told once per try, not once per row or per second.
        QTest::qWait(300);
        QVERIFY2(states.size() <= 3, qPrintable(QString::number(states.size())));
        // Nothing made on the server either.
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT to_regclass('tarvo.runs') IS NULL")), QStringLiteral("t"));
        if (listener >= 0)
            ::close(listener);
    }

    // A member's program makes no schema, even where the member may make one in the database
    // (as the first version's set-up allowed): the schema would be the member's. It says so, and
    // the rows wait.
    void aMembersProgramShouldMakeNoSchema()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(pg.sql(QStringLiteral("GRANT CREATE ON DATABASE tarvo TO anna")));
        Local local;
        local.add(3, QStringLiteral("member"));
        TeamHistory team(local.path, QStringLiteral("source-member"));
        team.configure(as(pg, QStringLiteral("anna")));
        QTRY_VERIFY_WITH_TIMEOUT(!team.state().problem.isEmpty(), 20000);
        // The sentence is short; the server's own words name the role it lacks.
        QVERIFY2(team.state().problem.contains(QStringLiteral("kann nicht angelegt werden")) &&
                     team.state().detail.contains(QStringLiteral("tarvo_owner")),
                 qPrintable(team.state().problem + QLatin1Char('|') + team.state().detail));
        QCOMPARE(team.state().waiting, 3);
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT count(*) FROM pg_namespace WHERE nspname = 'tarvo'")), QStringLiteral("0"));
    }

    // The server says who wrote a row: a member cannot write in another's name, nor take the
    // names another's machine gives its rows, nor change or delete another's rows or name.
    void membersShouldWriteOnlyTheirOwnRows()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        const QString row = QStringLiteral("INSERT INTO tarvo.runs(id, source, local_id, person, start_ms, end_ms, "
                                           "seconds, time_limit, count_down, rate, attendees, money, excess, note) "
                                           "VALUES ('%1', 'source-ben', 1, '%2', 0, 1000, 1, false, false, 0, 1, 1, "
                                           "false, 'vorweg')");
        QVERIFY2(!pg.sqlAs(QStringLiteral("anna"), row.arg(QStringLiteral("anna-as-ben"), QStringLiteral("ben"))),
                 "anna wrote a row in ben's name");
        // Her own rows under the names ben's rows will have are hers, and block none of his.
        for (const char *name : {"ben-0", "ben-3"})
            QVERIFY2(pg.sqlAs(QStringLiteral("anna"), row.arg(QString::fromLatin1(name), QStringLiteral("anna"))),
                     qPrintable(pg.lastError()));
        Local ben;
        ben.add(20, QStringLiteral("ben"));
        TeamHistory b(ben.path, QStringLiteral("source-ben"));
        b.configure(as(pg, QStringLiteral("ben")));
        QVERIFY2(allSent(b), qPrintable(b.state().problem));
        QCOMPARE(serverRows(pg, QStringLiteral("person = 'ben'")), 20);
        QCOMPARE(serverRows(pg, QStringLiteral("person = 'anna'")), 2);
        const QString bens = QStringLiteral("SELECT count(*), sum(money), min(note) FROM tarvo.runs WHERE person = 'ben'");
        const auto before = pg.inTarvo(bens);
        QVERIFY(before && before->startsWith(QStringLiteral("20|")));
        for (const char *change : {"DELETE FROM tarvo.runs WHERE person = 'ben'", "UPDATE tarvo.runs SET money = 0",
                                   "UPDATE tarvo.runs SET person = 'anna' WHERE person = 'ben'",
                                   "UPDATE tarvo.people SET name = 'Anna' WHERE person = 'ben'",
                                   "DELETE FROM tarvo.people", "TRUNCATE tarvo.runs", "DROP TABLE tarvo.runs"})
            pg.sqlAs(QStringLiteral("anna"), QString::fromLatin1(change));
        QCOMPARE(pg.inTarvo(bens), before);
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT name FROM tarvo.people WHERE person = 'ben'")), QStringLiteral("Ben"));
        // The team shows each row under its sender's own name in the team.
        QSignalSpy ready(&b, &TeamHistory::sumsReady);
        b.askSums(std::nullopt, std::nullopt);
        QVERIFY(ready.wait(20000));
        const TeamSums sums = ready.first().at(1).value<TeamSums>();
        QMap<QString, qint64> rows;
        for (const TeamSums::Person &p : sums.people)
            rows[p.name] += p.rows;
        // anna has given no name in the team: her role's stands for it.
        QCOMPARE(rows, (QMap<QString, qint64>{{QStringLiteral("anna"), 2}, {QStringLiteral("Ben"), 20}}));
    }

    // A team of the first schema, made by a member's program, is handed to the owner's role with
    // every row; its maker then changes and deletes no one's rows, and rows go on arriving.
    void aFirstVersionSchemaShouldMigrateWithItsRows()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        // As the first version's program made it, as anna, who could make schemas then.
        QVERIFY(pg.sql(QStringLiteral("GRANT CREATE ON DATABASE tarvo TO anna")));
        QVERIFY2(pg.sqlAs(QStringLiteral("anna"),
                          QStringLiteral(
                              "CREATE SCHEMA tarvo; CREATE TABLE tarvo.schema_version(version integer NOT NULL);"
                              "INSERT INTO tarvo.schema_version VALUES (1);"
                              "CREATE TABLE tarvo.runs(id text PRIMARY KEY, source text NOT NULL, local_id bigint NOT NULL,"
                              " person text NOT NULL, start_ms bigint NOT NULL, end_ms bigint NOT NULL, seconds bigint NOT NULL,"
                              " time_limit boolean NOT NULL, count_down boolean NOT NULL, rate bigint NOT NULL,"
                              " attendees integer NOT NULL, money bigint NOT NULL, excess boolean NOT NULL, note text NOT NULL,"
                              " roles_rate bigint);"
                              "CREATE INDEX runs_by_start ON tarvo.runs(start_ms);"
                              "CREATE INDEX runs_by_source ON tarvo.runs(source, local_id);"
                              "GRANT USAGE ON SCHEMA tarvo TO PUBLIC; GRANT SELECT ON tarvo.schema_version TO PUBLIC;"
                              "GRANT SELECT, INSERT ON tarvo.runs TO PUBLIC;")),
                 qPrintable(pg.lastError()));
        const QString row = QStringLiteral("INSERT INTO tarvo.runs VALUES ('%1', 'source-%2', %3, '%4', %3, %3 + 1000, "
                                           "1, false, false, 0, 1, %3, false, 'alt', NULL)");
        for (int i = 1; i <= 30; ++i)
            QVERIFY2(pg.sqlAs(i % 2 ? QStringLiteral("anna") : QStringLiteral("ben"),
                              row.arg(QStringLiteral("old-%1").arg(i), i % 2 ? QStringLiteral("a") : QStringLiteral("b"))
                                  .arg(i)
                                  .arg(i % 2 ? QStringLiteral("Anna") : QStringLiteral("Ben"))),
                     qPrintable(pg.lastError()));
        const QString all = QStringLiteral("SELECT count(*), sum(money), string_agg(DISTINCT person, ',') FROM tarvo.runs");
        QCOMPARE(pg.inTarvo(all), QStringLiteral("30|465|Anna,Ben"));
        // The administrator's program migrates it.
        {
            QTemporaryDir none;
            TeamHistory admin(none.filePath(QStringLiteral("none.sqlite")), QStringLiteral("set-up"));
            admin.configure({pg.address(QStringLiteral("postgres")), QString(), QStringLiteral("postgres-pw")});
            QVERIFY2(allSent(admin), qPrintable(admin.state().problem));
        }
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT version FROM tarvo.schema_version")),
                 QString::number(TeamHistory::SchemaVersion));
        QCOMPARE(pg.inTarvo(all), QStringLiteral("30|465|Anna,Ben"));
        // The rows before the currency's step were counted in euros.
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT string_agg(DISTINCT currency, ',') FROM tarvo.runs")),
                 QStringLiteral("EUR"));
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT string_agg(DISTINCT tableowner, ',') FROM pg_tables "
                                           "WHERE schemaname = 'tarvo'")),
                 QStringLiteral("tarvo_owner"));
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT nspowner::regrole FROM pg_namespace WHERE nspname = 'tarvo'")),
                 QStringLiteral("tarvo_owner"));
        for (const char *change : {"DELETE FROM tarvo.runs", "UPDATE tarvo.runs SET money = 0", "TRUNCATE tarvo.runs",
                                   "ALTER TABLE tarvo.runs DISABLE ROW LEVEL SECURITY", "DROP TABLE tarvo.runs"})
            QVERIFY2(!pg.sqlAs(QStringLiteral("anna"), QString::fromLatin1(change)), change);
        QCOMPARE(pg.inTarvo(all), QStringLiteral("30|465|Anna,Ben"));
        // Her program sends on, as her.
        Local anna;
        anna.add(5, QStringLiteral("new"));
        TeamHistory a(anna.path, QStringLiteral("source-a"));
        a.configure(as(pg, QStringLiteral("anna")));
        QVERIFY2(allSent(a), qPrintable(a.state().problem));
        QCOMPARE(serverRows(pg, QStringLiteral("person = 'anna' AND id LIKE 'new-%'")), 5);
        QCOMPARE(serverRows(pg), 35);
    }

    // What goes is what the local history itself has not seen acknowledged: a history made anew
    // under the same source (a damaged one moved aside), or a settings file copied to a second
    // machine that counts on beside the first, sends every row it has, once, and again after a
    // start.
    void everyHistoryUnderOneSourceShouldSendAllItsRowsOnce_data()
    {
        QTest::addColumn<bool>("firstCountsOn");
        QTest::newRow("a history made anew") << false;
        QTest::newRow("a second machine with the same settings") << true;
    }
    void everyHistoryUnderOneSourceShouldSendAllItsRowsOnce()
    {
        QFETCH(bool, firstCountsOn);
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        const QString source = QStringLiteral("source-s");
        Local first;
        first.add(50, QStringLiteral("first"));
        auto a = std::make_unique<TeamHistory>(first.path, source);
        a->configure(as(pg, QStringLiteral("anna")));
        QVERIFY(allSent(*a));
        if (!firstCountsOn)
            a.reset();
        Local second;
        second.add(7, QStringLiteral("second"));
        qint64 expected = 57;
        for (int start = 0; start < 2; ++start) {
            TeamHistory b(second.path, source);
            b.configure(as(pg, QStringLiteral("anna")));
            QVERIFY2(allSent(b), qPrintable(b.state().problem));
            if (firstCountsOn) {
                first.add(3, QStringLiteral("first"));
                a->rowsRecorded();
                expected += 3;
                QVERIFY(allSent(*a));
            }
            QCOMPARE(serverRows(pg, QStringLiteral("id LIKE 'second-%'")), 7);
            QCOMPARE(serverRows(pg), expected);
            QCOMPARE(b.state().waiting, 0);
        }
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT count(DISTINCT id) FROM tarvo.runs")), QString::number(expected));
    }

    // The fault loop of a send: the sender killed as each of its steps begins, or the server
    // stopped there; a sender started afterwards leaves every local row on the server once, and
    // the local history knows it. The figures of each point are printed.
    void aSendCutAtAnyStepShouldLeaveEveryRowOnce_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("kill"); // else the server stops
        const char *const names[] = {"Connect", "Schema", "Team", "Read", "Insert", "Commit", "Mark"};
        for (int step = 0; step <= int(TeamHistory::SendStep::Mark); ++step) {
            QTest::addRow("killed at %s", names[step]) << step << true;
            QTest::addRow("server stopped at %s", names[step]) << step << false;
        }
    }
    void aSendCutAtAnyStepShouldLeaveEveryRowOnce()
    {
        QFETCH(int, step);
        QFETCH(bool, kill);
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        const QString source = QStringLiteral("source-cut");
        // Some rows acknowledged already; then more than a transaction's worth waiting.
        Local local;
        local.add(300, QStringLiteral("cut"));
        {
            TeamHistory team(local.path, source);
            team.configure(as(pg, QStringLiteral("anna")));
            QVERIFY(allSent(team));
        }
        local.add(2300, QStringLiteral("cut"));
        const auto target = TeamHistory::SendStep(step);
        if (kill) {
            QProcess sender;
            sender.start(TestPaths::teamSender(), {local.path, source, pg.address(QStringLiteral("anna")),
                                                   QStringLiteral("anna-pw"), QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(' '), -1)});
            QVERIFY(sender.waitForFinished(60000));
            QCOMPARE(sender.exitStatus(), QProcess::CrashExit);
        } else {
            QAtomicInt stopped;
            TeamHistory::setSendStepHook([&](TeamHistory::SendStep s) {
                if (s == target && stopped.testAndSetRelaxed(0, 1))
                    pg.stop();
            });
            auto noHook = qScopeGuard([] { TeamHistory::setSendStepHook({}); });
            TeamHistory team(local.path, source);
            team.configure(as(pg, QStringLiteral("anna")));
            QTRY_VERIFY_WITH_TIMEOUT(stopped.loadRelaxed() && !team.state().problem.isEmpty(), 30000);
            QVERIFY(team.state().waiting > 0);
            QVERIFY(pg.start());
            QVERIFY2(allSent(team, 90), qPrintable(team.state().problem));
        }
        const qint64 cut = serverRows(pg);
        {
            TeamHistory next(local.path, source);
            next.configure(as(pg, QStringLiteral("anna")));
            QVERIFY2(allSent(next), qPrintable(next.state().problem));
        }
        const QString team = pg.inTarvo(QStringLiteral("SELECT team FROM tarvo.schema_version")).value_or(QString());
        HistoryStore read(local.path);
        const qint64 unsent = read.countUnsent(team).value_or(-1);
        const qint64 onServer = serverRows(pg);
        const qint64 distinct = pg.inTarvo(QStringLiteral("SELECT count(DISTINCT id) FROM tarvo.runs")).value_or(QString()).toLongLong();
        qInfo("%s: %d local rows; on the server %lld when the cut sender ended, %lld after the next start (%lld distinct); %lld left unmarked",
              QTest::currentDataTag(), local.next, cut, onServer, distinct, unsent);
        QCOMPARE(onServer, qint64(local.next));
        QCOMPARE(distinct, qint64(local.next));
        QCOMPARE(serverRows(pg, QStringLiteral("id LIKE 'cut-%' AND person = 'anna'")), qint64(local.next));
        QCOMPARE(unsent, 0);
        ++m_cutsTried;
    }

    // The local history's mark failing at each of its file calls, as a failing disk would, after
    // the server committed the rows: they are sent again at the next try, and the server keeps
    // each once.
    void aFailingLocalMarkShouldSendNoRowTwice()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(madeBySetUp(pg));
        SqliteFaults::install();
        std::atomic<int> armed{0}, seen{0}, counted{0}, failing{0}, failed{0};
        TeamHistory::setSendStepHook([&](TeamHistory::SendStep s) {
            armed = s == TeamHistory::SendStep::Mark && failed == 0;
            seen = 0;
        });
        SqliteFaults::hook() = [&](const char *) {
            if (!armed)
                return false;
            ++counted;
            if (++seen != failing)
                return false;
            failed = 1;
            return true;
        };
        auto noHooks = qScopeGuard([] {
            TeamHistory::setSendStepHook({});
            SqliteFaults::hook() = nullptr;
        });
        // Once as it should go: the calls of a mark.
        int calls = 0;
        for (int round = 0; round == 0 || round <= calls; ++round) {
            const QString tag = QStringLiteral("mark%1").arg(round);
            failing = round;
            failed = 0;
            Local local;
            local.add(40, tag);
            TeamHistory team(local.path, QStringLiteral("source-") + tag);
            team.configure(as(pg, QStringLiteral("anna")));
            QVERIFY2(allSent(team, 30), qPrintable(tag + QStringLiteral(": ") + team.state().problem));
            if (round == 0)
                calls = counted;
            else
                QVERIFY2(failed == 1, qPrintable(tag));
            QCOMPARE(serverRows(pg, QStringLiteral("id LIKE '%1-%'").arg(tag)), 40);
            QCOMPARE(local.store.countUnsent(pg.inTarvo(QStringLiteral("SELECT team FROM tarvo.schema_version")).value_or(QString())),
                     0);
        }
        QVERIFY(calls > 0);
        qInfo("a local mark's %d file calls failed one at a time: every row on the server once after each", calls);
    }

    // A server whose schema is newer than this program's is reported and not changed.
    void aNewerSchemaShouldBeLeftAlone()
    {
        PostgresServer pg;
        if (!pg.up)
            QSKIP(qPrintable(pg.error));
        QVERIFY(pg.inTarvo(QStringLiteral("CREATE SCHEMA tarvo; CREATE TABLE tarvo.schema_version(version integer); "
                                          "INSERT INTO tarvo.schema_version VALUES (99); GRANT USAGE ON SCHEMA tarvo TO anna; "
                                          "GRANT SELECT ON tarvo.schema_version TO anna;")));
        Local local;
        local.add(3, QStringLiteral("n"));
        TeamHistory team(local.path, QStringLiteral("source-n"));
        team.configure(as(pg, QStringLiteral("anna")));
        QTRY_VERIFY_WITH_TIMEOUT(!team.state().problem.isEmpty(), 20000);
        QVERIFY2(team.state().problem.contains(QStringLiteral("neueres Schema (99)")), qPrintable(team.state().problem));
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT string_agg(table_name, ',') FROM information_schema.tables "
                                           "WHERE table_schema = 'tarvo'")),
                 QStringLiteral("schema_version"));
        QCOMPARE(pg.inTarvo(QStringLiteral("SELECT version FROM tarvo.schema_version")), QStringLiteral("99"));
    }
};

QTEST_GUILESS_MAIN(TeamTest)
#include "tst_team.moc"
