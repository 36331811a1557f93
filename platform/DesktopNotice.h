// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// A desktop notification through the freedesktop notification service on the session bus. The
// call is sent and not waited for. False when there is no bus or no service to take it; nothing
// is reported then.
namespace DesktopNotice {

enum class Urgency : unsigned char { Normal = 1, Critical = 2 };

bool send(const QString &summary, const QString &body, Urgency urgency);

} // namespace DesktopNotice
