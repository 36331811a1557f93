// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The calendar server's words: the dialog, the state it is in, and the meeting it arms.
namespace Texts {

inline const QString calendarServerMenu = QStringLiteral("Ka&lender…");
inline const QString calendarServerTitle = QStringLiteral("Kalender");
inline const QString calendarServerAddress = QStringLiteral("Adresse:");
inline const QString calendarServerUser = QStringLiteral("Benutzer:");
inline const QString calendarServerPassword = QStringLiteral("Passwort:");
inline const QString calendarServerFind = QStringLiteral("Kalender suchen");
inline const QString calendarServerChoice = QStringLiteral("Kalender:");
inline const QString calendarServerArm = QStringLiteral("Zu Beginn eines Termins:");
inline const QString calendarServerArmAsk = QStringLiteral("fragen");
inline const QString calendarServerArmStart = QStringLiteral("starten");
inline const QString calendarServerOff = QStringLiteral("Kein Kalender");
inline const QString calendarServerSearching = QStringLiteral("Suche Kalender …");
inline const QString calendarServerFound = QStringLiteral("%1 Kalender gefunden.");
inline const QString calendarServerWatching = QStringLiteral("Verbunden: %1 Termine heute und morgen.");
inline const QString calendarServerNext = QStringLiteral("Nächster Termin: %1 um %2");
inline const QString calendarServerNoAddress = QStringLiteral("Bitte eine Adresse angeben (https://…).");
inline const QString calendarServerNoModule = QStringLiteral("Der Kalender ist nicht verfügbar: %1");

// What went wrong, in the user's words.
inline const QString calendarServerAway = QStringLiteral("Kalenderserver nicht erreichbar; neuer Versuch später.");
inline const QString calendarServerRefused = QStringLiteral("Der Kalenderserver lehnt Benutzer oder Passwort ab.");
inline const QString calendarServerInsecure =
    QStringLiteral("Der Kalender %1 ist nicht verschlüsselt (https:// nötig außer auf diesem Rechner).");
inline const QString calendarServerNotCalDav = QStringLiteral("Unter dieser Adresse ist kein CalDAV-Kalender.");
inline const QString calendarServerTooLarge = QStringLiteral("Die Antwort des Kalenderservers ist zu groß.");
inline const QString calendarServerMalformed = QStringLiteral("Die Antwort des Kalenderservers ist unlesbar.");
inline const QString calendarServerStatus = QStringLiteral("Der Kalenderserver antwortet mit %1.");

// The meeting at its start.
inline QString calendarServerStartsNow(const QString &meeting, int people)
{
    return people == 1 ? QStringLiteral("%1 beginnt jetzt – 1 Person. Starten?").arg(meeting)
                       : QStringLiteral("%1 beginnt jetzt – %2 Personen. Starten?").arg(meeting).arg(people);
}
inline QString calendarServerLate(qint64 minutes)
{
    return minutes == 1 ? QStringLiteral("Die Besprechung läuft seit 1 Minute: ab Beginn zählen?")
                        : QStringLiteral("Die Besprechung läuft seit %1 Minuten: ab Beginn zählen?").arg(minutes);
}

} // namespace Texts
