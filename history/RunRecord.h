// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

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
    std::int64_t hourlyRate = 0; // ten-thousandths, per attendee; 0 when charged by roles
    std::int32_t attendees = 1;  // the people it charged
    // Charged by roles: their rates times their people, summed, in ten-thousandths per hour. No
    // person's rate is kept.
    std::optional<std::int64_t> rolesRate;
    std::int64_t money = 0; // ten-thousandths counted in the stretch
    bool excess = false;    // counted past the limit
    QString note;
    QString currency = QStringLiteral("EUR"); // the ISO 4217 code every amount of the row is in

    // What an hour cost with all its people (the largest amount where that leaves the range).
    std::int64_t perHour() const { return perHourOf(hourlyRate, attendees, rolesRate); }
    static std::int64_t perHourOf(std::int64_t hourlyRate, std::int32_t attendees,
                                  const std::optional<std::int64_t> &rolesRate)
    {
        if (rolesRate)
            return *rolesRate;
        std::int64_t product = 0;
        return __builtin_mul_overflow(hourlyRate, static_cast<std::int64_t>(attendees), &product)
                   ? ((hourlyRate < 0) != (attendees < 0) ? std::numeric_limits<std::int64_t>::min()
                                                          : std::numeric_limits<std::int64_t>::max())
                   : product;
    }

    bool operator==(const RunRecord &) const = default;
};

// A row as an export takes it straight from the database: its times as UTC milliseconds and its
// note as UTF-8, valid only until the next row is read.
struct StoredRun
{
    std::int64_t startMs = 0;
    std::int64_t endMs = 0;
    std::int64_t seconds = 0;
    bool timeLimit = false;
    bool countDown = false;
    std::int64_t hourlyRate = 0;
    std::int32_t attendees = 1;
    std::optional<std::int64_t> rolesRate;
    std::int64_t money = 0;
    bool excess = false;
    std::string_view note;
    std::string_view currency = "EUR";
};
