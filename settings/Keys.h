// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The keys of the settings file, declared once. Every key lives in section "Default".
namespace Keys {

struct Key
{
    const char16_t *name;
    // The plain default. Remain and RTime have none of their own: their readers pass the budget or
    // the time-limit value.
    double defaultValue;

    QString Name() const { return QString::fromUtf16(name); }
};

inline const QString Section = QStringLiteral("Default");

inline constexpr Key Split{u"Split", 50};
inline constexpr Key HourlyRate{u"HourlyRate", 25};
inline constexpr Key Budget{u"Budget", 25};
inline constexpr Key TrayClose{u"TrayClose", 0};
inline constexpr Key Clickstart{u"Clickstart", 0};
inline constexpr Key Hour{u"Hour", 0};
inline constexpr Key Min{u"Min", 15};
inline constexpr Key Timestop{u"Timestop", 0};
inline constexpr Key Remain{u"Remain", 0};
inline constexpr Key BAlarm{u"BAlarm", 0};
inline constexpr Key RTime{u"RTime", 0};
inline constexpr Key TAlarm{u"TAlarm", 0};
inline constexpr Key TimeReset{u"TimeReset", 1};
inline constexpr Key CountDown{u"CountDown", 1};
inline constexpr Key Attendees{u"Attendees", 1};
inline constexpr Key Warning{u"Warning", 0};
inline constexpr Key OnTop{u"OnTop", 0};
// The live view: on, on every address rather than this machine's only, its port and the remote's
// key (text); the second screen, and the name of the screen it was on (text).
inline constexpr Key LiveView{u"LiveView", 0};
inline constexpr Key LiveViewLan{u"LiveViewLan", 0};
inline constexpr Key LiveViewPort{u"LiveViewPort", 8733};
inline constexpr Key LiveViewKey{u"LiveViewKey", 0};
inline constexpr Key SecondScreen{u"SecondScreen", 0};
inline constexpr Key SecondScreenName{u"SecondScreenName", 0};
// The meeting the run counts, taken from a calendar (text, percent-encoded): its rows' note.
inline constexpr Key Note{u"Note", 0};
// The team's history: the server's address without a password (text), the name the rows carry in
// the team (text; the login name when none), and this history's own name among the team's, made
// once (text).
inline constexpr Key TeamServer{u"TeamServer", 0};
inline constexpr Key TeamName{u"TeamName", 0};
inline constexpr Key TeamSource{u"TeamSource", 0};
inline constexpr Key TeamMachine{u"TeamMachine", 0};
// The language of the texts: de, en or system.
inline constexpr Key Language{u"Language", 0};
// The CalDAV calendar: its address without a password (text), the user (text), and what a
// meeting's start does: 0 asks, 1 starts.
inline constexpr Key CalendarServer{u"CalendarServer", 0};
inline constexpr Key CalendarUser{u"CalendarUser", 0};
inline constexpr Key CalendarArm{u"CalendarArm", 0};
// The currency the next run counts in (an ISO 4217 code, text; EUR when missing), and the one each
// stored run was counted in (EUR when missing: an older file's run).
inline constexpr Key CurrencyCode{u"Currency", 0};
inline constexpr Key BCurrency{u"BCurrency", 0};
inline constexpr Key TCurrency{u"TCurrency", 0};

inline constexpr Key All[] = {Split,       HourlyRate,   Budget,           TrayClose,   Clickstart,
                              Hour,        Min,          Timestop,         Remain,      BAlarm,
                              RTime,       TAlarm,       TimeReset,        CountDown,   Attendees,
                              Warning,     OnTop,        LiveView,         LiveViewLan, LiveViewPort,
                              LiveViewKey, SecondScreen, SecondScreenName, Note,
                              TeamServer,  TeamName,     TeamSource,
                              TeamMachine, Language,     CalendarServer,   CalendarUser, CalendarArm,
                              CurrencyCode, BCurrency,   TCurrency};

} // namespace Keys
