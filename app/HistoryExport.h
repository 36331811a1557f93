// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QStringList>

// "tarvo --export-csv FILE [--from DATE] [--to DATE]": the history's rows that start in the days
// from .. to (local time, both included; yyyy-MM-dd) as CSV into FILE ("-": standard output),
// without a display; never into one of the files named (the program's own). Returns the exit code:
// 0 done, 1 not written (refused or failed), 2 the arguments are wrong.
namespace HistoryExport {
int run(const QStringList &arguments, const QString &historyPath, const QStringList &ownFiles);
}
