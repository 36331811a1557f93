// SPDX-License-Identifier: GPL-3.0-or-later
// The meter without a window: its operations on a real settings file, and the tick.
#include "SettingsFixture.h"
#include "meter/MeterReadouts.h"
#include "meter/MeterRun.h"
#include "meter/StoredMoney.h"
#include "settings/KeyAccess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <limits>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace SettingsFixture;
using Currency::Raw;
using MeterOperation = std::function<void(MeterRun &)>;
// Lets the rows of the readouts test carry the operation they run as a column value.
Q_DECLARE_METATYPE(MeterOperation)

namespace {

// A meter started over a settings file of the given content (none when content is null).
struct Run
{
    // Declared first and so destroyed last: the meter is gone before its folder is removed.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<MeterRun> meter;

    // A null array means no file at all, while an empty but non-null one writes an empty file. The
    // meter is built after the file exists and is started at once, so keys written by the start
    // are already in place when a test begins.
    explicit Run(const QByteArray &content = QByteArray())
    {
        path = dir.filePath(QStringLiteral("tarvo.ini"));
        if (!content.isNull())
            writeFile(path, content);
        meter = std::make_unique<MeterRun>(path, QLocale());
        meter->startUp();
    }
    QByteArray file() const { return readFile(path); }
    QString value(const QString &key) const
    {
        return meter->settingsFile().ReadString(QStringLiteral("Default"), key, QStringLiteral("<none>"));
    }
    // The mode in force without the file, to test an operation on its own.
    void choose(bool timeLimit)
    {
        // Taken as a copy and set back whole, so the other choices keep what the start read. The
        // amount is not loaded anew by this; a test that needs the mode's run calls reload()
        // afterwards.
        MeterChoices c = meter->choices();
        c.timeLimit = timeLimit;
        meter->setChoices(c);
    }
};

} // namespace

class MeterRunTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The expected texts and stored amounts use the decimal comma, so the default locale is fixed
    // before the first test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void saveMeterTouchesOnlyTheModesKeys_data();
    void saveMeterTouchesOnlyTheModesKeys();
    void reloadMeterInBudgetMode();
    void reloadMeterInTimeLimitMode_data();
    void reloadMeterInTimeLimitMode();
    void stateTable_data();
    void stateTable();
    void shouldChargeRoundedSecondsOverAnHour_data();
    void shouldChargeRoundedSecondsOverAnHour();
    void startUpShouldReadTheStoredRunAndWriteOnlyTheBoxes_data();
    void startUpShouldReadTheStoredRunAndWriteOnlyTheBoxes();
    void shouldRefuseATimeLimitBeyondTheMeter_data();
    void shouldRefuseATimeLimitBeyondTheMeter();
    void aFailedModeSwitchShouldLeaveTheChoiceAsStored();
    void startUpShouldReadATimeLimitBeyondTheMeterAsUnparsable_data();
    void startUpShouldReadATimeLimitBeyondTheMeterAsUnparsable();
    void attendeesShouldChargeAsTheirCombinedRate_data();
    void attendeesShouldChargeAsTheirCombinedRate();
    void aMeetingOfFiveShouldLastAndCountAsTheirRate();
    void attendeesShouldBeTakenAsARateChangeIs_data();
    void attendeesShouldBeTakenAsARateChangeIs();
    void startUpShouldReadAttendeesAndWarning_data();
    void startUpShouldReadAttendeesAndWarning();
    void theWarningShouldComeOncePerCrossing_data();
    void theWarningShouldComeOncePerCrossing();
    void aRestartInsideTheWarningShouldNotWarnAgain();
    void aRunNotStoredShouldStartFresh_data();
    void aRunNotStoredShouldStartFresh();
    void everyOperationShouldLeaveTheFileBeforeOrAfter_data();
    void everyOperationShouldLeaveTheFileBeforeOrAfter();
    void theReadoutsShouldBeSentOncePerChangeOfWhatTheyShow_data();
    void theReadoutsShouldBeSentOncePerChangeOfWhatTheyShow();
    void theLiveViewsChoicesShouldBeWrittenOnlyWhenTheyChange_data();
    void theLiveViewsChoicesShouldBeWrittenOnlyWhenTheyChange();
    void cleanupTestCase();

  private:
    // Summed over all rows of the failure test and reported once by cleanupTestCase(), so they
    // must not be reset per row.
    int m_refusedWrites = 0, m_failedCalls = 0, m_kills = 0;
};

// Each row starts from the same two stored runs and names the whole file expected afterwards, so a
// key of the other mode that changes is found as well.
void MeterRunTest::saveMeterTouchesOnlyTheModesKeys_data()
{
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<QByteArray>("after");
    // Amounts are stored with up to four decimals, one raw unit being 0,0001: -56 becomes -0,0056.
    QTest::newRow("budget mode") << false << Raw(-56) << 1
                                 << "[Default]\nRemain=-0,0056\nBAlarm=1\nRTime=2\nTAlarm=0\n" + startKeys;
    QTest::newRow("time-limit mode") << true << Raw(62500) << 0
                                     << "[Default]\nRemain=1\nBAlarm=0\nRTime=6,25\nTAlarm=0\n" + startKeys;
    // The test sets the flag to 1 in every row. This one adds a given alarm in time-limit mode,
    // and still no further key may appear.
    QTest::newRow("countdown flag is never stored")
        << true << Raw(125000) << 1 << "[Default]\nRemain=1\nBAlarm=0\nRTime=12,5\nTAlarm=1\n" + startKeys;
}

void MeterRunTest::saveMeterTouchesOnlyTheModesKeys()
{
    QFETCH(bool, timeLimit);
    QFETCH(Raw, amount);
    QFETCH(int, alarm);
    QFETCH(QByteArray, after);
    Run m("[Default]\nRemain=1\nBAlarm=0\nRTime=2\nTAlarm=0\n" + startKeys);
    m.choose(timeLimit);
    // The setters change the meter alone; save() then writes the amount and the alarm of the mode
    // in force.
    m.meter->setAmount(amount);
    m.meter->setAlarmState(alarm);
    m.meter->setCountdownRanOut(1);
    m.meter->save();
    QCOMPARE(m.file(), after);
}

// Shows where reload() takes each figure from: the amount from the file if it is there, otherwise
// from the budget; the limit and the cost per second from the choices and the rate now set.
void MeterRunTest::reloadMeterInBudgetMode()
{
    // No Remain stored: a fresh run counting down from the budget in the box, which is in force.
    Run m("[Default]\nBudget=40\nHourlyRate=25\n");
    MeterRun &meter = *m.meter;
    QCOMPARE(meter.state().limit, Raw(400000));
    MeterChoices choices = meter.choices();
    choices.budget = 60;
    meter.setChoices(choices);
    // 50 per hour against a budget of 60 lasts 1,2 hours, the 01:12:00 expected below.
    meter.setRate(500000);
    meter.setAlarmState(1);
    meter.reload();
    QCOMPARE(meter.state().amount, Raw(600000));
    QCOMPARE(meter.state().limit, Raw(600000));
    QCOMPARE(meter.state().costPerSecond, Currency::costPerSecond(500000));
    QCOMPARE(meter.moneyText(QLocale()), QStringLiteral("60,00 €"));
    QCOMPARE(meter.remainingTimeText(QLocale()), QStringLiteral("01:12:00"));
    QCOMPARE(meter.state().alarmState, 1); // left alone

    // A stored Remain wins.
    writeFile(m.path, "[Default]\nRemain=12,5\n");
    // The file was replaced behind the meter's back, so this passes only if reload() reads it
    // again.
    meter.reload();
    QCOMPARE(meter.state().amount, Raw(125000));
}

