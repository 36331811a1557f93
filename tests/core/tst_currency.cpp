// SPDX-License-Identifier: GPL-3.0-or-later
// The currency a run counts in: the setting, the stored run's own, and the rows it leaves.
#include "ClockedMeter.h"
#include "SettingsFixture.h"
#include "meter/MeterRun.h"
#include "meter/MeterStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <QTest>
#include <QTimeZone>

using namespace SettingsFixture;
using Currency::Raw;

namespace {

// Non-breaking space that the expected money texts put between the number and the currency sign.
// An ordinary space would look the same in the test log and still fail the comparison.
const QString nbsp(QChar(0x00A0));
// Decodes the literal as UTF-8, which the € and ¥ in the expected texts need, and yields the
// QString type that the data columns are declared with.
QString t(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
// Given in UTC so that no test depends on the machine's time zone. 11:00 UTC is twelve o'clock in
// German winter time.
const QDateTime Noon(QDate(2026, 3, 2), QTime(11, 0), Qt::UTC);

// Builds the i-th history row. Rows start ten minutes apart, so six fall into an hour, and every
// third one (i = 2, 5, 8) is marked as excess. The money is 1000 * (i + 1) and deliberately not
// rate times seconds: each row has its own amount, so a sum shows which rows went into it.
RunRecord rowAt(int i, const QString &currency)
{
    RunRecord r;
    r.uid = QStringLiteral("row-%1").arg(i);
    r.start = Noon.addSecs(i * 600);
    r.seconds = 60;
    r.end = r.start.addSecs(60);
    r.hourlyRate = 900000;
    r.money = 1000 * (i + 1);
    r.excess = i % 3 == 2;
    r.note = QStringLiteral("Notiz %1").arg(i);
    r.currency = currency;
    return r;
}

// SQL on a history file behind the program's back; the statements' results joined by "|".
QString sqlOn(const QString &path, const QStringList &statements)
{
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        if (!db.open())
            return QStringLiteral("<unopened>");
        QSqlQuery q(db);
        for (const QString &statement : statements) {
            if (!q.exec(statement))
                return q.lastError().text();
            while (q.next())
                result += q.value(0).toString() + QLatin1Char('|');
        }
        // The query has to let go of its statement before the connection closes, and both objects
        // must be gone before removeDatabase(), which otherwise warns that the connection is still
        // in use. The inner block sees to the latter.
        q = QSqlQuery();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return result;
}

// The whole history as one string, in id order. The currency column is left out on purpose, so the
// same query works before and after that column exists and its results can be compared.
const QString everything = QStringLiteral(
    "SELECT group_concat(uid || ',' || money || ',' || excess || ',' || note, ';') FROM (SELECT * FROM runs ORDER BY id)");

} // namespace

// Checks that a run keeps the currency it began in while the setting may already name another, and
// that history rows carry that currency along. The first tests feed settings text to a
// ClockedMeter and look at the meter, the file it writes and its rows; the later ones work on
// MeterStore's row text and on HistoryStore with a database in a temporary directory. No amount is
// ever converted between currencies.
class CurrencyTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Qt calls this before the first test. The tests pass QLocale() to moneyText(), so the decimal
    // comma in the expected texts depends on this default.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldReadTheCurrencyAsStored_data();
    void shouldReadTheCurrencyAsStored();
    void shouldStoreTheChosenCurrencyAndReadItBack();
    void shouldKeepTheStoredRunsCurrencyUntilItIsRestarted();
    void shouldCountARunThatCountedNothingInTheNewCurrencyAtOnce();
    void shouldGiveTheRowsTheCurrencyTheyWereCountedIn();
    void shouldListRowsWithTheirCurrency_data();
    void shouldListRowsWithTheirCurrency();
    void theHistorysCurrencyStepShouldReadOlderRowsAsEuros();
    void theHistorysSumsShouldKeepEachCurrencyApart();
};

