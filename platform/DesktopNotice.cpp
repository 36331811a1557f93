// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopNotice.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QVariantMap>

namespace DesktopNotice {

namespace {
// Sends one notification over the session bus in a single pass: connect, check that the service
// runs or can be started, build the Notify call, queue it. The early returns come before a message
// is built.
const QString Service = QStringLiteral("org.freedesktop.Notifications");
}

bool send(const QString &summary, const QString &body, Urgency urgency)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    // A service that is not running may still be started by the bus on the first call.
    const QDBusConnectionInterface *daemon = bus.interface();
    if (!daemon || (!daemon->isServiceRegistered(Service).value() &&
                    !daemon->activatableServiceNames().value().contains(Service)))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        Service, QStringLiteral("/org/freedesktop/Notifications"), Service, QStringLiteral("Notify"));
    // The cast makes the urgency travel as a D-Bus byte, the type the service expects.
    const QVariantMap hints{{QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(urgency))},
                            {QStringLiteral("desktop-entry"), QStringLiteral("org.tarvo.Tarvo")}};
    // The arguments' types form the call's signature: 0u goes as an unsigned and -1 as a signed
    // 32-bit number.
    call << QStringLiteral("Tarvo") << 0u << QStringLiteral("org.tarvo.Tarvo") << summary << body
         << QStringList() << hints << -1;
    return bus.send(call);
}

} // namespace DesktopNotice
