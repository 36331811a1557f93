// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterRuleCases.h"
#include "WindowFixture.h"
#include "WindowParts.h"

#include <QDir>

#include <QCheckBox>

using namespace WindowFixture;
using Currency::Raw;

// Drives the window's timer handler by hand, one call per counted second, and checks the tick on
// which a limit is passed. That tick raises the alarm, turns the readouts to the overrun and
// writes the settings file; the ticks after it only count. Each test starts from a settings file
// or a missing one, steps the form, then compares the meter's state, the captions and the stored
// keys. The data functions supply rows to the test of the same name.
class TickTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldAnnounceOnceAndSaveAtThatTick_data();
    void shouldAnnounceOnceAndSaveAtThatTick();
    void shouldAnnounceStoredAlarmStatesAtFirstTick_data();
    void shouldAnnounceStoredAlarmStatesAtFirstTick();
    void shouldKeepCountingWhenAnnouncementCannotBeSaved();
    void shouldNotTakeLimitOffAfterCountdownRanOut();
};

void TickTest::shouldAnnounceOnceAndSaveAtThatTick_data()
{
    // The rows come from a shared table, whose columns must keep the names and types fetched in
    // the test below.
    MeterRuleCases::addOverrunCases();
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
    Window w(file, true); // shown: a hidden window's readouts rest

    // The baseline is read once the window is up, so anything written at start does not count as a
    // save by a tick.
    file = w.file();
    const QString alarmKey = timeLimit ? QStringLiteral("TAlarm") : QStringLiteral("BAlarm");
    // Runs announcedAt - 1 ticks, so the single tick further down is the announcing one; with
    // announcedAt 1 the loop does nothing.
    for (int tick = 1; tick < announcedAt; ++tick)
        w.form->timerTimer(nullptr);
    QCOMPARE(w.alarms, 0);
    QCOMPARE(w.file(), file);
    QCOMPARE(parts(w.form).pTimeHeader->Caption(),
             parts(w.form).cbCountDown->isChecked() ? QStringLiteral("Restzeit") : QStringLiteral("Dauer:"));

    w.form->timerTimer(nullptr);
    QCOMPARE(w.alarms, 1);
    QCOMPARE(w.form->Meter.state().amount, amountThen);
    QCOMPARE(w.money(), moneyThen);
    QCOMPARE(w.time(), timeThen);
    QCOMPARE(w.form->Meter.state().alarmState, 1);
    QCOMPARE(parts(w.form).pCostHeader->Caption(), QStringLiteral("Budget überschritten um:"));
    QCOMPARE(parts(w.form).pTimeHeader->Caption(), QStringLiteral("Zeit überschritten um:"));
    QCOMPARE(parts(w.form).pCost->Color(), QApplication::palette("QMenu").color(QPalette::WindowText));
    QCOMPARE(Ini::readMoney(w.form->Meter.settingsFile(), timeLimit ? Keys::RTime : Keys::Remain, 999),
             amountThen);
    QCOMPARE(w.value(alarmKey), QStringLiteral("1"));
    // Only the key of the limit that was passed is written; the other must stay absent.
    if (timeLimit)
        QCOMPARE(w.value(QStringLiteral("Remain")), QStringLiteral("<none>"));
    else
        QCOMPARE(w.value(QStringLiteral("RTime")), QStringLiteral("<none>"));
    const QByteArray saved = w.file();

    w.form->timerTimer(nullptr);
    QCOMPARE(w.form->Meter.state().amount, amountNext);
    // The amount moves on but the file must stay byte for byte as the announcing tick left it.
    for (int tick = 0; tick < 100; ++tick)
        w.form->timerTimer(nullptr);
    QCOMPARE(w.alarms, 1);
    QCOMPARE(w.file(), saved);
}

void TickTest::shouldAnnounceStoredAlarmStatesAtFirstTick_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("alarms");
    QTest::addColumn<Raw>("amount");
    // Remain=30 is 300000 in Raw, and one second at 25 an hour adds 69 (250000 / 3600).
    QTest::newRow("due") << 2 << 1 << Raw(300069);
    // Here the budget of 25 is deducted as well: 300069 - 250000 = 50069.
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
    QCOMPARE(parts(w.form).pCostHeader->Caption(), QStringLiteral("Budget überschritten um:"));
    w.form->timerTimer(nullptr);
    QCOMPARE(w.alarms, alarms);
    QCOMPARE(w.form->Meter.state().amount, amount);
    // States 2 and 3 settle to 1 once announced, while 5 is neither announced nor changed.
    QCOMPARE(w.form->Meter.state().alarmState, stored == 5 ? 5 : 1);
    QCOMPARE(w.value(QStringLiteral("BAlarm")), QString::number(stored == 5 ? 5 : 1));
}

void TickTest::shouldKeepCountingWhenAnnouncementCannotBeSaved()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("gone/tarvo.ini"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("gone")));
    TForm1 form(path);
    form.show(); // a hidden window's readouts rest
    // Empties the message list, so the count after the tick covers that tick alone.
    takeMessages();
    // The folder goes away under the running program; no user can write there any more.
    QVERIFY(QDir(dir.filePath(QStringLiteral("gone"))).removeRecursively());
    int alarms = 0;
    form.startAlarm = [&] { return ++alarms, true; };
    // 50 less one second's 69 passes zero by 19, so the very next tick must announce.
    form.Meter.setAmount(50);
    QVERIFY(!form.guarded([&] { form.timerTimer(nullptr); }));
    QCOMPARE(takeMessages().size(), 1);
    QCOMPARE(alarms, 1);
    // The state advances although the save failed; otherwise the next tick would announce again.
    QCOMPARE(form.Meter.state().alarmState, 1);
    // The readouts show what was counted, saved or not.
    QCOMPARE(parts(form).pCost->Caption(), QStringLiteral("0,00 €"));
    // Succeeds with the folder still gone, because an ordinary tick saves nothing. The overrun
    // grows from 19 to 88, which rounds to 0,01 €.
    QVERIFY(form.guarded([&] { form.timerTimer(nullptr); }));
    QCOMPARE(form.Meter.state().amount, Raw(19 + 69));
    QCOMPARE(parts(form).pCost->Caption(), QStringLiteral("0,01 €"));
    QCOMPARE(alarms, 1);
}

void TickTest::shouldNotTakeLimitOffAfterCountdownRanOut()
{
    // 0,005 is 50 in Raw, less than one second's 69, so the first tick runs the countdown out.
    Window w(QByteArray("[Default]\nBudget=25\nHourlyRate=25\nRemain=0,005\n"));
    w.form->timerTimer(nullptr);
    QCOMPARE(w.form->Meter.state().countdownRanOut, 1);
    // Another run in the other direction, with the flag still set, as after a mode change.
    parts(w.form).cbCountDown->setChecked(false);
    // Back to 0 so that a second alarm can be raised; countdownRanOut is left as it was.
    w.form->Meter.setAlarmState(0);
    w.form->Meter.setAmount(249950);
    w.form->timerTimer(nullptr);
    // 249950 + 69 = 250019 passes the budget of 250000. With the limit taken off it would read 19.
    QCOMPARE(w.form->Meter.state().amount, Raw(250019));
    QCOMPARE(w.alarms, 2);
}

QTEST_MAIN(TickTest)
#include "tst_tick.moc"
