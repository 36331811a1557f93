// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/MeterReadouts.h"

#include "meter/MeterRun.h"
#include "meter/MeterTexts.h"
#include "resources/Texts.h"

#include <QJsonDocument>
#include <QJsonObject>

// Turns the meter's state into one snapshot of texts and numbers and passes it on when it differs
// from the last. of() fills the snapshot from the MeterRun; the feed holds the latest, rebuilds it
// on the meter's signals and emits changed() if any field differs. json() carries just the fields
// showsAlike() compares, so snapshots that show alike give the same line.
bool MeterReadouts::showsAlike(const MeterReadouts &other) const
{
    return moneyHeader == other.moneyHeader && money == other.money && timeHeader == other.timeHeader &&
           time == other.time && moneyShown == other.moneyShown && look == other.look && running == other.running;
}

QString MeterReadouts::lookName(MeterLook look)
{
    switch (look) {
    case MeterLook::Warning:
        return QStringLiteral("warning");
    case MeterLook::Overrun:
        return QStringLiteral("overrun");
    case MeterLook::Normal:
        break;
    }
    return QStringLiteral("normal");
}

QByteArray MeterReadouts::json() const
{
    const QJsonObject o{
        {QStringLiteral("moneyHeader"), moneyHeader}, {QStringLiteral("money"), money},
        {QStringLiteral("timeHeader"), timeHeader},   {QStringLiteral("time"), time},
        {QStringLiteral("moneyShown"), moneyShown},   {QStringLiteral("look"), lookName(look)},
        {QStringLiteral("running"), running}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

MeterReadouts::Headers MeterReadouts::headers(MeterLook look, bool countDown)
{
    // Tested before the direction: in an overrun, counting down or up makes no difference to the
    // headers.
    if (look == MeterLook::Overrun)
        return {Texts::headerBudgetExceeded, Texts::headerTimeExceeded};
    return countDown ? Headers{Texts::headerRemainingBudget, Texts::headerRemainingTime}
                     : Headers{Texts::headerCost, Texts::headerDuration};
}

MeterReadouts MeterReadouts::of(const MeterRun &meter, const QLocale &locale)
{
    MeterReadouts r;
    r.look = meter.look();
    const Headers h = headers(r.look, meter.choices().countDown);
    r.moneyHeader = h.money;
    r.timeHeader = h.time;
    r.money = meter.moneyText(locale);
    r.time = meter.remainingTimeText(locale);
    r.moneyRaw = meter.state().amount;
    r.currency = meter.currency();
    r.seconds = MeterTexts::remainingSeconds(meter.state().amount, meter.state().costPerSecond);
    // Before a mode is in force, value_or(false) leaves the money shown, as without a time limit.
    r.moneyShown = !meter.modeInForce().value_or(false);
    r.running = meter.running();
    r.meeting = meter.meeting();
    return r;
}

// The first snapshot is taken here without a changed(), so a view has to read current() once
// itself.
MeterReadoutsFeed::MeterReadoutsFeed(const MeterRun &meter, const QLocale &locale, QObject *parent)
    : QObject(parent), m_meter(meter), m_locale(locale), m_current(MeterReadouts::of(meter, locale))
{
    // Every signal that can change what the readouts show; the meeting's name is an input's.
    for (auto signal : {&MeterRun::choicesChanged, &MeterRun::inputsChanged, &MeterRun::lookChanged,
                        &MeterRun::readoutsChanged})
        connect(&meter, signal, this, &MeterReadoutsFeed::update);
    // Connected apart from the loop because this signal carries a bool, so its pointer type
    // differs from the others'.
    connect(&meter, &MeterRun::runningChanged, this, &MeterReadoutsFeed::update);
}

void MeterReadoutsFeed::update()
{
    MeterReadouts now = MeterReadouts::of(m_meter, m_locale);
    // One announce() of the meter can emit several signals: the first brings the new snapshot, the
    // rest find it equal and end here.
    if (now == m_current)
        return;
    // Stored before the signal, so a receiver calling current() meanwhile gets the new readouts.
    m_current = std::move(now);
    Q_EMIT changed(m_current);
}
