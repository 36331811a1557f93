// SPDX-License-Identifier: GPL-3.0-or-later
// The currency a run counts in: the setting, the stored run's own, and the rows it leaves.
#include "ClockedMeter.h"
#include "SettingsFixture.h"
#include "meter/MeterRun.h"
#include "meter/MeterStore.h"

#include <QTest>
#include <QTimeZone>

using namespace SettingsFixture;
using Currency::Raw;

namespace {

const QString nbsp(QChar(0x00A0));
QString t(const char *utf8)
{
    return QString::fromUtf8(utf8);
}
const QDateTime Noon(QDate(2026, 3, 2), QTime(11, 0), Qt::UTC);

} // namespace

class CurrencyTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldReadTheCurrencyAsStored_data();
    void shouldReadTheCurrencyAsStored();
    void shouldStoreTheChosenCurrencyAndReadItBack();
    void shouldKeepTheStoredRunsCurrencyUntilItIsRestarted();
    void shouldCountARunThatCountedNothingInTheNewCurrencyAtOnce();
    void shouldGiveTheRowsTheCurrencyTheyWereCountedIn();
    void shouldListRowsWithTheirCurrency_data();
    void shouldListRowsWithTheirCurrency();
};

void CurrencyTest::shouldReadTheCurrencyAsStored_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("run");
    QTest::addColumn<QString>("money");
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
    QCOMPARE(m.meter->currencyWaits(), chosen != run);
    QCOMPARE(m.meter->moneyText(QLocale()), money);
}

void CurrencyTest::shouldStoreTheChosenCurrencyAndReadItBack()
{
    ClockedMeter m("[Default]\nCountDown=0\n", Noon);
    for (const char *code : {"USD", "JPY", "KWD", "EUR"}) {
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
    QVERIFY(m.file().contains("BCurrency=USD\n"));
}

void CurrencyTest::shouldCountARunThatCountedNothingInTheNewCurrencyAtOnce()
{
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
    ClockedMeter m("[Default]\nCountDown=0\nHourlyRate=90\nRemain=1\nCurrency=USD\n", Noon);
    m.meter->start();
    m.ticks(3);
    m.meter->newRun(); // the euro run's stretch ends, a dollar one begins
    m.ticks(2);
    m.meter->stop();
    const QVector<RunRecord> rows = m.rows();
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].currency, QStringLiteral("EUR"));
    QCOMPARE(rows[0].money, Raw(750));
    QCOMPARE(rows[1].currency, QStringLiteral("USD"));
    QCOMPARE(rows[1].money, Raw(500));
}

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
    const QString text = MeterStore::rowText(r);
    QCOMPARE(text.count(QLatin1Char(';')) + 1, fields);
    QCOMPARE(MeterStore::rowFromText(r.uid, text), std::optional<RunRecord>(r));
    // A currency this program does not know is no row it can count in.
    if (fields == 12)
        QVERIFY(!MeterStore::rowFromText(r.uid, text.chopped(3) + QStringLiteral("XYZ")));
}

QTEST_GUILESS_MAIN(CurrencyTest)
#include "tst_currency.moc"
