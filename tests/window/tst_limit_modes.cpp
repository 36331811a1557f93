// SPDX-License-Identifier: GPL-3.0-or-later
#include "MeterRuleCases.h"
#include "WindowFixture.h"
#include "WindowParts.h"
#include "ui/SplitterBar.h"

#include <QCheckBox>
#include <QLabel>

using namespace WindowFixture;
using Currency::Raw;

// The two limit modes on a real window: the "Zeitlimit" box parks one run and resumes the other,
// "Count Down" restarts the run, "Zeit Reset" only stores itself.
class LimitModesTest : public QObject
{
    Q_OBJECT
  private Q_SLOTS:
    // The expected texts below are German, such as "40,00 €" with its decimal comma, so the
    // default locale is fixed before a window is made.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }
    void shouldParkOneRunAndResumeTheOther_data();
    void shouldParkOneRunAndResumeTheOther();
    void shouldKeepTheMoneyAreaHeightAcrossSwitches();
    void countDownShouldRestartOnlyWhileShown_data();
    void countDownShouldRestartOnlyWhileShown();
    void timeResetShouldOnlyStoreItself();
    void shouldCountOnAgainstTheEnteredLimitWhileRunning();
    void shouldDoNothingOfTheSwitchWhenTheModeCannotBeStored();
    void shouldShowTheStoredBudgetRunAfterATimeLimitStart();
};

namespace {

// Background of a readout that is not in overrun. The tests compare an area's colour with it:
// equal means normal, different means the limit was passed.
const QColor menu()
{
    return QApplication::palette("QMenu").color(QPalette::Window);
}

} // namespace

void LimitModesTest::shouldParkOneRunAndResumeTheOther_data()
{
    // The rows must fill the seven columns that the test fetches, under the same names and types.
    MeterRuleCases::addModeSwitchCases();
}

// Goes to the time limit and back in one window, so the way back starts from what the first switch
// stored and not from a fresh file.
void LimitModesTest::shouldParkOneRunAndResumeTheOther()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, timeThere);
    QFETCH(bool, overrunThere);
    QFETCH(QStringList, writesThere);
    QFETCH(QString, moneyBack);
    QFETCH(bool, overrunBack);
    QFETCH(QStringList, writesBack);
    Window w(file, true);
    TForm1 &f = *w.form;
    const QString timeBefore = w.time();
    // Made after the window, so that the lists compared below hold the writes of the switches and
    // none from the start.
    WriteLog log;

    // click() emits both clicked and toggled, while setChecked() further down emits only toggled.
    // The way back therefore passes only if the switch hangs on the box's state and not on the
    // mouse click.
    parts(f).ckTimer->click();
    QVERIFY(parts(f).ckTimer->isChecked());
    QCOMPARE(log.take(), writesThere);
    QCOMPARE(w.time(), timeThere);
    QVERIFY(!parts(f).Sizer->isVisible());
    // With the money area hidden, the time header moves to the top edge and takes over the logo,
    // which would otherwise vanish with its parent.
    QCOMPARE(parts(f).pTimeHeader->y(), 0);
    QCOMPARE(parts(f).imgOrlaLogo->parentWidget(), parts(f).pTimeHeader);
    QCOMPARE(parts(f).pTime->Color() != menu(), overrunThere);
    QVERIFY(parts(f).edStunden->isEnabled() && !parts(f).edBudget->isEnabled());

    parts(f).ckTimer->setChecked(false);
    QCOMPARE(log.take(), writesBack);
    QCOMPARE(w.money(), moneyBack);
    // The time readout must return to its text from before the first switch, not keep that of the
    // time-limit run.
    QCOMPARE(w.time(), timeBefore);
    QVERIFY(parts(f).Sizer->isVisible());
    QCOMPARE(parts(f).imgOrlaLogo->parentWidget(), parts(f).pCostHeader);
    QCOMPARE(parts(f).lbVersionshinweis->parentWidget(), parts(f).pCostHeader);
    QCOMPARE(parts(f).pCost->Color() != menu(), overrunBack);
    QCOMPARE(parts(f).pCostHeader->Caption(),
             overrunBack ? QStringLiteral("Budget überschritten um:") : QStringLiteral("Rest-Budget"));
    QVERIFY(!parts(f).edStunden->isEnabled() && parts(f).edBudget->isEnabled());
    QVERIFY(takeMessages().isEmpty());
}

