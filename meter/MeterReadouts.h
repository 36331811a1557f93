// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/Currency.h"
#include "meter/MeterState.h"

#include <QByteArray>
#include <QLocale>
#include <QObject>
#include <QString>

#include <cstdint>
#include <optional>

class MeterRun;

// What the readouts show, and nothing more: every view of the meter (the window, the page in a
// browser, the second screen, the bus) shows this. No rate, budget or attendee count ever goes in.
struct MeterReadouts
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
    // The currency the money is in: the run's (an ISO 4217 code).
    QString currency = QStringLiteral("EUR");
    // The meeting the run counts, once one was taken.
    QString meeting = {};

    bool operator==(const MeterReadouts &) const = default;
    // Whether the texts and their look are the same: what a view that shows no numbers and no
    // meeting would draw alike.
    bool showsAlike(const MeterReadouts &other) const;

    // One line of JSON, as the live view's page takes it.
    QByteArray json() const;
    static QString lookName(MeterLook look);

    // The two headers: the direction's (the money left or spent, the time left or passed), or the
    // overrun's.
    struct Headers
    {
        QString money;
        QString time;
    };
    static Headers headers(MeterLook look, bool countDown);

    // The readouts of the meter as it stands, in the locale's forms.
    static MeterReadouts of(const MeterRun &meter, const QLocale &locale);
};

// The meter's signals turned into its readouts: changed() once for each change of what they show,
// never for a signal that left them as they were. Every view connects here, once; none asks the
// meter for its texts.
class MeterReadoutsFeed : public QObject
{
    Q_OBJECT
  public:
    MeterReadoutsFeed(const MeterRun &meter, const QLocale &locale, QObject *parent = nullptr);

    const MeterReadouts &current() const { return m_current; }

  Q_SIGNALS:
    void changed(const MeterReadouts &readouts);

  private:
    void update();

    const MeterRun &m_meter;
    QLocale m_locale;
    MeterReadouts m_current;
};
