// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/CNumber.h"

#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace CNumber {

double strtod(const char *text, char **end)
{
    // Made on the first call and kept for all later ones; C++ guards this initialisation between
    // threads.
    static const _locale_t c = ::_create_locale(LC_ALL, "C");
    return ::_strtod_l(text, end, c);
}

} // namespace CNumber