void CurrencyTest::shouldReadTheCurrencyAsStored_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("money");
    // A stored run of 12,5 with no currency named. The cases append keys to it, so what they leave
    // out stays absent from the file.
    const QByteArray start = "[Default]\nCountDown=0\nRemain=12,5\n";
    QTest::newRow("an older file: euros") << start << t("EUR") << t("EUR") << t("12,50 €");
    QTest::newRow("no file at all") << QByteArray() << t("EUR") << t("EUR") << t("25,00 €");
    QTest::newRow("dollars chosen, an older run in euros")
        << start + "Currency=USD\n" << t("USD") << t("EUR") << t("12,50 €");
    QTest::newRow("dollars for a run not stored")
        << QByteArray("[Default]\nCountDown=0\nCurrency=USD\n") << t("USD") << t("USD") << t("0,00") + nbsp + t("$");
    QTest::newRow("the run's own")
        << start + "Currency=USD\nBCurrency=JPY\n" << t("USD") << t("JPY") << t("12") + nbsp + t("¥"); // half a yen: to the even one
    QTest::newRow("small letters are no code") << start + "Currency=usd\n" << t("EUR") << t("EUR") << t("12,50 €");
    QTest::newRow("an unknown code") << start + "Currency=XYZ\nBCurrency=QQQ\n" << t("EUR") << t("EUR") << t("12,50 €");
    QTest::newRow("empty") << start + "Currency=\n" << t("EUR") << t("EUR") << t("12,50 €");
    // The dinar shows three decimals, so 12,5 becomes 12,500, with the code itself standing in
    // place of a sign.
    QTest::newRow("three digits") << start + "Currency=KWD\nBCurrency=KWD\n" << t("KWD") << t("KWD")
                                  << t("12,500") + nbsp + t("KWD");
}

void CurrencyTest::shouldReadTheCurrencyAsStored()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, chosen);
    QFETCH(QString, run);
    QFETCH(QString, money);
    ClockedMeter m(content, Noon);
    QCOMPARE(m.meter->choices().currency, chosen);
    QCOMPARE(m.meter->currency(), run);
    // The choice waits exactly as long as it differs from the run's currency, so the expected
    // value follows from the two columns.
    QCOMPARE(m.meter->currencyWaits(), chosen != run);
    QCOMPARE(m.meter->moneyText(QLocale()), money);
}

void CurrencyTest::shouldStoreTheChosenCurrencyAndReadItBack()
{
    ClockedMeter m("[Default]\nCountDown=0\n", Noon);
    for (const char *code : {"USD", "JPY", "KWD", "EUR"}) {
        // The choice must be in the file as soon as it is made, before the meter is started again
        // and has to find it there.
        m.meter->currencyChosen(QString::fromLatin1(code));
        QVERIFY(m.file().contains("Currency=" + QByteArray(code) + "\n"));
        m.startMeter();
        QCOMPARE(m.meter->choices().currency, QString::fromLatin1(code));
    }
    // What is no code is not stored as one.
    m.meter->currencyChosen(QStringLiteral("Dollar"));
    QVERIFY(m.file().contains("Currency=EUR\n"));
}

