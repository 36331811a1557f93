// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>

// What a calendar server may send us: the bytes of one answer, the nesting of its XML, its
// elements, the events of one calendar, how long an answer may take (a server that drips one byte
// a second is as away as one that sends none), and redirects followed.
struct CalDavLimits
{
    std::int64_t answerBytes = 16 * 1024 * 1024;
    int xmlDepth = 32;
    std::int64_t xmlElements = 400000;
    int events = 20000;
    int answerMs = 20000;
    int redirects = 5;
};

// A calendar the server offers: its address and the name it shows.
struct CalDavCalendarInfo
{
    QUrl url;
    QString name;
    bool operator==(const CalDavCalendarInfo &) const = default;
};

// The CalDAV client as the program sees it. Its code and Qt Network under it live in a module of
// their own, loaded when the calendar is first wanted: a start without a calendar loads neither.
// Only Qt's own types cross, and events arrive on the thread that made it.
class CalDavBackend
{
  public:
    enum class Problem {
        Away,         // no connection, no answer in time, or the connection broke
        Refused,      // 401 or 403: the user or the password
        Insecure,     // no TLS to another machine
        NotCalDav,    // no calendar at the address, and none found from it
        TooLarge,     // an answer beyond answerBytes, or more than `events`
        Malformed,    // XML that is no answer of a server's (too deep, too many elements, a DTD)
        Status,       // another HTTP status
    };
    struct Events
    {
        // The calendars found from the address (discover()).
        std::function<void(const QList<CalDavCalendarInfo> &calendars)> found;
        // The watched calendar's events of the days asked for, as one iCalendar text; sent only
        // when it changed. `sync` says how the refreshes learn of changes: "sync-token" or "etag".
        std::function<void(const QByteArray &calendar, int events, const QString &sync)> fetched;
        // A refresh that found nothing changed, and the bytes it sent and received.
        std::function<void(std::int64_t sent, std::int64_t received)> unchanged;
        std::function<void(Problem problem, const QString &detail)> failed;
    };

    virtual ~CalDavBackend() = default;
    virtual void discover(const QUrl &address, const QString &user, const QString &password,
                          const CalDavLimits &limits) = 0;
    // Watches one calendar: its events from `from` to `to` (UTC) now, then every refreshMs the
    // changes; a failed refresh is tried again at the next.
    virtual void watch(const QUrl &calendar, const QString &user, const QString &password, const QDateTime &from,
                       const QDateTime &to, int refreshMs, const CalDavLimits &limits) = 0;
    // A refresh now, with new days to fetch (the day changed).
    virtual void refresh(const QDateTime &from, const QDateTime &to) = 0;
    virtual void stop() = 0;
};

// The module is a plugin of Qt's whose object offers this; the number at the id's end counts up
// with every change to CalDavBackend, its Events, its limits or this.
class CalDavModuleInterface
{
  public:
    virtual ~CalDavModuleInterface() = default;
    virtual CalDavBackend *make(CalDavBackend::Events events) = 0;
};

#define TARVO_CALDAV_MODULE_IID "org.tarvo.Tarvo.CalDavModule/1"
Q_DECLARE_INTERFACE(CalDavModuleInterface, TARVO_CALDAV_MODULE_IID)

namespace CalDavModule {
inline constexpr char File[] = "libtarvo-caldav.so";
} // namespace CalDavModule
