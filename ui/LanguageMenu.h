// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/LanguagePreferences.h"
#include "resources/Texts.h"

class QWidget;

// The language of the texts, chosen in the menu. It is in force from the next start: every text of
// the window, its dialogs, the live page and the notices is then made in it, and the window's
// layout is measured for it from the first.
namespace LanguageMenu {

struct Item
{
    LanguagePreferences::Choice choice;
    const char *name; // the menu item's object name
    const Texts::Text &caption;
};
inline const Item items[] = {
    {LanguagePreferences::Choice::German, "SpracheDeutsch1", Texts::languageGerman},
    {LanguagePreferences::Choice::English, "SpracheEnglish1", Texts::languageEnglish},
    {LanguagePreferences::Choice::System, "SpracheSystem1", Texts::languageSystem},
};

// Says, in the language chosen, that it shows from the next start: a box that does not wait.
void tellFromNextStart(LanguagePreferences::Choice chosen, QWidget *over);

} // namespace LanguageMenu
