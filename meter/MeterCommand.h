// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the meter is asked from outside the window: the bus, the live view's remote and the command
// line speak this, and each command runs as the menu's item of that name does ("Start", "Warten",
// "Neustart"; Show brings the window to the front).
enum class MeterCommand { Start, Pause, Restart, Show };
