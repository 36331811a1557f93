/*
 * Opens the main window on given settings bytes and checks the state it starts in: readouts,
 * headers, edit fields, colours and the height of the money area. Most slots take their rows from
 * the matching _data slot, build a Window from the row's bytes and compare its texts with the
 * expected ones. Several also compare the stored file with the input byte for byte, since a start
 * must not rewrite it. The texts depend on the default locale, which all slots share, so it is set
 * before the first window is built.
 */
#include "WindowFixture.h"

#include <QCheckBox>
#include <QLabel>

using namespace WindowFixture;

class StartUpTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Runs once before the first test. The expected texts have a decimal comma, so this must come
    // before any Window is built.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldShowDefaultsOnFirstStart();
    void shouldBringBackStoredRun_data();
    void shouldBringBackStoredRun();
    void shouldStartWithDefaultsOnBadInputAndChangeNothing_data();
    void shouldStartWithDefaultsOnBadInputAndChangeNothing();
    void shouldLabelVersionInLocale();
    void shouldSizeMoneyAreaFromStoredSplit_data();
    void shouldSizeMoneyAreaFromStoredSplit();
};

// Builds a window without passing any settings, so each value checked here is a built-in default.
void StartUpTest::shouldShowDefaultsOnFirstStart()
{
    Window w;
    QCOMPARE(w.money(), QStringLiteral("25,00 €"));
    // The time is money divided by rate: 25 € at 25 € per hour lasts one hour. The 15 minutes in
    // edMinuten play no part in it.
    QCOMPARE(w.time(), QStringLiteral("01:00:00"));
    QCOMPARE(w.form->edStunde->Value(), 25.0);
    QCOMPARE(w.form->edBudget->Value(), 25.0);
    QCOMPARE(w.form->edStunden->Value(), 0.0);
    QCOMPARE(w.form->edMinuten->Value(), 15.0);
    QCOMPARE(w.form->edStunde->text(), QStringLiteral("25,00€"));
    QCOMPARE(w.form->edMinuten->text(), QStringLiteral("15 m"));
    QCOMPARE(w.form->pCostHeader->Caption(), QStringLiteral("Rest-Budget"));
    QCOMPARE(w.form->pTimeHeader->Caption(), QStringLiteral("Restzeit"));
    QCOMPARE(w.form->windowTitle(), QStringLiteral("Tarvo"));
    QVERIFY(!w.form->running());
    QVERIFY(w.form->Settings->isHidden());
    // Raw amounts are ten-thousandths, so 250000 is the default rate of 25 per hour.
    QCOMPARE(w.form->Meter.costPerSecond, Currency::costPerSecond(250000));
    QVERIFY(takeMessages().isEmpty());
}

// Each time follows from Remain / HourlyRate, for example 100 / 25 = 4 hours. Column names and
// types must match the QFETCH lines of the test.
void StartUpTest::shouldBringBackStoredRun_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("moneyHeader");
    QTest::addColumn<bool>("overrun");
    QTest::newRow("budget run counting down")
        << QByteArray("[Default]\nHourlyRate=25\nBudget=200\nRemain=100\nBAlarm=0\nCountDown=1\n")
        << QStringLiteral("100,00 €") << QStringLiteral("04:00:00") << QStringLiteral("Rest-Budget") << false;
    QTest::newRow("budget run counting up")
        << QByteArray("[Default]\nHourlyRate=25\nRemain=12,5\nCountDown=0\n") << QStringLiteral("12,50 €")
        << QStringLiteral("00:30:00") << QStringLiteral("Kosten:") << false;
    // 0.0069 is rounded up to one cent, while the time, 0.0069 / 25 * 3600 = 0.99 seconds, still
    // shows as zero. The stored BAlarm=1 alone brings the overrun look, as no tick has run.
    QTest::newRow("budget overrun") << QByteArray("[Default]\nHourlyRate=25\nRemain=0,0069\nBAlarm=1\n")
                                    << QStringLiteral("0,01 €") << QStringLiteral("00:00:00")
                                    << QStringLiteral("Budget überschritten um:") << true;
    // The budget stands in for the absent Remain: 40 / 50 = 0.8 hours, which is 48 minutes.
    QTest::newRow("no Remain takes the budget")
        << QByteArray("[Default]\nHourlyRate=50\nBudget=40\n") << QStringLiteral("40,00 €")
        << QStringLiteral("00:48:00") << QStringLiteral("Rest-Budget") << false;
    // A decimal point is read even under the German locale, and the file keeps it: the test
    // expects the bytes unchanged while the readout shows a comma.
    QTest::newRow("English written file reads the same")
        << QByteArray("[Default]\nHourlyRate=25.5\nRemain=12.75\n") << QStringLiteral("12,75 €")
        << QStringLiteral("00:30:00") << QStringLiteral("Rest-Budget") << false;
}

void StartUpTest::shouldBringBackStoredRun()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, money);
    QFETCH(QString, time);
    QFETCH(QString, moneyHeader);
    QFETCH(bool, overrun);
    Window w(file);
    QCOMPARE(w.money(), money);
    QCOMPARE(w.time(), time);
    QCOMPARE(w.form->pCostHeader->Caption(), moneyHeader);
    // Any alarm state other than 0 counts as an overrun here, not just 1.
    QCOMPARE(w.form->alarmState() != 0, overrun);
    // The overrun look is the normal look inverted.
    const QColor menu = QApplication::palette("QMenu").color(QPalette::Window);
    QCOMPARE(w.form->pCost->Color(),
             overrun ? QApplication::palette("QMenu").color(QPalette::WindowText) : menu);
    QCOMPARE(w.form->pTime->FontColor(),
             overrun ? menu : QApplication::palette("QMenu").color(QPalette::WindowText));
    QCOMPARE(w.file(), file);
}

