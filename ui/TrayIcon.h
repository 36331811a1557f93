// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/UserError.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QObject>
#include <QTimer>

class QMenu;
class QSystemTrayIcon;
class TrayAreaWatch;

// Raised when the notification area refuses the icon; the text is the user's message.
class TrayError : public UserError
{
  public:
    using UserError::UserError;
};

// The notification-area icon with its two-image animation. The animation runs only while it is
// switched on and the icon is shown; switching it off freezes the icon on its current image. An
// alarm shows its own picture, still, until it is switched off. The images change in step with the
// meter's second (beat): one with it, the next half a second later, so the animation wakes the
// program once a second more, not twice.
class TTrayIcon : public QObject
{
    Q_OBJECT
  public:
    TTrayIcon(const QIcon &still, const QIcon &second, const QIcon &alarm, QObject *parent = nullptr);

    bool Animate() const { return m_animate; }
    void setAnimate(bool on);

    bool Visible() const { return m_visible; }
    void setVisible(bool shown);

    // Whether the images are changing now: switched on, shown, and no alarm.
    bool animating() const { return m_animate && m_visible && !m_alarm; }
    // The meter's second: while animating, the next image now and the one after it half a second
    // later; and a look at the notification area besides the area's own signs.
    void beat();
    // A change of the animation: the next image, after the last the first.
    void nextImage();

    bool Alarm() const { return m_alarm; }
    void setAlarm(bool on);

    void setPopupMenu(QMenu *menu);
    void setToolTip(const QString &tip);
    QString toolTip() const { return m_toolTip; }

    // The image now shown: 0 the program icon, 1 the second picture.
    int imageIndex() const { return m_index; }
    // Made on first use: making it asks the desktop for its notification area (on D-Bus), which
    // the start need not wait for.
    QSystemTrayIcon *icon();

  Q_SIGNALS:
    void clicked();
    // The notification area went away while the icon was shown, and did not come back within a
    // few seconds (a restarting one docks the icon again by then).
    void lost();

  private:
    void updateTimer();
    void checkArea();
    void areaChanged();
    void showImage(int index);

    QSystemTrayIcon *m_icon = nullptr;
    const QIcon &shownImage() const { return m_alarm ? m_alarmImage : m_images[m_index]; }

    QIcon m_images[2];
    QIcon m_alarmImage;
    QMenu *m_menu = nullptr;
    QString m_toolTip;
    QTimer m_halfBeat;
    TrayAreaWatch *m_watch = nullptr; // made when the icon is first shown
    // Looks at the area twice a second, only for a while after one of its signs and while it is
    // missing.
    QTimer m_areaLook;
    QElapsedTimer m_areaChanged; // since the last sign
    static constexpr qint64 AreaSettleMs = 2000;
    // How long the icon may be without a notification area before it counts as lost: a restarting
    // one docks the icon again by then.
    static constexpr qint64 AreaGraceMs = 3500;
    QElapsedTimer m_areaMissing; // since when; invalid while the area is there
    bool m_lost = false;
    int m_index = 0;
    bool m_animate = false;
    bool m_visible = false;
    bool m_alarm = false;
};
