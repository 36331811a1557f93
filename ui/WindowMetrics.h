// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The window's fixed measures, in pixels.
namespace WindowMetrics {

constexpr int HeaderHeight = 30;
constexpr int SetupMargin = 3;
constexpr int SetupHeight = 100;
constexpr int StatusBarHeight = 17;
constexpr int StatusBarMargin = 3;
constexpr int MinReadoutHeight = 50;
// A readout lower than this is not fitted (its text keeps the face's default height): while the
// strip shows, the window grows to keep both readouts at least this high.
constexpr int FitLeastHeight = 100;
constexpr int MinSizerHeight = 50;
// The least outer size of the window, frame and title bar included.
constexpr int MinOuterWidth = 410;
constexpr int MinOuterHeight = 410;

} // namespace WindowMetrics