void CurrencyTest::shouldKeepTheStoredRunsCurrencyUntilItIsRestarted()
{
    ClockedMeter m("[Default]\nCountDown=0\nHourlyRate=90\nRemain=12,5\n", Noon);
    m.meter->currencyChosen(QStringLiteral("USD"));
    // Never converted: the stored run is still 12,50 in euros, now and after a start.
    QCOMPARE(m.meter->currency(), QStringLiteral("EUR"));
    QCOMPARE(m.meter->moneyText(QLocale()), QStringLiteral("12,50 €"));
    QVERIFY(m.meter->currencyWaits());
    m.meter->start();
    // At 90 an hour a second is worth 90 / 3600 = 0,025, so two ticks take the run from 12,50 to
    // 12,55.
    m.ticks(2);
    m.meter->stop();
    m.startMeter();
    QCOMPARE(m.meter->currency(), QStringLiteral("EUR"));
    QCOMPARE(m.meter->moneyText(QLocale()), QStringLiteral("12,55 €"));
    // Neustart: the next run counts in dollars, and stays in them.
    m.meter->newRun();
    QCOMPARE(m.meter->currency(), QStringLiteral("USD"));
    QVERIFY(!m.meter->currencyWaits());
    QCOMPARE(m.meter->moneyText(QLocale()), QStringLiteral("0,00") + nbsp + QStringLiteral("$"));
    m.startMeter();
    QCOMPARE(m.meter->currency(), QStringLiteral("USD"));
    // The run's own currency is stored beside the chosen one. Without this key a stored run is
    // read as euros, whatever has been chosen.
    QVERIFY(m.file().contains("BCurrency=USD\n"));
}

void CurrencyTest::shouldCountARunThatCountedNothingInTheNewCurrencyAtOnce()
{
    // Counting down, the run shows its full budget of 100 although nothing has been counted. With
    // no amount tied to the euro, the new currency applies without newRun(); the figure stays 100
    // and only its sign and decimals change.
    ClockedMeter m("[Default]\nCountDown=1\nBudget=100\n", Noon);
    QCOMPARE(m.meter->moneyText(QLocale()), QStringLiteral("100,00 €"));
    m.meter->currencyChosen(QStringLiteral("JPY"));
    QCOMPARE(m.meter->currency(), QStringLiteral("JPY"));
    QCOMPARE(m.meter->moneyText(QLocale()), QStringLiteral("100") + nbsp + QStringLiteral("¥"));
    m.startMeter();
    QCOMPARE(m.meter->currency(), QStringLiteral("JPY"));
}

void CurrencyTest::shouldGiveTheRowsTheCurrencyTheyWereCountedIn()
{
    // Remain without BCurrency makes the stored run a euro run while dollars are already chosen.
    ClockedMeter m("[Default]\nCountDown=0\nHourlyRate=90\nRemain=1\nCurrency=USD\n", Noon);
    m.meter->start();
    m.ticks(3);
    // Called while the meter runs: it closes the euro row, and counting goes on without another
    // start().
    m.meter->newRun(); // the euro run's stretch ends, a dollar one begins
    m.ticks(2);
    m.meter->stop();
    const QVector<RunRecord> rows = m.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].currency, QStringLiteral("EUR"));
    // Raw money has 10000 to the whole unit, so one second at 90 an hour is 250. Three ticks give
    // 750 and the two after the restart 500; the 1 that the run already held is not part of the
    // row.
    QCOMPARE(rows[0].money, Raw(750));
    QCOMPARE(rows[1].currency, QStringLiteral("USD"));
    QCOMPARE(rows[1].money, Raw(500));
}

// Ten fields are the plain euro row and a roles rate adds the eleventh. Any other currency gives
// twelve, with or without a roles rate, so the currency's place in the row does not shift.
void CurrencyTest::shouldListRowsWithTheirCurrency_data()
{
    QTest::addColumn<QString>("currency");
    QTest::addColumn<std::optional<std::int64_t>>("rolesRate");
    QTest::addColumn<int>("fields");
    QTest::newRow("euros as an older program lists them") << t("EUR") << std::optional<std::int64_t>() << 10;
    QTest::newRow("euros by roles") << t("EUR") << std::optional<std::int64_t>(4800000) << 11;
    QTest::newRow("dollars") << t("USD") << std::optional<std::int64_t>() << 12;
    QTest::newRow("yen by roles") << t("JPY") << std::optional<std::int64_t>(4800000) << 12;
}

