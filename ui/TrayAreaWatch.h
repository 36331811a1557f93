// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>

class BusNameWatch;

// Tells when the desktop's notification area may have come or gone, from the area's own signs:
// on X11 the tray manager's window destroyed or a new manager announced on the root window; on
// the session bus the StatusNotifierWatcher's name changing hands. Nothing is polled: a hidden
// window's icon waits for these, not for a clock.
class TrayAreaWatch : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT
  public:
    explicit TrayAreaWatch(QObject *parent = nullptr);
    ~TrayAreaWatch() override;

  Q_SIGNALS:
    void changed();

  private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    // Listens for the end of the current manager's window, if there is one.
    void followManager();

    quint32 m_selection = 0; // _NET_SYSTEM_TRAY_S<screen>
    quint32 m_managerMessage = 0; // MANAGER
    quint32 m_manager = 0;   // the window that holds the selection
    quint32 m_root = 0;
    BusNameWatch *m_watcher = nullptr;
};
