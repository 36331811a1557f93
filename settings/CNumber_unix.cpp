// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CNumber.h"

#include <cstdlib>
#include <locale.h>

namespace CNumber {

double strtod(const char *text, char **end)
{
    // Made on the first call and kept for all later ones; C++ guards this initialisation between
    // threads.
    static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return ::strtod_l(text, end, c);
}

} // namespace CNumber