void CurrencyTest::shouldListRowsWithTheirCurrency()
{
    QFETCH(QString, currency);
    QFETCH(std::optional<std::int64_t>, rolesRate);
    QFETCH(int, fields);
    RunRecord r;
    r.uid = QStringLiteral("a");
    r.start = Noon;
    r.end = Noon.addSecs(10);
    r.seconds = 10;
    r.hourlyRate = rolesRate ? 0 : 900000;
    r.rolesRate = rolesRate;
    r.money = 2500;
    r.currency = currency;
    // The uid is not in the text; rowFromText() gets it separately, and the row read back must
    // equal the original in full.
    const QString text = MeterStore::rowText(r);
    QCOMPARE(text.count(QLatin1Char(';')) + 1, fields);
    QCOMPARE(MeterStore::rowFromText(r.uid, text), std::optional<RunRecord>(r));
    // A currency this program does not know is no row it can count in.
    if (fields == 12)
        QVERIFY(!MeterStore::rowFromText(r.uid, text.chopped(3) + QStringLiteral("XYZ")));
}

// Builds a current history, takes it back to schema 6 with plain SQL, then reads it, writes to it
// and finally marks it as too new. The index goes before the column because SQLite refuses to drop
// a column that an index uses. Each store lives in its own block, so it is closed before the next
// stage opens the file.
void CurrencyTest::theHistorysCurrencyStepShouldReadOlderRowsAsEuros()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo-history.sqlite"));
    {
        HistoryStore store(path);
        QVector<RunRecord> rows;
        for (int i = 0; i < 6; ++i)
            rows << rowAt(i, QStringLiteral("EUR"));
        QVERIFY(store.insert(rows));
    }
    // The file as the schema before the currency left it.
    QCOMPARE(sqlOn(path, {QStringLiteral("DROP INDEX runs_for_sums"), QStringLiteral("ALTER TABLE runs DROP COLUMN currency"),
                          QStringLiteral("CREATE INDEX runs_for_sums ON runs(excess, start_utc, seconds, money)"),
                          QStringLiteral("PRAGMA user_version = 6")}),
             QString());
    const QString before = sqlOn(path, {everything});
    QVERIFY(before.contains(QStringLiteral("Notiz 5")));
    {
        // Read as it is, it is not changed, and its rows are euros.
        HistoryStore reader(path, HistoryStore::Access::ReadOnly);
        const QVector<RunRecord> rows = reader.runs();
        QCOMPARE(rows.size(), 6);
        for (const RunRecord &r : rows)
            QCOMPARE(r.currency, QStringLiteral("EUR"));
        const auto sums = reader.sums(std::nullopt, std::nullopt);
        QVERIFY(sums);
        QCOMPARE(sums->money.size(), std::size_t(1));
        QCOMPARE(sums->money[0].currency, QStringLiteral("EUR"));
        // The six rows hold 1000 + 2000 + ... + 6000 = 21000, counted and excess together.
        QCOMPARE(sums->money[0].counted + sums->money[0].excess, Raw(21000));
    }
    // Still 6: reading alone must not raise the version, since other programs may go on using the
    // file.
    QCOMPARE(sqlOn(path, {QStringLiteral("PRAGMA user_version")}), QStringLiteral("6|"));
    // Written to, it takes the step: every row kept, each in euros, and the new one in its own.
    for (int start = 0; start < 2; ++start) {
        // The first pass inserts and so triggers the step; the second only opens the file again,
        // and the count must stay at seven rows.
        HistoryStore store(path);
        if (start == 0)
            QVERIFY(store.insert({rowAt(6, QStringLiteral("USD"))}));
        QVERIFY(!store.takeReport());
        QCOMPARE(store.runs().size(), 7);
        QCOMPARE(sqlOn(path, {QStringLiteral("PRAGMA user_version")}),
                 QString::number(HistoryStore::SchemaVersion) + QLatin1Char('|'));
        // Without its closing "|" the old content must be the beginning of the new one, as the
        // seventh row is appended after it.
        QVERIFY(sqlOn(path, {everything}).startsWith(before.chopped(1)));
        QCOMPARE(sqlOn(path, {QStringLiteral("SELECT group_concat(currency, ',') FROM (SELECT currency FROM runs "
                                             "ORDER BY id)")}),
                 QStringLiteral("EUR,EUR,EUR,EUR,EUR,EUR,USD|"));
        // Taken again (a second start), the step changes nothing.
        QCOMPARE(sqlOn(path, {QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'runs_for_sums'")}),
                 QStringLiteral("1|"));
    }
    // A newer schema than this program's is refused as ever: told, and left as it is.
    QCOMPARE(sqlOn(path, {QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::SchemaVersion + 1)}), QString());
    const QString newer = sqlOn(path, {everything});
    {
        HistoryStore store(path);
        // The insert must fail, and the reason is then fetched through takeReport(). QVERIFY
        // leaves the function on failure, so the report is not dereferenced when there is none.
        QVERIFY(!store.insert({rowAt(7, QStringLiteral("JPY"))}));
        const auto report = store.takeReport();
        QVERIFY(report);
        QVERIFY2(report->contains(QStringLiteral("neueren Version")), qPrintable(*report));
    }
    QCOMPARE(sqlOn(path, {everything}), newer);
}

