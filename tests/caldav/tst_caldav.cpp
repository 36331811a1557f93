// SPDX-License-Identifier: GPL-3.0-or-later
// The CalDAV calendar against a real Radicale of the test's own, and against a small server of the
// test's own where Radicale cannot show the case: one that keeps no sync token, and hostile ones.
#include "RadicaleFixture.h"
#include "caldav/CalendarServer.h"
#include "caldav/MeetingArming.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <functional>
#include <memory>

// Drives CalendarServer through discovery, the first fetch, later refreshes and failures over
// loopback HTTP, and checks MeetingArming on a calendar text without a server. A test typically
// sets up its server, creates the signal spies, calls discover() or watch(), and then waits for
// found, fetched, unchanged or failed. readAt() turns the reading callback into a return value for
// the checks that follow. OwnServer assembles whole requests and leaves the answers to a function,
// which EtagCalendar and the hostile cases supply. The problem enum has to be a metatype because
// test rows and spies carry it inside a QVariant.
Q_DECLARE_METATYPE(CalDavBackend::Problem)

namespace {

// A server of the test's own: reads each request (head and body), and hands it to `answer` with
// its connection.
class OwnServer : public QObject
{
  public:
    using Answer = std::function<void(QTcpSocket *socket, const QByteArray &request)>;
    explicit OwnServer(Answer answer) : m_answer(std::move(answer))
    {
        // Port 0 lets the system choose a free port; url() reads the number back.
        m_server.listen(QHostAddress::LocalHost, 0);
        // With this as context the connection ends with the object. The class declares no signals
        // or slots of its own, so it needs no Q_OBJECT.
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal may stand for several waiting connections, so all of them
            // are taken.
            while (QTcpSocket *s = m_server.nextPendingConnection()) {
                // One buffer for each connection, shared with the handler below and freed with it.
                // A request may arrive in several pieces, and a connection may carry several
                // requests.
                auto buffer = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s, buffer] {
                    buffer->append(s->readAll());
                    const qsizetype head = buffer->indexOf("\r\n\r\n");
                    // The head is not complete yet; the next readyRead goes on from the same
                    // buffer.
                    if (head < 0)
                        return;
                    // Stays 0 for a request without a Content-Length line, which then ends with
                    // its head. The name with its colon is 15 characters long, hence mid(15);
                    // trimmed() also takes the CR that split('\n') leaves.
                    qsizetype length = 0;
                    for (const QByteArray &line : buffer->left(head).split('\n'))
                        if (line.toLower().startsWith("content-length:"))
                            length = line.mid(15).trimmed().toLongLong();
                    // The 4 is the blank line's CRLF pair: with the head ending at 200 and a
                    // length of 120, the request is complete at 324 bytes.
                    if (buffer->size() < head + 4 + length)
                        return;
                    const QByteArray request = buffer->left(head + 4 + length);
                    // Removed before the answer is made, so the next request on this connection
                    // starts at the front of the buffer.
                    buffer->remove(0, head + 4 + length);
                    m_answer(s, request);
                });
            }
        });
    }
    QString url(const QString &path = QStringLiteral("/cal/")) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(m_server.serverPort()).arg(path);
    }

  private:
    QTcpServer m_server;
    Answer m_answer;
};

// The length is counted in bytes from the body, so the client knows where the answer ends while
// the connection stays open for its next request.
void reply(QTcpSocket *s, const QByteArray &body, const QByteArray &status = "207 Multi-Status")
{
    s->write("HTTP/1.1 " + status + "\r\nContent-Type: application/xml; charset=utf-8\r\nContent-Length: " +
             QByteArray::number(body.size()) + "\r\n\r\n" + body);
}

// Declares the prefixes d and c that the response fragments use; a fragment sent without this
// wrapper would have undeclared prefixes.
QByteArray multistatus(const QByteArray &responses)
{
    return "<?xml version=\"1.0\"?><d:multistatus xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">" +
           responses + "</d:multistatus>";
}