void LimitModesTest::shouldKeepTheMoneyAreaHeightAcrossSwitches()
{
    Window w("[Default]\nSplit=30\n", true);
    TForm1 &f = *w.form;
    // These are copies taken before the first switch, so later layout changes don't touch them.
    const QRect money = parts(f).pCost->geometry();
    const int sizer = parts(f).Sizer->height();
    const QRect time = parts(f).pTime->geometry();
    parts(f).ckTimer->setChecked(true);
    QVERIFY(parts(f).pTime->height() > time.height());
    parts(f).ckTimer->setChecked(false);
    QCOMPARE(parts(f).Sizer->height(), sizer);
    QCOMPARE(parts(f).pCost->geometry(), money);
    QCOMPARE(parts(f).pTime->geometry(), time);
    // The splitter lies directly under the money area, 5 pixels high and as wide as the window.
    QCOMPARE(parts(f).Splitter->geometry(), QRect(0, sizer, f.width(), 5));
}

void LimitModesTest::countDownShouldRestartOnlyWhileShown_data()
{
    QTest::addColumn<bool>("timeLimit");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("writes");
    QTest::addColumn<Raw>("amount");
    QTest::newRow("budget mode, shown")
        << false << true
        << QStringList{QStringLiteral("CountDown=0"), QStringLiteral("Timestop=0"),
                       QStringLiteral("Remain=0"), QStringLiteral("BAlarm=0")}
        << Raw(0);
    QTest::newRow("time-limit mode, shown")
        << true << true
        << QStringList{QStringLiteral("CountDown=0"), QStringLiteral("Timestop=1"), QStringLiteral("RTime=0"),
                       QStringLiteral("TAlarm=0")}
        << Raw(0);
    // Without a restart the stored run stays: Remain=0,5 is 5000, as Raw counts 10000 to the unit.
    QTest::newRow("hidden: only the setting")
        << false << false << QStringList{QStringLiteral("CountDown=0")} << Raw(5000);
}

void LimitModesTest::countDownShouldRestartOnlyWhileShown()
{
    QFETCH(bool, timeLimit);
    QFETCH(bool, shown);
    QFETCH(QStringList, writes);
    QFETCH(Raw, amount);
    Window w(
        QStringLiteral("[Default]\nTimestop=%1\nTimeReset=0\nRemain=0,5\nBAlarm=1\nRTime=0,5\nTAlarm=1\n")
            .arg(timeLimit ? 1 : 0)
            .toUtf8(),
        shown);
    TForm1 &f = *w.form;
    const QByteArray before = w.file();
    WriteLog log;
    // setChecked() emits nothing when the state stays the same, so the box has to start out
    // checked for CountDown=0 to be written. The file names no CountDown for that reason.
    parts(f).cbCountDown->setChecked(false);
    QCOMPARE(log.take(), writes);
    QCOMPARE(f.Meter.state().amount, amount);
    // A hidden window does not restart its run, so the cleared alarm and the normal look are
    // expected only when it is shown.
    if (shown) {
        QCOMPARE(f.Meter.state().alarmState, 0);
        QCOMPARE(parts(f).pTimeHeader->Caption(), QStringLiteral("Dauer:"));
        QCOMPARE(parts(f).pTime->Color(), menu());
    }
    // The other mode's parked run is as it was.
    const Keys::Key &other = timeLimit ? Keys::Remain : Keys::RTime;
    const Keys::Key &otherAlarm = timeLimit ? Keys::BAlarm : Keys::TAlarm;
    TIniFile stored(w.path);
    // The earlier contents go into a second ini file, so single keys can be compared. Comparing
    // whole files would fail, since CountDown has changed.
    TIniFile old(w.path + QStringLiteral(".before"));
    writeFile(old.FileName(), before);
    QCOMPARE(stored.ReadString(Keys::Section, other.Name(), {}),
             old.ReadString(Keys::Section, other.Name(), {}));
    QCOMPARE(stored.ReadString(Keys::Section, otherAlarm.Name(), {}),
             old.ReadString(Keys::Section, otherAlarm.Name(), {}));
}

