// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows of the meter: the two readouts with a font fitted anew on every call, the
// three looks (normal, early warning, overrun) and the pause in each, the boxes, the inputs and
// placement of the mode in force, and what the notification area shows of the run.
#include "ui/ConfigurationStrip.h"
#include "ui/MeterDisplay.h"
#include "ui/TForm1.h"
#include "ui/TrayPresence.h"

QString TForm1::MoneyText() const
{
    return Meter.moneyText(m_locale);
}

QString TForm1::RemainingTimeText() const
{
    return Meter.remainingTimeText(m_locale);
}

void TForm1::SaveMeter(bool goesOnWhenFailing)
{
    // The program ends (or the session does): what was counted goes into the history with it.
    Meter.saveAtEnd(goesOnWhenFailing);
}

void TForm1::ResetMeter()
{
    Meter.reset();
}

void TForm1::FitReadout(const QString &text, TPanel *panel)
{
    m_display->fit(text, panel);
}

void TForm1::ShowMoneyReadout()
{
    m_display->showMoney();
}

void TForm1::ShowTimeReadout()
{
    m_display->showTime();
}

void TForm1::RefreshReadouts()
{
    ShowMoneyReadout();
    ShowTimeReadout();
}

void TForm1::showReadouts()
{
    // Out of sight (in the notification area, or minimised) nothing of the window is seen: the
    // readouts are fitted when it comes back.
    if (!isMinimized() && !(isHidden() && m_tray->iconShown()))
        RefreshReadouts();
    m_tray->showRun();
}

void TForm1::SetNormalLook()
{
    m_display->paint(MeterLook::Normal, true);
}

void TForm1::SetOverrunLook()
{
    m_display->paint(MeterLook::Overrun, true);
}

void TForm1::SetWarningLook()
{
    m_display->paint(MeterLook::Warning, true);
}

void TForm1::showLook()
{
    m_display->paint(Meter.look(), running());
    m_tray->showRun();
    m_display->showAccessibleState();
}

void TForm1::showInputs()
{
    if (Settings && Settings->showInputs() && stripShown())
        m_display->layOut();
}

void TForm1::showChoices()
{
    showBoxes();
    showLimitMode();
    showLook();
}

void TForm1::showBoxes()
{
    if (Settings)
        Settings->showBoxes();
}

void TForm1::showLimitMode()
{
    if (!Meter.modeInForce())
        return;
    if (Settings)
        Settings->showLimitInputs();
    m_display->showMode(*Meter.modeInForce());
}
