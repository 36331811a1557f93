// SPDX-License-Identifier: GPL-3.0-or-later
// The configuration strip: each input hands its value to the meter the moment it is left or
// clicked, and the window shows the outcome. The boxes and the inputs of the mode in force follow
// the meter; after a failed write the inputs go back to it too.
#include "ui/ConfigurationStrip.h"
#include "ui/MeterDisplay.h"
#include "ui/RolesDialog.h"
#include "ui/TForm1.h"

void TForm1::fromStrip(const std::function<void()> &handler)
{
    m_guard.fromSignal([this, &handler] {
        try {
            handler();
        } catch (...) {
            // Not in force: every control shows the meter as it stayed, the entry too.
            showInputs();
            showChoices();
            throw;
        }
    });
    if (stripShown())
        m_display->layOut(); // the shown number may need more room
}

void TForm1::ckTimerClick(QObject *)
{
    Meter.timeLimitClicked(Settings->checked(ConfigurationStrip::TimeLimit));
}

void TForm1::cbCountDownClick(QObject *)
{
    // Hidden (starting, or in the notification area) only the choice is kept.
    Meter.countDownClicked(Settings->checked(ConfigurationStrip::CountDown), isVisible());
}

void TForm1::ckTimeResetClick(QObject *)
{
    Meter.timeResetClicked(Settings->checked(ConfigurationStrip::TimeReset));
}

void TForm1::cbCloserClick(QObject *)
{
    m_preferences.setTrayClose(Settings->checked(ConfigurationStrip::TrayClose));
}

void TForm1::cbClickstartClick(QObject *)
{
    m_preferences.setClickstart(Settings->checked(ConfigurationStrip::Clickstart));
}

void TForm1::edStundeExit(QObject *)
{
    Meter.rateEntered(Settings->value(ConfigurationStrip::Rate));
}

void TForm1::edBudgetExit(QObject *)
{
    Meter.budgetEntered(Settings->value(ConfigurationStrip::Budget));
}

void TForm1::edStundenExit(QObject *)
{
    Meter.hoursEntered(Settings->value(ConfigurationStrip::Hours));
}

void TForm1::edMinutenExit(QObject *)
{
    Meter.minutesEntered(Settings->value(ConfigurationStrip::Minutes));
}

void TForm1::edTeilnehmerExit(QObject *)
{
    Meter.attendeesEntered(Settings->value(ConfigurationStrip::Attendees));
}

void TForm1::edVorwarnungExit(QObject *)
{
    Meter.warningEntered(Settings->value(ConfigurationStrip::Warning));
}

void TForm1::btRollenClick(QObject *)
{
    // An input left with typed text takes it first: the dialog starts from what the meter has.
    Settings->takePendingEntry();
    if (!m_rolesDialog)
        m_rolesDialog = new RolesDialog(this);
    m_rolesDialog->refresh();
    m_rolesDialog->show();
    m_rolesDialog->raise();
    m_rolesDialog->activateWindow();
}
