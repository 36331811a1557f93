// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/Currency.h"

#include <cstdint>

// One second of the meter as a pure step: the charge, the limit test and whether this tick
// announces the overrun. The window applies the result (looks, sound, save, readouts).
struct TickState
{
    Currency::Raw amount = 0;
    std::int32_t alarmState = 0;
    std::int32_t countdownRanOut = 0;
};

struct TickResult
{
    TickState state;
    // The limit was reached this second: the overrun's sound and notice are due.
    bool overrunDue = false;
    // What the charge moved the amount by, before an overrun takes the limit off it.
    Currency::Raw moved = 0;
    bool warn = false; // set by the meter, not by stepTick
};

// secondCost is costPerSecond * Currency::Scale in extended precision, not rounded by itself.
TickResult stepTick(const TickState &before, Currency::Raw limit, long double secondCost, bool countDown);

long double secondCost(double costPerSecond);