// The time follows from amount and rate: 3,5 at 25 per hour is 0,14 hours, or 504 seconds,
// 00:08:24. The full limit of 15 minutes costs 6,25.
void MeterRunTest::reloadMeterInTimeLimitMode_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<QString>("time");
    QTest::newRow("stored run") << "[Default]\nRTime=3,5\n" + startKeys << Raw(35000)
                                << QStringLiteral("00:08:24");
    QTest::newRow("no run: the full time limit")
        << "[Default]\n" + startKeys << Raw(62500) << QStringLiteral("00:15:00");
    QTest::newRow("unparsable run: the full time limit")
        << "[Default]\nRTime=x\n" + startKeys << Raw(62500) << QStringLiteral("00:15:00");
}

void MeterRunTest::reloadMeterInTimeLimitMode()
{
    QFETCH(QByteArray, file);
    QFETCH(Raw, amount);
    QFETCH(QString, time);
    Run m(file);
    // Has to come before reload(), which loads the run of the mode in force; the start has loaded
    // the budget's.
    m.choose(true);
    m.meter->reload();
    QCOMPARE(m.meter->state().amount, amount);
    QCOMPARE(m.meter->state().limit, Raw(62500));
    QCOMPARE(m.meter->remainingTimeText(QLocale()), time);
    // Falling back to the full limit is not stored: the missing or unreadable RTime stays as it
    // was.
    QCOMPARE(m.file(), file);
}

// One second in every kind of state. The columns from alarm to rate are what goes into the step,
// those ending in After and announce what has to come out. At 25 per hour a second costs 250000 /
// 3600 = 69,4, rounded to 69 raw units.
void MeterRunTest::stateTable_data()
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
    // Used both as a limit of 25 and as a rate of 25 per hour; the raw number is the same.
    const Raw r25 = 250000;
    // 1000 - 69 = 931, still above zero.
    QTest::newRow("down, money left")
        << 0 << true << 0 << Raw(1000) << Raw(0) << r25 << Raw(931) << 0 << 0 << false;
    // The run-out second's charge beyond zero is the first money of the excess.
    QTest::newRow("down, runs out below zero")
        << 0 << true << 0 << Raw(50) << Raw(0) << r25 << Raw(19) << 1 << 1 << true;
    // 36 per hour is exactly 100 a second. Landing on zero already counts as run out, with an
    // excess of 0.
    QTest::newRow("down, exactly zero runs out")
        << 0 << true << 0 << Raw(100) << Raw(0) << Raw(360000) << Raw(0) << 1 << 1 << true;
    // Nothing is charged, but nothing is left either, so the overrun comes at once.
    QTest::newRow("down from zero at rate 0")
        << 0 << true << 0 << Raw(0) << Raw(0) << Raw(0) << Raw(0) << 1 << 1 << true;
    // With money left and no cost, the run stays where it is and cannot run out.
    QTest::newRow("down with money at rate 0")
        << 0 << true << 0 << Raw(1000) << Raw(0) << Raw(0) << Raw(1000) << 0 << 0 << false;
    QTest::newRow("up, below the limit")
        << 0 << false << 0 << Raw(1000) << r25 << r25 << Raw(1069) << 0 << 0 << false;
    // 249950 + 69 = 250019, and taking the limit of 250000 off leaves 19. Counting up does not set
    // the run-out flag.
    QTest::newRow("up, passes the limit")
        << 0 << false << 0 << Raw(249950) << r25 << r25 << Raw(19) << 1 << 0 << true;
    // 249931 + 69 is the limit itself: the overrun comes on reaching it, not one second later.
    QTest::newRow("up, reaches the limit exactly")
        << 0 << false << 0 << Raw(249931) << r25 << r25 << Raw(0) << 1 << 0 << true;
    // A limit of 0 is passed by the first second, whose whole charge is excess.
    QTest::newRow("up against limit 0")
        << 0 << false << 0 << Raw(0) << Raw(0) << r25 << Raw(69) << 1 << 0 << true;
    // The flag from an earlier count-down keeps the limit on the amount: 250019 stays, where the
    // same figures without the flag give 19.
    QTest::newRow("up after a run-out keeps the amount")
        << 0 << false << 1 << Raw(249950) << r25 << r25 << Raw(250019) << 1 << 1 << true;
    // Once the alarm is given, the direction no longer matters: the run is set to count down, yet
    // -56 + 69 = 13 counts up.
    QTest::newRow("given counts the excess up")
        << 1 << true << 1 << Raw(-56) << r25 << r25 << Raw(13) << 1 << 1 << false;
    QTest::newRow("any other value acts as given")
        << 5 << true << 0 << Raw(13) << r25 << r25 << Raw(82) << 5 << 0 << false;
    // Negative numbers are not taken for "no alarm": the step adds the charge and hands the value
    // back unchanged.
    QTest::newRow("negative value acts as given")
        << -1 << false << 0 << Raw(13) << Raw(0) << r25 << Raw(82) << -1 << 0 << false;
    // The amount is excess already, so the limit of 250000 is not taken off: 300000 + 69.
    QTest::newRow("due as loaded") << 2 << true << 0 << Raw(300000) << r25 << r25 << Raw(300069) << 1 << 0
                                   << true;
    // The amount still includes the limit: 300069 - 250000 = 50069. In both loaded states the
    // alarm becomes 1 after the announcement.
    QTest::newRow("limit reached as loaded")
        << 3 << true << 0 << Raw(300000) << r25 << r25 << Raw(50069) << 1 << 0 << true;
    // The run-out flag wins over the loaded state, and the limit stays on the amount.
    QTest::newRow("limit reached after a run-out")
        << 3 << false << 1 << Raw(300000) << r25 << r25 << Raw(300069) << 1 << 1 << true;
    // The amount already is the largest raw value. A plain addition would overflow; the step has
    // to stop at the end of the range.
    QTest::newRow("the raw range is not left")
        << 1 << false << 0 << std::numeric_limits<Raw>::max() << Raw(0) << Raw(9000000000000000000)
        << std::numeric_limits<Raw>::max() << 1 << 0 << false;
}

void MeterRunTest::stateTable()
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
    // The step gets all it needs as arguments and returns the new state, so the table runs without
    // a meter or a file. The cost is rounded to whole raw units before it goes in.
    const TickResult r =
        stepTick({amount, alarm, ranOut}, limit, secondCost(Currency::costPerSecond(rate)), down);
    QCOMPARE(r.state.amount, amountAfter);
    QCOMPARE(r.state.alarmState, alarmAfter);
    QCOMPARE(r.state.countdownRanOut, ranOutAfter);
    QCOMPARE(r.overrunDue, announce);
}

