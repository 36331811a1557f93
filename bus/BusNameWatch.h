// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QDBusServiceWatcher;

// Tells when a name on the session bus gains or loses its owner (another program's service coming
// or going); asks nothing and waits for nothing.
class BusNameWatch : public QObject
{
    Q_OBJECT
  public:
    BusNameWatch(const QString &name, QObject *parent);

  Q_SIGNALS:
    void changed();

  private:
    QDBusServiceWatcher *m_watcher;
};
