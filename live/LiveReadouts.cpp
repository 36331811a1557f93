// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/LiveReadouts.h"

#include <QJsonDocument>
#include <QJsonObject>

// Builds the JSON text of the readouts for the views, as one compact object in which the look is a
// lower-case word, not its enum number.
QString LiveReadouts::lookName(MeterLook look)
{
    switch (look) {
    case MeterLook::Warning:
        return QStringLiteral("warning");
    case MeterLook::Overrun:
        return QStringLiteral("overrun");
    case MeterLook::Normal:
        // Leaves the switch for the final return, so a value outside the enum gives "normal" too.
        break;
    }
    return QStringLiteral("normal");
}

QByteArray LiveReadouts::json() const
{
    const QJsonObject o{
        {QStringLiteral("moneyHeader"), moneyHeader}, {QStringLiteral("money"), money},
        {QStringLiteral("timeHeader"), timeHeader},   {QStringLiteral("time"), time},
        {QStringLiteral("moneyShown"), moneyShown},   {QStringLiteral("look"), lookName(look)},
        {QStringLiteral("running"), running}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