// Rounding happens once per second and adds up over the hour: 69 * 3600 = 248400 is a little below
// 25, and 167 * 3600 = 601200 a little above 60. At 36 per hour the second is exactly 100, so the
// hour is exact too.
void MeterRunTest::shouldChargeRoundedSecondsOverAnHour_data()
{
    QTest::addColumn<Raw>("rate");
    QTest::addColumn<Raw>("hour");
    QTest::newRow("25 per hour moves 69 a tick") << Raw(250000) << Raw(248400);
    QTest::newRow("60 per hour moves 167 a tick") << Raw(600000) << Raw(601200);
    QTest::newRow("36 per hour moves 100 a tick") << Raw(360000) << Raw(360000);
    QTest::newRow("1 per hour moves 3 a tick") << Raw(10000) << Raw(10800);
}

void MeterRunTest::shouldChargeRoundedSecondsOverAnHour()
{
    QFETCH(Raw, rate);
    QFETCH(Raw, hour);
    // Counts up from 0 against a budget far beyond an hour's charge, so no overrun can interrupt
    // the sum or cause a write.
    Run m(QByteArray("[Default]\nBudget=1000000\nCountDown=0\nRemain=0\n"));
    const QByteArray started = m.file();
    // Set after the start; the amount already loaded does not change with it.
    m.meter->setRate(rate);
    for (int tick = 0; tick < 3600; ++tick)
        QVERIFY(!m.meter->tick().overrunDue);
    QCOMPARE(m.meter->state().amount, hour);
    QCOMPARE(m.meter->state().alarmState, 0);
    // Ticks write nothing.
    QCOMPARE(m.file(), started);
}

// The writes are compared in order and with repeats. In these rows a box that is set is written
// back by the start, a clear one is not, and Timestop is written each time.
void MeterRunTest::startUpShouldReadTheStoredRunAndWriteOnlyTheBoxes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<int>("alarm");
    QTest::addColumn<Raw>("limit");
    QTest::newRow("no file: the defaults")
        << QByteArray()
        << QStringList{QStringLiteral("TimeReset=1"), QStringLiteral("CountDown=1"),
                       QStringLiteral("Timestop=0")}
        << false << Raw(250000) << 0 << Raw(250000);
    // The window's own boxes are the window's: the meter's start leaves TrayClose alone.
    QTest::newRow("a budget overrun")
        << QByteArray("[Default]\nRemain=1,5\nBAlarm=1\nTimeReset=0\nCountDown=0\nTrayClose=2\n")
        << QStringList{QStringLiteral("Timestop=0")} << false << Raw(15000)
        << 1 << Raw(250000);
    QTest::newRow("a time-limit run, Zeit Reset clear")
        << QByteArray("[Default]\nTimestop=1\nRTime=3,5\nTAlarm=1\nTimeReset=0\nCountDown=0\n")
        << QStringList{QStringLiteral("Timestop=1"), QStringLiteral("Timestop=1")} << true << Raw(35000) << 1
        << Raw(62500);
    // With the box set, the stored run of 3,5 is not resumed. The full 6,25 replaces it and its
    // alarm is cleared, both in the file as well; this is the one row whose start writes a run.
    QTest::newRow("a time-limit run, Zeit Reset set: the full limit anew")
        << QByteArray("[Default]\nTimestop=1\nRTime=3,5\nTAlarm=1\n")
        << QStringList{QStringLiteral("Timestop=1"),  QStringLiteral("TimeReset=1"),
                       QStringLiteral("CountDown=1"), QStringLiteral("Timestop=1"),
                       QStringLiteral("RTime=6,25"),  QStringLiteral("TAlarm=0")}
        << true << Raw(62500) << 0 << Raw(62500);
}

void MeterRunTest::startUpShouldReadTheStoredRunAndWriteOnlyTheBoxes()
{
    QFETCH(QByteArray, file);
    QFETCH(QStringList, writes);
    QFETCH(bool, timeLimit);
    QFETCH(Raw, amount);
    QFETCH(int, alarm);
    QFETCH(Raw, limit);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tarvo.ini"));
    if (!file.isNull())
        writeFile(path, file);
    // Opened before the meter is built, as the writes of the start itself are what is tested.
    WriteLog log;
    MeterRun meter(path, QLocale());
    meter.startUp();
    QCOMPARE(log.take(), writes);
    QCOMPARE(meter.choices().timeLimit, timeLimit);
    // The optional must hold a value after a start, not merely compare as false.
    QCOMPARE(meter.modeInForce(), std::optional<bool>(timeLimit));
    QCOMPARE(meter.state().amount, amount);
    QCOMPARE(meter.state().alarmState, alarm);
    QCOMPARE(meter.state().limit, limit);
    QVERIFY(!meter.running());
}

// A time limit is held as the money it costs, so what fits depends on the rate as well. At 25 per
// hour the product of hours and raw rate has to stay within the range of Raw.
void MeterRunTest::shouldRefuseATimeLimitBeyondTheMeter_data()
{
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("minutes");
    QTest::addColumn<Raw>("rate");
    QTest::addColumn<bool>("fits");
    QTest::newRow("a working day") << 8.0 << 30.0 << Raw(250000) << true;
    QTest::newRow("ten thousand hours") << 10000.0 << 0.0 << Raw(250000) << true;
    // 10^14 * 250000 is 2,5 * 10^19, above the largest 64-bit value of about 9,2 * 10^18.
    QTest::newRow("10^14 hours at 25 per hour") << 1e14 << 15.0 << Raw(250000) << false;
    QTest::newRow("minutes beyond the meter") << 0.0 << 1e18 << Raw(250000) << false;
    // The same hours at no cost give 0, which fits.
    QTest::newRow("any time at a rate of 0") << 1e14 << 0.0 << Raw(0) << true;
    // The size is checked on both sides of zero, not just against the upper end.
    QTest::newRow("negative hours beyond the meter") << -1e14 << 0.0 << Raw(250000) << false;
}

void MeterRunTest::shouldRefuseATimeLimitBeyondTheMeter()
{
    QFETCH(double, hours);
    QFETCH(double, minutes);
    QFETCH(Raw, rate);
    QFETCH(bool, fits);
    Run m("[Default]\n" + startKeys);
    // Comes before the question, because the answer is computed from the rate in force.
    m.meter->setRate(rate);
    QCOMPARE(m.meter->timeLimitFits(hours, minutes), fits);
}