// One calendar without a sync token: its events by ETag, as a server without RFC 6578 keeps them.
struct EtagCalendar
{
    QByteArray event;
    // Sent as the ETag. A test raises it together with a new event, since the ETag is what tells
    // the client of the change.
    int version = 1;
    int reports = 0;
    // Counts the queries that asked for the events' data, to show that an unchanged calendar is
    // not loaded again.
    int dataReports = 0;
    // The handler captures this and reads the fields above, so the server is declared after them:
    // they exist before it listens and are destroyed after it.
    OwnServer server{[this](QTcpSocket *s, const QByteArray &request) {
        if (request.startsWith("PROPFIND")) {
            // Says that the address is a calendar and gives no sync-token property, which leaves
            // the client with the ETags.
            reply(s, multistatus("<d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype><d:collection/>"
                                 "<c:calendar/></d:resourcetype></d:prop><d:status>HTTP/1.1 200 OK</d:status>"
                                 "</d:propstat></d:response>"));
            return;
        }
        ++reports;
        // A query for the ETags alone does not name calendar-data; its answer then carries the
        // ETag without the event.
        const bool withData = request.contains("calendar-data");
        dataReports += withData ? 1 : 0;
        QByteArray data;
        if (withData)
            data = "<c:calendar-data>" + event.toPercentEncoding(" :;=\r\n/@.-_,") + "</c:calendar-data>";
        data = QByteArray::fromPercentEncoding(data);
        reply(s, multistatus("<d:response><d:href>/cal/a.ics</d:href><d:propstat><d:prop><d:getetag>\"" +
                             QByteArray::number(version) + "\"</d:getetag>" + data +
                             "</d:prop><d:status>HTTP/1.1 200 OK</d:status></d:propstat></d:response>"));
    }};
};

// Cuts to the whole minute by integer division: 125 s / 60 * 60 gives 120 s. The milliseconds have
// to go because an event's stamp holds whole seconds, and a start read back would otherwise differ
// from the one computed here.
QDateTime minute(const QDateTime &t)
{
    return QDateTime::fromSecsSinceEpoch(t.toSecsSinceEpoch() / 60 * 60, Qt::UTC);
}

// The summary of the meeting the calendar gives at `now`, read as the program reads it.
CalendarReading readAt(CalendarServer &server, const QDateTime &now)
{
    CalendarReading reading;
    bool done = false;
    // The reading arrives through a callback, possibly after this call has returned, so the result
    // is copied out and done is raised for the wait below.
    server.readAt(now, [&](const CalendarReading &r) {
        reading = r;
        done = true;
    });
    // Runs the event loop while it waits. After 10 s without a reading it warns and the
    // default-constructed one is returned; the caller's own checks have to notice that.
    if (!QTest::qWaitFor([&] { return done; }, 10000))
        qWarning("the calendar was not read");
    return reading;
}

} // namespace

// QTest calls the private slots as tests. A slot ending in _data fills the rows for the test of
// the same name, which then runs once for each row.
class TestCalDav : public QObject
{
    Q_OBJECT

  private Q_SLOTS:
    // Runs before the first test, so the type is known by the time a spy records a signal that
    // carries it.
    void initTestCase() { qRegisterMetaType<CalDavBackend::Problem>(); }

