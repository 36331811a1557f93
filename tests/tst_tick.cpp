/*
 * Checks what one second of metering does to amount, alarm state and stored file. The state table
 * calls stepTick directly with one state per row, while the other slots drive a whole window by
 * calling timerTimer by hand, so an hour of ticks needs no waiting. Amounts are raw
 * ten-thousandths, and a tick charges a rounded whole number of them, which is where the odd
 * expected values come from. Alarm state 0 means nothing has been announced yet; the tick that
 * reaches the end announces it, sets the state to 1 and saves, and later ticks count the excess up
 * without writing.
 */
#include "WindowFixture.h"

#include "meter/Tick.h"
#include <QDir>

#include <QCheckBox>

using namespace WindowFixture;
using Currency::Raw;

// Most slots come in pairs: the _data slot builds the rows and the slot of the same name runs once
// for each of them.
class TickTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void stateTable_data();
    void stateTable();
    void shouldChargeRoundedSecondsOverAnHour_data();
    void shouldChargeRoundedSecondsOverAnHour();
    void shouldAnnounceOnceAndSaveAtThatTick_data();
    void shouldAnnounceOnceAndSaveAtThatTick();
    void shouldAnnounceStoredAlarmStatesAtFirstTick_data();
    void shouldAnnounceStoredAlarmStatesAtFirstTick();
    void shouldKeepCountingWhenAnnouncementCannotBeSaved();
    void shouldNotTakeLimitOffAfterCountdownRanOut();
};

// At rate 250000 a tick costs 250000 / 3600 = 69.4, rounded to 69, and most rows follow from that.
// States 0, 2 and 3 can announce; any other value is treated as already announced and only adds to
// the amount.
void TickTest::stateTable_data()
{
    QTest::addColumn<int>("alarm");
    QTest::addColumn<bool>("down");
    QTest::addColumn<int>("ranOut");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<Raw>("limit");
    QTest::addColumn<Raw>("rate");
    QTest::addColumn<Raw>("amountAfter");
    QTest::addColumn<int>("alarmAfter");
    QTest::addColumn<int>("ranOutAfter");
    QTest::addColumn<bool>("announce");
    const Raw r25 = 250000;
    QTest::newRow("down, money left")
        << 0 << true << 0 << Raw(1000) << Raw(0) << r25 << Raw(931) << 0 << 0 << false;
    // 50 - 69 = -19. The remainder below zero is kept rather than cut to 0, so the following ticks
    // count on from it.
    QTest::newRow("down, runs out below zero")
        << 0 << true << 0 << Raw(50) << Raw(0) << r25 << Raw(-19) << 1 << 1 << true;
    // 360000 / 3600 is exactly 100, so the amount lands on 0. Reaching zero is enough; it need not
    // go below.
    QTest::newRow("down, exactly zero runs out")
        << 0 << true << 0 << Raw(100) << Raw(0) << Raw(360000) << Raw(0) << 1 << 1 << true;
    // With no cost the amount stays at 0, and that alone counts as run out. The next row shows
    // that money left at rate 0 never does.
    QTest::newRow("down from zero at rate 0")
        << 0 << true << 0 << Raw(0) << Raw(0) << Raw(0) << Raw(0) << 1 << 1 << true;
    QTest::newRow("down with money at rate 0")
        << 0 << true << 0 << Raw(1000) << Raw(0) << Raw(0) << Raw(1000) << 0 << 0 << false;
    QTest::newRow("up, below the limit")
        << 0 << false << 0 << Raw(1000) << r25 << r25 << Raw(1069) << 0 << 0 << false;
    // 249950 + 69 = 250019 passes the limit of 250000. The limit is then taken off, leaving the
    // excess of 19.
    QTest::newRow("up, passes the limit")
        << 0 << false << 0 << Raw(249950) << r25 << r25 << Raw(19) << 1 << 0 << true;
    QTest::newRow("up, reaches the limit exactly")
        << 0 << false << 0 << Raw(249931) << r25 << r25 << Raw(0) << 1 << 0 << true;
    QTest::newRow("up against limit 0")
        << 0 << false << 0 << Raw(0) << Raw(0) << r25 << Raw(69) << 1 << 0 << true;
    // Same numbers as the row that passes the limit, but the run-out flag is set: the limit is not
    // subtracted and 250019 stays. The alarm is still announced.
    QTest::newRow("up after a run-out keeps the amount")
        << 0 << false << 1 << Raw(249950) << r25 << r25 << Raw(250019) << 1 << 1 << true;
    // After an announcement the direction no longer matters. Although down is true, the cost is
    // added: -56 + 69 = 13.
    QTest::newRow("given counts the excess up")
        << 1 << true << 1 << Raw(-56) << r25 << r25 << Raw(13) << 1 << 1 << false;
    QTest::newRow("any other value acts as given")
        << 5 << true << 0 << Raw(13) << r25 << r25 << Raw(82) << 5 << 0 << false;
    QTest::newRow("negative value acts as given")
        << -1 << false << 0 << Raw(13) << Raw(0) << r25 << Raw(82) << -1 << 0 << false;
    // State 2 announces at the first tick and becomes 1, but leaves the amount whole: 300000 + 69.
    QTest::newRow("due as loaded") << 2 << true << 0 << Raw(300000) << r25 << r25 << Raw(300069) << 1 << 0
                                   << true;
    // State 3 also announces, and takes the limit off: 300069 - 250000 = 50069. With the run-out
    // flag set, as in the next row, the amount stays at 300069.
    QTest::newRow("limit reached as loaded")
        << 3 << true << 0 << Raw(300000) << r25 << r25 << Raw(50069) << 1 << 0 << true;
    QTest::newRow("limit reached after a run-out")
        << 3 << false << 1 << Raw(300000) << r25 << r25 << Raw(300069) << 1 << 1 << true;
    // The amount already sits at the largest raw value, so adding any cost would overflow. The sum
    // has to stop at the maximum instead of wrapping to a negative number.
    QTest::newRow("the raw range is not left")
        << 1 << false << 0 << std::numeric_limits<Raw>::max() << Raw(0) << Raw(9000000000000000000)
        << std::numeric_limits<Raw>::max() << 1 << 0 << false;
}

