// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QLocale>
#include <QObject>
#include <QRect>

#include <functional>
#include <optional>

class MeterRun;
class QAction;
class QMenu;
class QWidget;
class TTrayIcon;

// The window in the notification area, and what the desktop hears of the run while the window is
// away: the icon ("Tray") with its menu ("pmTray") and its tooltip, the window hidden there and
// brought back as it went, and the overrun's and the warning's notices. It reads the meter and
// never changes it: the menu's items and the icon's click go out as signals, for the window's own
// handlers.
class TrayPresence : public QObject
{
    Q_OBJECT
  public:
    enum Item { Quit, Start, Stop, History };
    Q_ENUM(Item)

    TrayPresence(const MeterRun &meter, const QLocale &locale, QWidget *window);

    bool iconShown() const;
    void setAnimate(bool running);
    // The icon's picture and tooltip, while it is shown.
    void showRun();
    // What a recurring meeting taken costs at its rule: in the tooltip while the run counts that
    // meeting.
    void showMeetingRepeat(const QString &meeting, const QString &cost);
    // A desktop notification, when the window is hidden or another one is active. A normal one
    // that times out; `replaces` and `shown` as DesktopNotice::send has them. False when the
    // window is in front and nothing was sent.
    bool notifyAway(const QString &summary, const QString &body, unsigned replaces = 0,
                    const std::function<void(unsigned id)> &shown = {});
    // Shows the icon, then hides the window; without a notification area it raises TrayError.
    // `cameFrom`: the state the window had before it was minimised on the way.
    void hideWindow(std::optional<Qt::WindowStates> cameFrom = std::nullopt);
    // The window back in front, from the notification area or minimised, with its size and state.
    void bringBack();
    // One second of the meter's clock: the icon's animation, the overrun's notice renewed.
    void beat();

    // The overrun's notice: sent while the window is away, replaced as the excess grows, withdrawn
    // when the window is back or the run starts anew.
    void sendOverrunNotice();
    void withdrawOverrunNotice();
    void sendWarningNotice();

  Q_SIGNALS:
    void chosen(TrayPresence::Item item, QObject *sender);
    void clicked();
    // The notification area went away.
    void lost();

  private:
    // A notice's summary, naming the meeting the run counts.
    QString noticeSummary(const QString &summary) const;

    const MeterRun &m_meter;
    const QLocale &m_locale;
    QWidget *m_window;
    QString m_repeatingMeeting;
    QString m_repeatCost;
    QMenu *pmTray = nullptr;
    TTrayIcon *Tray = nullptr;
    // The window as it went into the notification area, to come back so.
    Qt::WindowStates m_windowState = Qt::WindowNoState;
    QRect m_windowGeometry;
    static constexpr qint64 OverrunNoticeEvery = 5000; // ms
    unsigned m_overrunNotice = 0;                      // the service's id, once it named one
    bool m_overrunNoticeOut = false;
    QElapsedTimer m_overrunNoticeSent;
};
