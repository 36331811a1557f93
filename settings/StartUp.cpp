// The start-up: the settings file, every setting and the stored run of the stored limit mode, the
// mode put into force, and the first readouts of a waiting meter. A box set from the file runs its
// handler as a click does; a write error anywhere ends the sequence there.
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

    setBoxFromFile(cbCloser, Keys::TrayClose);
    setBoxFromFile(cbClickstart, Keys::Clickstart);

    Meter.alarmHours = Ini::readNumber(file, Keys::Hour);
    Meter.alarmMinutes = Ini::readNumber(file, Keys::Min);
    edStunden->setValue(Meter.alarmHours);
    edMinuten->setValue(Meter.alarmMinutes);

    setBoxFromFile(ckTimer, Keys::Timestop);

    if (timeLimitMode()) {
        Meter.amount = Ini::readMoney(file, Keys::RTime, timeLimitUnits());
        setAlarmState(Ini::readInteger(file, Keys::TAlarm, 0));
    } else {
        Meter.amount = Ini::readMoney(file, Keys::Remain, Currency::toUnits(Meter.limit));
        setAlarmState(Ini::readInteger(file, Keys::BAlarm, 0));
    }
    Meter.costPerSecond = Currency::costPerSecond(Meter.hourlyRate);

    setBoxFromFile(ckTimeReset, Keys::TimeReset);
    setBoxFromFile(cbCountDown, Keys::CountDown);

    ApplyLimitMode(ckTimer->isChecked());

    ShowTimeReadout();
    ShowMoneyReadout();
    setStatusWaiting(true);
}

void TForm1::setBoxFromFile(QCheckBox *box, const Keys::Key &key)
{
    box->setChecked(Ini::readBool(ini(), key));
    rethrowPendingError();
}
