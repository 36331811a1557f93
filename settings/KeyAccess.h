// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "settings/IniFile.h"
#include "settings/Keys.h"

// Typed access to the keys of section "Default" through the one settings file; money keys are
// the meter's (meter/StoredMoney.h).
namespace Ini {

inline std::int32_t readInteger(const TIniFile &ini, const Keys::Key &key)
{
    return ini.ReadInteger(Keys::Section, key.Name(), static_cast<std::int32_t>(key.defaultValue));
}
inline std::int32_t readInteger(const TIniFile &ini, const Keys::Key &key, std::int32_t fallback)
{
    return ini.ReadInteger(Keys::Section, key.Name(), fallback);
}
// An integer that must lie in [least, most]: one outside reads like an unparsable one.
inline std::int32_t readInteger(const TIniFile &ini, const Keys::Key &key, std::int32_t least,
                                std::int32_t most)
{
    const std::int32_t value = readInteger(ini, key);
    return value < least || value > most ? static_cast<std::int32_t>(key.defaultValue) : value;
}
inline bool readBool(const TIniFile &ini, const Keys::Key &key)
{
    return ini.ReadBool(Keys::Section, key.Name(), key.defaultValue != 0);
}
inline double readNumber(const TIniFile &ini, const Keys::Key &key)
{
    return ini.ReadFloat(Keys::Section, key.Name(), key.defaultValue);
}

inline void writeInteger(TIniFile &ini, const Keys::Key &key, std::int32_t value)
{
    ini.WriteInteger(Keys::Section, key.Name(), value);
}
inline void writeBool(TIniFile &ini, const Keys::Key &key, bool value)
{
    ini.WriteBool(Keys::Section, key.Name(), value);
}
inline void writeNumber(TIniFile &ini, const Keys::Key &key, double value)
{
    ini.WriteFloat(Keys::Section, key.Name(), value);
}

} // namespace Ini
