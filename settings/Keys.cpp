// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Keys.h"

#include <iterator>

// Breaks the build when Keys::All changes size without this count.
static_assert(std::size(Keys::All) == 35, "the settings file has thirty-five keys");