    void shouldFindTheCalendarsFromTheAddressGiven_data()
    {
        // Each row starts at another depth of the same server, and all have to lead to the same
        // single calendar.
        QTest::addColumn<QString>("path");
        QTest::newRow("the server: its principal, then its calendar home") << QStringLiteral("/");
        QTest::newRow("the principal") << QStringLiteral("/anna/");
        QTest::newRow("the calendar itself") << QStringLiteral("/anna/cal/");
    }
    void shouldFindTheCalendarsFromTheAddressGiven()
    {
        QFETCH(QString, path);
        RadicaleServer radicale;
        QVERIFY2(radicale.error.isEmpty(), qPrintable(radicale.error));
        CalendarServer server;
        // The spies are made before discover(), so that no signal is missed, however early it
        // comes.
        QSignalSpy found(&server, &CalendarServer::found);
        QSignalSpy failed(&server, &CalendarServer::failed);
        server.discover(QUrl(radicale.base() + path), QStringLiteral("anna"), QStringLiteral("anna-pw"));
        QVERIFY2(found.wait(10000), failed.isEmpty() ? "" : qPrintable(failed.first().at(1).toString()));
        const auto calendars = found.first().first().value<QList<CalDavCalendarInfo>>();
        QCOMPARE(calendars.size(), 1);
        // Compared with the trailing slash, as calendar() builds it.
        QCOMPARE(calendars.first().url, QUrl(radicale.calendar()));
        QCOMPARE(calendars.first().name, QStringLiteral("Arbeit"));
    }

    void shouldFetchTodaysAndTomorrowsEventsOnly()
    {
        RadicaleServer radicale;
        QVERIFY2(radicale.error.isEmpty(), qPrintable(radicale.error));
        const QDateTime now = minute(QDateTime::currentDateTimeUtc());
        // Starts in 10 minutes and lasts 60, with 5 attendees and an organizer. The file name
        // "soon" and the UID differ on purpose of neither being compared here.
        QVERIFY(radicale.put(QStringLiteral("soon"), RadicaleServer::event(QStringLiteral("Planung"), QStringLiteral("Planung"), now.addSecs(600), 60, 5)));
        // Four days ahead is outside today and tomorrow in any time zone, whatever the hour at
        // which the test runs.
        QVERIFY(radicale.put(QStringLiteral("far"), RadicaleServer::event(QStringLiteral("far"), QStringLiteral("Später"), now.addDays(4), 60)));
        CalendarServer server;
        QSignalSpy fetched(&server, &CalendarServer::fetched);
        server.watch(QUrl(radicale.calendar()), QStringLiteral("anna"), QStringLiteral("anna-pw"), 60000);
        QVERIFY(fetched.wait(10000));
        // The first argument is the number of events, the second the way in which changes are
        // followed.
        QCOMPARE(fetched.first().at(0).toInt(), 1);
        QCOMPARE(fetched.first().at(1).toString(), QStringLiteral("sync-token"));
        // 660 s is one minute into the meeting that starts at 600 s.
        const CalendarReading r = readAt(server, now.addSecs(660));
        QCOMPARE(r.found, CalendarReading::Found::InProgress);
        QCOMPARE(r.events.first().summary, QStringLiteral("Planung"));
        // The 5 attendees and the organizer, who has no ATTENDEE line of his own.
        QCOMPARE(r.events.first().attendees, 6);
        QCOMPARE(r.events.first().start, now.addSecs(600));
        // Looks at the calendar text the server object holds, so the far event must be absent
        // there and not merely left out of the reading.
        QVERIFY(!server.calendar().contains("Später"));
    }

