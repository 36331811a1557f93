// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/Keys.h"

#include <iterator>

static_assert(std::size(Keys::All) == 32, "the settings file has thirty-two keys");