// A click changes the choice only once its write has gone through. Otherwise the box would show
// one mode while the file and the run are in the other.
void MeterRunTest::aFailedModeSwitchShouldLeaveTheChoiceAsStored()
{
    Run m("[Default]\nRemain=40\nRTime=3,5\nTimeReset=0\n" + startKeys);
    MeterRun &meter = *m.meter;
    const QByteArray before = m.file();
    {
        // A log opened with a key refuses the write of that key. The block ends its life before
        // the next log is opened.
        WriteLog log(QStringLiteral("Timestop"));
        QVERIFY_THROWS_EXCEPTION(SettingsWriteError, meter.timeLimitClicked(true));
        // Empty, so no other key was written before the refused one, and the refused one is not
        // logged.
        QCOMPARE(log.take(), QStringList());
    }
    QVERIFY(!meter.choices().timeLimit);
    QCOMPARE(meter.modeInForce(), std::optional<bool>(false));
    QCOMPARE(meter.state().amount, Raw(400000));
    QCOMPARE(m.file(), before);
    {
        // The same rule for the other box. It is shown, so a click that went through would also
        // have started a new run.
        WriteLog log(QStringLiteral("CountDown"));
        QVERIFY_THROWS_EXCEPTION(SettingsWriteError, meter.countDownClicked(false, true));
    }
    QVERIFY(meter.choices().countDown);
    QCOMPARE(m.file(), before);
}

// Hours and minutes are judged one by one: a value that does not fit falls back to its own
// default, 0 hours or 15 minutes, and the other one stays.
void MeterRunTest::startUpShouldReadATimeLimitBeyondTheMeterAsUnparsable_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("hours");
    QTest::addColumn<double>("minutes");
    QTest::newRow("a working day") << QByteArray("[Default]\nHour=8\nMin=30\n") << 8.0 << 30.0;
    // Both values are finite numbers, so they parse. It is their size that makes them count as
    // unreadable.
    QTest::newRow("hours beyond any number")
        << QByteArray("[Default]\nHour=1e308\nMin=-1e308\n") << 0.0 << 15.0;
    // The hours fall back to 0 while the 5 minutes beside them are kept.
    QTest::newRow("hours beyond the meter at 25 per hour")
        << QByteArray("[Default]\nHour=1e14\nMin=5\n") << 0.0 << 5.0;
    QTest::newRow("minutes beyond the meter") << QByteArray("[Default]\nHour=2\nMin=1e18\n") << 2.0 << 15.0;
    // Without a rate any time costs 0 and fits, so the huge number is kept as it was stored.
    QTest::newRow("any time at a rate of 0")
        << QByteArray("[Default]\nHourlyRate=0\nHour=1e14\n") << 1e14 << 15.0;
}

void MeterRunTest::startUpShouldReadATimeLimitBeyondTheMeterAsUnparsable()
{
    QFETCH(QByteArray, file);
    QFETCH(double, hours);
    QFETCH(double, minutes);
    Run m(file);
    QCOMPARE(m.meter->state().alarmHours, hours);
    QCOMPARE(m.meter->state().alarmMinutes, minutes);
}

void MeterRunTest::attendeesShouldChargeAsTheirCombinedRate_data()
{
    // n attendees at r per hour count as one at n * r: every figure of the one-rate meter, in
    // both modes and both directions.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("attendees");
    const QByteArray budgetDown = "[Default]\nBudget=100\nCountDown=1\nTimestop=0\n";
    // At 210 per hour a second costs 583 raw units, so this budget of 70000 is passed at tick 121.
    // The other three runs stay within their limits for the 900 ticks of the test.
    const QByteArray budgetUp = "[Default]\nBudget=7\nCountDown=0\nTimestop=0\n";
    const QByteArray limitDown = "[Default]\nHour=0\nMin=20\nTimeReset=1\nCountDown=1\nTimestop=1\n";
    const QByteArray limitUp = "[Default]\nHour=1\nMin=0\nTimeReset=1\nCountDown=0\nTimestop=1\n";
    // Each of these divides the combined rate of 2100000 without a remainder; 10000 attendees
    // leave 210 raw units each. A number that does not divide it fails the check in the test.
    for (int n : {1, 3, 7, 10000}) {
        QTest::addRow("budget, down, %d", n) << budgetDown << n;
        QTest::addRow("budget, up into the overrun, %d", n) << budgetUp << n;
        QTest::addRow("time limit, down, %d", n) << limitDown << n;
        QTest::addRow("time limit, up, %d", n) << limitUp << n;
    }
}

void MeterRunTest::attendeesShouldChargeAsTheirCombinedRate()
{
    QFETCH(QByteArray, file);
    QFETCH(int, attendees);
    const Raw combined = 2100000; // 210 per hour: a whole number of raw units for every n below
    const Raw shared = combined / attendees;
    QVERIFY(shared * attendees == combined);

    Run one(file + "HourlyRate=210\n");
    // Seventeen significant digits carry a double through text without loss, so the shared rate is
    // not shifted by being stored.
    Run many(file + "HourlyRate=" + QByteArray::number(double(shared) / 10000, 'g', 17) +
             "\nAttendees=" + QByteArray::number(attendees) + "\n");
    QCOMPARE(many.meter->state().attendees, attendees);
    QCOMPARE(many.meter->chargedRate(), one.meter->chargedRate());
    for (Run *m : {&one, &many}) {
        // Both meters begin a fresh run of their mode, so they start from the same amount whatever
        // the start loaded.
        m->meter->reset();
        m->meter->start();
    }
    QCOMPARE(many.meter->state().limit, one.meter->state().limit);
    QCOMPARE(many.meter->timeLimitValue(), one.meter->timeLimitValue());
    for (int tick = 0; tick < 900; ++tick) {
        const TickResult a = one.meter->tick(), b = many.meter->tick();
        QCOMPARE(b.state.amount, a.state.amount);
        QCOMPARE(b.overrunDue, a.overrunDue);
        // The texts are compared on every 97th tick, ten times in all, and the amounts on each
        // one.
        if (tick % 97 == 0) {
            QCOMPARE(many.meter->remainingTimeText(QLocale()), one.meter->remainingTimeText(QLocale()));
            QCOMPARE(many.meter->moneyText(QLocale()), one.meter->moneyText(QLocale()));
        }
    }
    QCOMPARE(many.meter->state().alarmState, one.meter->state().alarmState);
}

void MeterRunTest::aMeetingOfFiveShouldLastAndCountAsTheirRate()
{
    // Five people at 80 per hour with 600 to spend: an hour and a half, 0,1111 a second.
    Run m("[Default]\nHourlyRate=80\nAttendees=5\nBudget=600\nCountDown=1\nTimestop=0\n");
    QCOMPARE(m.meter->chargedRate(), Raw(4000000));
    QCOMPARE(m.meter->remainingTimeText(QLocale()), QStringLiteral("01:30:00"));
    m.meter->start();
    m.meter->tick();
    // 4000000 / 3600 is 1111,1, so 1111 is taken off. The rounding is done once on the combined
    // rate, not once per person.
    QCOMPARE(m.meter->state().amount, Raw(6000000 - 1111));
    QCOMPARE(m.meter->moneyText(QLocale()), QStringLiteral("599,89 €"));
    QCOMPARE(m.meter->remainingTimeText(QLocale()), QStringLiteral("01:29:59"));
}

