// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/CalDavBackend.h"
#include "calendar/CalendarFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QThread;

// A CalDAV calendar, read-only: the calendars an address offers, and the events of today and
// tomorrow of the one watched, refreshed every refreshMs. The client runs on a thread of its own
// in a module loaded on the first call, so the meter never waits on the network and a start
// without a calendar loads no network library; the events are read by the calendar file's
// reading (libical, with its limits), on a thread of their own too.
class CalendarServer : public QObject
{
    Q_OBJECT
  public:
    using Limits = CalDavLimits;
    using Problem = CalDavBackend::Problem;

    explicit CalendarServer(QObject *parent = nullptr);
    ~CalendarServer() override;

    // found() or failed() follows.
    void discover(const QUrl &address, const QString &user, const QString &password, Limits limits = Limits());
    // fetched() with the events (and after every change), failed() where the server is away or
    // refuses, and tried again at the next refresh.
    void watch(const QUrl &calendar, const QString &user, const QString &password, int refreshMs,
               Limits limits = Limits());
    void refresh();
    void stop();
    bool watching() const { return m_watching; }
    bool away() const { return m_away; }

    // The watched calendar's events of today and tomorrow as one iCalendar text.
    const QByteArray &calendar() const { return m_calendar; }
    // That text read at `now`, on a thread of its own within deadlineMs; `read` hears it on this
    // object's thread.
    void readAt(const QDateTime &now, std::function<void(const CalendarReading &)> read, int deadlineMs = 5000);

    // The days fetched: from the start of today (local) to the end of tomorrow.
    static std::pair<QDateTime, QDateTime> days(const QDateTime &now);
    // The user's words for a problem.
    static QString message(Problem problem, const QString &detail, const QUrl &address);
    // Where the module could not be loaded, why; empty when it was (or was not tried yet).
    static QString moduleProblem();

  Q_SIGNALS:
    void found(const QList<CalDavCalendarInfo> &calendars);
    void fetched(int events, const QString &sync);
    void unchanged(qint64 sent, qint64 received);
    void failed(CalDavBackend::Problem problem, const QString &message);

  private:
    bool ready();

    std::unique_ptr<CalDavBackend> m_backend;
    QSet<QThread *> m_readers;
    QByteArray m_calendar;
    QUrl m_address;
    QDate m_day;
    bool m_watching = false;
    bool m_away = false;
};
