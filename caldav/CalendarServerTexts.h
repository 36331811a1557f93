// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/Texts.h"

#include <QCoreApplication>
#include <QString>

// The calendar server's words: the dialog, the state it is in, and the meeting it arms.
namespace Texts {

// Holds the German source texts for the calendar dialog, its states and its errors, and builds the
// two questions asked about a meeting that has begun. The constants are only marked by
// QT_TRANSLATE_NOOP, which yields the literal unchanged; the two functions translate at the moment
// they are called. The source text and the context "Texts" together are the key into the
// translations, so rewording a string here loses its translation until the catalogues follow.
inline constexpr Text calendarServerMenu{QT_TRANSLATE_NOOP("Texts", "Ka&lender…")};
// Unlike the menu text it has no ampersand, which in a Qt menu makes the letter after it the
// access key.
inline constexpr Text calendarServerTitle{QT_TRANSLATE_NOOP("Texts", "Kalender")};
inline constexpr Text calendarServerAddress{QT_TRANSLATE_NOOP("Texts", "Adresse:")};
inline constexpr Text calendarServerUser{QT_TRANSLATE_NOOP("Texts", "Benutzer:")};
inline constexpr Text calendarServerPassword{QT_TRANSLATE_NOOP("Texts", "Passwort:")};
inline constexpr Text calendarServerFind{QT_TRANSLATE_NOOP("Texts", "Kalender suchen")};
inline constexpr Text calendarServerChoice{QT_TRANSLATE_NOOP("Texts", "Kalender:")};
inline constexpr Text calendarServerArm{QT_TRANSLATE_NOOP("Texts", "Zu Beginn eines Termins:")};
inline constexpr Text calendarServerArmAsk{QT_TRANSLATE_NOOP("Texts", "fragen")};
inline constexpr Text calendarServerArmStart{QT_TRANSLATE_NOOP("Texts", "starten")};
inline constexpr Text calendarServerOff{QT_TRANSLATE_NOOP("Texts", "Kein Kalender")};
inline constexpr Text calendarServerSearching{QT_TRANSLATE_NOOP("Texts", "Suche Kalender …")};
inline constexpr Text calendarServerFound{QT_TRANSLATE_NOOP("Texts", "%1 Kalender gefunden.")};
inline constexpr Text calendarServerWatching{
    QT_TRANSLATE_NOOP("Texts", "Verbunden: %1 Termine heute und morgen.")};
// A translation may reorder %1 and %2 but must keep both, since arguments are matched by number.
inline constexpr Text calendarServerNext{QT_TRANSLATE_NOOP("Texts", "Nächster Termin: %1 um %2")};
inline constexpr Text calendarServerNoAddress{
    QT_TRANSLATE_NOOP("Texts", "Bitte eine Adresse angeben (https://…).")};
// The marker takes the loader's reason; CalendarServer::ready() sends this text under
// Problem::Status without going through message().
inline constexpr Text calendarServerNoModule{
    QT_TRANSLATE_NOOP("Texts", "Der Kalender ist nicht verfügbar: %1")};

// What went wrong, in the user's words.
inline constexpr Text calendarServerAway{
    QT_TRANSLATE_NOOP("Texts", "Kalenderserver nicht erreichbar; neuer Versuch später.")};
inline constexpr Text calendarServerRefused{
    QT_TRANSLATE_NOOP("Texts", "Der Kalenderserver lehnt Benutzer oder Passwort ab.")};
// The marker takes the host alone, not the whole address.
inline constexpr Text calendarServerInsecure{QT_TRANSLATE_NOOP(
    "Texts", "Der Kalender %1 ist nicht verschlüsselt (https:// nötig außer auf diesem Rechner).")};
inline constexpr Text calendarServerNotCalDav{
    QT_TRANSLATE_NOOP("Texts", "Unter dieser Adresse ist kein CalDAV-Kalender.")};
inline constexpr Text calendarServerTooLarge{
    QT_TRANSLATE_NOOP("Texts", "Die Antwort des Kalenderservers ist zu groß.")};
inline constexpr Text calendarServerMalformed{
    QT_TRANSLATE_NOOP("Texts", "Die Antwort des Kalenderservers ist unlesbar.")};
// Also what message() falls back to for a problem its switch does not return on.
inline constexpr Text calendarServerStatus{
    QT_TRANSLATE_NOOP("Texts", "Der Kalenderserver antwortet mit %1.")};

// The meeting at its start.
inline QString calendarServerStartsNow(const QString &meeting, int people)
{
    // The singular is a sentence of its own with the 1 written in; 0 takes the plural, as 5 does:
    // "… – 5 Personen. Starten?"
    return people == 1
               ? QCoreApplication::translate("Texts", "%1 beginnt jetzt – 1 Person. Starten?").arg(meeting)
               : QCoreApplication::translate("Texts", "%1 beginnt jetzt – %2 Personen. Starten?")
                     .arg(meeting)
                     .arg(people);
}
inline QString calendarServerLate(qint64 minutes)
{
    // Expects whole minutes, whereas MeetingArming::Due counts seconds: 150 seconds late is 2
    // here. 0 takes the plural form.
    return minutes == 1
               ? QCoreApplication::translate("Texts",
                                             "Die Besprechung läuft seit 1 Minute: ab Beginn zählen?")
               : QCoreApplication::translate("Texts",
                                             "Die Besprechung läuft seit %1 Minuten: ab Beginn zählen?")
                     .arg(minutes);
}

} // namespace Texts
