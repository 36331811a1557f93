// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>

// One stretch of counting, as the history keeps it: from a start of the clock to its stop (or to
// the overrun, whose excess is a stretch of its own).
struct RunRecord
{
    std::int64_t id = 0;         // given by the history when written
    QString uid;                 // the row's own name, made when its stretch began: written once
    QDateTime start;             // UTC
    QDateTime end;               // UTC
    std::int64_t seconds = 0;    // ticks counted
    bool timeLimit = false;      // the mode: time limit, else budget
    bool countDown = false;      // the direction
    std::int64_t hourlyRate = 0; // ten-thousandths, per attendee
    std::int32_t attendees = 1;
    std::int64_t money = 0; // ten-thousandths counted in the stretch
    bool excess = false;    // counted past the limit
    QString note;

    bool operator==(const RunRecord &) const = default;
};
