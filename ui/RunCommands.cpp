// SPDX-License-Identifier: GPL-3.0-or-later
// The run commands: start, wait, new run, quit, start or wait by a click on a readout, and the
// clock's tick with the alarm and the early warning it brings.
#include "ui/ConfigurationStrip.h"
#include "ui/MeterDisplay.h"
#include "ui/TForm1.h"
#include "ui/TrayPresence.h"

#include <QApplication>

void TForm1::Start1Click(QObject *)
{
    // Hiding the strip takes the focus from an input in it, whose exit handler takes the entry
    // before the meter starts.
    const QWidget *focused = QApplication::focusWidget();
    if (Settings) {
        hideStrip();
        if (focused && Settings->isAncestorOf(focused))
            setFocus();
    }
    m_display->layOut();
    Meter.start();
}

void TForm1::Stop1Click(QObject *)
{
    Meter.stop();
}

void TForm1::Neustart1Click(QObject *)
{
    Meter.newRun();
}

void TForm1::Beenden1Click(QObject *)
{
    // What was typed counts.
    m_guard.within([this] {
        if (Settings)
            Settings->takePendingEntry();
    });
    SaveMeter(true); // a failed save stops it, and the meter counts on
    QCoreApplication::exit(0);
}

bool TForm1::runCommand(MeterCommand command)
{
    return guarded([this, command] {
        switch (command) {
        case MeterCommand::Start:
            Start1Click(this);
            return;
        case MeterCommand::Pause:
            Stop1Click(this);
            return;
        case MeterCommand::Restart:
            Neustart1Click(this);
            return;
        case MeterCommand::Show:
            bringToFront();
            return;
        }
    });
}

void TForm1::clickstart(QObject *Sender)
{
    if (!m_preferences.clickstart())
        return;
    if (running())
        Stop1Click(Sender);
    else
        Start1Click(Sender);
}

void TForm1::timerTimer(QObject *)
{
    // What it changed the meter announces: the readouts, the look, the alarm.
    Meter.tick();
    // The icon's animation and the overrun's notice keep step with this second rather than waking
    // the program on seconds of their own. The status bar's clock keeps the wall clock's.
    m_tray->beat();
}

void TForm1::announceOverrun()
{
    startAlarm();
    m_tray->sendOverrunNotice();
}

void TForm1::announceWarning()
{
    startChime();
    m_tray->sendWarningNotice();
}
