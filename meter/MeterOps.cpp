// The meter's operations on the window: its texts, loading, saving and resetting the run of the
// current limit mode, and the one-second tick.
#include "meter/MeterTexts.h"
#include "meter/Tick.h"
#include "settings/KeyAccess.h"
#include "ui/NumberEdit.h"
#include "ui/TForm1.h"

#include <QCheckBox>

// Runs the meter held in Meter and keeps its run in the settings file. ReloadMeter() reads the
// amount back and derives limit and cost per second, timerTimer() moves amount and alarm state on
// through stepTick(), and ResetMeter() begins a new run. Saving and loading pick their keys by the
// current mode, so the other mode's run stays untouched.
QString TForm1::MoneyText() const
{
    return MeterTexts::moneyText(Meter.amount, m_locale);
}

QString TForm1::RemainingTimeText() const
{
    return MeterTexts::remainingTimeText(Meter.amount, Meter.costPerSecond, m_locale);
}

void TForm1::ReloadMeter()
{
    if (timeLimitMode()) {
        const long double x = Currency::timeLimitRaw(Meter.alarmHours, Meter.alarmMinutes, Meter.hourlyRate);
        Meter.amount = Ini::readMoney(ini(), Keys::RTime, static_cast<double>(x / Currency::Scale));
        // A limit that does not fit the raw range leaves the previous one in force.
        Meter.limit = Currency::roundRaw(x).value_or(Meter.limit);
    } else {
        // Comes before the limit is updated: the fallback passed here is the limit from before
        // edBudget is read.
        Meter.amount = Ini::readMoney(ini(), Keys::Remain, Currency::toUnits(Meter.limit));
        Meter.limit = Currency::fromUnits(edBudget->Value()).value_or(Meter.limit);
    }
    Meter.costPerSecond = Currency::costPerSecond(Meter.hourlyRate);
    RefreshReadouts();
}

void TForm1::SaveMeter()
{
    const bool timeLimit = timeLimitMode();
    Ini::writeMoney(ini(), timeLimit ? Keys::RTime : Keys::Remain, Meter.amount);
    Ini::writeInteger(ini(), timeLimit ? Keys::TAlarm : Keys::BAlarm, alarmState());
}

void TForm1::ResetMeter()
{
    // Counting up starts at zero, counting down at the full limit.
    if (!cbCountDown->isChecked()) {
        Meter.amount = 0;
    } else if (timeLimitMode()) {
        const long double x = Currency::timeLimitRaw(Meter.alarmHours, Meter.alarmMinutes, Meter.hourlyRate);
        Meter.amount = Currency::roundRaw(x).value_or(Meter.amount);
    } else {
        Meter.amount = Meter.limit;
    }
    RefreshReadouts();
    setAlarmState(AlarmNone);
    setCountdownRanOut(0);
    SetNormalLook();
    // Last, because it stores the amount and alarm state set above.
    SaveMeter();
}

void TForm1::timerTimer(QObject *)
{
    const TickState before{Meter.amount, alarmState(), countdownRanOut()};
    const TickResult r =
        stepTick(before, Meter.limit, secondCost(Meter.costPerSecond), cbCountDown->isChecked());
    Meter.amount = r.state.amount;
    setCountdownRanOut(r.state.countdownRanOut);
    setAlarmState(r.state.alarmState);
    if (r.announce) {
        SetOverrunLook();
        startAlarm();
        // Ticks that announce nothing change the run in memory only.
        SaveMeter();
    }
    ShowTimeReadout();
    ShowMoneyReadout();
}
