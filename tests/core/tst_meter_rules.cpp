// SPDX-License-Identifier: GPL-3.0-or-later
// The meter's rules without a window: the tick and its overrun, the reset, a write that fails,
// and the boxes of the two limit modes, on a real settings file and the history beside it.
#include "ClockedMeter.h"
#include "MeterRuleCases.h"
#include "meter/MeterReadouts.h"
#include "meter/StoredMoney.h"
#include "settings/KeyAccess.h"

#include <QDir>
#include <QTest>

#include <functional>

using namespace SettingsFixture;
using Currency::Raw;
using MeterOperation = std::function<void(MeterRun &)>;
// Registers the callable type with Qt's meta-type system, so that a test table can hold a whole
// operation in a column and QFETCH can hand it back.
Q_DECLARE_METATYPE(MeterOperation)

namespace {

// Fixed and in UTC, so the clock's start depends neither on the machine's date nor on its time
// zone.
const QDateTime t0 = QDateTime(QDate(2027, 1, 4), QTime(9, 0), Qt::UTC);

// A meter started over a settings file, whose every tick is one second, counting the overruns it
// announces.
struct Meter : ClockedMeter
{
    // Raised by the connection made in the constructor, so it counts signals sent, not ticks whose
    // result reports an overrun.
    int overruns = 0;

    // The base class sets up the meter before the connection exists, so an overrun announced
    // during that set-up would not be counted. The lambda holds this: a Meter has to stay where it
    // was built, as a copy would leave the count going to the first object.
    explicit Meter(const QByteArray &content) : ClockedMeter(content, t0)
    {
        // This source stands still at 0, so the real time a test takes cannot reach the meter
        // through it.
        meter->setMonotonicSource([] { return std::int64_t(0); });
        QObject::connect(meter.get(), &MeterRun::overrun, meter.get(), [this] { ++overruns; });
    }
    QString value(const QString &key) const
    {
        return meter->settingsFile().ReadString(QStringLiteral("Default"), key, QStringLiteral("<none>"));
    }
    // What every view shows of the meter.
    MeterReadouts shown() const { return MeterReadouts::of(*meter, QLocale()); }
};

// What the meter holds of the run and the choices.
struct Snapshot
{
    MeterState state;
    MeterChoices choices;
    // Compared as an optional: no mode in force at all differs from budget mode, which is false.
    std::optional<bool> modeInForce;
    // Part of the comparison, so "Warten while counting" passes only when a stop that cannot be
    // stored leaves the clock running.
    bool running = false;
    // Defaulted, so a member added to this struct joins the comparison by itself.
    bool operator==(const Snapshot &) const = default;
};

// The members are values, so a snapshot keeps its figures while the meter moves on.
Snapshot snapshot(const MeterRun &m)
{
    return {m.state(), m.choices(), m.modeInForce(), m.running()};
}

// The sentence a failed store adds when the meter goes on counting. One test looks for it at the
// end of the message, another expects it on a line of its own after the path.
QString keptCounting()
{
    return QStringLiteral(
        "Der Zähler läuft weiter und behält, was er gezählt hat; es wird beim nächsten Speichern gesichert.");
}

} // namespace

class MeterRulesTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // Runs before the tests. QLocale() yields this default from here on; without it, expected
    // texts such as "12,50 €" would depend on the machine's locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    // Qt Test finds the rows of a test by its name with _data added and runs the test once per
    // row, so the two names have to be changed together.
    void theOverrunShouldBeAnnouncedOnceAndStoredAtItsTick_data();
    void theOverrunShouldBeAnnouncedOnceAndStoredAtItsTick();
    void storedAlarmStatesShouldBeAnnouncedAtTheFirstTick_data();
    void storedAlarmStatesShouldBeAnnouncedAtTheFirstTick();
    void anOverrunThatCannotBeStoredShouldCountOn_data();
    void anOverrunThatCannotBeStoredShouldCountOn();
    void aCountDownThatRanOutShouldKeepTheLimitOnTheAmount();
    void resetShouldStartTheModesRunAfresh_data();
    void resetShouldStartTheModesRunAfresh();
    void aWriteThatFailsShouldLeaveTheRunAsItWas_data();
    void aWriteThatFailsShouldLeaveTheRunAsItWas();
    void aSwitchShouldParkOneRunAndResumeTheOther_data();
    void aSwitchShouldParkOneRunAndResumeTheOther();
    void countDownShouldRestartOnlyWhileShown_data();
    void countDownShouldRestartOnlyWhileShown();
    void timeResetShouldOnlyStoreItself();
    void aSwitchWhileRunningShouldCountOnAgainstTheEnteredLimit();
    void theStoredBudgetRunShouldBeResumedAfterATimeLimitStart();
};

