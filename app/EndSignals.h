// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class QObject;

// The system's demands to end, brought to the event loop: SIGTERM, SIGINT and SIGHUP on Linux;
// on Windows the console's Ctrl+C, Ctrl+Break and close, and the session's log-off and shut-down
// where the program has a console. Caught from catchThem() on; one that comes before deliverTo()
// waits for it. `onEnd` runs on context's thread.
namespace EndSignals {
void catchThem();
void deliverTo(QObject *context, std::function<void()> onEnd);
} // namespace EndSignals
