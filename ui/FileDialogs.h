// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The program's file dialogs. They tell a file's kind by its name alone: a dialog that looked
// inside the files it lists would open and close the history's -wal and -shm when it shows their
// folder, and closing any descriptor of a file ends every lock the process holds on it, SQLite's
// among them.
namespace FileDialogs {
// A file to write, "name" proposed in the user's documents; "chosen" is the filter shown first and,
// after the dialog, the one the user took. Empty when cancelled.
QString saveFile(QWidget *parent, const QString &title, const QString &name, const QStringList &filters,
                 QString *chosen);
// A file to read. Empty when cancelled.
QString openFile(QWidget *parent, const QString &title, const QString &filter);
} // namespace FileDialogs