// The shared rows have to supply the seven columns fetched below under the same names and types,
// as QFETCH looks them up by name at run time.
void MeterRulesTest::theOverrunShouldBeAnnouncedOnceAndStoredAtItsTick_data()
{
    MeterRuleCases::addOverrunCases();
}

// Walks one run past its limit: up to the tick before, the tick itself, the one after, and a
// hundred more. The file may change at the second step alone.
void MeterRulesTest::theOverrunShouldBeAnnouncedOnceAndStoredAtItsTick()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, timeLimit);
    QFETCH(int, announcedAt);
    QFETCH(Raw, amountThen);
    QFETCH(QString, moneyThen);
    QFETCH(QString, timeThen);
    QFETCH(Raw, amountNext);
    Meter m(file);
    QCOMPARE(m.meter->timeLimitMode(), timeLimit);
    // Read after the start, which may write keys of its own, so that a later difference comes from
    // the ticks.
    const QByteArray started = m.file();
    const QString timeHeader = m.shown().timeHeader;
    // announcedAt counts ticks from 1. With 1, no tick runs here and the checks below look at the
    // meter as started.
    m.ticks(announcedAt - 1);
    QCOMPARE(m.overruns, 0);
    QCOMPARE(m.file(), started);
    QCOMPARE(m.shown().look == MeterLook::Overrun, false);

    m.ticks(1);
    QCOMPARE(m.overruns, 1);
    QCOMPARE(m.meter->state().amount, amountThen);
    QCOMPARE(m.meter->state().alarmState, int(AlarmGiven));
    const MeterReadouts then = m.shown();
    QCOMPARE(then.money, moneyThen);
    QCOMPARE(then.time, timeThen);
    QCOMPARE(then.look, MeterLook::Overrun);
    QCOMPARE(then.moneyHeader, QStringLiteral("Budget überschritten um:"));
    QCOMPARE(then.timeHeader, QStringLiteral("Zeit überschritten um:"));
    QVERIFY(timeHeader != then.timeHeader);
    // Stored at that tick, in the mode's own keys alone.
    QCOMPARE(Ini::readMoney(m.meter->settingsFile(), timeLimit ? Keys::RTime : Keys::Remain, 999),
             amountThen);
    QCOMPARE(m.value(timeLimit ? QStringLiteral("TAlarm") : QStringLiteral("BAlarm")), QStringLiteral("1"));
    // The other mode's amount has to be absent, so this holds for rows whose file does not name
    // that run to begin with.
    QCOMPARE(m.value(timeLimit ? QStringLiteral("Remain") : QStringLiteral("RTime")),
             QStringLiteral("<none>"));
    const QByteArray saved = m.file();
    QVERIFY(saved != started);

    m.ticks(1);
    QCOMPARE(m.meter->state().amount, amountNext);
    // The alarm has been given by now, so these seconds raise the excess without a second signal
    // and without a write.
    m.ticks(100);
    QCOMPARE(m.overruns, 1);
    QCOMPARE(m.file(), saved);
}

// The stored run is 30 at a limit of 25, counted at 69 raw units a second (250000 / 3600,
// rounded). The rows differ in what the first tick makes of the alarm state.
void MeterRulesTest::storedAlarmStatesShouldBeAnnouncedAtTheFirstTick_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("overruns");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<int>("alarm");
    // The state says the alarm is due, so the amount is taken as excess already: 300000 + 69 =
    // 300069.
    QTest::newRow("due") << 2 << 1 << Raw(300069) << 1;
    // Here the stored amount still contains the limit, which comes off at the announcement: 300000
    // + 69 - 250000 = 50069.
    QTest::newRow("limit reached takes the limit off") << 3 << 1 << Raw(50069) << 1;
    // A value without a meaning of its own counts on like a given alarm and keeps its number, in
    // the meter and in the file.
    QTest::newRow("5 acts as given") << 5 << 0 << Raw(300069) << 5;
}

