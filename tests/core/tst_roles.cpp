// SPDX-License-Identifier: GPL-3.0-or-later
// Rates by role without a window: the charge is the exact sum of each role's rate times its
// people; the roles live in a section of their own that an older file lacks and a broken one
// spoils for none but itself; a stretch keeps the charge it was counted with, and the history
// and the settings file's waiting rows carry the sum, never a role's rate.
#include "ClockedMeter.h"
#include "SettingsFixture.h"
#include "history/HistoryCsv.h"
#include "history/HistoryStore.h"
#include "meter/MeterRun.h"
#include "meter/MeterStore.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace SettingsFixture;
using Currency::Raw;

Q_DECLARE_METATYPE(QVector<MeterRole>)

namespace {

const QDateTime t0(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);

// A meter on the test's clock from t0.
struct Run : ClockedMeter
{
    explicit Run(const QByteArray &content) : ClockedMeter(content, t0) {}
};

MeterRole role(const char *name, Raw rate, int people)
{
    return {QString::fromUtf8(name), rate, people};
}

// 3 × 80 and 2 × 120: 480 an hour.
const QVector<MeterRole> twoRoles = {role("Entwicklung", 800000, 3), role("Leitung", 1200000, 2)};

const QByteArray budget600 = "[Default]\nHourlyRate=25\nAttendees=4\nBudget=600\nCountDown=1\nTimestop=0\n"
                             "TimeReset=1\n";

} // namespace

class RolesTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        qputenv("TZ", "UTC"); // the export's times are local
    }

    void theChargeShouldBeTheSumOfTheRoles_data()
    {
        QTest::addColumn<QVector<MeterRole>>("roles");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<Raw>("charge"); // per hour, when taken
        QTest::addColumn<int>("people");
        QTest::newRow("two roles") << twoRoles << true << Raw(4800000) << 5;
        // Cents and their parts add up exactly: 3 × 33,3333 + 1 × 0,0001 = 100,0000.
        QTest::newRow("parts of a cent")
            << QVector<MeterRole>{role("A", 333333, 3), role("B", 1, 1)} << true << Raw(1000000) << 4;
        QTest::newRow("a role nobody fills now")
            << QVector<MeterRole>{role("A", 800000, 2), role("Gast", 5000000, 0)} << true << Raw(1600000) << 2;
        QTest::newRow("a role at no cost") << QVector<MeterRole>{role("Praktikum", 0, 3)} << true << Raw(0) << 3;
        QTest::newRow("nobody at all") << QVector<MeterRole>{role("A", 800000, 0)} << false << Raw(0) << 0;
        QTest::newRow("a rate below zero")
            << QVector<MeterRole>{role("A", 800000, 2), role("B", -10000, 1)} << false << Raw(0) << 0;
        QTest::newRow("more people than the meter counts")
            << QVector<MeterRole>{role("A", 10000, 6000), role("B", 10000, 4001)} << false << Raw(0) << 0;
        QTest::newRow("people beyond a role's most")
            << QVector<MeterRole>{role("A", 10000, 10001)} << false << Raw(0) << 0;
        // Each product fits the range, their sum does not.
        QTest::newRow("a sum beyond the range")
            << QVector<MeterRole>{role("A", 4000000000000000000, 2), role("B", 4000000000000000000, 1)} << false
            << Raw(0) << 0;
        QTest::newRow("a product beyond the range")
            << QVector<MeterRole>{role("A", 4000000000000000000, 3)} << false << Raw(0) << 0;
        QVector<MeterRole> many(MeterRun::MaxRoles + 1, role("A", 10000, 1));
        QTest::newRow("more roles than the most") << many << false << Raw(0) << 0;
        many.removeLast();
        QTest::newRow("as many roles as the most") << many << true << Raw(MeterRun::MaxRoles * 10000) << 100;
    }
    void theChargeShouldBeTheSumOfTheRoles()
    {
        QFETCH(QVector<MeterRole>, roles);
        QFETCH(bool, taken);
        QFETCH(Raw, charge);
        QFETCH(int, people);
        Run m(budget600);
        QCOMPARE(m.meter->rolesFit(roles), taken);
        const QByteArray before = m.file();
        m.meter->rolesEntered(roles);
        if (!taken) {
            // Left as it was: the one rate times the attendees, the file without roles.
            QVERIFY(!m.meter->chargedByRoles());
            QCOMPARE(m.meter->chargedRate(), Raw(1000000));
            QCOMPARE(m.meter->people(), 4);
            QVERIFY(!m.file().contains("[Roles]"));
            return;
        }
        QVERIFY(m.meter->chargedByRoles());
        QCOMPARE(m.meter->chargedRate(), charge);
        QCOMPARE(m.meter->people(), people);
        QCOMPARE(m.meter->state().costPerSecond, Currency::costPerSecond(charge));
        // Read again by the next start, exactly.
        m.startMeter();
        QCOMPARE(m.meter->state().roles, roles);
        QCOMPARE(m.meter->chargedRate(), charge);
    }

    // 600 at 480 an hour last an hour and a quarter; the strip's rate and attendees stay stored.
    void twoRolesOverABudgetShouldReadTheirTime()
    {
        Run m(budget600);
        m.meter->rolesEntered(twoRoles);
        QCOMPARE(m.meter->remainingTimeText(QLocale()), QStringLiteral("01:15:00"));
        QCOMPARE(m.meter->moneyText(QLocale()), QStringLiteral("600,00 €"));
        m.meter->start();
        m.ticks(1);
        // 480 / 3600 = 0,13333… a second, rounded to the ten-thousandth.
        QCOMPARE(m.meter->state().amount, Raw(6000000 - 1333));
        QCOMPARE(m.meter->remainingTimeText(QLocale()), QStringLiteral("01:14:59"));
        const QByteArray file = m.file();
        QVERIFY(file.contains("HourlyRate=25\n"));
        QVERIFY(file.contains("Attendees=4\n"));
        QVERIFY(file.contains("[Roles]\nName1=Entwicklung\nRate1=80\nPeople1=3\nName2=Leitung\nRate2=120\n"
                              "People2=2\n"));
    }

    // Names are kept on one line, whatever is typed or pasted; the file holds them percent-encoded.
    void roleNamesShouldStayOneLine_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain") << QStringLiteral("Entwicklung") << QStringLiteral("Entwicklung");
        QTest::newRow("spaces around and within")
            << QStringLiteral("  Team   Lead ") << QStringLiteral("Team Lead");
        QTest::newRow("a line break and a tab")
            << QStringLiteral("Erste\nZeile\tund\r") << QStringLiteral("Erste Zeile und");
        QTest::newRow("what the file would read otherwise")
            << QStringLiteral("\"Chef\"; 100% [Roles] =x") << QStringLiteral("\"Chef\"; 100% [Roles] =x");
        QTest::newRow("umlauts and beyond the first plane")
            << QStringLiteral("Geschäftsführung 🧮") << QStringLiteral("Geschäftsführung 🧮");
        QTest::newRow("too long") << QString(150, QLatin1Char('x')) << QString(MeterRun::MaxRoleName, QLatin1Char('x'));
        // Cut at the most, a character of two halves goes whole.
        QTest::newRow("too long, cut before half a character")
            << QString(MeterRun::MaxRoleName - 1, QLatin1Char('x')) + QStringLiteral("🧮🧮")
            << QString(MeterRun::MaxRoleName - 1, QLatin1Char('x'));
    }
    void roleNamesShouldStayOneLine()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        Run m(budget600);
        m.meter->rolesEntered({{typed, 800000, 1}, role("Zweite", 10000, 1)});
        QCOMPARE(m.meter->state().roles.front().name, kept);
        m.startMeter();
        QCOMPARE(m.meter->state().roles.front().name, kept);
        QCOMPARE(m.meter->state().roles.back().name, QStringLiteral("Zweite"));
    }

    // A file without roles reads as ever; roles that are not roles read as none, and the file keeps
    // them as they stand until others are set.
    void storedRolesShouldBeReadOrLeftAlone_data()
    {
        QTest::addColumn<QByteArray>("section");
        QTest::addColumn<Raw>("charge");
        QTest::addColumn<int>("people");
        QTest::newRow("none") << QByteArray() << Raw(1000000) << 4;
        QTest::newRow("an empty section") << QByteArray("[Roles]\n") << Raw(1000000) << 4;
        QTest::newRow("written by hand, keys in any case and order")
            << QByteArray("[roles]\npeople2 = 2\nRATE2=120,5\nName1=A\nRate1=80\nPeople1=3\n") << Raw(4810000) << 5;
        QTest::newRow("a point for the decimal mark")
            << QByteArray("[Roles]\nRate1=80.25\nPeople1=1\n") << Raw(802500) << 1;
        QTest::newRow("a key twice: the first counts")
            << QByteArray("[Roles]\nRate1=80\nPeople1=1\nRate1=500\n") << Raw(800000) << 1;
        QTest::newRow("other keys beside them")
            << QByteArray("[Roles]\nRate1=80\nPeople1=1\nComment=x\n") << Raw(800000) << 1;
        QTest::newRow("a role without its rate")
            << QByteArray("[Roles]\nRate1=80\nPeople1=1\nPeople2=3\n") << Raw(1000000) << 4;
        QTest::newRow("a role without its people")
            << QByteArray("[Roles]\nRate1=80\nPeople1=1\nRate2=120\n") << Raw(1000000) << 4;
        QTest::newRow("people that are no number")
            << QByteArray("[Roles]\nRate1=80\nPeople1=drei\n") << Raw(1000000) << 4;
        QTest::newRow("a part of a person")
            << QByteArray("[Roles]\nRate1=80\nPeople1=1,5\n") << Raw(1000000) << 4;
        QTest::newRow("a rate below zero")
            << QByteArray("[Roles]\nRate1=-80\nPeople1=1\n") << Raw(1000000) << 4;
        QTest::newRow("a rate that is no number")
            << QByteArray("[Roles]\nRate1=viel\nPeople1=1\n") << Raw(1000000) << 4;
        QTest::newRow("role 0") << QByteArray("[Roles]\nRate0=80\nPeople0=1\n") << Raw(1000000) << 4;
        QTest::newRow("beyond the most roles")
            << QByteArray("[Roles]\nRate101=80\nPeople101=1\n") << Raw(1000000) << 4;
        QTest::newRow("nobody in any role")
            << QByteArray("[Roles]\nRate1=80\nPeople1=0\n") << Raw(1000000) << 4;
        QTest::newRow("a sum beyond the range")
            << QByteArray("[Roles]\nRate1=900000000000000\nPeople1=5000\nRate2=900000000000000\nPeople2=5000\n")
            << Raw(1000000) << 4;
    }
    void storedRolesShouldBeReadOrLeftAlone()
    {
        QFETCH(QByteArray, section);
        QFETCH(Raw, charge);
        QFETCH(int, people);
        Run m(budget600 + section);
        QCOMPARE(m.meter->chargedRate(), charge);
        QCOMPARE(m.meter->people(), people);
        QVERIFY(m.file().endsWith(section));
    }

    // Each stretch keeps the charge it was counted with: a change of roles while counting ends one,
    // the same roles again end nothing, and the rows carry the sum and the people, no role's rate.
    void aStretchShouldKeepTheChargeItWasCountedWith()
    {
        Run m("[Default]\nHourlyRate=3600\nAttendees=2\nBudget=1000\nCountDown=1\nTimestop=0\nTimeReset=1\n");
        m.meter->start();
        m.ticks(3);
        m.meter->rolesEntered({role("A", 18000000, 1), role("B", 9000000, 4)}); // 5400 an hour
        m.ticks(2);
        m.meter->rolesEntered({role("A", 18000000, 1), role("B", 9000000, 4)});
        m.ticks(2);
        m.meter->attendeesEntered(3); // a meeting's people: into the first role, 3 × 1800 + 4 × 900
        m.ticks(1);
        m.meter->rolesEntered({});
        m.ticks(1);
        m.meter->stop();
        const QVector<RunRecord> rows = m.rows();
        QCOMPARE(rows.size(), 4);
        auto check = [](const RunRecord &r, qint64 seconds, Raw rate, int attendees, std::optional<Raw> roles,
                        Raw money) {
            QCOMPARE(r.seconds, seconds);
            QCOMPARE(r.hourlyRate, rate);
            QCOMPARE(r.attendees, attendees);
            QCOMPARE(r.rolesRate, roles);
            QCOMPARE(r.money, money);
        };
        check(rows[0], 3, 36000000, 2, std::nullopt, 60000);
        check(rows[1], 4, 0, 5, Raw(54000000), 60000);
        check(rows[2], 1, 0, 7, Raw(90000000), 25000);
        check(rows[3], 1, 36000000, 2, std::nullopt, 20000);
        // The budget run is what the rows counted.
        QCOMPARE(m.meter->state().amount, Raw(10000000 - 165000));
        // The export names the sum of each row, and no role's rate.
        const QString csv = QString::fromUtf8(HistoryCsv::write(rows, QLocale()));
        const QStringList lines = csv.split(QStringLiteral("\r\n"));
        QVERIFY(lines[2].startsWith(QStringLiteral("2026-12-14;09:00:03;09:00:07;00:00:04;4;Budget;abwärts;;5;6,00;")));
        QVERIFY(lines[2].endsWith(QStringLiteral(";5400,00;EUR")));
        QVERIFY(!csv.contains(QStringLiteral("1800")) && !csv.contains(QStringLiteral("900,00")));
    }

    // A time-limit run keeps its time when the roles change the charge, as a new rate keeps it.
    void aTimeLimitRunShouldKeepItsTime()
    {
        // 30 minutes at 3600 an hour, 10 minutes spent: 20 minutes (1200) left.
        Run m("[Default]\nHourlyRate=3600\nMin=30\nTimestop=1\nTimeReset=0\nCountDown=1\nRTime=1200\n");
        QCOMPARE(m.meter->remainingTimeText(QLocale()), QStringLiteral("00:20:00"));
        m.meter->rolesEntered({role("A", 36000000, 2), role("B", 18000000, 2)}); // 10800 an hour
        QCOMPARE(m.meter->remainingTimeText(QLocale()), QStringLiteral("00:20:00"));
        QCOMPARE(m.meter->moneyText(QLocale()), QStringLiteral("3600,00 €"));
        m.meter->rolesEntered({});
        QCOMPARE(m.meter->moneyText(QLocale()), QStringLiteral("1200,00 €"));
    }

    // The rows waiting in the settings file carry the roles' sum; an older program's ten fields read
    // as the one rate.
    void waitingRowsShouldKeepTheRolesSum()
    {
        RunRecord r;
        r.uid = QStringLiteral("0b5c8a54-1111-4c1e-9b7e-2a2f0c3d4e5f");
        r.start = t0;
        r.end = t0.addSecs(60);
        r.seconds = 60;
        r.attendees = 5;
        r.rolesRate = 4800000;
        r.money = 80000;
        const QString text = MeterStore::rowText(r);
        QCOMPARE(text, QStringLiteral("1797238800000;1797238860000;60;0;0;0;5;80000;0;;4800000"));
        QCOMPARE(MeterStore::rowFromText(r.uid, text), std::optional<RunRecord>(r));
        const auto older = MeterStore::rowFromText(r.uid, QStringLiteral("1797238800000;1797238860000;60;0;0;250000;2;8333;0;"));
        QVERIFY(older);
        QCOMPARE(older->rolesRate, std::nullopt);
        QCOMPARE(older->perHour(), Raw(500000));
        QVERIFY(!MeterStore::rowFromText(r.uid, text + QStringLiteral(";1")));
        QVERIFY(!MeterStore::rowFromText(r.uid, QString(text).replace(QStringLiteral(";4800000"), QStringLiteral(";x"))));
    }

    // The history takes the sum in a column of its own; a file of an older schema gains it, its
    // rows without it.
    void theHistoryShouldKeepTheRolesSum()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
        QVERIFY(HistoryStore::createVersion1(path));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QVERIFY(QSqlQuery(db).exec(QStringLiteral(
                "INSERT INTO runs(start_utc, end_utc, seconds, time_limit, count_down, rate, money, excess) "
                "VALUES(1797238800000, 1797238810000, 10, 0, 1, 250000, 694, 0)")));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("v1"));
        HistoryStore store(path);
        RunRecord r;
        r.uid = QStringLiteral("roles");
        r.start = t0.addSecs(60);
        r.end = t0.addSecs(120);
        r.seconds = 60;
        r.attendees = 5;
        r.rolesRate = 4800000;
        r.money = 80000;
        QVERIFY(store.insert({r}));
        const QVector<RunRecord> rows = store.runs();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].rolesRate, std::nullopt);
        QCOMPARE(rows[0].perHour(), Raw(250000));
        QCOMPARE(rows[1].rolesRate, std::optional<Raw>(4800000));
        QCOMPARE(rows[1].perHour(), Raw(4800000));
    }
};

QTEST_GUILESS_MAIN(RolesTest)
#include "tst_roles.moc"
