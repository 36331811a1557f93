// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <utility>

// What the history asks of the system about its files (HistoryFiles_unix.cpp, _win.cpp).
namespace HistoryFiles {

// What the file is, wherever it is named from: its device and file number.
std::optional<std::pair<quint64, quint64>> fileId(const QString &path);

// The history and what SQLite keeps beside it are the user's alone: money and notes.
void keepPrivate(const QString &path);
// Another process has the database open in WAL mode: it holds SQLite's lock on the -shm's
// "dead man switch" byte (128, on Linux and on Windows).
bool heldElsewhere(const QString &path);

} // namespace HistoryFiles
