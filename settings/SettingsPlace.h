// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the settings file's place asks of the system (SettingsPath_unix.cpp, SettingsPath_win.cpp).
namespace SettingsPlace {

// The file beside the program can be written and its folder takes the new one.
bool replaceable(const QString &file, const QString &folder);
// A folder of this user's own, which takes new files.
bool usersOwn(const QString &folder);
// Where this user's own settings go when the program's folder is not for them.
QString usersFolder();

} // namespace SettingsPlace
