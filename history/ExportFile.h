// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Where an export writes, and only there. The program's own files (the history, its -wal and -shm,
// the settings file, the program itself) are refused by what they are (device and inode), whatever
// name reaches them; a link is never followed; a new name is made anew (O_EXCL), never opened if
// something stands there by then; an existing regular file of the user's is replaced whole through
// a file of ours beside it; a pipe or a terminal is written in place and stays what it is.
namespace ExportFile {

// The files a history's export never writes: the history beside the settings file and what SQLite
// keeps beside it, the settings file, and the program.
QStringList ownFiles(const QString &historyPath, const QString &settingsPath, const QString &programPath);

// Writes the data to the file; nothing when it is written, else why not (a sentence in German,
// the file named).
std::optional<QString> write(const QString &file, const QByteArray &data, const QStringList &own);

} // namespace ExportFile
