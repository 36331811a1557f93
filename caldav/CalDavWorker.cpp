// SPDX-License-Identifier: GPL-3.0-or-later
// The CalDAV client: WebDAV's PROPFIND and REPORT over Qt Network, each answer read within its
// limits. Discovery follows the principal to its calendar home; the days' events come by a
// calendar-query, and the refreshes ask the collection's sync token for changes, or the ETags
// where the server keeps no token.
#include "caldav/CalDavWorker.h"

#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>
#include <QXmlStreamReader>

#include <memory>

namespace {

// Finds calendars on a CalDAV server and keeps one of them watched. Every request goes through
// send(), which checks the address, applies the limits and hands a parsed 207 answer to the
// caller's handler. A watch starts with askToken() and goes on to fullQuery(); once that has
// worked, a refresh over the same days asks syncQuery() or etagQuery() and repeats fullQuery() on
// a difference. One request runs at a time, held in m_reply. m_busy stays set across a chain, so
// each handler has to end in another send(), in fail(), in next() or by clearing m_busy.
const QString Dav = QStringLiteral("DAV:");
const QString Cal = QStringLiteral("urn:ietf:params:xml:ns:caldav");

// `props` goes in as it stands, so its elements must use the prefixes d: and c: bound here.
QByteArray propfind(const char *props)
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                             "<d:propfind xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\"><d:prop>") +
           props + QByteArrayLiteral("</d:prop></d:propfind>");
}

// CalDAV time ranges are in UTC: 14:00 at +02:00 on 1 June 2024 becomes 20240601T120000Z.
QString stamp(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

// Without `withData` the answer holds only hrefs and ETags, which is all etagQuery() compares. No
// expansion is asked for, so a recurring event comes as its rule, not as single dates.
QByteArray calendarQuery(const QDateTime &from, const QDateTime &to, bool withData)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                          "<c:calendar-query xmlns:d=\"DAV:\" xmlns:c=\"urn:ietf:params:xml:ns:caldav\">"
                          "<d:prop><d:getetag/>%1</d:prop>"
                          "<c:filter><c:comp-filter name=\"VCALENDAR\"><c:comp-filter name=\"VEVENT\">"
                          "<c:time-range start=\"%2\" end=\"%3\"/>"
                          "</c:comp-filter></c:comp-filter></c:filter></c:calendar-query>")
        .arg(withData ? QStringLiteral("<c:calendar-data/>") : QString(), stamp(from), stamp(to))
        .toUtf8();
}

// The props a response found (status 200), from each of its propstats.
QList<const CalDavXml *> foundProps(const CalDavXml &response)
{
    QList<const CalDavXml *> props;
    for (const CalDavXml &ps : response.children) {
        if (ps.ns != Dav || ps.name != QLatin1String("propstat"))
            continue;
        // A server puts the props it lacks into a propstat of their own, such as "HTTP/1.1 404 Not
        // Found"; without this check their empty elements would pass for values. A propstat
        // without a status counts as found.
        const CalDavXml *status = ps.child(Dav, u"status");
        if (status && !status->text.contains(QLatin1String(" 200")))
            continue;
        if (const CalDavXml *prop = ps.child(Dav, u"prop"))
            props.append(prop);
    }
    return props;
}

// The first match over the found propstats, or null. The pointer reaches into `response` and dies
// with it.
const CalDavXml *prop(const CalDavXml &response, QStringView ns, QStringView name)
{
    for (const CalDavXml *p : foundProps(response))
        if (const CalDavXml *c = p->child(ns, name))
            return c;
    return nullptr;
}

QString hrefOf(const CalDavXml &e)
{
    const CalDavXml *h = e.child(Dav, u"href");
    return h ? h->text.trimmed() : QString();
}

// An href may be a bare path: /dav/work/ replaces the base's path and keeps its scheme and host.
// It is parsed as already encoded, so a %20 is not encoded twice.
QUrl resolved(const QUrl &base, const QString &href)
{
    QUrl u = base.resolved(QUrl::fromEncoded(href.toUtf8()));
    u.setUserInfo(QString());
    return u;
}

bool isCalendar(const CalDavXml &response)
{
    const CalDavXml *type = prop(response, Dav, u"resourcetype");
    return type && type->child(Cal, u"calendar");
}

} // namespace

