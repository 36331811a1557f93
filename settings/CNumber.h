// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// strtod in the C locale, whatever the user's is: strtod_l on Linux, _strtod_l on Windows.
namespace CNumber {
double strtod(const char *text, char **end);
}
