// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no notification service to call: every notice takes the caller's other way, the
// tray icon's own message.
#include "bus/DesktopNotice.h"

#include <QMetaObject>
#include <QObject>

namespace DesktopNotice {

void send(const QString &, const QString &, Urgency, QObject *context, const std::function<void()> &otherwise,
          unsigned, const std::function<void(unsigned id)> &)
{
    QMetaObject::invokeMethod(context, otherwise, Qt::QueuedConnection);
}

void withdraw(unsigned) {}

} // namespace DesktopNotice