const CalDavXml *CalDavXml::child(QStringView n, QStringView local) const
{
    for (const CalDavXml &c : children)
        if (c.ns == n && c.name == local)
            return &c;
    return nullptr;
}

// A direct child wins over a deeper match; after that the subtrees are searched depth first, in
// document order.
const CalDavXml *CalDavXml::find(QStringView n, QStringView local) const
{
    if (const CalDavXml *c = child(n, local))
        return c;
    for (const CalDavXml &c : children)
        if (const CalDavXml *d = c.find(n, local))
            return d;
    return nullptr;
}

// Builds the tree under `root`, which the caller passes in empty, and gives up at the first broken
// limit with the reason in `problem`. `open` is the path from the root to the element being read.
// Its pointers hold because only the innermost open element gains children: a growing list may
// move its entries, but those are closed by then.
bool CalDavWorker::parse(const QByteArray &xml, const CalDavLimits &limits, CalDavXml *root, QString *problem)
{
    QXmlStreamReader r(xml);
    QList<CalDavXml *> open;
    std::int64_t elements = 0;
    bool seenRoot = false;
    while (!r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::DTD:
            // No server's answer has one; its entities are the way to blow a small answer up.
            *problem = QStringLiteral("DTD");
            return false;
        case QXmlStreamReader::StartElement: {
            // With xmlDepth 32, an element inside 32 open ones is refused.
            if (open.size() >= limits.xmlDepth) {
                *problem = QStringLiteral("deeper than %1").arg(limits.xmlDepth);
                return false;
            }
            if (++elements > limits.xmlElements) {
                *problem = QStringLiteral("more than %1 elements").arg(limits.xmlElements);
                return false;
            }
            CalDavXml *e;
            if (open.isEmpty()) {
                if (seenRoot) {
                    *problem = QStringLiteral("two roots");
                    return false;
                }
                seenRoot = true;
                e = root;
            } else {
                open.last()->children.append(CalDavXml());
                e = &open.last()->children.last();
            }
            // Namespace and local name, not the prefix: d:prop and D:prop read alike when both
            // prefixes are bound to DAV:.
            e->ns = r.namespaceUri().toString();
            e->name = r.name().toString();
            // The one attribute kept; discoverHome() reads it from the component set, as in
            // name="VEVENT".
            e->attribute = r.attributes().value(QLatin1String("name")).toString();
            open.append(e);
            break;
        }
        case QXmlStreamReader::EndElement:
            open.removeLast();
            break;
        case QXmlStreamReader::Characters:
            if (!open.isEmpty())
                open.last()->text += r.text();
            break;
        default:
            break;
        }
    }
    if (r.hasError()) {
        *problem = r.errorString();
        return false;
    }
    return seenRoot;
}

// Joins the objects into one VCALENDAR. `depth` counts open components: an object's own VCALENDAR
// is at 1 and is left out with its properties, an event is at 2, an alarm inside it at 3. A time
// zone is held back until its END, since the TZID that tells whether it is a repeat comes inside.
QByteArray CalDavWorker::merged(const QList<QByteArray> &objects)
{
    QByteArray out = QByteArrayLiteral("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Tarvo//CalDAV//DE\r\n");
    QSet<QByteArray> zones;
    for (const QByteArray &object : objects) {
        int depth = 0;
        QByteArray zone;    // a time zone being read, to be kept if its TZID is new
        QByteArray zoneId;
        bool inZone = false;
        for (QByteArray line : object.split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            const QByteArray upper = line.toUpper();
            const bool begins = upper.startsWith("BEGIN:"), ends = upper.startsWith("END:");
            if (begins)
                ++depth;
            // The calendar's own lines: ours stand in for them.
            if ((begins && depth == 1) || (ends && depth == 1) || (depth == 1 && !ends)) {
                if (ends)
                    --depth;
                continue;
            }
            if (begins && depth == 2 && upper == "BEGIN:VTIMEZONE") {
                inZone = true;
                zone.clear();
                zoneId.clear();
            }
            if (inZone) {
                zone += line + "\r\n";
                if (depth == 2 && upper.startsWith("TZID:"))
                    zoneId = line.mid(5).trimmed();
                if (ends && depth == 2) {
                    inZone = false;
                    if (!zones.contains(zoneId)) {
                        zones.insert(zoneId);
                        out += zone;
                    }
                }
            } else {
                out += line + "\r\n";
            }
            // Lowered only after the line is handled, so that END:VEVENT is still seen at depth 2,
            // like its BEGIN.
            if (ends)
                --depth;
        }
    }
    return out + "END:VCALENDAR\r\n";
}

