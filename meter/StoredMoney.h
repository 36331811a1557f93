// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/Currency.h"
#include "settings/IniFile.h"
#include "settings/Keys.h"

// Money keys of section "Default" as Currency: stored in currency units, read back to raw units.
namespace Ini {

// A stored value that does not fit reads like an unparsable one, and so does a default that does
// not fit: then the result is 0.
Currency::Raw readMoney(const TIniFile &ini, const Keys::Key &key, double fallbackUnits);
inline Currency::Raw readMoney(const TIniFile &ini, const Keys::Key &key)
{
    return readMoney(ini, key, key.defaultValue);
}

inline void writeMoney(TIniFile &ini, const Keys::Key &key, Currency::Raw value)
{
    ini.WriteFloat(Keys::Section, key.Name(), Currency::toUnits(value));
}

// True when the amount fits the meter and its text in the file reads back as the same money.
bool storableMoney(double units);

} // namespace Ini
