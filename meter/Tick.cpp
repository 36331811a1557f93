// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/Tick.h"

#include "meter/MeterState.h"

long double secondCost(double costPerSecond)
{
    return static_cast<long double>(costPerSecond) * Currency::Scale;
}

TickResult stepTick(const TickState &before, Currency::Raw limit, long double cost, bool countDown)
{
    TickResult r{before, false};
    TickState &s = r.state;
    // An amount that would leave the raw range stays where it is.
    if (countDown && s.alarmState == AlarmNone) {
        s.amount = Currency::roundRaw(static_cast<long double>(s.amount) - cost).value_or(s.amount);
        r.moved = before.amount - s.amount;
        if (s.amount <= 0) {
            // Run out: from here the meter counts the money beyond the limit, up from what this
            // second charged past it.
            s.amount = -s.amount;
            s.alarmState = AlarmDue;
            s.countdownRanOut = 1;
        }
    } else {
        s.amount = Currency::roundRaw(cost + static_cast<long double>(s.amount)).value_or(s.amount);
        r.moved = s.amount - before.amount;
        if (s.amount >= limit && s.alarmState == AlarmNone)
            s.alarmState = LimitReached;
    }
    if (s.alarmState == LimitReached) {
        if (s.countdownRanOut == 0) {
            // Both fit the raw range; the difference may not, and then the excess is not taken.
            Currency::Raw excess = 0;
            if (!__builtin_sub_overflow(s.amount, limit, &excess))
                s.amount = excess;
        }
        s.alarmState = AlarmDue;
    }
    if (s.alarmState == AlarmDue) {
        s.alarmState = AlarmGiven;
        r.overrunDue = true;
    }
    return r;
}