void MeterRulesTest::storedAlarmStatesShouldBeAnnouncedAtTheFirstTick()
{
    QFETCH(int, stored);
    QFETCH(int, overruns);
    QFETCH(Raw, amount);
    QFETCH(int, alarm);
    Meter m(
        QStringLiteral("[Default]\nBudget=25\nHourlyRate=25\nRemain=30\nBAlarm=%1\n").arg(stored).toUtf8());
    // Read as it stands: shown as an overrun before any tick.
    QCOMPARE(m.meter->state().alarmState, stored);
    QCOMPARE(m.shown().moneyHeader, QStringLiteral("Budget überschritten um:"));
    const QByteArray started = m.file();
    m.ticks(1);
    QCOMPARE(m.overruns, overruns);
    QCOMPARE(m.meter->state().amount, amount);
    QCOMPARE(m.meter->state().alarmState, alarm);
    QCOMPARE(m.value(QStringLiteral("BAlarm")), QString::number(alarm));
    // An announcement is stored at its tick; a state that announces nothing writes nothing.
    QCOMPARE(m.file() != started, overruns > 0);
}

void MeterRulesTest::anOverrunThatCannotBeStoredShouldCountOn_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<bool>("historyTakesIt");
    // The folder goes away under the running meter: neither the settings nor the history can be
    // written, and the counted stretch waits.
    QTest::newRow("the folder gone") << QStringLiteral("folder") << false;
    // The settings file alone fails, at the replacement's first system call: the history beside it
    // takes the stretch up to the limit at once.
    QTest::newRow("every system call of the replacement failing") << QStringLiteral("calls") << true;
    QTest::newRow("the new file written whole, its rename failing") << QStringLiteral("rename") << true;
}

