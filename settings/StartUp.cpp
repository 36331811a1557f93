// The start-up: the settings file, the stored rate, budget, time limit and run, and the first
// readouts of a waiting meter.
#include "resources/Texts.h"
#include "settings/KeyAccess.h"
#include "ui/NumberEdit.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"

#include <QCheckBox>
#include <QLabel>

#ifndef TARVO_VERSION_NUMBER
#define TARVO_VERSION_NUMBER 2.51
#endif

void TForm1::FormCreate(QObject *)
{
    lbVersionshinweis->setText(Texts::versionFormat.arg(m_locale.toString(TARVO_VERSION_NUMBER, 'f', 2)));
    lbVersionshinweis->adjustSize();

    Meter.settingsFile = std::make_unique<TIniFile>(m_settingsPath, m_locale);
    TIniFile &file = ini();

    Meter.splitPercent = Ini::readInteger(file, Keys::Split);
    setSizerHeight(moneyAreaHeight(outerHeight(), Meter.splitPercent));

    Meter.hourlyRate = Ini::readMoney(file, Keys::HourlyRate);
    edStunde->setValue(Currency::toUnits(Meter.hourlyRate));
    Meter.limit = Ini::readMoney(file, Keys::Budget);
    edBudget->setValue(Currency::toUnits(Meter.limit));

    Meter.alarmHours = Ini::readNumber(file, Keys::Hour);
    Meter.alarmMinutes = Ini::readNumber(file, Keys::Min);
    edStunden->setValue(Meter.alarmHours);
    edMinuten->setValue(Meter.alarmMinutes);

    // The budget run: the stored amount, or the whole budget.
    Meter.amount = Ini::readMoney(file, Keys::Remain, Currency::toUnits(Meter.limit));
    setAlarmState(Ini::readInteger(file, Keys::BAlarm));
    Meter.costPerSecond = Currency::costPerSecond(Meter.hourlyRate);

    cbCountDown->setChecked(Ini::readBool(file, Keys::CountDown));

    if (alarmState() != AlarmNone)
        SetOverrunLook();
    else
        SetNormalLook();
    ShowTimeReadout();
    ShowMoneyReadout();
    setStatusWaiting(true);
}
