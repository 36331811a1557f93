// SPDX-License-Identifier: GPL-3.0-or-later
// The calendar server from the program's side: the module with the client found and loaded on the
// first call (a plugin of Qt's, through QPluginLoader), its events turned into signals.
#include "caldav/CalendarServer.h"

#include "caldav/CalendarServerTexts.h"
#include "live/ModuleLoader.h"
#include "resources/Texts.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QThread>

namespace {

// Connects the program to a CalDAV client that is loaded when first needed. discover() and watch()
// go through ready(), which makes the backend and wires its callbacks to this object's signals. A
// fetched calendar text is kept and parsed later by readAt() on a thread of its own. After a
// fetched, unchanged or failed answer, refresh() checks whether the local day has moved on and, if
// so, asks for the new days.
bool tried = false;

// Found and loaded on the first call, kept for the program's life.
const ModuleLoader::Module<CalDavModuleInterface> &module()
{
    // Initialised once, so a failed load is kept as well and not tried again before the next
    // start.
    static const auto m = [] {
        tried = true;
        return ModuleLoader::load<CalDavModuleInterface>(CalDavModule::File);
    }();
    return m;
}

} // namespace

CalendarServer::CalendarServer(QObject *parent) : QObject(parent) {}

CalendarServer::~CalendarServer()
{
    // A reading still going ends at its deadline.
    for (QThread *t : std::as_const(m_readers)) {
        // Destroying a QThread that still runs aborts the program, hence the wait. These threads'
        // finished handlers will not run any more, so they are deleted here and their read
        // callbacks are not called.
        t->wait();
        delete t;
    }
}

QString CalendarServer::moduleProblem()
{
    // Asking for the problem must not itself load the module, so module() is reached only after
    // something else has tried it.
    return tried ? module().problem : QString();
}

bool CalendarServer::ready()
{
    if (m_backend)
        return true;
    if (!module().module) {
        // Queued, so failed() arrives after discover() or watch() has returned, and is dropped if
        // this object is gone by then.
        QMetaObject::invokeMethod(
            this,
            [this] { Q_EMIT failed(Problem::Status, Texts::calendarServerNoModule.arg(module().problem)); },
            Qt::QueuedConnection);
        return false;
    }
    m_backend.reset(module().module->make({
        [this](const QList<CalDavCalendarInfo> &calendars) { Q_EMIT found(calendars); },
        [this](const QByteArray &text, int events, const QString &sync) {
            m_away = false;
            m_calendar = text;
            Q_EMIT fetched(events, sync);
            refresh(); // only when the day changed meanwhile
        },
        [this](std::int64_t sent, std::int64_t received) {
            m_away = false;
            Q_EMIT unchanged(sent, received);
            refresh();
        },
        [this](CalDavBackend::Problem problem, const QString &detail) {
            m_away = problem == Problem::Away;
            Q_EMIT failed(problem, message(problem, detail, m_address));
            refresh();
        },
    }));
    return true;
}

void CalendarServer::discover(const QUrl &address, const QString &user, const QString &password,
                              Limits limits)
{
    m_address = address;
    if (ready())
        m_backend->discover(address, user, password, limits);
}

void CalendarServer::watch(const QUrl &calendar, const QString &user, const QString &password, int refreshMs,
                           Limits limits)
{
    m_address = calendar;
    if (!ready())
        return;
    // One instant serves both m_day and the span, so a midnight between two clock reads cannot
    // make them disagree.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    m_day = now.toLocalTime().date();
    const auto [from, to] = days(now);
    m_watching = true;
    m_backend->watch(calendar, user, password, from, to, refreshMs, limits);
}

void CalendarServer::refresh()
{
    // The days move on at midnight; within a day the module's own refreshes do.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (!m_backend || !m_watching || now.toLocalTime().date() == m_day)
        return;
    // Set before asking, so the refresh() that follows the answer finds the day unchanged and does
    // not ask again, even after a failure.
    m_day = now.toLocalTime().date();
    const auto [from, to] = days(now);
    m_backend->refresh(from, to);
}

void CalendarServer::stop()
{
    m_watching = false;
    m_calendar.clear();
    if (m_backend)
        m_backend->stop();
}

void CalendarServer::readAt(const QDateTime &now, std::function<void(const CalendarReading &)> read,
                            int deadlineMs)
{
    auto result = std::make_shared<CalendarReading>();
    const QByteArray text = m_calendar;
    // Counts from here, so the time the thread waits to be scheduled is part of it.
    const QDeadlineTimer deadline(deadlineMs);
    QThread *thread =
        QThread::create([result, text, now, deadline] { *result = CalendarFile::read(text, now, deadline); });
    m_readers.insert(thread);
    // With this object as context the handler runs on its thread, so m_readers needs no lock.
    // Connected before start(), so an early finish is not missed.
    connect(thread, &QThread::finished, this, [this, thread, result, read] {
        m_readers.remove(thread);
        thread->deleteLater();
        read(*result);
    });
    thread->start(QThread::LowPriority);
}

std::pair<QDateTime, QDateTime> CalendarServer::days(const QDateTime &now)
{
    const QDate today = now.toLocalTime().date();
    // The end is exclusive: at 23:30 on 14 March the span runs from 14 March 00:00 to 16 March
    // 00:00 local time, given in UTC.
    return {today.startOfDay().toUTC(), today.addDays(2).startOfDay().toUTC()};
}

QString CalendarServer::message(Problem problem, const QString &detail, const QUrl &address)
{
    switch (problem) {
    case Problem::Away:
        return Texts::calendarServerAway;
    case Problem::Refused:
        return Texts::calendarServerRefused;
    case Problem::Insecure:
        return Texts::calendarServerInsecure.arg(address.host());
    case Problem::NotCalDav:
        return Texts::calendarServerNotCalDav;
    case Problem::TooLarge:
        return Texts::calendarServerTooLarge;
    case Problem::Malformed:
        return Texts::calendarServerMalformed;
    case Problem::Status:
        break;
    }
    return Texts::calendarServerStatus.arg(detail);
}