// Lets the overrun's own store fail in three ways. Unlike a refused operation, the overrun is not
// undone: it stays announced, the excess counts on, and the next stop that can write stores the
// whole of it.
void MeterRulesTest::anOverrunThatCannotBeStoredShouldCountOn()
{
    QFETCH(QString, fault);
    QFETCH(bool, historyTakesIt);
    QTemporaryDir top;
    // A folder inside the temporary one, so that it can be removed and made again while the outer
    // folder stays.
    const QString folder = top.filePath(QStringLiteral("gone"));
    QVERIFY(QDir(top.path()).mkdir(QStringLiteral("gone")));
    const QByteArray content = "[Default]\nBudget=25\nHourlyRate=25\n";
    writeFile(folder + QStringLiteral("/tarvo.ini"), content);
    MeterRun meter(folder + QStringLiteral("/tarvo.ini"), QLocale());
    QDateTime now = t0;
    // Holds now by reference, so each addSecs below moves the meter's clock.
    meter.setTimeSource([&] { return now; });
    meter.setMonotonicSource([] { return std::int64_t(0); });
    meter.startUp();
    int overruns = 0;
    QObject::connect(&meter, &MeterRun::overrun, &meter, [&] { ++overruns; });
    meter.start();
    // 50 raw units are less than the 69 a second costs at 25 per hour, so the very first tick runs
    // out.
    meter.setAmount(50);

    // Whatever fails below, the next test writes again.
    struct Disarm
    {
        ~Disarm() { TIniFile::setIoFaultHook(nullptr); }
    } disarm;
    if (fault == QLatin1String("folder"))
        QVERIFY(QDir(folder).removeRecursively());
    else if (fault == QLatin1String("calls"))
        TIniFile::setIoFaultHook([](const char *) { return true; });
    else
        TIniFile::setIoFaultHook([](const char *call) { return qstrcmp(call, "rename") == 0; });

    // Announced, then the store fails: the error says the meter counts on.
    now = now.addSecs(1);
    try {
        meter.tick();
        QFAIL("the overrun's store did not fail");
    } catch (const SettingsWriteError &error) {
        QVERIFY2(error.message().endsWith(keptCounting()), qPrintable(error.message()));
    }
    // State and signal came before the failing write. The second took 50 - 69 = -19, which is held
    // as an excess of 19.
    QCOMPARE(overruns, 1);
    QCOMPARE(meter.state().alarmState, int(AlarmGiven));
    QCOMPARE(meter.state().amount, Raw(19));
    QVERIFY(meter.running());
    // The stretch up to the limit is finished at the overrun. It waits in the meter where the
    // history could not take it either.
    QCOMPARE(meter.waitingRows().size(), historyTakesIt ? 0 : 1);

    // The next second counts the excess on, and announces nothing again.
    now = now.addSecs(1);
    try {
        QVERIFY(!meter.tick().overrunDue);
    } catch (const SettingsWriteError &) {
        QFAIL("a tick past the overrun stored the run");
    }
    QCOMPARE(meter.state().amount, Raw(19 + 69));
    // 88 raw units are 0,0088, rounded to a cent for display.
    QCOMPARE(MeterReadouts::of(meter, QLocale()).money, QStringLiteral("0,01 €"));
    QCOMPARE(overruns, 1);

    // Once the file takes writes again, the next stop stores all that was counted.
    TIniFile::setIoFaultHook(nullptr);
    // The folder comes back empty, so the stop has to write the settings file and the history
    // anew.
    if (fault == QLatin1String("folder"))
        QVERIFY(QDir(top.path()).mkdir(QStringLiteral("gone")));
    meter.stop();
    QCOMPARE(Ini::readMoney(meter.settingsFile(), Keys::Remain, 999), Raw(88));
    QCOMPARE(meter.settingsFile().ReadString(Keys::Section, QStringLiteral("BAlarm"), {}),
             QStringLiteral("1"));
    const QVector<RunRecord> rows =
        HistoryStore(HistoryStore::besideSettings(meter.settingsFile().FileName())).runs();
    // The overrun splits the run into two rows, one up to the limit and one beyond it. Their sum
    // is compared, as the order does not matter here: 50 + 88 = 138, two seconds at 69.
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].money + rows[1].money, Raw(50 + 88));
    QCOMPARE(rows[0].seconds + rows[1].seconds, 2);
    QVERIFY(rows[0].excess != rows[1].excess);
}

void MeterRulesTest::aCountDownThatRanOutShouldKeepTheLimitOnTheAmount()
{
    // 0,005 is 50 raw units, again less than one second's 69, so the count-down runs out at the
    // first tick and sets the flag.
    Meter m(QByteArray("[Default]\nBudget=25\nHourlyRate=25\nRemain=0,005\n"));
    m.ticks(1);
    QCOMPARE(m.meter->state().countdownRanOut, 1);
    QCOMPARE(m.overruns, 1);
    // Another run in the other direction, with the flag still set, as after a change of the box
    // while the window is hidden: the count-up passes its limit and keeps the amount.
    m.meter->countDownClicked(false, false);
    QCOMPARE(m.meter->state().countdownRanOut, 1);
    // Cleared by hand: with the alarm still given, the tick would count excess and not look at the
    // limit.
    m.meter->setAlarmState(AlarmNone);
    // 50 short of the limit of 250000. One second gives 250019; with the flag set that amount
    // stays, while without it 19 would remain.
    m.meter->setAmount(249950);
    m.ticks(1);
    QCOMPARE(m.meter->state().amount, Raw(250019));
    QCOMPARE(m.overruns, 2);
    // A new run clears the flag: the next overrun counts from the limit.
    m.meter->reset();
    m.meter->setAmount(249950);
    m.ticks(1);
    QCOMPARE(m.meter->state().amount, Raw(19));
    QCOMPARE(m.overruns, 3);
}

void MeterRulesTest::resetShouldStartTheModesRunAfresh_data()
{
    MeterRuleCases::addResetCases();
}

