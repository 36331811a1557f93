// The two limit modes: budget mode and time-limit mode, each with its own run parked in the
// settings file, and the boxes that choose the mode, the count direction and "Zeit Reset".
#include "settings/KeyAccess.h"
#include "ui/NumberEdit.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"

#include <QCheckBox>
#include <QLabel>

Currency::Raw TForm1::timeLimitValue() const
{
    const long double x = Currency::timeLimitRaw(Meter.alarmHours, Meter.alarmMinutes, Meter.hourlyRate);
    return Currency::roundRaw(x).value_or(Meter.limit);
}

double TForm1::timeLimitUnits() const
{
    return Currency::timeLimitUnits(Meter.alarmHours, Meter.alarmMinutes, Meter.hourlyRate);
}

void TForm1::ApplyLimitMode(bool timeLimit)
{
    TIniFile &file = ini();
    Ini::writeBool(file, Keys::Timestop, timeLimit);

    if (modeApplied()) {
        if (timeLimit != m_appliedMode) {
            // The run in memory belongs to the mode being left.
            Ini::writeMoney(file, m_appliedMode ? Keys::RTime : Keys::Remain, Meter.amount);
            Ini::writeInteger(file, m_appliedMode ? Keys::TAlarm : Keys::BAlarm, alarmState());
        }
        if (timeLimit && ckTimeReset->isChecked()) {
            // A lasting fresh run: stored at once, so the next reload does not undo it.
            Meter.amount = cbCountDown->isChecked() ? timeLimitValue() : 0;
            setAlarmState(AlarmNone);
            Ini::writeMoney(file, Keys::RTime, Meter.amount);
            Ini::writeInteger(file, Keys::TAlarm, AlarmNone);
        } else if (timeLimit) {
            Meter.amount = Ini::readMoney(file, Keys::RTime, timeLimitUnits());
            setAlarmState(Ini::readInteger(file, Keys::TAlarm, 0));
        } else {
            Meter.amount = Ini::readMoney(file, Keys::Remain, Currency::toUnits(Meter.amount));
            setAlarmState(Ini::readInteger(file, Keys::BAlarm, 0));
        }
    }

    Setup->Tag = 1;
    m_appliedMode = timeLimit;

    if (alarmState() != AlarmNone)
        SetOverrunLook();
    else
        SetNormalLook();

    for (QWidget *w :
         std::initializer_list<QWidget *>{ckTimeReset, AlarmLabel, edStunden, edMinuten, AlarmPlus})
        w->setEnabled(timeLimit);
    for (QWidget *w : std::initializer_list<QWidget *>{lbBudget, edBudget})
        w->setEnabled(!timeLimit);

    if (timeLimit) {
        moveHeaderMarks(pTimeHeader);
        m_splitterHeight = 0;
        Sizer->hide();
    } else {
        m_splitterHeight = SplitterHeight;
        moveHeaderMarks(pCostHeader);
        Sizer->show();
    }
    layoutChildren();
}

void TForm1::moveHeaderMarks(TPanel *header)
{
    for (QWidget *w : std::initializer_list<QWidget *>{imgOrlaLogo, lbVersionshinweis}) {
        if (w->parentWidget() == header)
            continue;
        const QPoint at = w->pos();
        w->setParent(header);
        w->move(at);
        w->show();
    }
}

void TForm1::ckTimerClick(QObject *)
{
    ApplyLimitMode(ckTimer->isChecked());
    ReloadMeter();
}

void TForm1::cbCountDownClick(QObject *)
{
    Ini::writeBool(ini(), Keys::CountDown, cbCountDown->isChecked());
    // Hidden (starting, or in the notification area) only the setting is kept.
    if (!isVisible())
        return;
    ApplyLimitMode(ckTimer->isChecked());
    ResetMeter();
}

void TForm1::ckTimeResetClick(QObject *)
{
    Ini::writeBool(ini(), Keys::TimeReset, ckTimeReset->isChecked());
}
