#include "settings/Keys.h"

#include <iterator>

static_assert(std::size(Keys::All) == 14, "the settings file has fourteen keys");
