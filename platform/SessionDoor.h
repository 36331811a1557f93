// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Windows: the local socket (a named pipe) where the running copy takes commands: a second copy's
// knock, the command line's verbs. Named for the user and the session, as the one-copy marker is,
// so another session's copy has a door of its own; the server lets no other user in.
namespace SessionDoor {

QString name();

// One line sent, one line back: "Show", "Start", "Pause", "Restart", "Status", "OpenCalendar PATH";
// the answer "ok", "ok\tLOOK\tMONEY\tTIME" for the status, or "refused\tMESSAGE".
constexpr qsizetype MaxLine = 64 * 1024;

} // namespace SessionDoor