// The time-limit run is money, so it has to be rescaled when the rate changes if its time is to
// stay: new amount = old amount * new attendees / old attendees. RTime is written before
// Attendees.
void MeterRunTest::attendeesShouldBeTakenAsARateChangeIs_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<double>("entered");
    QTest::addColumn<int>("attendees");
    QTest::addColumn<QString>("rtime");
    QTest::addColumn<QStringList>("writes");
    // A parked time-limit run of 3,5 at 25 per hour (8:24 of time) keeps its time.
    const QByteArray parked = "[Default]\nHourlyRate=25\nMin=15\nRTime=3,5\n" + startKeys;
    QTest::newRow("four: the run four times the money")
        << parked << 4.0 << 4 << QStringLiteral("14")
        << QStringList{QStringLiteral("RTime=14"), QStringLiteral("Attendees=4")};
    // 14 * 2 / 4 = 7, the same 8:24 at half the cost per second.
    QTest::newRow("back from four to two")
        << QByteArray(parked).replace("RTime=3,5", "RTime=14\nAttendees=4") << 2.0 << 2 << QStringLiteral("7")
        << QStringList{QStringLiteral("RTime=7"), QStringLiteral("Attendees=2")};
    // A refused entry ends as one attendee, and the two keys are still written. In the refused
    // rows the run was at one attendee before, so RTime is the same 3,5.
    QTest::newRow("none refused") << parked << 0.0 << 1 << QStringLiteral("3,5")
                                  << QStringList{QStringLiteral("RTime=3,5"), QStringLiteral("Attendees=1")};
    QTest::newRow("a part of a person refused")
        << parked << 2.5 << 1 << QStringLiteral("3,5")
        << QStringList{QStringLiteral("RTime=3,5"), QStringLiteral("Attendees=1")};
    QTest::newRow("beyond ten thousand refused")
        << parked << 10001.0 << 1 << QStringLiteral("3,5")
        << QStringList{QStringLiteral("RTime=3,5"), QStringLiteral("Attendees=1")};
    // The rate fits the raw range by itself, but a hundred times it does not, so the entry is
    // checked as a product too.
    QTest::newRow("a rate the meter cannot multiply refused")
        << QByteArray(parked).replace("HourlyRate=25", "HourlyRate=900000000000000") << 100.0 << 1
        << QStringLiteral("3,5") << QStringList{QStringLiteral("RTime=3,5"), QStringLiteral("Attendees=1")};
}

void MeterRunTest::attendeesShouldBeTakenAsARateChangeIs()
{
    QFETCH(QByteArray, file);
    QFETCH(double, entered);
    QFETCH(int, attendees);
    QFETCH(QString, rtime);
    QFETCH(QStringList, writes);
    Run m(file);
    WriteLog log;
    m.meter->attendeesEntered(entered);
    QCOMPARE(log.take(), writes);
    QCOMPARE(m.meter->state().attendees, attendees);
    QCOMPARE(m.value(QStringLiteral("RTime")), rtime);
    // The cost per second is derived from the combined rate and has to be brought up to date by
    // the same operation, or the ticks would go on charging the old one.
    QCOMPARE(m.meter->state().costPerSecond, Currency::costPerSecond(m.meter->chargedRate()));
}

// Attendees run from 1 to 10000, and the warning goes up to 10000 minutes. A stored value outside
// its range, or one that is no number, gives the default: one attendee, no warning.
void MeterRunTest::startUpShouldReadAttendeesAndWarning_data()
{
    QTest::addColumn<QByteArray>("keys");
    QTest::addColumn<int>("attendees");
    QTest::addColumn<int>("warning");
    QTest::newRow("none: one attendee, no warning") << QByteArray() << 1 << 0;
    QTest::newRow("stored") << QByteArray("Attendees=12\nWarning=5\n") << 12 << 5;
    QTest::newRow("the largest") << QByteArray("Attendees=10000\nWarning=10000\n") << 10000 << 10000;
    QTest::newRow("out of range reads as unparsable") << QByteArray("Attendees=0\nWarning=-3\n") << 1 << 0;
    QTest::newRow("beyond the range") << QByteArray("Attendees=10001\nWarning=10001\n") << 1 << 0;
    QTest::newRow("no number") << QByteArray("Attendees=fünf\nWarning=x\n") << 1 << 0;
    // The rate alone can be held, its hundredfold cannot. The attendees give way and the start
    // goes on with one.
    QTest::newRow("a product beyond the meter")
        << QByteArray("HourlyRate=900000000000000\nAttendees=100\n") << 1 << 0;
}

void MeterRunTest::startUpShouldReadAttendeesAndWarning()
{
    QFETCH(QByteArray, keys);
    QFETCH(int, attendees);
    QFETCH(int, warning);
    Run m("[Default]\n" + keys + startKeys);
    QCOMPARE(m.meter->state().attendees, attendees);
    QCOMPARE(m.meter->choices().warningMinutes, warning);
    // Read, never written back by a start.
    QCOMPARE(m.file(), "[Default]\n" + keys + startKeys);
}

// Each tick moves 100 raw units and the warning lies 6000 from the limit. It is due on the tick
// that reaches or passes that point, which warnAt names.
void MeterRunTest::theWarningShouldComeOncePerCrossing_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<int>("warnAt"); // the tick that warns, counted from 1; 0 for none
    // 36 per hour is 0,01 a second: a 1-minute warning is 0,60 before the limit.
    const QByteArray rate = "HourlyRate=36\nWarning=1\n";
    // 6230 goes to 6130, 6030 and 5930; the third tick is the first at or below 6000.
    QTest::newRow("budget down: at 0,60 left")
        << "[Default]\nBudget=10\nCountDown=1\nTimestop=0\n" + rate << Raw(6230) << 3;
    // The budget is 100000, so the warning begins at 94000, and the first tick goes from 93950 to
    // 94050.
    QTest::newRow("budget up: 0,60 before the budget")
        << "[Default]\nBudget=10\nCountDown=0\nTimestop=0\n" + rate << Raw(93950) << 1;
    // The first tick lands on 6000 exactly, and that already warns.
    QTest::newRow("time limit down: a minute left")
        << "[Default]\nMin=5\nCountDown=1\nTimestop=1\nTimeReset=0\n" + rate << Raw(6100) << 1;
    // Five minutes cost 30000, so the warning begins at 24000: 23900 after one tick, 24000 after
    // two.
    QTest::newRow("time limit up: four minutes gone of five")
        << "[Default]\nMin=5\nCountDown=0\nTimestop=1\nTimeReset=0\n" + rate << Raw(23800) << 2;
    QTest::newRow("no warning set") << QByteArray(
                                           "[Default]\nBudget=10\nCountDown=1\nTimestop=0\nHourlyRate=36\n")
                                    << Raw(6030) << 0;
    // Without a cost the time left has no end, so no minute before the limit can be reached.
    QTest::newRow("a run that costs nothing")
        << QByteArray("[Default]\nBudget=10\nCountDown=1\nTimestop=0\nHourlyRate=0\nWarning=1\n") << Raw(6030)
        << 0;
    QTest::newRow("straight into the overrun: the alarm, no warning")
        << QByteArray("[Default]\nBudget=10\nCountDown=1\nTimestop=0\nHourlyRate=36\nWarning=0\n") << Raw(50)
        << 0;
}

