// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterState.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

// What the window's readouts show, and nothing more: the views away from the window (the page in
// a browser, the second screen) show this. No rate, budget or attendee count ever goes in.
struct LiveReadouts
{
    QString moneyHeader;
    QString money;
    QString timeHeader;
    QString time;
    // Time-limit mode shows the time alone.
    bool moneyShown = true;
    MeterLook look = MeterLook::Normal;
    bool running = false;
    // The same as numbers, for scripts: the money in ten-thousandths, the time's whole seconds
    // (none where it reads "--:--:--").
    Currency::Raw moneyRaw = 0;
    std::optional<std::int64_t> seconds = 0;

    bool operator==(const LiveReadouts &) const = default;

    // One line of JSON, as the page takes it.
    QByteArray json() const;
    static QString lookName(MeterLook look);
};