void TickTest::stateTable()
{
    QFETCH(int, alarm);
    QFETCH(bool, down);
    QFETCH(int, ranOut);
    QFETCH(Raw, amount);
    QFETCH(Raw, limit);
    QFETCH(Raw, rate);
    QFETCH(Raw, amountAfter);
    QFETCH(int, alarmAfter);
    QFETCH(int, ranOutAfter);
    QFETCH(bool, announce);
    // The rate takes the same two steps as in the meter: cost per second first, then the rounded
    // whole cost of one tick.
    const TickResult r =
        stepTick({amount, alarm, ranOut}, limit, secondCost(Currency::costPerSecond(rate)), down);
    QCOMPARE(r.state.amount, amountAfter);
    QCOMPARE(r.state.alarmState, alarmAfter);
    QCOMPARE(r.state.countdownRanOut, ranOutAfter);
    QCOMPARE(r.announce, announce);
}

// The expected hour is the rounded tick times 3600, not the rate itself. At 60 per hour a tick is
// 166.7, rounded to 167, and 167 * 3600 = 601200, slightly more than 600000.
void TickTest::shouldChargeRoundedSecondsOverAnHour_data()
{
    QTest::addColumn<Raw>("rate");
    QTest::addColumn<Raw>("hour");
    QTest::newRow("25 per hour moves 69 a tick") << Raw(250000) << Raw(248400);
    QTest::newRow("60 per hour moves 167 a tick") << Raw(600000) << Raw(601200);
    QTest::newRow("36 per hour moves 100 a tick") << Raw(360000) << Raw(360000);
    QTest::newRow("1 per hour moves 3 a tick") << Raw(10000) << Raw(10800);
}

void TickTest::shouldChargeRoundedSecondsOverAnHour()
{
    QFETCH(Raw, rate);
    QFETCH(Raw, hour);
    // Counts up from 0 against a budget far above an hour's cost, so no announcement, and no save
    // that comes with one, can fall into the 3600 ticks.
    Window w(QByteArray("[Default]\nBudget=1000000\nCountDown=0\nRemain=0\n"));
    const QByteArray started = w.file();
    // Rate and cost per second are separate fields, so both are set to keep them consistent.
    w.form->Meter.hourlyRate = rate;
    w.form->Meter.costPerSecond = Currency::costPerSecond(rate);
    for (int tick = 0; tick < 3600; ++tick)
        w.form->timerTimer(nullptr);
    QCOMPARE(w.form->Meter.amount, hour);
    QCOMPARE(w.form->alarmState(), 0);
    QCOMPARE(w.money(), MeterTexts::moneyText(hour, QLocale()));
    // Ticks write nothing.
    QCOMPARE(w.file(), started);
}

