// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// What the command line asks before any window: "--version" and "--help" print one short text and
// end the program; "--start", "--pause", "--restart" and "--status" drive the running copy over the
// session bus; "--ics FILE" or "FILE.ics" hands a meeting to it; an option it does not know is
// said and ends the program with 2; without a display the program says so and ends.
// Returns the exit code when the program is to end now.
namespace CommandLine {
std::optional<int> handle(int argc, char *argv[]);

// "--start" found no running copy: this one starts, and its meter with it.
bool startMeterAsked();
// A calendar file named with no running copy: this one starts and takes its meeting.
QString calendarAsked();

// Switched on while the application connects to the display: a display that does not answer
// ends the program with one clear line and the exit code 1.
void reportUnreachableDisplay(bool on);
} // namespace CommandLine