void CurrencyTest::theHistorysSumsShouldKeepEachCurrencyApart()
{
    QTemporaryDir dir;
    HistoryStore store(dir.filePath(QStringLiteral("tarvo-history.sqlite")));
    // Rows 0-3 in dollars, 4-7 in euros, 8 and 9 in yen; a bar each hour (six rows).
    QVector<RunRecord> rows;
    for (int i = 0; i < 10; ++i)
        rows << rowAt(i, i < 4 ? QStringLiteral("USD") : i < 8 ? QStringLiteral("EUR") : QStringLiteral("JPY"));
    QVERIFY(store.insert(rows));
    // The bars are given by their start in milliseconds. Rows 0 to 5 start in the first hour, rows
    // 6 to 9 in the second.
    const std::vector<qint64> bars{Noon.toMSecsSinceEpoch(), Noon.addSecs(3600).toMSecsSinceEpoch()};
    const auto sums = store.sums(std::nullopt, std::nullopt, bars);
    QVERIFY(sums);
    // Row counts run across all currencies, unlike the money, which may not be added up between
    // them.
    QCOMPARE(sums->counted.rows + sums->excess.rows, 10);
    QCOMPARE(sums->money.size(), std::size_t(3));
    // The euro first, then by code; each currency's money alone, before and beyond the limit.
    const HistoryStore::Money eur{QStringLiteral("EUR"), 5000 + 7000 + 8000, 6000, {11000, 15000}};
    // Both yen rows start in the second hour: 10000 counted and 9000 excess. A bar takes both
    // kinds, hence 0 and 19000.
    const HistoryStore::Money jpy{QStringLiteral("JPY"), 10000, 9000, {0, 19000}};
    const HistoryStore::Money usd{QStringLiteral("USD"), 1000 + 2000 + 4000, 3000, {10000, 0}};
    QCOMPARE(sums->money[0], eur);
    QCOMPARE(sums->money[1], jpy);
    QCOMPARE(sums->money[2], usd);
    // The plain totals hold only the first listed currency's money, here the euro's, and not a
    // mixture of all three.
    QCOMPARE(sums->counted.money, eur.counted);
    QCOMPARE(sums->barMoney, eur.bars);
    // A period of one currency.
    const auto first = store.sums(Noon, Noon.addSecs(1800));
    QVERIFY(first);
    QCOMPARE(first->money.size(), std::size_t(1));
    QCOMPARE(first->money[0].currency, QStringLiteral("USD"));
    QCOMPARE(first->counted.money, Raw(1000 + 2000));
    QCOMPARE(first->excess.money, Raw(3000));
}

// The tests need an event loop at most and no display, so the main function sets up no GUI
// application. The moc include below is required because the Q_OBJECT class is defined in a source
// file.
QTEST_GUILESS_MAIN(CurrencyTest)
#include "tst_currency.moc"