bool CalDavWorker::allowed(const QUrl &url)
{
    if (url.scheme() == QLatin1String("https"))
        return true;
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress a(host);
    return !a.isNull() && a.isLoopback();
}

CalDavWorker::CalDavWorker() = default;

CalDavWorker::~CalDavWorker()
{
    // Its answer is no one's now.
    if (m_reply)
        std::exchange(m_reply, nullptr)->abort();
}

// Ends a chain without next(). The timer and the calendar stay as they are, so a watch tries again
// at the next tick.
void CalDavWorker::fail(CalDavBackend::Problem problem, const QString &detail)
{
    m_busy = false;
    Q_EMIT failed(problem, detail);
}

// Sends one request and returns; the rest happens in the reply's signals. `answer` gets the parsed
// tree only for a 207 multistatus, and the tree lives only as long as that call. `status`, if
// given, sees the HTTP code before the usual errors and returns true when it has dealt with it.
// Other outcomes end in fail(), except for a stopped reply, which says nothing.
void CalDavWorker::send(const QByteArray &method, const QUrl &url, int depth, const QByteArray &body, Answer answer,
                        std::function<bool(int status)> status)
{
    using Problem = CalDavBackend::Problem;
    if (!allowed(url)) {
        fail(Problem::Insecure, url.host());
        return;
    }
    // Made at the first request, on the thread that runs the requests. The policy makes each
    // redirect wait for redirectAllowed().
    if (!m_net) {
        m_net = new QNetworkAccessManager(this);
        m_net->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    }
    QNetworkRequest request(url);
    request.setMaximumRedirectsAllowed(m_limits.redirects);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/xml; charset=utf-8"));
    request.setRawHeader("Depth", QByteArray::number(depth));
    // No answer from the cache of a proxy: the calendar as it is.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    if (!m_user.isEmpty())
        request.setRawHeader("Authorization",
                             "Basic " + (m_user + QLatin1Char(':') + m_password).toUtf8().toBase64());
    // An estimate for unchanged(): body, method and address are counted, with a flat 200 on top.
    m_sent += body.size() + method.size() + url.toEncoded().size() + 200;
    QNetworkReply *reply = m_net->sendCustomRequest(request, method, body);
    m_reply = reply;
    m_busy = true;
    auto received = std::make_shared<QByteArray>();
    // The reason for an abort of ours. Qt reports each abort() as the same OperationCanceledError,
    // so the reason is noted first and read in the finished handler.
    auto over = std::make_shared<Problem>(Problem::Away);
    auto *deadline = new QTimer(reply);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, reply, [reply, over] {
        *over = Problem::Away;
        reply->abort();
    });
    // Runs over the whole exchange, redirects included, and is not restarted by arriving data: at
    // 20000 ms a slow but steady answer is cut off too.
    deadline->start(m_limits.answerMs);
    // A redirect stays as safe as the address given (TLS, unless to this machine), and on its host:
    // the password goes nowhere else.
    connect(reply, &QNetworkReply::redirected, reply, [reply, url, over](const QUrl &to) {
        if (allowed(to) && to.host().compare(url.host(), Qt::CaseInsensitive) == 0) {
            Q_EMIT reply->redirectAllowed();
        } else {
            *over = Problem::Insecure;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, reply, [this, reply, received, over] {
        // Checked before the bytes are taken over, so that `received` stays within answerBytes.
        if (received->size() + reply->bytesAvailable() > m_limits.answerBytes) {
            *over = Problem::TooLarge;
            reply->abort();
            return;
        }
        received->append(reply->readAll());
    });
    connect(reply, &QNetworkReply::finished, this, [=, this] {
        reply->deleteLater();
        // stop() and the destructor empty m_reply before they abort, so their reply ends here
        // without a failure being reported. Otherwise it is emptied now, before a handler sends
        // the next request and sets it anew.
        if (m_reply == reply)
            m_reply = nullptr;
        else
            return; // stopped meanwhile
        m_received += received->size();
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Ahead of the status code: an aborted answer may already carry a 207, and its cut-off XML
        // would then be reported as malformed.
        if (reply->error() == QNetworkReply::OperationCanceledError) {
            if (*over == Problem::TooLarge)
                fail(Problem::TooLarge, QStringLiteral("> %1 bytes").arg(m_limits.answerBytes));
            else if (*over == Problem::Insecure)
                fail(Problem::Insecure, QStringLiteral("redirected away"));
            else
                fail(Problem::Away, QStringLiteral("no answer in %1 ms").arg(m_limits.answerMs));
            return;
        }
        if (code == 0) {
            fail(reply->error() == QNetworkReply::InsecureRedirectError ? Problem::Insecure : Problem::Away,
                 reply->errorString());
            return;
        }
        // syncQuery() catches a 403 here, before it is taken for a wrong password.
        if (status && status(code))
            return;
        if (code == 401 || code == 403) {
            fail(Problem::Refused, QString::number(code));
            return;
        }
        if (code == 404) {
            fail(Problem::NotCalDav, QString::number(code));
            return;
        }
        // WebDAV answers PROPFIND and REPORT with 207 Multi-Status, so even a plain 200 is an
        // error here.
        if (code != 207) {
            fail(Problem::Status, QStringLiteral("%1 %2").arg(code).arg(
                                      reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString()));
            return;
        }
        CalDavXml root;
        QString problem;
        if (!parse(*received, m_limits, &root, &problem)) {
            fail(Problem::Malformed, problem);
            return;
        }
        if (root.ns != Dav || root.name != QLatin1String("multistatus")) {
            fail(Problem::NotCalDav, root.name);
            return;
        }
        answer(root);
    });
}

// Takes one to three requests, as far as needed: the address is itself a calendar, or it names a
// calendar home, or it names a principal that is asked for its home. stop() comes first, since a
// watch shares the limits, the login and m_reply with this.
void CalDavWorker::discover(const QUrl &address, const QString &user, const QString &password,
                            const CalDavLimits &limits)
{
    stop();
    m_limits = limits;
    m_user = user;
    m_password = password;
    send("PROPFIND", address, 0,
         propfind("<d:resourcetype/><d:displayname/><d:current-user-principal/><c:calendar-home-set/>"),
         [this, address](const CalDavXml &ms) {
             const CalDavXml *response = ms.child(Dav, u"response");
             if (!response) {
                 fail(CalDavBackend::Problem::NotCalDav, QString());
                 return;
             }
             if (isCalendar(*response)) {
                 const CalDavXml *name = prop(*response, Dav, u"displayname");
                 m_busy = false;
                 Q_EMIT found({{address, name ? name->text.trimmed() : QString()}});
                 return;
             }
             if (const CalDavXml *home = prop(*response, Cal, u"calendar-home-set"); home && !hrefOf(*home).isEmpty()) {
                 discoverHome(resolved(address, hrefOf(*home)));
                 return;
             }
             const CalDavXml *principal = prop(*response, Dav, u"current-user-principal");
             if (!principal || hrefOf(*principal).isEmpty()) {
                 fail(CalDavBackend::Problem::NotCalDav, QString());
                 return;
             }
             // Resolved now and captured by value, as the tree ends with this handler.
             const QUrl at = resolved(address, hrefOf(*principal));
             send("PROPFIND", at, 0, propfind("<c:calendar-home-set/>"), [this, at](const CalDavXml &ms) {
                 const CalDavXml *r = ms.child(Dav, u"response");
                 const CalDavXml *home = r ? prop(*r, Cal, u"calendar-home-set") : nullptr;
                 if (!home || hrefOf(*home).isEmpty()) {
                     fail(CalDavBackend::Problem::NotCalDav, QString());
                     return;
                 }
                 discoverHome(resolved(at, hrefOf(*home)));
             });
         });
}

// Depth 1 lists the home and what lies directly in it; isCalendar() drops the plain collections
// among them.
void CalDavWorker::discoverHome(const QUrl &home)
{
    send("PROPFIND", home, 1, propfind("<d:resourcetype/><d:displayname/><c:supported-calendar-component-set/>"),
         [this, home](const CalDavXml &ms) {
             QList<CalDavCalendarInfo> calendars;
             for (const CalDavXml &r : ms.children) {
                 if (r.ns != Dav || r.name != QLatin1String("response") || !isCalendar(r))
                     continue;
                 // A calendar of tasks or journal entries only holds no meeting.
                 if (const CalDavXml *set = prop(r, Cal, u"supported-calendar-component-set"); set && !set->children.isEmpty()) {
                     // Only a list that names no VEVENT rules a calendar out; one with a missing
                     // or empty list is kept.
                     bool events = false;
                     for (const CalDavXml &comp : set->children)
                         events = events || comp.attribute.compare(QLatin1String("VEVENT"), Qt::CaseInsensitive) == 0;
                     if (!events)
                         continue;
                 }
                 const CalDavXml *name = prop(r, Dav, u"displayname");
                 const QUrl url = resolved(home, hrefOf(r));
                 // Without a display name a piece of the path stands in: /dav/home/work/ gives
                 // "work", the piece before the closing slash.
                 calendars.append({url, name && !name->text.trimmed().isEmpty() ? name->text.trimmed()
                                                                                : url.path().section(QLatin1Char('/'), -2, -2)});
                 // A fixed cap: calendars beyond the thousandth are left out without an error.
                 if (calendars.size() >= 1000)
                     break;
             }
             if (calendars.isEmpty()) {
                 fail(CalDavBackend::Problem::NotCalDav, QString());
                 return;
             }
             m_busy = false;
             Q_EMIT found(calendars);
         });
}

// stop() comes first because it clears the calendar and all that was known of the last one. With
// m_fetchedOnce false, the first good answer is sent as fetched() even if it holds no events.
void CalDavWorker::watch(const QUrl &calendar, const QString &user, const QString &password, const QDateTime &from,
                         const QDateTime &to, int refreshMs, const CalDavLimits &limits)
{
    stop();
    m_limits = limits;
    m_user = user;
    m_password = password;
    m_calendar = calendar;
    m_from = from;
    m_to = to;
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, [this] { refresh(m_from, m_to); });
    }
    // Started before the first answer, so that a failed first fetch is tried again too. The
    // interval is at least a second.
    m_timer->start(std::max(1000, refreshMs));
    askToken();
}

