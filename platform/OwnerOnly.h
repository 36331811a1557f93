// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Files for their owner's eyes only. On Linux by their mode; on Windows a file takes its folder's
// access list, the user's own in %APPDATA% or the one the user gave the program's folder, so
// there is nothing to do.
namespace OwnerOnly {

// Made empty for its owner alone unless something stands there already: a replacement keeps the
// mode it finds.
void create(const QString &path);
// An existing file of the user's open to others is closed up.
void restrict(const QString &path);

} // namespace OwnerOnly
