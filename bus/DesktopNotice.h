// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

class QObject;

// A desktop notification through the freedesktop notification service on the session bus. The
// call is sent and never waited for: a bus that hangs holds up nothing. When there is no bus, or
// the service answers with an error (none runs, none can be started), `otherwise` runs later on
// context's thread; nothing is reported.
namespace DesktopNotice {

enum class Urgency : unsigned char { Normal = 1, Critical = 2 };

// `replaces` names an earlier notification to be replaced in place (0: a new one); `shown` hears
// the notification's id once the service has it.
void send(const QString &summary, const QString &body, Urgency urgency, QObject *context,
          const std::function<void()> &otherwise, unsigned replaces = 0,
          const std::function<void(unsigned id)> &shown = {});
// Withdraws a notification that is still on screen; sent, not waited for.
void withdraw(unsigned id);

} // namespace DesktopNotice