// announcedAt is the first tick at which the run reaches its end. For 25 at 25 per hour, 250000 /
// 69 = 3623.2, so it is tick 3624, and 3624 * 69 = 250056 leaves -56. amountNext is one more tick
// cost added to amountThen, here 13.
void TickTest::shouldAnnounceOnceAndSaveAtThatTick_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<int>("announcedAt");
    QTest::addColumn<Raw>("amountThen");
    QTest::addColumn<QString>("moneyThen");
    QTest::addColumn<QString>("timeThen");
    QTest::addColumn<Raw>("amountNext");
    QTest::newRow("25 counting down from 25")
        << QByteArray("[Default]\nBudget=25\nHourlyRate=25\n") << false << 3624 << Raw(-56)
        << QStringLiteral("-0,01 €") << QStringLiteral("00:00:00") << Raw(13);
    QTest::newRow("36 counting down runs out at exactly zero")
        << QByteArray("[Default]\nBudget=36\nHourlyRate=36\n") << false << 3600 << Raw(0)
        << QStringLiteral("0,00 €") << QStringLiteral("00:00:00") << Raw(100);
    // Counting up passes the limit at the same tick as counting down runs out, but the excess is
    // positive: 250056 - 250000 = 56.
    QTest::newRow("25 counting up past the limit")
        << QByteArray("[Default]\nBudget=25\nHourlyRate=25\nCountDown=0\nRemain=0\n") << false << 3624
        << Raw(56) << QStringLiteral("0,01 €") << QStringLiteral("00:00:00") << Raw(125);
    QTest::newRow("counting up against limit 0")
        << QByteArray("[Default]\nBudget=0\nHourlyRate=25\nCountDown=0\nRemain=0\n") << false << 1 << Raw(69)
        << QStringLiteral("0,01 €") << QStringLiteral("00:00:00") << Raw(138);
    QTest::newRow("counting down from zero at rate 0")
        << QByteArray("[Default]\nHourlyRate=0\nRemain=0\n") << false << 1 << Raw(0)
        << QStringLiteral("0,00 €") << QString() << Raw(0);
    // 15 minutes at 25 per hour are worth 6.25, or 62500 raw. 62500 / 69 = 905.8, so tick 906 ends
    // the run at 62500 - 62514 = -14, too little to show as a cent.
    QTest::newRow("time limit of 15 minutes counting down")
        << QByteArray("[Default]\nHourlyRate=25\nMin=15\n") << true << 906 << Raw(-14)
        << QStringLiteral("0,00 €") << QStringLiteral("00:00:00") << Raw(55);
}

void TickTest::shouldAnnounceOnceAndSaveAtThatTick()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, timeLimit);
    QFETCH(int, announcedAt);
    QFETCH(Raw, amountThen);
    QFETCH(QString, moneyThen);
    QFETCH(QString, timeThen);
    QFETCH(Raw, amountNext);
    Window w(file);
    // The time limit is not in the stored settings of the row, so it is switched on here, and the
    // meter has to be reset to start from the time's worth instead of the budget.
    if (timeLimit) {
        setQuietly(w.form->ckTimer, true);
        w.form->ResetMeter();
    }
    // Takes the contents again as the baseline, since building the window and resetting the meter
    // come before the ticks under test.
    file = w.file();
    const QString amountKey = timeLimit ? QStringLiteral("RTime") : QStringLiteral("Remain");
    const QString alarmKey = timeLimit ? QStringLiteral("TAlarm") : QStringLiteral("BAlarm");
    // Stops one tick short of the announcement to show that nothing is announced or written too
    // early.
    for (int tick = 1; tick < announcedAt; ++tick)
        w.form->timerTimer(nullptr);
    QCOMPARE(w.alarms, 0);
    QCOMPARE(w.file(), file);
    QCOMPARE(w.form->pTimeHeader->Caption(),
             w.form->cbCountDown->isChecked() ? QStringLiteral("Restzeit") : QStringLiteral("Dauer:"));

    w.form->timerTimer(nullptr);
    QCOMPARE(w.alarms, 1);
    QCOMPARE(w.form->Meter.amount, amountThen);
    QCOMPARE(w.money(), moneyThen);
    QCOMPARE(w.time(), timeThen);
    QCOMPARE(w.form->alarmState(), 1);
    QCOMPARE(w.form->pCostHeader->Caption(), QStringLiteral("Budget überschritten um:"));
    QCOMPARE(w.form->pTimeHeader->Caption(), QStringLiteral("Zeit überschritten um:"));
    QCOMPARE(w.form->pCost->Color(), QApplication::palette("QMenu").color(QPalette::WindowText));
    // The fallback 999 matches no expected amount, so a missing key cannot pass for a saved one. A
    // fallback of 0 would hide that in the rows that end at exactly zero.
    QCOMPARE(Ini::readMoney(*w.form->Meter.settingsFile, timeLimit ? Keys::RTime : Keys::Remain, 999),
             amountThen);
    QCOMPARE(w.value(alarmKey), QStringLiteral("1"));
    // The two modes save under separate keys. The save must leave the other mode's amount absent.
    if (timeLimit)
        QCOMPARE(w.value(QStringLiteral("Remain")), QStringLiteral("<none>"));
    else
        QCOMPARE(w.value(QStringLiteral("RTime")), QStringLiteral("<none>"));
    const QByteArray saved = w.file();

    // The state is now 1, so the cost is added whatever the direction. The hundred ticks after it
    // show that neither the alarm nor the save is repeated.
    w.form->timerTimer(nullptr);
    QCOMPARE(w.form->Meter.amount, amountNext);
    for (int tick = 0; tick < 100; ++tick)
        w.form->timerTimer(nullptr);
    QCOMPARE(w.alarms, 1);
    QCOMPARE(w.file(), saved);
    Q_UNUSED(amountKey);
}