void MeterRunTest::theWarningShouldComeOncePerCrossing()
{
    QFETCH(QByteArray, file);
    QFETCH(Raw, amount);
    QFETCH(int, warnAt);
    Run m(file);
    m.meter->start();
    // Set after the start and still outside the warning, as the next check makes sure; the
    // crossing then has to come from a tick.
    m.meter->setAmount(amount);
    QVERIFY(!m.meter->inWarning());
    int warnings = 0, warnedAt = 0;
    // Ten ticks are enough to go well past each crossing, so a second warning in the same run
    // would be counted.
    for (int tick = 1; tick <= 10; ++tick) {
        const TickResult r = m.meter->tick();
        if (r.warn) {
            ++warnings;
            warnedAt = tick;
            // One tick reports either the warning or the overrun, not both.
            QVERIFY(!r.overrunDue);
            QVERIFY(m.meter->inWarning());
        }
        // The warning look lasts until the overrun's.
        if (warnedAt && m.meter->state().alarmState == AlarmNone)
            QVERIFY(m.meter->inWarning());
    }
    QCOMPARE(warnedAt, warnAt);
    QCOMPARE(warnings, warnAt ? 1 : 0);
}

// Separates two things: inWarning() says where the run stands, warn in a tick's result says that
// this tick crossed the line. A restart keeps the first and must not repeat the second.
void MeterRunTest::aRestartInsideTheWarningShouldNotWarnAgain()
{
    const QByteArray file = "[Default]\nBudget=10\nCountDown=1\nTimestop=0\nHourlyRate=36\nWarning=1\n";
    Run first(file);
    first.meter->start();
    // 10 above the warning's 6000, so the next tick crosses to 5910, the amount the stop then
    // stores.
    first.meter->setAmount(6010);
    QVERIFY(first.meter->tick().warn);
    first.meter->stop();

    // The next start finds the run inside the warning: the look is there, the chime is not due.
    Run second(first.file());
    QCOMPARE(second.meter->state().amount, Raw(5910));
    QVERIFY(second.meter->inWarning());
    second.meter->start();
    for (int tick = 0; tick < 5; ++tick)
        QVERIFY(!second.meter->tick().warn);

    // A new warning that puts the run outside, then a tick back in: a crossing again.
    second.meter->warningEntered(0);
    QVERIFY(!second.meter->inWarning());
    second.meter->warningEntered(1);
    QVERIFY(second.meter->inWarning());
    second.meter->reset();
    QVERIFY(!second.meter->inWarning());
    // The reset put the run back at the full budget, outside the warning. From 6005 the tick to
    // 5905 is a new crossing and warns again.
    second.meter->setAmount(6005);
    QVERIFY(second.meter->tick().warn);
}

namespace {

// The operations a user's action runs, each where it writes more than one key, after a set-up.
struct Operation
{
    const char *name;
    QByteArray file;
    // Must not write. It runs before a failure is armed, while the counting pass counts the writes
    // of set-up and action together; a write here would shift the failure points.
    std::function<void(MeterRun &)> setUp;
    std::function<void(MeterRun &)> action;
};

// TimeReset=0 makes the start resume RTime. Both alarms are given, so an operation that clears one
// of them leaves a trace.
const QByteArray timeLimitRun =
    "[Default]\nTimestop=1\nTimeReset=0\nHourlyRate=25\nMin=15\nRTime=3,5\nTAlarm=1\n"
    "Remain=40\nBAlarm=1\nCountDown=1\n";
// At 3600 per hour one tick is exactly 1, which keeps the stored amounts short. The parked
// time-limit run has its own amount and alarm, which a switch with TimeReset=1 has to replace.
const QByteArray budgetRun =
    "[Default]\nTimeReset=1\nHourlyRate=3600\nBudget=100\nRemain=40\nBAlarm=0\nMin=15\n"
    "RTime=3,5\nTAlarm=1\nCountDown=1\nTimestop=0\n";

void nothing(MeterRun &) {}
// Leaves the clock running with one second counted, so the action meets a run that differs from
// the stored one.
void runATick(MeterRun &m)
{
    m.start();
    m.tick();
}

// Built on first use and kept, so an index taken while the rows are made names the same operation
// in the test. An operation added here goes through every failure point below without further
// code.
const std::vector<Operation> &operations()
{
    static const std::vector<Operation> all = {
        {"rate, time-limit run rescaled", timeLimitRun, nothing, [](MeterRun &m) { m.rateEntered(50); }},
        {"rate while running", budgetRun, runATick, [](MeterRun &m) { m.rateEntered(50); }},
        {"budget while running", budgetRun, runATick, [](MeterRun &m) { m.budgetEntered(60); }},
        {"hours counting down end an overrun", timeLimitRun, nothing, [](MeterRun &m) { m.hoursEntered(1); }},
        {"minutes counting up while running", QByteArray(budgetRun).replace("CountDown=1", "CountDown=0"),
         runATick, [](MeterRun &m) { m.minutesEntered(30); }},
        {"into time-limit mode with Zeit Reset", budgetRun, nothing,
         [](MeterRun &m) { m.timeLimitClicked(true); }},
        {"back into budget mode", timeLimitRun, nothing, [](MeterRun &m) { m.timeLimitClicked(false); }},
        {"Count Down cleared while shown", timeLimitRun, nothing,
         [](MeterRun &m) { m.countDownClicked(false, true); }},
        {"Neustart", timeLimitRun, nothing, [](MeterRun &m) { m.reset(); }},
        {"Warten after a tick", budgetRun, runATick, [](MeterRun &m) { m.stop(); }},
        {"attendees, time-limit run rescaled", timeLimitRun, nothing,
         [](MeterRun &m) { m.attendeesEntered(3); }},
        {"attendees while running", budgetRun, runATick, [](MeterRun &m) { m.attendeesEntered(5); }},
        {"roles while counting, time-limit run rescaled", timeLimitRun, runATick,
         [](MeterRun &m) { m.rolesEntered({{QStringLiteral("Entwicklung"), 800000, 3}, {QStringLiteral("Leitung"), 1200000, 2}}); }},
        {"roles while running", budgetRun, runATick,
         [](MeterRun &m) { m.rolesEntered({{QStringLiteral("Beratung"), 18000000, 2}}); }},
        {"back to the one rate while running", QByteArray(budgetRun) + "[Roles]\nRate1=1800\nPeople1=2\n", runATick,
         [](MeterRun &m) { m.rolesEntered({}); }},
        {"a currency taken at once by a run that counted nothing",
         QByteArray(budgetRun).replace("Remain=40", "Remain=100"), nothing,
         [](MeterRun &m) { m.currencyChosen(QStringLiteral("USD")); }},
    };
    return all;
}

// What the meter holds of the run and the choices. (Whether the clock runs is not among them:
// "Warten" halts it even when the run cannot be saved.)
struct Snapshot
{
    MeterState state;
    MeterChoices choices;
    std::optional<bool> modeInForce;
    bool operator==(const Snapshot &) const = default;
};

// Copies by value, so the figures from before the action survive it.
Snapshot snapshot(const MeterRun &m)
{
    return {m.state(), m.choices(), m.modeInForce()};
}

} // namespace