void CalDavWorker::refresh(const QDateTime &from, const QDateTime &to)
{
    // No calendar is set after stop() or discover(), and there is nothing to refresh.
    if (m_calendar.isEmpty())
        return;
    // Other days need a full fetch: a sync token tells of changes, not of older events that lay
    // outside the days held.
    const bool newDays = from != m_from || to != m_to;
    m_from = from;
    m_to = to;
    if (m_busy) {
        m_refreshDue = true;
        return;
    }
    m_sent = m_received = 0;
    if (!m_fetchedOnce)
        askToken(); // the first fetch failed: all of it again
    else if (newDays)
        fullQuery();
    else if (!m_syncToken.isEmpty())
        syncQuery();
    else
        etagQuery();
}

void CalDavWorker::stop()
{
    if (m_timer)
        m_timer->stop();
    if (m_reply) {
        // The order matters: abort() emits finished straight away, and the handler must find
        // m_reply empty to keep quiet.
        QNetworkReply *r = std::exchange(m_reply, nullptr);
        r->abort();
    }
    m_busy = m_refreshDue = m_fetchedOnce = false;
    m_calendar.clear();
    m_syncToken.clear();
    m_items.clear();
}

void CalDavWorker::next()
{
    m_busy = false;
    if (std::exchange(m_refreshDue, false))
        refresh(m_from, m_to);
}

