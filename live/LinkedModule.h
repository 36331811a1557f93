// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace LinkedModule {
// The file of a library of that name the process has loaded already (a test links the live view's
// module), else none.
QString path(const QString &file);
} // namespace LinkedModule
