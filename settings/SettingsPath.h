#pragma once

#include <QString>

namespace SettingsPath {

// The program file's path with its extension replaced by ".ini" (appended when it has none).
QString besideProgram(const QString &programFile);

// Beside the program when that folder can take the file or already holds it; otherwise tarvo.ini
// in the user's configuration folder, as for an installed copy.
QString forProgram(const QString &programFile);

} // namespace SettingsPath