// The token is taken before the events, so a change made between the two requests shows at the
// next syncQuery() instead of being missed. Without a token m_syncToken is empty, which sends
// later refreshes to etagQuery().
void CalDavWorker::askToken()
{
    send("PROPFIND", m_calendar, 0, propfind("<d:resourcetype/><d:sync-token/>"), [this](const CalDavXml &ms) {
        const CalDavXml *r = ms.child(Dav, u"response");
        if (!r || !isCalendar(*r)) {
            fail(CalDavBackend::Problem::NotCalDav, QString());
            return;
        }
        const CalDavXml *token = prop(*r, Dav, u"sync-token");
        m_syncToken = token ? token->text.trimmed() : QString();
        fullQuery();
    });
}

// Fetches the days' events with their data and compares them with m_items. They are gathered in
// `items` first, so an answer beyond the limit leaves the old ones in place.
void CalDavWorker::fullQuery()
{
    send("REPORT", m_calendar, 1, calendarQuery(m_from, m_to, true), [this](const CalDavXml &ms) {
        QHash<QString, Item> items;
        for (const CalDavXml &r : ms.children) {
            if (r.ns != Dav || r.name != QLatin1String("response"))
                continue;
            const CalDavXml *data = prop(r, Cal, u"calendar-data");
            if (!data)
                continue;
            if (items.size() >= m_limits.events) {
                fail(CalDavBackend::Problem::TooLarge, QStringLiteral("> %1 events").arg(m_limits.events));
                return;
            }
            const CalDavXml *etag = prop(r, Dav, u"getetag");
            items.insert(hrefOf(r), {etag ? etag->text.trimmed() : QString(), data->text.toUtf8()});
        }
        // Equal counts, and every new href found among the old ones with the same data, prove the
        // two sets equal, removals included. The data decides, not the ETag: a new ETag on the
        // same text ends in unchanged().
        bool changed = !m_fetchedOnce || items.size() != m_items.size();
        for (auto i = items.cbegin(); !changed && i != items.cend(); ++i) {
            auto was = m_items.constFind(i.key());
            changed = was == m_items.cend() || was->data != i->data;
        }
        // Kept even when no data changed, for the new ETags that etagQuery() compares with.
        m_items = items;
        m_fetchedOnce = true;
        if (changed) {
            QList<QByteArray> objects;
            QStringList hrefs = m_items.keys();
            hrefs.sort(); // the same text for the same calendar
            for (const QString &h : hrefs)
                objects.append(m_items.value(h).data);
            // The number counts calendar objects, one to an href; an event and its moved
            // occurrences share one.
            Q_EMIT fetched(merged(objects), int(m_items.size()),
                           m_syncToken.isEmpty() ? QStringLiteral("etag") : QStringLiteral("sync-token"));
        } else {
            Q_EMIT unchanged(m_sent, m_received);
        }
        next();
    });
}

