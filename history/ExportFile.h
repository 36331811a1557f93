// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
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

// The data made while it is written, after every check: `feed` hands it over in pieces through
// `put` (false: the file takes no more, stop) and says why it could not make all of it, if so.
// Then nothing of it stays but in a pipe or a terminal, and that is the answer.
using Put = std::function<bool(const char *data, qsizetype size)>;
using Feed = std::function<std::optional<QString>(const Put &put)>;
std::optional<QString> write(const QString &file, const Feed &feed, const QStringList &own);

} // namespace ExportFile