// Moves each value a reset has to clear away from its fresh state first, then compares the run,
// the readouts and the whole file. A value the reset forgets shows up in one of them.
void MeterRulesTest::resetShouldStartTheModesRunAfresh()
{
    QFETCH(bool, timeLimit);
    QFETCH(bool, countDown);
    QFETCH(Raw, amount);
    QFETCH(QString, time);
    QFETCH(QString, timeHeader);
    QFETCH(QByteArray, after);
    Meter m("[Default]\nBudget=40\n" + startKeys);
    MeterChoices choices = m.meter->choices();
    choices.timeLimit = timeLimit;
    choices.countDown = countDown;
    m.meter->setChoices(choices);
    m.meter->setAmount(12345);
    m.meter->setAlarmState(AlarmGiven);
    m.meter->setCountdownRanOut(1);
    m.meter->announce();
    QCOMPARE(m.shown().timeHeader, QStringLiteral("Zeit überschritten um:"));
    m.meter->reset();
    QCOMPARE(m.meter->state().amount, amount);
    QCOMPARE(m.meter->state().alarmState, int(AlarmNone));
    QCOMPARE(m.meter->state().countdownRanOut, 0);
    const MeterReadouts shown = m.shown();
    QCOMPARE(shown.time, time);
    QCOMPARE(shown.timeHeader, timeHeader);
    QCOMPARE(shown.look, MeterLook::Normal);
    QCOMPARE(m.file(), after);
    // A reset prepares the run but does not start a halted clock.
    QVERIFY(!m.meter->running());
}

// The counting column decides two things: whether the clock is started before the operation, and
// whether the error has to carry the second line about counting on.
void MeterRulesTest::aWriteThatFailsShouldLeaveTheRunAsItWas_data()
{
    QTest::addColumn<MeterOperation>("operation");
    QTest::addColumn<bool>("counting");
    QTest::newRow("Warten") << MeterOperation([](MeterRun &m) { m.stop(); }) << false;
    QTest::newRow("Warten while counting") << MeterOperation([](MeterRun &m) { m.stop(); }) << true;
    QTest::newRow("Neustart") << MeterOperation([](MeterRun &m) { m.reset(); }) << false;
    QTest::newRow("Neustart while counting") << MeterOperation([](MeterRun &m) { m.reset(); }) << true;
    QTest::newRow("Zeitlimit") << MeterOperation([](MeterRun &m) { m.timeLimitClicked(true); }) << false;
    QTest::newRow("Count Down cleared while shown")
        << MeterOperation([](MeterRun &m) { m.countDownClicked(false, true); }) << false;
    QTest::newRow("a rate while counting") << MeterOperation([](MeterRun &m) { m.rateEntered(50); }) << true;
    QTest::newRow("a budget while counting")
        << MeterOperation([](MeterRun &m) { m.budgetEntered(60); }) << true;
}

// Each operation has to be all or nothing: after the failed write, run, choices, mode and clock
// equal the snapshot taken just before it.
void MeterRulesTest::aWriteThatFailsShouldLeaveTheRunAsItWas()
{
    QFETCH(MeterOperation, operation);
    QFETCH(bool, counting);
    // The settings path lies in a folder that does not exist, which no user can write.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/tarvo.ini"));
    const QString cannotWrite = QStringLiteral("In %1 kann nicht geschrieben werden").arg(path);
    MeterRun meter(path, QLocale());
    meter.setMonotonicSource([] { return std::int64_t(0); });
    // The start's first write fails already.
    try {
        // The start fails, yet the meter has to stay usable, since the rest of the test works on
        // this same object.
        meter.startUp();
        QFAIL("the start wrote into a missing folder");
    } catch (const SettingsWriteError &error) {
        QCOMPARE(error.message(), cannotWrite);
    }
    // Called outside a try block, so starting the clock must not need the file.
    if (counting)
        meter.start();
    // An amount unlike that of a fresh run (0 or the full budget), so a reset carried out halfway
    // would be noticed.
    meter.setAmount(777);
    const Snapshot was = snapshot(meter);
    try {
        operation(meter);
        QFAIL("the operation did not fail");
    } catch (const SettingsWriteError &error) {
        // Counting, the meter says it counts on.
        QCOMPARE(error.message(), counting ? cannotWrite + QLatin1Char('\n') + keptCounting() : cannotWrite);
    }
    QVERIFY(!QFile::exists(path));
    QVERIFY(snapshot(meter) == was);
    QCOMPARE(meter.state().amount, Raw(777));
}