// Asks what changed since m_syncToken, without the events' data. Any response element, even for a
// removal or an event outside the days, leads to fullQuery(), which may still find the days
// unchanged. The token is the server's own text and is escaped, since a bare & in it would break
// the XML.
void CalDavWorker::syncQuery()
{
    const QByteArray body =
        QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<d:sync-collection xmlns:d=\"DAV:\"><d:sync-token>") +
        m_syncToken.toHtmlEscaped().toUtf8() +
        QByteArrayLiteral("</d:sync-token><d:sync-level>1</d:sync-level><d:prop><d:getetag/></d:prop></d:sync-collection>");
    send(
        "REPORT", m_calendar, 0, body,
        [this](const CalDavXml &ms) {
            const CalDavXml *token = ms.child(Dav, u"sync-token");
            if (token && !token->text.trimmed().isEmpty())
                m_syncToken = token->text.trimmed();
            const bool any = ms.child(Dav, u"response") != nullptr;
            if (any) {
                fullQuery(); // a change somewhere: the days' events again
                return;
            }
            Q_EMIT unchanged(m_sent, m_received);
            next();
        },
        [this](int code) {
            // A token the server no longer knows (or keeps no more): all again, with a new one.
            if (code != 403 && code != 409)
                return false;
            // askToken() passes no status handler, so a 403 there ends as Refused and the two
            // cannot call each other in a circle.
            m_syncToken.clear();
            askToken();
            return true;
        });
}

// For servers that gave no sync token: compares the ETags of the days' events with those
// fullQuery() stored, and fetches the data only on a difference.
void CalDavWorker::etagQuery()
{
    send("REPORT", m_calendar, 1, calendarQuery(m_from, m_to, false), [this](const CalDavXml &ms) {
        QHash<QString, QString> etags;
        for (const CalDavXml &r : ms.children) {
            if (r.ns != Dav || r.name != QLatin1String("response"))
                continue;
            const CalDavXml *etag = prop(r, Dav, u"getetag");
            etags.insert(hrefOf(r), etag ? etag->text.trimmed() : QString());
            if (etags.size() > m_limits.events) {
                fail(CalDavBackend::Problem::TooLarge, QStringLiteral("> %1 events").arg(m_limits.events));
                return;
            }
        }
        bool changed = etags.size() != m_items.size();
        for (auto i = etags.cbegin(); !changed && i != etags.cend(); ++i) {
            auto was = m_items.constFind(i.key());
            // An empty ETag proves nothing, so it counts as a change; fullQuery() then compares
            // the data itself.
            changed = was == m_items.cend() || was->etag != *i || i->isEmpty();
        }
        if (changed) {
            fullQuery();
            return;
        }
        Q_EMIT unchanged(m_sent, m_received);
        next();
    });
}
