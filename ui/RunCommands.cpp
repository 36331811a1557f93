// The run commands: start, wait, new run, quit, start or wait by a click on a readout, and the
// clock's tick.
#include "resources/Texts.h"
#include "statusbar/SMBar.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"
#include "ui/TrayIcon.h"

#include <QApplication>

void TForm1::Start1Click(QObject *)
{
    // Hiding the strip takes the focus from an input in it, whose exit handler takes the entry
    // before the meter starts.
    const QWidget *focused = QApplication::focusWidget();
    Settings->hide();
    if (focused && Settings->isAncestorOf(focused))
        setFocus();
    layoutChildren();
    Tray->setAnimate(true);
    if (!running()) {
        Meter.start();
        RefreshReadouts();
    }
    setStatusWaiting(false);
}

void TForm1::Stop1Click(QObject *)
{
    Tray->setAnimate(false);
    Meter.stop();
    ShowMoneyReadout();
    setStatusWaiting(true);
}

void TForm1::Neustart1Click(QObject *)
{
    ResetMeter();
    RefreshReadouts();
}

void TForm1::Beenden1Click(QObject *)
{
    m_guard.within([this] { takePendingEntry(); }); // what was typed counts
    SaveMeter();
    QCoreApplication::exit(0);
}

void TForm1::clickstart(QObject *Sender)
{
    if (!Meter.choices().clickstart)
        return;
    if (running())
        Stop1Click(Sender);
    else
        Start1Click(Sender);
}

void TForm1::timerTimer(QObject *)
{
    const TickResult r = Meter.tick();
    if (r.announce) {
        SetOverrunLook();
        startAlarm();
        Meter.save();
    }
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::setStatusWaiting(bool waiting)
{
    SysBar->setSimpleText(Texts::statusHint + (waiting ? Texts::statusWaitingSuffix : QString()));
}