// The file has no Remain in the first two rows, so the switch has no budget run to resume. It has
// to begin one: from the budget of 25 when counting down, from 0 when counting up.
void MeterRunTest::aRunNotStoredShouldStartFresh_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<int>("alarm");
    // Started in time-limit mode (6,25 at 25 per hour for 15 minutes), then switched to budget mode.
    const QByteArray timeLimit = "[Default]\nTimestop=1\nHourlyRate=25\nBudget=25\nMin=15\n";
    QTest::newRow("budget counting down") << timeLimit + "CountDown=1\n" << Raw(250000) << 0;
    QTest::newRow("budget counting up") << timeLimit + "CountDown=0\n" << Raw(0) << 0;
    // An older program's count-down overrun that ended below zero: its excess.
    QTest::newRow("a stored overrun below zero")
        << QByteArray(timeLimit + "CountDown=1\nRemain=-0,06\nBAlarm=1\n") << Raw(600) << 1;
}

void MeterRunTest::aRunNotStoredShouldStartFresh()
{
    QFETCH(QByteArray, file);
    QFETCH(Raw, amount);
    QFETCH(int, alarm);
    Run m(file);
    QVERIFY(m.meter->timeLimitMode());
    m.meter->timeLimitClicked(false);
    // The stored -0,06 comes back as 600: below zero with its alarm given, it is taken as an
    // excess and held as a positive amount.
    QCOMPARE(m.meter->state().amount, amount);
    QCOMPARE(m.meter->state().alarmState, alarm);
    // The first second counts from there; a fresh run announces nothing.
    m.meter->start();
    // Neither kind of run may announce here: the fresh ones are a second's 69 away from their
    // start, and the stored overrun has had its alarm.
    QCOMPARE(m.meter->tick().overrunDue, false);
}

void MeterRunTest::everyOperationShouldLeaveTheFileBeforeOrAfter_data()
{
    QTest::addColumn<int>("index");
    // Only the index travels in the row; the test looks the operation up again by it.
    for (std::size_t i = 0; i < operations().size(); ++i)
        QTest::newRow(operations()[i].name) << int(i);
}

