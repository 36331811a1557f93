// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterCommand.h"

#include <QString>

// The program's names on the session bus, each named once: the meter's object and interface
// (docs/dbus/org.tarvo.Meter.xml), for the program that offers it, the command line that drives it
// and whatever else names the program (its notices, the secret store's entry).
namespace BusNames {

// The program's own name: the meter's service, the desktop entry and its icon, the secret store's
// service.
inline const QString Program = QStringLiteral("org.tarvo.Tarvo");
inline const QString MeterPath = QStringLiteral("/Meter");
inline const QString MeterInterface = QStringLiteral("org.tarvo.Meter");
// OpenCalendar's error for a file that gives no meeting; its message is the one shown.
inline const QString CalendarRefused = QStringLiteral("org.tarvo.Meter.CalendarRefused");
inline const QString OpenCalendar = QStringLiteral("OpenCalendar");

// The interface's method for a command.
inline QString method(MeterCommand command)
{
    switch (command) {
    case MeterCommand::Start:
        return QStringLiteral("Start");
    case MeterCommand::Pause:
        return QStringLiteral("Pause");
    case MeterCommand::Restart:
        return QStringLiteral("Restart");
    case MeterCommand::Show:
        break;
    }
    return QStringLiteral("Show");
}

} // namespace BusNames
