// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/Currency.h"
#include "meter/CurrencyCodes.h"

#include <QString>
#include <QVector>

#include <cstdint>

// The alarm states of a run. AlarmDue and LimitReached live only inside one tick, unless the
// settings file was edited by hand.
enum AlarmState : std::int32_t { AlarmNone = 0, AlarmGiven = 1, AlarmDue = 2, LimitReached = 3 };

// How the readouts look: over the limit, within the early warning of it, or neither.
enum class MeterLook { Normal, Warning, Overrun };

// A role of the people a run charges: each of them at the role's hourly rate.
struct MeterRole
{
    QString name;
    Currency::Raw hourlyRate = 0;
    std::int32_t people = 0;

    bool operator==(const MeterRole &) const = default;
};

// The record of the meter: the run and the numbers it is measured with.
struct MeterState
{
    Currency::Raw amount = 0;
    Currency::Raw hourlyRate = 0;
    Currency::Raw limit = 0;
    double alarmHours = 0;
    double alarmMinutes = 0;
    double costPerSecond = 0;
    // The hourly rate is per attendee: the meter charges hourlyRate * attendees, unless roles are
    // set, and then the sum of each role's rate times its people.
    std::int32_t attendees = 1;
    QVector<MeterRole> roles;
    std::int32_t alarmState = AlarmNone;
    // The currency the run counts in (an ISO 4217 code): the one chosen when it began. Every amount
    // of the run and its rates are in it; nothing converts.
    QString currency = CurrencyCodes::Default;
    // Set by the tick that found a count-down at zero; never stored.
    std::int32_t countdownRanOut = 0;

    bool operator==(const MeterState &) const = default;
};

// What the user chose in the configuration strip, as the meter uses it. (The window's own choices
// are the window's.)
struct MeterChoices
{
    bool timeLimit = false;          // "Zeitlimit": time-limit mode instead of budget mode
    bool countDown = false;          // "Count Down": down from the limit, else up from zero
    bool timeReset = false;          // "Zeit Reset": entering time-limit mode starts the full limit anew
    double budget = 0;               // the budget as entered, in currency units
    std::int32_t warningMinutes = 0; // "Vorwarnung": minutes before the limit; 0 is none
    QString note;                    // the meeting the run counts (from a calendar): its rows' note
    QString currency = CurrencyCodes::Default; // "Währung": the currency the next run counts in

    bool operator==(const MeterChoices &) const = default;
};
