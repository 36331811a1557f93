// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLocale;

// Qt's own texts in the user's language ("Strg+A" in menus, "Abbrechen" on buttons), from the
// translations that come with Qt. Our own texts are German constants and need none.
namespace QtTranslations {
// True when a catalog for the locale was found and installed.
bool load(const QLocale &locale);
} // namespace QtTranslations