// All rows start from a stored 30 € with a budget of 25 €, so after one tick the raw amount is
// 300069, or 50069 where the limit is taken off.
void TickTest::shouldAnnounceStoredAlarmStatesAtFirstTick_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("alarms");
    QTest::addColumn<Raw>("amount");
    QTest::newRow("due") << 2 << 1 << Raw(300069);
    QTest::newRow("limit reached takes the limit off") << 3 << 1 << Raw(50069);
    QTest::newRow("5 acts as given") << 5 << 0 << Raw(300069);
}

void TickTest::shouldAnnounceStoredAlarmStatesAtFirstTick()
{
    QFETCH(int, stored);
    QFETCH(int, alarms);
    QFETCH(Raw, amount);
    Window w(
        QStringLiteral("[Default]\nBudget=25\nHourlyRate=25\nRemain=30\nBAlarm=%1\n").arg(stored).toUtf8());
    // The overrun header is already there after loading, before any tick, since it depends on the
    // stored state not being 0.
    QCOMPARE(w.form->pCostHeader->Caption(), QStringLiteral("Budget überschritten um:"));
    w.form->timerTimer(nullptr);
    QCOMPARE(w.alarms, alarms);
    QCOMPARE(w.form->Meter.amount, amount);
    QCOMPARE(w.form->alarmState(), stored == 5 ? 5 : 1);
    // An announcement saves the new state 1 over the stored 2 or 3. State 5 announces nothing, so
    // its stored value remains.
    QCOMPARE(w.value(QStringLiteral("BAlarm")), QString::number(stored == 5 ? 5 : 1));
}

// A tick that announces starts the alarm and sets the state before it saves. When the save fails,
// the run must go on from that state without announcing again.
void TickTest::shouldKeepCountingWhenAnnouncementCannotBeSaved()
{
    QTemporaryDir dir;
    // The settings sit in a subfolder so that it can be removed while the temporary folder itself
    // stays.
    const QString path = dir.filePath(QStringLiteral("gone/tarvo.ini"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    TForm1 form(path);
    // The folder goes away under the running program; no user can write there any more.
    QVERIFY(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
    int alarms = 0;
    // The comma operator counts the call and then returns true.
    form.startAlarm = [&] { return ++alarms, true; };
    // 50 is less than the tick cost of 69 at the default rate, so the very next tick runs out and
    // has to save.
    form.Meter.amount = 50;
    // guarded returns false because the save failed inside the tick, and exactly one message is
    // left for the user.
    QVERIFY(!form.guarded([&] { form.timerTimer(nullptr); }));
    QCOMPARE(takeMessages().size(), 1);
    QCOMPARE(alarms, 1);
    QCOMPARE(form.alarmState(), 1);
    // The failed save skipped the readouts of that tick.
    QCOMPARE(form.pCost->Caption(), QStringLiteral("25,00 €"));
    // The second tick has nothing to save, so it completes: -19 + 69 = 50, and the readouts are
    // refreshed again. 50 raw is half a cent and shows as 0,00 €.
    QVERIFY(form.guarded([&] { form.timerTimer(nullptr); }));
    QCOMPARE(form.Meter.amount, Raw(50));
    QCOMPARE(form.pCost->Caption(), QStringLiteral("0,00 €"));
    QCOMPARE(alarms, 1);
}

// A remainder of 0,005 € is 50 raw, so the first tick ends at -19 and sets the run-out flag.
void TickTest::shouldNotTakeLimitOffAfterCountdownRanOut()
{
    Window w(QByteArray("[Default]\nBudget=25\nHourlyRate=25\nRemain=0,005\n"));
    w.form->timerTimer(nullptr);
    QCOMPARE(w.form->countdownRanOut(), 1);
    // Another run in the other direction, with the flag still set, as after a mode change.
    w.form->cbCountDown->setChecked(false);
    // Without going back to state 0 the next tick would act as already announced and raise no
    // second alarm.
    w.form->setAlarmState(0);
    w.form->Meter.amount = 249950;
    w.form->timerTimer(nullptr);
    // 249950 + 69 passes the limit of 250000, yet the limit is not subtracted because the flag
    // from the countdown is still set. The second alarm is raised all the same.
    QCOMPARE(w.form->Meter.amount, Raw(250019));
    QCOMPARE(w.alarms, 2);
}

QTEST_MAIN(TickTest)
#include "tst_tick.moc"