// Unusable values are expected to fall back one by one to their defaults, so most rows end at
// 25,00 € and one hour. A readable value next to a bad one still counts.
void StartUpTest::shouldStartWithDefaultsOnBadInputAndChangeNothing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("money");
    QTest::addColumn<QString>("time");
    QTest::newRow("garbage lines") << QByteArray("this is not an ini file\n=\n[\n]]]\n===x\n")
                                   << QStringLiteral("25,00 €") << QStringLiteral("01:00:00");
    QTest::newRow("nan everywhere")
        << QByteArray("[Default]\nHourlyRate=nan\nBudget=nan\nRemain=nan\nSplit=nan\nBAlarm=nan\n")
        << QStringLiteral("25,00 €") << QStringLiteral("01:00:00");
    QTest::newRow("inf everywhere") << QByteArray("[Default]\nHourlyRate=inf\nBudget=-inf\nRemain=inf\n")
                                    << QStringLiteral("25,00 €") << QStringLiteral("01:00:00");
    QTest::newRow("amounts beyond the meter")
        << QByteArray("[Default]\nHourlyRate=1e300\nBudget=1e19\nRemain=-1e300\n")
        << QStringLiteral("25,00 €") << QStringLiteral("01:00:00");
    // A rate of 0 is valid input and is kept. Money then never runs down, so there is no time to
    // compute and the readout shows dashes.
    QTest::newRow("rate zero with money")
        << QByteArray("[Default]\nHourlyRate=0\n") << QStringLiteral("25,00 €") << QStringLiteral("--:--:--");
    // The largest whole amount whose ten-thousandths still fit a signed 64-bit integer; one more
    // would overflow. It is accepted as it stands, but at this tiny rate the time is too long to
    // display.
    QTest::newRow("largest amount") << QByteArray("[Default]\nHourlyRate=0,0001\nRemain=922337203685477\n")
                                    << QStringLiteral("922337203685477,00 €") << QStringLiteral("--:--:--");
    QTest::newRow("huge hours") << QByteArray("[Default]\nHour=1e308\nMin=-1e308\n")
                                << QStringLiteral("25,00 €") << QStringLiteral("01:00:00");
    // 6 << 20 gives 6291456 digits, a number far beyond the range as well as a very long line.
    QByteArray huge = "[Default]\nRemain=" + QByteArray(6 << 20, '7') + "\n";
    QTest::newRow("line of several megabytes")
        << huge << QStringLiteral("25,00 €") << QStringLiteral("01:00:00");
    // The literal is split after \x7f because the E that follows would otherwise be read as
    // another hex digit of the escape. Remain is unreadable and falls back to the 25 € budget, but
    // HourlyRate=50 is still taken: 25 / 50 is half an hour.
    QTest::newRow("binary bytes")
        << bytes("\x7f"
                 "ELF\x02\x00\x01\xff\xfe\n[Default]\nRemain=\x80\x81\nHourlyRate=50\n\x00\x01")
        << QStringLiteral("25,00 €") << QStringLiteral("00:30:00");
}

void StartUpTest::shouldStartWithDefaultsOnBadInputAndChangeNothing()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, money);
    QFETCH(QString, time);
    Window w(file, true);
    QCOMPARE(w.money(), money);
    QCOMPARE(w.time(), time);
    // Resizing refits both readouts without a write.
    w.form->resize(600, 700);
    // Runs the event loop for a moment so that the resize is handled before the file is compared.
    QTest::qWait(20);
    QCOMPARE(w.file(), file);
    QVERIFY(takeMessages().isEmpty());
}

// Each window lives in its own block, so the first is gone before the locale changes and the
// second is built under the new one.
void StartUpTest::shouldLabelVersionInLocale()
{
    {
        Window w;
        QCOMPARE(w.form->lbVersionshinweis->text(), QStringLiteral("Version 2,51"));
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    {
        Window w;
        QCOMPARE(w.form->lbVersionshinweis->text(), QStringLiteral("Version 2.51"));
        QCOMPARE(w.money(), QStringLiteral("25.00 €"));
    }
    // initTestCase does not run again between tests, so the German default has to be put back for
    // the slots that follow.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// The split works out at 4 pixels per percent, so 30 gives 120. Results that would be too small
// stop at 50 pixels, and 0x1F is read as 31, giving 31 * 4 = 124.
void StartUpTest::shouldSizeMoneyAreaFromStoredSplit_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("height");
    QTest::newRow("default 50 percent") << QByteArray() << 200;
    QTest::newRow("30 percent") << QByteArray("[Default]\nSplit=30\n") << 120;
    QTest::newRow("0 gives the minimum") << QByteArray("[Default]\nSplit=0\n") << 50;
    QTest::newRow("negative gives the minimum") << QByteArray("[Default]\nSplit=-20\n") << 50;
    QTest::newRow("hexadecimal") << QByteArray("[Default]\nSplit=0x1F\n") << 124;
}

void StartUpTest::shouldSizeMoneyAreaFromStoredSplit()
{
    QFETCH(QByteArray, file);
    QFETCH(int, height);
    Window w(file);
    // Offscreen there is no frame: the outer height is the client height, 410.
    QCOMPARE(w.form->Sizer->height(), height);
}

QTEST_MAIN(StartUpTest)
#include "tst_startup.moc"
