#pragma once

#include "meter/Currency.h"

#include <cstdint>
#include <memory>

class TIniFile;

// The alarm states of a run. AlarmDue and LimitReached live only inside one tick, unless the
// settings file was edited by hand.
enum AlarmState : std::int32_t { AlarmNone = 0, AlarmGiven = 1, AlarmDue = 2, LimitReached = 3 };

// The one record of the meter. It does not compute anything; the window's operations do.
struct MeterState
{
    Currency::Raw amount = 0;
    Currency::Raw hourlyRate = 0;
    Currency::Raw limit = 0;
    double alarmHours = 0;
    double alarmMinutes = 0;
    double costPerSecond = 0;
    std::int32_t splitPercent = 0;
    std::unique_ptr<TIniFile> settingsFile;
};
