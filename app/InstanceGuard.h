// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/InstanceLock.h"

// The single-instance guard: every copy of the program binds the same machine-wide name.
namespace InstanceGuard {

inline const QString Name = QStringLiteral("Global\\MYAPP");

// For a second copy: has the running copy come to the front, tells the user in an information box
// and returns true; the caller then ends without opening a window or the settings file. Needs the
// application object.
bool refuseSecondCopy(const InstanceLock &lock);

} // namespace InstanceGuard