// First counts the writes and system calls of a run that succeeds, then repeats the operation on a
// new file once for each of them with that one failing. A process killed just before the
// replacement comes next, and a last undisturbed run has to give the first result again.
void MeterRunTest::everyOperationShouldLeaveTheFileBeforeOrAfter()
{
    QFETCH(int, index);
    const Operation &op = operations()[std::size_t(index)];

    // The operation once as it should go: its writes (one replacement) and its system calls.
    QByteArray after;
    int writes = 0, calls = 0;
    {
        Run m(op.file);
        int replacements = 0;
        TIniFile::setWriteHook([&](const QString &, const QString &) { ++writes; });
        // Answering false lets each call go ahead, so this hook just counts. The calls are
        // numbered in the order in which the loop further down makes them fail.
        TIniFile::setIoFaultHook([&](const char *call) {
            ++calls;
            // The comparison adds 1 for a rename and 0 for any other call.
            replacements += qstrcmp(call, "rename") == 0;
            return false;
        });
        op.setUp(*m.meter);
        op.action(*m.meter);
        // Both hooks refer to variables of this block and have to be gone before it ends.
        TIniFile::setWriteHook(nullptr);
        TIniFile::setIoFaultHook(nullptr);
        // The row names are taken out so that this result can be compared with that of the last
        // run.
        after = withoutRowNames(m.file());
        QCOMPARE(replacements, 1); // the whole operation with the rows it finished, one replacement
        QVERIFY(writes > 1);
    }

    // Each write refused in turn, then each system call of the replacement failing in turn: the
    // file is as before, and so is the meter.
    auto failingAt = [&](const QString &what, const std::function<void()> &arm,
                         const std::function<void()> &disarm) {
        // A new folder and meter for each failure, so that nothing from the failure before can
        // help or hide.
        Run m(op.file);
        const QByteArray before = m.file();
        // Set-up, then snapshot, then arming: the snapshot has to include the second the set-up
        // counted, and the failure must not strike before the action.
        op.setUp(*m.meter);
        const Snapshot was = snapshot(*m.meter);
        arm();
        bool failed = false;
        try {
            op.action(*m.meter);
        } catch (const SettingsWriteError &) {
            failed = true;
        }
        // Disarmed before the checks and on both ways out of the try block, so the hook cannot
        // reach the code that follows.
        disarm();
        QVERIFY2(failed, qPrintable(what + QStringLiteral(": the operation did not fail")));
        // Nothing of it: not in the file, not in the meter, no temporary file left.
        QCOMPARE(m.file(), before);
        QVERIFY2(snapshot(*m.meter) == was, qPrintable(what + QStringLiteral(": the meter changed")));
        // Hidden files are listed too, so a temporary file whose name begins with a dot would be
        // found.
        const QStringList left = QDir(m.dir.path()).entryList(QDir::Files | QDir::Hidden);
        QCOMPARE(left, QStringList{QStringLiteral("tarvo.ini")});
    };
    for (int k = 1; k <= writes; ++k) {
        // Counts the writes of this one run; the hook holds it by reference, and it starts at 0
        // again for the next k.
        int seen = 0;
        failingAt(
            QStringLiteral("write %1").arg(k),
            [&] {
                TIniFile::setWriteHook([&seen, k](const QString &, const QString &) {
                    if (++seen == k)
                        throw SettingsWriteError(QStringLiteral("tarvo.ini"));
                });
            },
            [] { TIniFile::setWriteHook(nullptr); });
        // A failed check inside the lambda returns from the lambda alone, so the test has to ask
        // and stop by itself.
        if (QTest::currentTestFailed())
            return;
        ++m_refusedWrites;
    }
    // The j-th call alone fails and later ones succeed again, so whatever is called after the
    // failure meets a working system.
    for (int j = 1; j <= calls; ++j) {
        int seen = 0;
        failingAt(
            QStringLiteral("system call %1").arg(j),
            [&] { TIniFile::setIoFaultHook([&seen, j](const char *) { return ++seen == j; }); },
            [] { TIniFile::setIoFaultHook(nullptr); });
        if (QTest::currentTestFailed())
            return;
        ++m_failedCalls;
    }

    // Killed at the worst moment, with the new content written and synced but not yet in place.
    {
        Run m(op.file);
        const QByteArray before = m.file();
        // The child gets a copy of the meter but shares the folder on disk. It leaves through
        // _exit, which runs no destructors; otherwise it would remove the temporary folder the
        // parent is about to check.
        const pid_t child = ::fork();
        if (child == 0) {
            op.setUp(*m.meter);
            // Ends the child with status 0 at the moment of the replacement. An action that
            // returns or throws without getting there ends with 1, so the status tells the parent
            // that the right point was reached.
            TIniFile::setBeforeReplaceHook([] { ::_exit(0); });
            // An exception must not leave this block: it would carry the child back into the test
            // framework as a second test run.
            try {
                op.action(*m.meter);
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        // A child ended by a signal or with another status proves nothing about the replacement,
        // so both are ruled out before the file is compared.
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QCOMPARE(m.file(), before);
        ++m_kills;
    }
    // Done: the file is the after state, and a start on it shows that run.
    Run m(op.file);
    op.setUp(*m.meter);
    op.action(*m.meter);
    QCOMPARE(withoutRowNames(m.file()), after);
    // Guards against an operation that changes nothing, for which all the comparisons above would
    // hold trivially.
    QVERIFY(after != op.file);
}

// The sent column counts signals of the feed, not of the meter: several signals of the meter may
// lead to one, and a change that no readout shows to none.
void MeterRunTest::theReadoutsShouldBeSentOncePerChangeOfWhatTheyShow_data()
{
    QTest::addColumn<MeterOperation>("operation");
    QTest::addColumn<int>("sent");
    QTest::addColumn<QString>("moneyHeader");
    QTest::addColumn<QString>("meeting");
    const QString cost = QStringLiteral("Kosten:");
    QTest::newRow("nothing changed") << MeterOperation([](MeterRun &m) { m.announce(); }) << 0 << cost << QString();
    // Signals that change nothing the readouts show: a waiting meter at 0 shows 0 at any charge.
    QTest::newRow("attendees while nothing is counted")
        << MeterOperation([](MeterRun &m) { m.attendeesEntered(3); }) << 0 << cost << QString();
    QTest::newRow("the warning's minutes")
        << MeterOperation([](MeterRun &m) { m.warningEntered(7); }) << 0 << cost << QString();
    // The run is still at 0, but the readouts also say whether the meter is running, and that has
    // changed.
    QTest::newRow("started") << MeterOperation([](MeterRun &m) { m.start(); }) << 1 << cost << QString();
    // One for the start and one for each tick: at 60 per hour a second is 167 raw units, so the
    // cost shown goes from 0,00 to 0,02 and then to 0,03.
    QTest::newRow("started and counted")
        << MeterOperation([](MeterRun &m) {
               m.start();
               m.tick();
               m.tick();
           })
        << 3 << cost << QString();
    // One operation that moves the choices, the inputs, the look and the readouts: sent once.
    QTest::newRow("a meeting taken")
        << MeterOperation([](MeterRun &m) { m.takeMeeting(1, 30, 4, QStringLiteral("Planung")); }) << 1
        << cost << QStringLiteral("Planung");
    // Setting the state and announcing it together make one change of the readouts.
    QTest::newRow("the overrun")
        << MeterOperation([](MeterRun &m) {
               m.setAlarmState(AlarmGiven);
               m.announce();
           })
        << 1 << QStringLiteral("Budget überschritten um:") << QString();
}

void MeterRunTest::theReadoutsShouldBeSentOncePerChangeOfWhatTheyShow()
{
    QFETCH(MeterOperation, operation);
    QFETCH(int, sent);
    QFETCH(QString, moneyHeader);
    QFETCH(QString, meeting);
    Run r("[Default]\nHourlyRate=60\nAttendees=1\nCountDown=0\nTimestop=0\n");
    // Built after the start, so its first readouts are those of the started meter and the list
    // begins with what the operation changes.
    MeterReadoutsFeed feed(*r.meter, QLocale());
    QVector<MeterReadouts> seen;
    QObject::connect(&feed, &MeterReadoutsFeed::changed, &feed,
                     [&](const MeterReadouts &readouts) { seen.append(readouts); });
    operation(*r.meter);
    QCOMPARE(seen.size(), sent);
    // What was sent is the meter as it stands, and each differs from the one before.
    QVERIFY(feed.current() == MeterReadouts::of(*r.meter, QLocale()));
    if (!seen.isEmpty())
        QVERIFY(seen.last() == feed.current());
    // Neighbours are compared, as the same readouts may well return later in a run; just a repeat
    // without a change between is ruled out.
    for (qsizetype i = 1; i < seen.size(); ++i)
        QVERIFY(!(seen[i] == seen[i - 1]));
    QCOMPARE(feed.current().moneyHeader, moneyHeader);
    QCOMPARE(feed.current().meeting, meeting);
    // Checked apart from the texts, since starting alone changes this and leaves the headers as
    // they are.
    QCOMPARE(feed.current().running, r.meter->running());
}

// written says whether the file has to differ afterwards. The first row sets equal choices, the
// last one is refused at the LiveView key.
void MeterRunTest::theLiveViewsChoicesShouldBeWrittenOnlyWhenTheyChange_data()
{
    QTest::addColumn<bool>("on");
    QTest::addColumn<QString>("failAt");
    QTest::addColumn<bool>("written");
    QTest::newRow("the same again") << false << QString() << false;
    QTest::newRow("switched on") << true << QString() << true;
    QTest::newRow("switched on, the write refused") << true << QStringLiteral("LiveView") << false;
}

void MeterRunTest::theLiveViewsChoicesShouldBeWrittenOnlyWhenTheyChange()
{
    QFETCH(bool, on);
    QFETCH(QString, failAt);
    QFETCH(bool, written);
    Run r("[Default]\nLiveView=0\nLiveViewPort=8421\n");
    LivePreferences &live = r.meter->livePreferences();
    // Has to come first: the choices compared below are those it reads from the file, which the
    // port check confirms.
    live.readAtStart();
    const LivePreferences::Choices before = live.choices();
    QCOMPARE(before.port, quint16(8421));
    const QByteArray file = r.file();
    LivePreferences::Choices wanted = before;
    wanted.on = on;
    // The key changes along with the switch and otherwise stays, so the row with the switch off
    // hands back choices equal to the stored ones.
    wanted.key = on ? QByteArray("a-key") : before.key;
    WriteLog log(failAt);
    if (failAt.isEmpty())
        live.set(wanted);
    else
        QVERIFY_THROWS_EXCEPTION(SettingsWriteError, live.set(wanted));
    // A refused write is not logged, so an empty log fits both the row that had nothing to write
    // and the one that could not.
    QCOMPARE(!log.take().isEmpty(), written);
    QCOMPARE(r.file() != file, written);
    // A refused write leaves the choices as stored.
    QVERIFY(live.choices() == (written ? wanted : before));
}

// Runs after the last test. The totals show how many failure points were tried, which a pass alone
// would not tell: an operation with fewer writes or calls simply gets fewer of them.
void MeterRunTest::cleanupTestCase()
{
    qInfo("failure points tried: %d refused writes, %d failed system calls, %d kills before the replacement",
          m_refusedWrites, m_failedCalls, m_kills);
}

// Runs the tests on a core application without a display. The .moc file has to follow here because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(MeterRunTest)
#include "tst_meter_run.moc"