    void shouldTakeTheMovedOccurrenceOfARecurringMeeting()
    {
        RadicaleServer radicale;
        QVERIFY2(radicale.error.isEmpty(), qPrintable(radicale.error));
        const QDateTime now = minute(QDateTime::currentDateTimeUtc());
        // In one hour and in three: the 30-minute meetings do not overlap, so each time can be
        // asked about on its own.
        const QDateTime usual = now.addSecs(3600), moved = now.addSecs(3 * 3600);
        // The series starts a week before usual, so its second weekly occurrence falls exactly on
        // usual.
        QByteArray series = RadicaleServer::event(QStringLiteral("weekly"), QStringLiteral("Jour fixe"), usual.addDays(-7), 30,
                                                  2, "RRULE:FREQ=WEEKLY;COUNT=10\r\n");
        // The same UID ties it to the series, and RECURRENCE-ID names the occurrence it replaces
        // by its original start.
        const QByteArray exception = RadicaleServer::event(QStringLiteral("weekly"), QStringLiteral("Jour fixe (verschoben)"),
                                                           moved, 30, 2, "RECURRENCE-ID:" + RadicaleServer::stamp(usual) + "\r\n");
        // Both in one object, as a calendar program keeps a series and its exceptions.
        series.replace("END:VCALENDAR\r\n", exception.mid(exception.indexOf("BEGIN:VEVENT")));
        QVERIFY(radicale.put(QStringLiteral("weekly"), series));
        CalendarServer server;
        QSignalSpy fetched(&server, &CalendarServer::fetched);
        server.watch(QUrl(radicale.calendar()), QStringLiteral("anna"), QStringLiteral("anna-pw"), 60000);
        QVERIFY(fetched.wait(10000));
        // One minute into the original time nothing may run: the moved occurrence must not appear
        // at both times.
        QVERIFY(readAt(server, usual.addSecs(60)).found != CalendarReading::Found::InProgress);
        const CalendarReading r = readAt(server, moved.addSecs(60));
        QCOMPARE(r.found, CalendarReading::Found::InProgress);
        QCOMPARE(r.events.first().summary, QStringLiteral("Jour fixe (verschoben)"));
        QCOMPARE(r.events.first().start, moved);
    }

    void shouldSeeAChangeAtTheNextRefreshBySyncToken()
    {
        RadicaleServer radicale;
        QVERIFY2(radicale.error.isEmpty(), qPrintable(radicale.error));
        const QDateTime now = minute(QDateTime::currentDateTimeUtc());
        QVERIFY(radicale.put(QStringLiteral("a"), RadicaleServer::event(QStringLiteral("a"), QStringLiteral("Vorher"), now.addSecs(600), 30)));
        CalendarServer server;
        QSignalSpy fetched(&server, &CalendarServer::fetched);
        QSignalSpy unchanged(&server, &CalendarServer::unchanged);
        // An interval of 1000 ms, so that the refreshes come within the waits below.
        server.watch(QUrl(radicale.calendar()), QStringLiteral("anna"), QStringLiteral("anna-pw"), 1000);
        QVERIFY(fetched.wait(10000));
        // Nothing changed: a small question, and no fetch.
        QVERIFY(unchanged.wait(10000));
        // Still the first fetch: the refresh that reported no change did not fetch again.
        QCOMPARE(fetched.size(), 1);
        QVERIFY2(unchanged.first().at(1).toLongLong() < 2000, qPrintable(QString::number(unchanged.first().at(1).toLongLong())));
        // The same file name, so this replaces the event and the count stays at one.
        QVERIFY(radicale.put(QStringLiteral("a"), RadicaleServer::event(QStringLiteral("a"), QStringLiteral("Nachher"), now.addSecs(1200), 30)));
        QVERIFY(fetched.wait(10000));
        // 1260 s is one minute into the new time. value(0) gives an empty event when the list is
        // empty, so the comparison fails instead of reading past its end.
        QCOMPARE(readAt(server, now.addSecs(1260)).events.value(0).summary, QStringLiteral("Nachher"));
        // A removed event is gone at the next refresh too.
        QVERIFY(radicale.remove(QStringLiteral("a")));
        // wait() needs a new signal, so the fetches recorded before do not satisfy it.
        QVERIFY(fetched.wait(10000));
        QCOMPARE(fetched.last().at(0).toInt(), 0);
    }

    void shouldSeeAChangeAtTheNextRefreshByEtagWithoutASyncToken()
    {
        const QDateTime now = minute(QDateTime::currentDateTimeUtc());
        EtagCalendar cal;
        cal.event = RadicaleServer::event(QStringLiteral("a"), QStringLiteral("Vorher"), now.addSecs(600), 30);
        CalendarServer server;
        QSignalSpy fetched(&server, &CalendarServer::fetched);
        QSignalSpy unchanged(&server, &CalendarServer::unchanged);
        // No user or password, since this server does not ask for them.
        server.watch(QUrl(cal.server.url()), QString(), QString(), 1000);
        QVERIFY(fetched.wait(10000));
        QCOMPARE(fetched.first().at(1).toString(), QStringLiteral("etag"));
        QVERIFY(unchanged.wait(10000));
        QCOMPARE(cal.dataReports, 1); // the ETags alone while nothing changed
        // Event and version change without the event loop running in between, so the server on
        // this thread cannot answer with one new and the other old.
        cal.event = RadicaleServer::event(QStringLiteral("a"), QStringLiteral("Nachher"), now.addSecs(600), 30);
        cal.version = 2;
        QVERIFY(fetched.wait(10000));
        QCOMPARE(readAt(server, now.addSecs(660)).events.value(0).summary, QStringLiteral("Nachher"));
    }

