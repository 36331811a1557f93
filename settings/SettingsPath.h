// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace SettingsPath {

// The program file's path with its extension replaced by ".ini" (appended when it has none).
QString besideProgram(const QString &programFile);

// Folders where programs are installed for everyone: a program there is an installed copy, also for
// root, who owns them and can write them.
QStringList systemFolders();

// Beside the program when a file there already serves this user (it exists and can be replaced), or
// when the program runs from a folder of the user's own (a build tree, an unpacked copy) that is no
// system folder. Otherwise tarvo.ini in the user's configuration folder, which starts as a copy of an
// unwritable file beside the program. An installed program never gets a file beside itself.
QString forProgram(const QString &programFile, const QStringList &installFolders = systemFolders());

} // namespace SettingsPath
