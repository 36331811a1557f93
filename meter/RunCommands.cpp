// The run commands: start, wait, new run, quit, and start or wait by a click on a readout.
#include "ui/Panel.h"
#include "ui/TForm1.h"
#include "ui/TrayIcon.h"

#include <QApplication>
#include <QCheckBox>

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
    if (!timer.isActive()) {
        ReloadMeter();
        timer.start();
    }
    setStatusWaiting(false);
}

void TForm1::Stop1Click(QObject *)
{
    Tray->setAnimate(false);
    timer.stop();
    SaveMeter();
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
    SaveMeter();
    QCoreApplication::exit(0);
}

void TForm1::clickstart(QObject *Sender)
{
    if (!cbClickstart->isChecked())
        return;
    if (timer.isActive())
        Stop1Click(Sender);
    else
        Start1Click(Sender);
}
