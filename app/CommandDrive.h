// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// The command line's parts that differ by system: whether there is a display, and how the running
// copy is reached (the session bus on Linux, the session door on Windows).
namespace CommandLine {

// A text of the command line's in the chosen language; the choice installed (an application
// object must be there); a line on the error output.
QString tr(const char *text);
void speakChosenLanguage();
void say(const QString &line);

// Where the answers go: a window program on Windows has no console of its own, so it takes the one
// it was started from, if any; on Linux nothing to do.
void attachOutput();

// A display Qt can use; otherwise false with why in `why`.
bool displayNamed(const char **why);
void sayNoDisplay(const char *why);

// A command to the running copy: --start, --pause, --restart, --status, or --ics with `path`. None
// runs: exit 1, except for --start and a calendar, which then start this program (askStartMeter,
// askCalendar) and go to it.
std::optional<int> drive(int argc, char *argv[], const char *option, const QString &path = {});

void askStartMeter();
void askCalendar(const QString &path);

} // namespace CommandLine
