// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/BusNameWatch.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>

BusNameWatch::BusNameWatch(const QString &name, QObject *parent)
    : QObject(parent), m_watcher(new QDBusServiceWatcher(name, QDBusConnection::sessionBus(),
                                                         QDBusServiceWatcher::WatchForOwnerChange, this))
{
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this, &BusNameWatch::changed);
}
