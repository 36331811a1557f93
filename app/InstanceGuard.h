#pragma once

#include "platform/InstanceLock.h"

// The single-instance guard: the name every copy of the program binds to.
namespace InstanceGuard {
inline const QString Name = QStringLiteral("Global\\MYAPP");
}
