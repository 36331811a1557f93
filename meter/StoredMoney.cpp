// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/StoredMoney.h"

#include "settings/ValueForms.h"

namespace Ini {

Currency::Raw readMoney(const TIniFile &ini, const Keys::Key &key, double fallbackUnits)
{
    // Missing, unparsable and too large all fall through to the fallback, which is converted the
    // same way and may itself not fit.
    const QString text = ini.ReadString(Keys::Section, key.Name(), QString());
    if (!text.isEmpty()) {
        if (const auto value = ValueForms::parseNumber(text, ini.locale())) {
            if (const auto raw = Currency::fromUnits(*value))
                return *raw;
        }
    }
    return Currency::fromUnits(fallbackUnits).value_or(0);
}

bool storableMoney(double units)
{
    const auto raw = Currency::fromUnits(units);
    if (!raw)
        return false;
    // Writes and reads the text as the file would, then compares raw values, so a difference in
    // the double too small to change the money does not count.
    const auto back =
        ValueForms::parseNumber(ValueForms::formatNumber(Currency::toUnits(*raw), QLocale::c()));
    return back && Currency::fromUnits(*back) == raw;
}

} // namespace Ini
