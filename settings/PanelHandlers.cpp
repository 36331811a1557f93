// The configuration strip's handlers: every input is stored the moment it is left or clicked, and
// the meter is brought in line with it.
#include "settings/KeyAccess.h"
#include "ui/NumberEdit.h"
#include "ui/TForm1.h"

#include <QCheckBox>

void TForm1::edStundeExit(QObject *)
{
    if (running())
        SaveMeter(); // the reload below takes the amount from the file
    Meter.hourlyRate = Currency::fromUnits(edStunde->Value()).value_or(Meter.hourlyRate);
    TIniFile &file = ini();
    const Currency::Raw previousRate = Ini::readMoney(file, Keys::HourlyRate);
    const double d = Currency::timeLimitUnits(Meter.alarmHours, Meter.alarmMinutes, previousRate);
    double r = file.ReadFloat(Keys::Section, Keys::RTime.Name(), d);
    // The stored time-limit run keeps its time at the new rate. From a rate of 0 no time can be
    // derived: the run becomes the full time limit at the new rate.
    const long double scaled = static_cast<long double>(r) * 60.0L /
                               (static_cast<long double>(previousRate) / Currency::Scale) *
                               (static_cast<long double>(Meter.hourlyRate) / Currency::Scale) / 60.0L;
    if (previousRate != 0 && Currency::fromUnits(scaled))
        r = static_cast<double>(scaled);
    else
        r = timeLimitUnits();
    Ini::writeNumber(file, Keys::RTime, r);
    Ini::writeMoney(file, Keys::HourlyRate, Meter.hourlyRate);
    ReloadMeter();
}

void TForm1::edBudgetExit(QObject *)
{
    if (running())
        SaveMeter(); // keep what was counted since the last save
    Meter.limit = Currency::fromUnits(edBudget->Value()).value_or(Meter.limit);
    Ini::writeMoney(ini(), Keys::Budget, Meter.limit);
    ReloadMeter();
}

void TForm1::edStundenExit(QObject *)
{
    timeLimitEdited(edStunden, Meter.alarmHours, Keys::Hour);
}

void TForm1::edMinutenExit(QObject *)
{
    timeLimitEdited(edMinuten, Meter.alarmMinutes, Keys::Min);
}

void TForm1::timeLimitEdited(const TNxNumberEdit *edit, double &part, const Keys::Key &key)
{
    TIniFile &file = ini();
    const bool countDown = cbCountDown->isChecked();
    // Counting up, the run is the time spent so far: it is kept, not put at the new limit.
    if (!countDown && running())
        SaveMeter();
    part = edit->Value();
    Ini::writeNumber(file, key, part);
    if (countDown) {
        Ini::writeNumber(file, Keys::RTime, timeLimitUnits());
        if (timeLimitMode()) {
            // A fresh run from the full limit: an overrun of the old limit is over.
            Ini::writeInteger(file, Keys::TAlarm, AlarmNone);
            setAlarmState(AlarmNone);
            setCountdownRanOut(0);
            SetNormalLook();
        }
    }
    ReloadMeter();
}

void TForm1::cbCloserClick(QObject *)
{
    Ini::writeBool(ini(), Keys::TrayClose, cbCloser->isChecked());
}

void TForm1::cbClickstartClick(QObject *)
{
    Ini::writeBool(ini(), Keys::Clickstart, cbClickstart->isChecked());
}
