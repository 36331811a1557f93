// SPDX-License-Identifier: GPL-3.0-or-later
// The run commands: start, wait, new run, quit, start or wait by a click on a readout, and the
// clock's tick with the alarm and the early warning it brings.
#include "meter/MeterTexts.h"
#include "resources/Texts.h"
#include "statusbar/SMBar.h"
#include "bus/DesktopNotice.h"
#include "ui/ConfigurationStrip.h"
#include "ui/Panel.h"
#include "ui/TForm1.h"
#include "ui/TrayIcon.h"

#include <QApplication>
#include <QSystemTrayIcon>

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
    layoutChildren();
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
    m_guard.within([this] {
        if (Settings)
            Settings->takePendingEntry();
    }); // what was typed counts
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
    // The overrun's notice grows with the excess, a few seconds apart, while no one looks.
    if (m_overrunNoticeOut && Meter.state().alarmState != AlarmNone &&
        m_overrunNoticeSent.hasExpired(OverrunNoticeEvery))
        sendOverrunNotice();
    // The icon's animation keeps step with this second rather than waking the program on seconds
    // of its own. The status bar's clock keeps the wall clock's.
    Tray->beat();
}

void TForm1::announceOverrun()
{
    startAlarm();
    sendOverrunNotice();
}

void TForm1::sendOverrunNotice()
{
    // The excess so far; at the run-out tick there is none yet.
    const bool excess = Meter.state().amount != 0;
    const QString body =
        excess ? Texts::noticeExceededBody.arg(MoneyText(), RemainingTimeText()) : Texts::noticeExceededNow;
    const bool sent = notifyAway(
        noticeSummary(Meter.timeLimitMode() ? Texts::noticeTimeExceeded : Texts::noticeBudgetExceeded), body,
        m_overrunNotice, [this](unsigned id) {
            // Withdrawn before the service named it: withdrawn now.
            if (!m_overrunNoticeOut)
                DesktopNotice::withdraw(id);
            else
                m_overrunNotice = id;
        });
    if (sent) {
        m_overrunNoticeOut = true;
        m_overrunNoticeSent.start();
    }
}

void TForm1::withdrawOverrunNotice()
{
    if (!m_overrunNoticeOut)
        return;
    m_overrunNoticeOut = false;
    DesktopNotice::withdraw(std::exchange(m_overrunNotice, 0u));
}

void TForm1::announceWarning()
{
    startChime();
    const Currency::Raw left = Meter.moneyLeft();
    notifyAway(noticeSummary(Texts::noticeWarning),
               Texts::noticeWarningBody.arg(
                   MeterTexts::remainingTimeText(left, Meter.state().costPerSecond, m_locale),
                   MeterTexts::moneyText(left, m_locale)));
}

QString TForm1::noticeSummary(const QString &summary) const
{
    return Meter.meeting().isEmpty() ? summary : Texts::noticeForMeeting.arg(summary, Meter.meeting());
}

bool TForm1::notifyAway(const QString &summary, const QString &body, unsigned replaces,
                        const std::function<void(unsigned id)> &shown)
{
    if (!isHidden() && isActiveWindow())
        return false;
    // Where the desktop has no notification service, the icon's own message, if it is shown.
    DesktopNotice::send(
        summary, body, DesktopNotice::Urgency::Normal, this,
        [this, summary, body] {
            if (Tray->Visible() && QSystemTrayIcon::supportsMessages())
                Tray->icon()->showMessage(summary, body, QSystemTrayIcon::Information);
        },
        replaces, shown);
    return true;
}

QString TForm1::meetingShown() const
{
    // Short enough to leave the status bar's waiting mark in sight.
    constexpr int Longest = 32;
    QString name = Meter.meeting().simplified(); // one line
    if (name.isEmpty())
        return name;
    if (name.size() > Longest) {
        name.truncate(Longest - 1);
        if (name.back().isHighSurrogate())
            name.chop(1);
        name += QChar(0x2026);
    }
    return Texts::statusMeeting.arg(name, Texts::calendarPeople(Meter.people()));
}

void TForm1::showStatusText()
{
    // What the run needs said replaces the general hint.
    QStringList said;
    if (Meter.budgetWaits())
        said << Texts::statusBudgetWaits;
    if (const QString meeting = meetingShown(); !meeting.isEmpty())
        said << meeting;
    const QString text =
        said.isEmpty() ? Texts::statusHint : said.join(Texts::statusSeparator) + QLatin1Char(' ');
    SysBar->setSimpleText(text + (running() ? QString() : Texts::statusWaitingSuffix));
}
