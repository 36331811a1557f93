// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/DesktopNotice.h"

#include "bus/BusNames.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QMetaObject>
#include <QVariantMap>

namespace DesktopNotice {

namespace {

QDBusMessage serviceCall(const QString &method)
{
    const QString service = QStringLiteral("org.freedesktop.Notifications");
    return QDBusMessage::createMethodCall(service, QStringLiteral("/org/freedesktop/Notifications"), service,
                                          method);
}

} // namespace

void send(const QString &summary, const QString &body, Urgency urgency, QObject *context,
          const std::function<void()> &otherwise, unsigned replaces,
          const std::function<void(unsigned id)> &shown)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        QMetaObject::invokeMethod(context, otherwise, Qt::QueuedConnection);
        return;
    }
    QDBusMessage call = serviceCall(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(urgency))},
                            {QStringLiteral("desktop-entry"), BusNames::Program}};
    call << QStringLiteral("Tarvo") << replaces << BusNames::Program << summary << body
         << QStringList() << hints << -1;
    // A service that is not running may still be started by the bus on this call; one that
    // cannot be is an error reply.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [watcher, otherwise, shown] {
        if (watcher->isError())
            otherwise();
        else if (shown)
            shown(QDBusPendingReply<uint>(*watcher).value());
        watcher->deleteLater();
    });
}

void withdraw(unsigned id)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!id || !bus.isConnected())
        return;
    QDBusMessage call = serviceCall(QStringLiteral("CloseNotification"));
    call << id;
    bus.send(call);
}

} // namespace DesktopNotice
