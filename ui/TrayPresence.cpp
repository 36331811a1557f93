// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TrayPresence.h"

#include "bus/BusNames.h"
#include "bus/DesktopNotice.h"
#include "meter/MeterRun.h"
#include "meter/MeterTexts.h"
#include "resources/Pictures.h"
#include "resources/Texts.h"
#include "ui/TrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

#include <utility>

TrayPresence::TrayPresence(const MeterRun &meter, const QLocale &locale, QWidget *window)
    : QObject(window), m_meter(meter), m_locale(locale), m_window(window)
{
    pmTray = new QMenu(window);
    pmTray->setObjectName(QStringLiteral("pmTray"));
    auto item = [this](const QString &caption, const char *name, Item chosenItem) {
        QAction *a = pmTray->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, [this, chosenItem, a] { Q_EMIT chosen(chosenItem, a); });
    };
    item(Texts::trayQuit, "pmTrayEnde", Quit);
    pmTray->addSeparator()->setObjectName(QStringLiteral("N3"));
    item(Texts::trayStart, "pmTrayStart", Start);
    item(Texts::trayStop, "pmTrayStop", Stop);
    pmTray->addSeparator()->setObjectName(QStringLiteral("N5"));
    item(Texts::trayHistory, "pmTrayVerlauf", History);

    // The window's own icon, made once, as the others are.
    // The still picture is the installed icon: a panel that draws themed icons may use it.
    Tray = new TTrayIcon(Pictures::themed(window->windowIcon(), BusNames::Program), Pictures::pencilIcon(),
                         Pictures::alarmIcon(), window);
    Tray->setObjectName(QStringLiteral("Tray"));
    Tray->setPopupMenu(pmTray);
    Tray->setToolTip(Texts::applicationTitle);
    connect(Tray, &TTrayIcon::clicked, this, &TrayPresence::clicked);
    connect(Tray, &TTrayIcon::lost, this, &TrayPresence::lost);
}

bool TrayPresence::iconShown() const
{
    return Tray->Visible();
}

void TrayPresence::setAnimate(bool running)
{
    Tray->setAnimate(running);
}

void TrayPresence::showRun()
{
    if (!Tray->Visible())
        return;
    Tray->setAlarm(m_meter.state().alarmState != AlarmNone);
    const QString money = m_meter.moneyText(m_locale), time = m_meter.remainingTimeText(m_locale);
    QString tip = Texts::trayToolTip.arg(money, time.isEmpty() ? MeterTexts::NoTime : time);
    if (!m_meter.meeting().isEmpty())
        tip += Texts::trayToolTipMeeting.arg(m_meter.meeting(), Texts::calendarPeople(m_meter.people()));
    if (!m_repeatCost.isEmpty() && m_meter.meeting() == m_repeatingMeeting)
        tip += QLatin1Char('\n') + m_repeatCost;
    Tray->setToolTip(tip);
}

void TrayPresence::showMeetingRepeat(const QString &meeting, const QString &cost)
{
    m_repeatingMeeting = meeting;
    m_repeatCost = cost;
    showRun();
}

void TrayPresence::hideWindow(std::optional<Qt::WindowStates> cameFrom)
{
    if (cameFrom)
        m_windowState = *cameFrom;
    // The window is hidden only once the icon is in place.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        throw TrayError(Texts::trayCannotCreate);
    Tray->setVisible(true);
    showRun();
    // What it comes back as: the state it had (a minimised window tells the one before), and a
    // normal window its place and size. Taken now: the window manager's word on a window going
    // away may come late, or not at all.
    if (!(m_window->windowState() & Qt::WindowMinimized))
        m_windowState = m_window->windowState();
    if (m_windowState == Qt::WindowNoState)
        m_windowGeometry = m_window->geometry();
    m_window->hide();
}

void TrayPresence::bringBack()
{
    // Back with the state, place, size and layout it had.
    if (m_window->isHidden()) {
        m_window->setWindowState(m_windowState);
        if (m_windowState == Qt::WindowNoState && m_windowGeometry.isValid())
            m_window->setGeometry(m_windowGeometry);
    } else if (m_window->isMinimized()) {
        m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    Tray->setVisible(false);
}

void TrayPresence::beat()
{
    // The overrun's notice grows with the excess, a few seconds apart, while no one looks.
    if (m_overrunNoticeOut && m_meter.state().alarmState != AlarmNone &&
        m_overrunNoticeSent.hasExpired(OverrunNoticeEvery))
        sendOverrunNotice();
    // The icon's animation keeps step with this second rather than waking the program on seconds
    // of its own.
    Tray->beat();
}

void TrayPresence::sendOverrunNotice()
{
    // The excess so far; at the run-out tick there is none yet.
    const bool excess = m_meter.state().amount != 0;
    const QString body = excess ? Texts::noticeExceededBody.arg(m_meter.moneyText(m_locale),
                                                                m_meter.remainingTimeText(m_locale))
                                : Texts::noticeExceededNow;
    const bool sent = notifyAway(
        noticeSummary(m_meter.timeLimitMode() ? Texts::noticeTimeExceeded : Texts::noticeBudgetExceeded),
        body, m_overrunNotice, [this](unsigned id) {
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

void TrayPresence::withdrawOverrunNotice()
{
    if (!m_overrunNoticeOut)
        return;
    m_overrunNoticeOut = false;
    DesktopNotice::withdraw(std::exchange(m_overrunNotice, 0u));
}

void TrayPresence::sendWarningNotice()
{
    const Currency::Raw left = m_meter.moneyLeft();
    notifyAway(noticeSummary(Texts::noticeWarning),
               Texts::noticeWarningBody.arg(
                   MeterTexts::remainingTimeText(left, m_meter.state().costPerSecond, m_locale),
                   m_meter.moneyText(left, m_locale)));
}

QString TrayPresence::noticeSummary(const QString &summary) const
{
    return m_meter.meeting().isEmpty() ? summary : Texts::noticeForMeeting.arg(summary, m_meter.meeting());
}

bool TrayPresence::notifyAway(const QString &summary, const QString &body, unsigned replaces,
                              const std::function<void(unsigned id)> &shown)
{
    if (!m_window->isHidden() && m_window->isActiveWindow())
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