void MeterRulesTest::aSwitchShouldParkOneRunAndResumeTheOther_data()
{
    MeterRuleCases::addModeSwitchCases();
}

void MeterRulesTest::aSwitchShouldParkOneRunAndResumeTheOther()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, timeThere);
    QFETCH(bool, overrunThere);
    QFETCH(QStringList, writesThere);
    QFETCH(QString, moneyBack);
    QFETCH(bool, overrunBack);
    QFETCH(QStringList, writesBack);
    Meter m(file);
    const QString timeBefore = m.shown().time;
    // Opened after the start, so the first take holds the writes of the switch alone.
    WriteLog log;

    m.meter->timeLimitClicked(true);
    QCOMPARE(log.take(), writesThere);
    MeterReadouts shown = m.shown();
    QCOMPARE(shown.time, timeThere);
    QCOMPARE(shown.look == MeterLook::Overrun, overrunThere);
    QVERIFY(!shown.moneyShown);

    m.meter->timeLimitClicked(false);
    QCOMPARE(log.take(), writesBack);
    shown = m.shown();
    QCOMPARE(shown.money, moneyBack);
    // No tick ran between the two clicks, so the way there and back has to end at the time it
    // began with.
    QCOMPARE(shown.time, timeBefore);
    QCOMPARE(shown.look == MeterLook::Overrun, overrunBack);
    QCOMPARE(shown.moneyHeader,
             overrunBack ? QStringLiteral("Budget überschritten um:") : QStringLiteral("Rest-Budget"));
    QVERIFY(shown.moneyShown);
}

// The writes are listed in order: the changed box first, then the mode and its fresh run. Counting
// up, a fresh run begins at 0 with no alarm.
void MeterRulesTest::countDownShouldRestartOnlyWhileShown_data()
{
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<Raw>("amount");
    QTest::addColumn<int>("alarm");
    QTest::newRow("budget mode, shown")
        << false << true
        << QStringList{QStringLiteral("CountDown=0"), QStringLiteral("Timestop=0"),
                       QStringLiteral("Remain=0"), QStringLiteral("BAlarm=0")}
        << Raw(0) << 0;
    QTest::newRow("time-limit mode, shown")
        << true << true
        << QStringList{QStringLiteral("CountDown=0"), QStringLiteral("Timestop=1"), QStringLiteral("RTime=0"),
                       QStringLiteral("TAlarm=0")}
        << Raw(0) << 0;
    // The stored 0,5 (5000 raw units) and its alarm stay, since a hidden box changes the choice
    // without starting a new run.
    QTest::newRow("hidden: only the setting")
        << false << false << QStringList{QStringLiteral("CountDown=0")} << Raw(5000) << 1;
}

void MeterRulesTest::countDownShouldRestartOnlyWhileShown()
{
    QFETCH(bool, timeLimit);
    QFETCH(bool, shown);
    QFETCH(QStringList, writes);
    QFETCH(Raw, amount);
    QFETCH(int, alarm);
    // Both modes get a stored run with its alarm given, so a write to the wrong one shows.
    // TimeReset=0 lets a start in time-limit mode resume RTime and not replace it by the full
    // limit.
    Meter m(QStringLiteral("[Default]\nTimestop=%1\nTimeReset=0\nRemain=0,5\nBAlarm=1\nRTime=0,5\nTAlarm=1\n")
                .arg(timeLimit ? 1 : 0)
                .toUtf8());
    const QString other = timeLimit ? QStringLiteral("Remain") : QStringLiteral("RTime");
    const QString otherAlarm = timeLimit ? QStringLiteral("BAlarm") : QStringLiteral("TAlarm");
    const QString parked = m.value(other), parkedAlarm = m.value(otherAlarm);
    WriteLog log;
    m.meter->countDownClicked(false, shown);
    QCOMPARE(log.take(), writes);
    QVERIFY(!m.meter->choices().countDown);
    QCOMPARE(m.meter->state().amount, amount);
    QCOMPARE(m.meter->state().alarmState, alarm);
    if (shown) {
        QCOMPARE(m.shown().timeHeader, QStringLiteral("Dauer:"));
        QCOMPARE(m.shown().look, MeterLook::Normal);
    }
    // The other mode's parked run is as it was.
    QCOMPARE(m.value(other), parked);
    QCOMPARE(m.value(otherAlarm), parkedAlarm);
}

