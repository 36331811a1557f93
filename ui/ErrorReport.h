// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The default error report: a message box that does not block the event loop, so the meter and
// everything else go on while it is shown.
namespace ErrorReport {
void show(QWidget *parent, const QString &message);
// The same after the current action; after the message on screen, if one is.
void showLater(QWidget *parent, const QString &message);
// The same, waiting until it is closed: for a report just before the program ends.
void showAndWait(QWidget *parent, const QString &message);
} // namespace ErrorReport
