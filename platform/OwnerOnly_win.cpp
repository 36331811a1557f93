// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/OwnerOnly.h"

namespace OwnerOnly {

void create(const QString &) {}

void restrict(const QString &) {}

} // namespace OwnerOnly