void MeterRulesTest::timeResetShouldOnlyStoreItself()
{
    Meter m("[Default]\nTimestop=1\nTimeReset=0\nRTime=3,5\n");
    const MeterState state = m.meter->state();
    const QString time = m.shown().time;
    WriteLog log;
    m.meter->timeResetClicked(true);
    QVERIFY(m.meter->choices().timeReset);
    m.meter->timeResetClicked(false);
    // One key per click. The outer parentheses keep the comma inside the braces from splitting the
    // macro's arguments.
    QCOMPARE(log.take(), (QStringList{QStringLiteral("TimeReset=1"), QStringLiteral("TimeReset=0")}));
    // The box matters at a later start or switch into time-limit mode, so the run in force keeps
    // its 3,5.
    QVERIFY(m.meter->state() == state);
    QCOMPARE(m.shown().time, time);
}

void MeterRulesTest::aSwitchWhileRunningShouldCountOnAgainstTheEnteredLimit()
{
    // Budget run of 40 at 3600 per hour; a parked time-limit run of 1 counting up to 1 minute.
    Meter m("[Default]\nHourlyRate=3600\nBudget=100\nRemain=40\nCountDown=0\nRTime=59\nTimeReset=0\nMin=1\n");
    // 3600 per hour is 1 a second, or 10000 raw units, which makes the sums below exact: 40 + 1 =
    // 41.
    m.meter->start();
    m.ticks(1);
    QCOMPARE(m.meter->state().amount, Raw(410000));
    m.meter->timeLimitClicked(true);
    QVERIFY(m.meter->running());
    QCOMPARE(m.meter->state().amount, Raw(590000));
    // One minute at 3600 per hour costs 60. The limit is computed from the time entered and
    // replaces the budget of 100.
    QCOMPARE(m.meter->state().limit, Raw(600000));
    // The switch parks the budget run with the second just counted, not with the 40 it was loaded
    // with.
    QCOMPARE(m.value(QStringLiteral("Remain")), QStringLiteral("41"));
    m.ticks(1);
    // The time limit of 60, not the budget of 100, was reached: from here the excess counts.
    QCOMPARE(m.overruns, 1);
    // 590000 + 10000 reaches 600000 exactly. Reaching the limit is already the overrun, with an
    // excess of 0.
    QCOMPARE(m.meter->state().amount, Raw(0));
    QCOMPARE(m.value(QStringLiteral("TAlarm")), QStringLiteral("1"));
    m.meter->stop();
}

void MeterRulesTest::theStoredBudgetRunShouldBeResumedAfterATimeLimitStart()
{
    Meter m("[Default]\nTimestop=1\nRemain=12,5\nBAlarm=1\nRTime=3\n");
    QVERIFY(m.meter->timeLimitMode());
    // The start in time-limit mode leaves the budget's run stored as it was.
    QCOMPARE(m.value(QStringLiteral("Remain")), QStringLiteral("12,5"));
    QCOMPARE(m.value(QStringLiteral("BAlarm")), QStringLiteral("1"));
    // The budget run was not loaded at the start, so amount and alarm have to come from the file
    // now: 12,5 as an excess, because BAlarm is 1.
    m.meter->timeLimitClicked(false);
    QCOMPARE(m.meter->state().amount, Raw(125000));
    QCOMPARE(m.meter->state().alarmState, int(AlarmGiven));
    const MeterReadouts shown = m.shown();
    QCOMPARE(shown.money, QStringLiteral("12,50 €"));
    QCOMPARE(shown.moneyHeader, QStringLiteral("Budget überschritten um:"));
}

// Supplies main with a core application, so no display is needed. The .moc file is included
// because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(MeterRulesTest)
#include "tst_meter_rules.moc"
