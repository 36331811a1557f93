// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TrayIcon.h"
#include "ui/TrayAreaWatch.h"

#include <QSystemTrayIcon>

// Drives a tray icon that is made late: the setters store their value and pass it on if the icon
// exists, and icon() applies what was stored when it makes it. beat() shows one image and starts
// the single-shot timer for the next. A second timer repeats the look at the notification area
// after a sign or while the area is missing, until it has settled or lost() goes out.
TTrayIcon::TTrayIcon(const QIcon &still, const QIcon &second, const QIcon &alarm, QObject *parent)
    : QObject(parent), m_images{still, second}, m_alarmImage(alarm)
{
    m_halfBeat.setSingleShot(true);
    m_halfBeat.setInterval(500);
    connect(&m_halfBeat, &QTimer::timeout, this, &TTrayIcon::nextImage);
    m_areaLook.setInterval(500);
    connect(&m_areaLook, &QTimer::timeout, this, &TTrayIcon::checkArea);
}

void TTrayIcon::areaChanged()
{
    // The toolkit may see the same sign a moment later than this: looked at for a while.
    m_areaChanged.start();
    m_areaLook.start();
    checkArea();
}

void TTrayIcon::checkArea()
{
    // The answer is kept by Qt and renewed when the area's window goes: asking costs nothing.
    if (!m_visible || m_lost) {
        m_areaLook.stop();
        return;
    }
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        // The area is back, so the next gap is timed from its own start.
        m_areaMissing.invalidate();
        // With a look every 500 ms, those at 500, 1000 and 1500 ms after a sign go on; the one at
        // about 2000 ms ends them.
        if (!m_areaChanged.isValid() || m_areaChanged.elapsed() >= AreaSettleMs)
            m_areaLook.stop();
        return;
    }
    if (!m_areaMissing.isValid())
        m_areaMissing.start();
    if (m_areaMissing.elapsed() < AreaGraceMs) {
        if (!m_areaLook.isActive())
            m_areaLook.start();
        return;
    }
    // Set before the signal: a receiver that calls setVisible() resets it, and setting it
    // afterwards would undo that.
    m_lost = true;
    m_areaLook.stop();
    Q_EMIT lost();
}

QSystemTrayIcon *TTrayIcon::icon()
{
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(shownImage(), this);
        m_icon->setToolTip(m_toolTip);
        m_icon->setContextMenu(m_menu);
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                Q_EMIT clicked();
        });
    }
    return m_icon;
}

void TTrayIcon::setAnimate(bool on)
{
    m_animate = on;
    updateTimer();
}

void TTrayIcon::nextImage()
{
    showImage((m_index + 1) % 2);
}

void TTrayIcon::setVisible(bool shown)
{
    m_visible = shown;
    // Hiding an icon that was never made does not make it.
    if (shown || m_icon)
        icon()->setVisible(shown);
    m_areaMissing.invalidate();
    m_areaLook.stop();
    m_lost = false;
    if (shown && !m_watch) {
        m_watch = new TrayAreaWatch(this);
        connect(m_watch, &TrayAreaWatch::changed, this, &TTrayIcon::areaChanged);
    }
    updateTimer();
}

void TTrayIcon::setAlarm(bool on)
{
    if (on == m_alarm)
        return;
    m_alarm = on;
    if (m_icon)
        m_icon->setIcon(shownImage());
    updateTimer();
}

void TTrayIcon::setPopupMenu(QMenu *menu)
{
    m_menu = menu;
    if (m_icon)
        m_icon->setContextMenu(menu);
}

void TTrayIcon::setToolTip(const QString &tip)
{
    if (tip == m_toolTip)
        return;
    m_toolTip = tip;
    if (m_icon)
        m_icon->setToolTip(tip);
}

void TTrayIcon::beat()
{
    if (!animating())
        return;
    checkArea();
    nextImage();
    m_halfBeat.start();
}

void TTrayIcon::updateTimer()
{
    // Stops a half beat still pending, which would change the frozen image. Nothing is started
    // here: the animation begins with the next beat().
    if (!animating())
        m_halfBeat.stop();
}

void TTrayIcon::showImage(int index)
{
    m_index = index;
    if (m_icon)
        m_icon->setIcon(shownImage());
}