void LimitModesTest::timeResetShouldOnlyStoreItself()
{
    Window w("[Default]\nTimestop=1\nTimeReset=0\nRTime=3,5\n", true);
    const QString time = w.time();
    const Raw amount = w.form->Meter.state().amount;
    WriteLog log;
    parts(w.form).ckTimeReset->setChecked(true);
    parts(w.form).ckTimeReset->setChecked(false);
    // The extra parentheses are needed because the preprocessor would take the comma inside the
    // braces as the start of another macro argument.
    QCOMPARE(log.take(), (QStringList{QStringLiteral("TimeReset=1"), QStringLiteral("TimeReset=0")}));
    QCOMPARE(w.time(), time);
    QCOMPARE(w.form->Meter.state().amount, amount);
}

void LimitModesTest::shouldCountOnAgainstTheEnteredLimitWhileRunning()
{
    // Budget run of 40 at 3600 per hour; a parked time-limit run of 1 counting up to 1 minute.
    Window w("[Default]\nHourlyRate=3600\nBudget=100\nRemain=40\nCountDown=0\nRTime=59\nTimeReset=0\nMin=1\n",
             true);
    TForm1 &f = *w.form;
    f.Start1Click(nullptr);
    // Calling the handler directly counts one second without waiting: 3600 per hour is 1 per
    // second, so 40 becomes 41, or 410000 raw.
    f.timerTimer(nullptr);
    QCOMPARE(f.Meter.state().amount, Raw(410000));
    parts(f).ckTimer->setChecked(true);
    QVERIFY(f.running());
    // The resumed run starts at its own stored 59, not at the 41 just parked under Remain, and its
    // limit is 1 minute, 60 seconds or 600000 raw.
    QCOMPARE(f.Meter.state().amount, Raw(590000));
    QCOMPARE(f.Meter.state().limit, Raw(600000));
    QCOMPARE(w.value(QStringLiteral("Remain")), QStringLiteral("41"));
    // This tick takes 59 to 60, exactly the limit, so reaching it is enough for the alarm.
    f.timerTimer(nullptr);
    // The time limit of 60, not the budget of 100, was reached: from here the excess counts.
    QCOMPARE(w.alarms, 1);
    QCOMPARE(f.Meter.state().amount, Raw(0));
    QCOMPARE(w.value(QStringLiteral("TAlarm")), QStringLiteral("1"));
    f.Stop1Click(nullptr);
}

void LimitModesTest::shouldDoNothingOfTheSwitchWhenTheModeCannotBeStored()
{
    Window w("[Default]\nRemain=40\nRTime=3,5\nTimeReset=0\n", true);
    TForm1 &f = *w.form;
    const QByteArray before = w.file();
    {
        // The log makes the write of this key fail, and it is the first thing a switch would have
        // to store. The empty list shows that no other key was written after the failure.
        WriteLog log(QStringLiteral("Timestop"));
        parts(f).ckTimer->setChecked(true);
        QCOMPARE(log.take(), QStringList());
    }
    QCOMPARE(takeMessages(), QStringList{QStringLiteral("In tarvo.ini kann nicht geschrieben werden")});
    QVERIFY(parts(f).Sizer->isVisible());
    QCOMPARE(f.Meter.state().amount, Raw(400000));
    QCOMPARE(w.money(), QStringLiteral("40,00 €"));
    // Compared byte for byte, so even a parked amount rewritten with the same value in another
    // form would show.
    QCOMPARE(w.file(), before);
}

void LimitModesTest::shouldShowTheStoredBudgetRunAfterATimeLimitStart()
{
    const QByteArray file = "[Default]\nTimestop=1\nRemain=12,5\nBAlarm=1\nRTime=3\n";
    Window w(file, true);
    // Read before the switch, so an overrun budget run lost during the start is told apart from
    // one lost while switching.
    QCOMPARE(w.value(QStringLiteral("Remain")), QStringLiteral("12,5"));
    QCOMPARE(w.value(QStringLiteral("BAlarm")), QStringLiteral("1"));
    parts(w.form).ckTimer->setChecked(false);
    QCOMPARE(w.money(), QStringLiteral("12,50 €"));
    // BAlarm=1 makes the 12,5 an excess over the budget and not a remainder, hence this header.
    QCOMPARE(parts(w.form).pCostHeader->Caption(), QStringLiteral("Budget überschritten um:"));
}

QTEST_MAIN(LimitModesTest)
#include "tst_limit_modes.moc"
