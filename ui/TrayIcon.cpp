// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TrayIcon.h"

#include <QSystemTrayIcon>

TTrayIcon::TTrayIcon(const QIcon &still, const QIcon &second, const QIcon &alarm, QObject *parent)
    : QObject(parent), m_images{still, second}, m_alarmImage(alarm)
{
    m_timer.setInterval(500);
    connect(&m_timer, &QTimer::timeout, this, &TTrayIcon::nextImage);
    m_areaWatch.setInterval(1000);
    connect(&m_areaWatch, &QTimer::timeout, this, &TTrayIcon::checkArea);
}

void TTrayIcon::checkArea()
{
    // The answer is kept by Qt and renewed when the area's window goes: asking costs nothing.
    constexpr int grace = 4; // seconds
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_areaMissing = 0;
        return;
    }
    if (++m_areaMissing < grace)
        return;
    m_areaWatch.stop();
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
    if (shown || m_icon)
        icon()->setVisible(shown);
    m_areaMissing = 0;
    if (shown)
        m_areaWatch.start();
    else
        m_areaWatch.stop();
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

void TTrayIcon::updateTimer()
{
    if (m_animate && m_visible && !m_alarm) {
        if (!m_timer.isActive())
            m_timer.start();
    } else {
        m_timer.stop();
    }
}

void TTrayIcon::showImage(int index)
{
    m_index = index;
    if (m_icon)
        m_icon->setIcon(shownImage());
}