    void shouldTellAWrongPassword()
    {
        RadicaleServer radicale;
        QVERIFY2(radicale.error.isEmpty(), qPrintable(radicale.error));
        CalendarServer server;
        QSignalSpy failed(&server, &CalendarServer::failed);
        // The user exists, so it is the password alone that is refused.
        server.discover(QUrl(radicale.base() + QStringLiteral("/")), QStringLiteral("anna"), QStringLiteral("falsch"));
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().at(0).value<CalDavBackend::Problem>(), CalDavBackend::Problem::Refused);
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("Der Kalenderserver lehnt Benutzer oder Passwort ab."));
    }

    // Away at first, then there: the next refresh finds it.
    void shouldTellAServerAwayAndTryAgainLater()
    {
        // The port was free a moment ago and nothing listens on it, so the first attempt is
        // refused.
        const quint16 port = RadicaleServer::freePort();
        CalendarServer server;
        QSignalSpy failed(&server, &CalendarServer::failed);
        QSignalSpy fetched(&server, &CalendarServer::fetched);
        server.watch(QUrl(QStringLiteral("http://127.0.0.1:%1/anna/cal/").arg(port)), QStringLiteral("anna"),
                     QStringLiteral("anna-pw"), 1000);
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().at(0).value<CalDavBackend::Problem>(), CalDavBackend::Problem::Away);
        QVERIFY(server.away());
        // Starts on the port already being watched. The watch is not renewed: its own next refresh
        // has to find the server.
        RadicaleServer radicale(port);
        QVERIFY2(radicale.error.isEmpty(), qPrintable(radicale.error));
        QVERIFY(fetched.wait(15000));
        // A successful fetch has to clear the state that the failure set.
        QVERIFY(!server.away());
    }

    void shouldRefuseAnotherMachineWithoutTls()
    {
        CalendarServer server;
        QSignalSpy failed(&server, &CalendarServer::failed);
        // Plain http is accepted for the loopback addresses in the other tests; for a host
        // elsewhere it has to end as Insecure.
        server.discover(QUrl(QStringLiteral("http://calendar.example.org/dav/")), QStringLiteral("anna"), QStringLiteral("pw"));
        QVERIFY(failed.wait(10000));
        QCOMPARE(failed.first().at(0).value<CalDavBackend::Problem>(), CalDavBackend::Problem::Insecure);
    }

    // When the arming looks again: the next start, also while a meeting runs, else the running
    // one's end; a meeting in progress is due once.
    void shouldLookAgainAtTheNextStartOrTheEnd_data()
    {
        QTest::addColumn<QList<int>>("starts"); // minutes from now, each event 30 minutes long
        QTest::addColumn<int>("due");           // the start of the meeting due, or -1000 for none
        QTest::addColumn<int>("next");          // minutes from now, or -1000 for none
        // Nothing runs at 0, so the next look is at the nearer of the two starts.
        QTest::newRow("none yet: the next start") << QList<int>{20, 90} << -1000 << 20;
        // The running meeting lasts from -10 to 20, and the start at 5 comes before that end.
        QTest::newRow("one in progress, the next before its end") << QList<int>{-10, 5} << -10 << 5;
        // Here the end at 20 comes before the start at 40.
        QTest::newRow("one in progress, the next after its end") << QList<int>{-10, 40} << -10 << 20;
        QTest::newRow("one in progress alone") << QList<int>{-10} << -10 << 20;
        // Lasted from -90 to -60, so there is neither a meeting due nor a time to look again.
        QTest::newRow("all over") << QList<int>{-90} << -1000 << -1000;
    }
    void shouldLookAgainAtTheNextStartOrTheEnd()
    {
        QFETCH(QList<int>, starts);
        QFETCH(int, due);
        QFETCH(int, next);
        // Noon, so that every event is today.
        const QDateTime now(QDate::currentDate(), QTime(12, 0), Qt::LocalTime);
        QByteArray calendar;
        for (int m : starts) {
            const QByteArray e = RadicaleServer::event(QString::number(m), QString::number(m), now.addSecs(m * 60), 30);
            // Cuts the VEVENT out of its own VCALENDAR, so that all events can share the one
            // wrapped around them below.
            calendar += e.mid(e.indexOf("BEGIN:VEVENT"), e.indexOf("END:VCALENDAR") - e.indexOf("BEGIN:VEVENT"));
        }
        calendar = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + calendar + "END:VCALENDAR\r\n";
        const CalendarReading reading = CalendarFile::read(calendar, now);
        MeetingArming arming;
        MeetingArming::Step step = arming.look(reading, now);
        // -1000 lies far outside the rows' minutes and stands for no value.
        QCOMPARE(step.due.has_value(), due != -1000);
        if (step.due) {
            QCOMPARE(step.due->event.start, now.addSecs(due * 60).toUTC());
            // A start at -10 minutes is 600 seconds late.
            QCOMPARE(step.due->lateSeconds, -due * 60LL);
            // Once marked as taken, the same reading at the same time must not give a meeting
            // again.
            arming.taken(step.due->event);
            QVERIFY(!arming.look(reading, now).due);
        }
        // Still the step from the first look, before the meeting was taken.
        QCOMPARE(step.next.has_value(), next != -1000);
        if (step.next)
            QCOMPARE(*step.next, now.addSecs(next * 60).toUTC());
    }

    void shouldGiveUpOnHostileAnswers_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<CalDavBackend::Problem>("problem");
        QTest::newRow("never answers") << QStringLiteral("silent") << CalDavBackend::Problem::Away;
        QTest::newRow("a byte at a time, slowly") << QStringLiteral("drip") << CalDavBackend::Problem::Away;
        QTest::newRow("huge, with its length") << QStringLiteral("huge") << CalDavBackend::Problem::TooLarge;
        QTest::newRow("endless, chunk after chunk") << QStringLiteral("endless") << CalDavBackend::Problem::TooLarge;
        QTest::newRow("nested deeper than an answer") << QStringLiteral("deep") << CalDavBackend::Problem::Malformed;
        QTest::newRow("entities that multiply") << QStringLiteral("entities") << CalDavBackend::Problem::Malformed;
        QTest::newRow("too many events") << QStringLiteral("many") << CalDavBackend::Problem::TooLarge;
        QTest::newRow("sent on to another host") << QStringLiteral("redirect") << CalDavBackend::Problem::Insecure;
    }
    void shouldGiveUpOnHostileAnswers()
    {
        QFETCH(QString, kind);
        QFETCH(CalDavBackend::Problem, problem);
        QList<QTimer *> timers;
        OwnServer own([&](QTcpSocket *s, const QByteArray &request) {
            // The request is read and never answered, so only the client's time limit can end it.
            if (kind == QLatin1String("silent"))
                return;
            if (kind == QLatin1String("redirect")) {
                // Another host of this machine: allowed without TLS, but not given the password.
                s->write("HTTP/1.1 301 Moved Permanently\r\nLocation: http://127.0.0.2:9/cal/\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            // In the remaining cases the first question gets a proper answer naming a calendar, so
            // the client goes on to ask for events and meets the hostile answer there.
            const bool first = request.startsWith("PROPFIND");
            if (first && kind != QLatin1String("deep") && kind != QLatin1String("entities")) {
                reply(s, multistatus("<d:response><d:href>/cal/</d:href><d:propstat><d:prop><d:resourcetype>"
                                     "<c:calendar/></d:resourcetype></d:prop></d:propstat></d:response>"));
                return;
            }
            if (kind == QLatin1String("deep")) {
                // Well-formed and only 55,000 bytes, far below the size limit: it is the depth of
                // 5000 that has to be refused.
                reply(s, multistatus(QByteArray("<d:x>").repeated(5000) + QByteArray("</d:x>").repeated(5000)));
            } else if (kind == QLatin1String("entities")) {
                // Expands to just 10 * 8 * 8 = 640 characters, so the refusal has to come from the
                // entities and not from the size.
                reply(s, "<?xml version=\"1.0\"?><!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
                         "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><d:multistatus xmlns:d=\"DAV:\">&c;</d:multistatus>");
            } else if (kind == QLatin1String("many")) {
                QByteArray responses;
                // 60 entries against the limit of 50 set below, in an answer that is small in
                // bytes.
                for (int i = 0; i < 60; ++i)
                    responses += "<d:response><d:href>/cal/" + QByteArray::number(i) +
                                 ".ics</d:href><d:propstat><d:prop><c:calendar-data>BEGIN:VCALENDAR</c:calendar-data>"
                                 "</d:prop></d:propstat></d:response>";
                reply(s, multistatus(responses));
            } else {
                const bool chunked = kind == QLatin1String("endless");
                // "drip" promises 100,000 bytes and "huge" 1 << 32, which is 4 GiB and needs the
                // LL to fit. "endless" gives no length at all, so only counting what arrives can
                // stop it.
                s->write(chunked ? QByteArray("HTTP/1.1 207 Multi-Status\r\nTransfer-Encoding: chunked\r\n\r\n")
                                 : "HTTP/1.1 207 Multi-Status\r\nContent-Length: " +
                                       QByteArray::number(kind == QLatin1String("drip") ? 100000 : 1LL << 32) + "\r\n\r\n");
                // A child of the socket, which in turn belongs to the server, so the pointers kept
                // in timers hold until own is destroyed.
                auto *t = new QTimer(s);
                timers.append(t);
                const bool drip = kind == QLatin1String("drip");
                QObject::connect(t, &QTimer::timeout, s, [s, chunked, drip] {
                    // With more than 1 MiB unsent a round is skipped, so the buffer does not grow
                    // without bound when the client stops reading.
                    if (s->bytesToWrite() > 1 << 20)
                        return;
                    const QByteArray piece = drip ? QByteArray("<") : QByteArray(64 * 1024, 'a');
                    // A chunk is its size in hexadecimal, then the data, each closed by CRLF: 64
                    // KiB is announced as 10000.
                    s->write(chunked ? QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n" : piece);
                });
                // At one byte every 100 ms about 15 arrive within the 1500 ms limit. The large
                // answers pass 4 MiB after 64 pieces, at one piece per millisecond, so that size
                // is meant to be reached before the time runs out.
                t->start(drip ? 100 : 1);
            }
        });
        // Lowered so that the cases end quickly; fields not set here keep their defaults.
        CalDavLimits limits;
        limits.answerBytes = 4 * 1024 * 1024;
        limits.answerMs = 1500;
        limits.events = 50;
        CalendarServer server;
        QSignalSpy failed(&server, &CalendarServer::failed);
        server.watch(QUrl(own.url()), QString(), QString(), 60000, limits);
        // Ten times the client's own limit, so a failure here means that it did not give up by
        // itself.
        QVERIFY(failed.wait(15000));
        QCOMPARE(failed.first().at(0).value<CalDavBackend::Problem>(), problem);
        for (QTimer *t : timers)
            t->stop();
    }
};

// Gives the tests a QCoreApplication: sockets, timers and signals have their event loop, and no
// display is needed.
QTEST_GUILESS_MAIN(TestCalDav)
#include "tst_caldav.moc"
