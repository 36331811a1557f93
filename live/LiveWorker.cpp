// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/LiveWorker.h"

#include "live/LiveSocket.h"
#include "resources/Texts.h"

#include <QAbstractHttpServer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QHostInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <utility>

namespace {

using Status = QHttpServerResponder::StatusCode;

// Every request goes through LiveWorker::handle: the checks come before any route.
class HttpServer : public QAbstractHttpServer
{
  public:
    explicit HttpServer(LiveWorker *worker) : QAbstractHttpServer(worker), m_worker(worker) {}

  protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        return m_worker->handle(request, socket);
    }
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        makeResponder(request, socket).write(Status::NotFound);
    }

  private:
    LiveWorker *m_worker;
};

// Each connection a LiveSocket, which watches what its owner reads; one beyond the cap takes the
// place of the oldest that still owes its request, or is closed at once.
class CappedTcpServer : public QTcpServer
{
  public:
    CappedTcpServer(const LiveLimits &limits, QObject *parent)
        : QTcpServer(parent), m_limits(limits), m_gate(std::make_shared<LiveGate>(limits.connections))
    {}
    const LiveGate &gate() const { return *m_gate; }

  protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new LiveSocket(m_limits, m_gate, this);
        if (!socket->setDescriptor(descriptor)) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        addPendingConnection(socket);
    }

  private:
    LiveLimits m_limits;
    std::shared_ptr<LiveGate> m_gate;
};

const QByteArray WebSocketPath = QByteArrayLiteral("/live");

// An address as a URL and a Host header name it: IPv6 in brackets.
QString hostOf(const QHostAddress &address)
{
    QHostAddress plain = address;
    plain.setScopeId(QString());
    const QString text = plain.toString().toLower();
    return address.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + text + QLatin1Char(']')
                                                               : text;
}

// The addresses served: 127.0.0.1, or this machine's in the network first (those are the ones to
// give others), then its loopback ones.
QList<QHostAddress> served(bool lan)
{
    if (!lan)
        return {QHostAddress(QHostAddress::LocalHost)};
    QList<QHostAddress> hosts;
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol)
            hosts.append(a);
    }
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv6Protocol && !a.isLinkLocal())
            hosts.append(a);
    }
    hosts.append(QHostAddress(QHostAddress::LocalHost));
    hosts.append(QHostAddress(QHostAddress::LocalHostIPv6));
    return hosts;
}

} // namespace

LiveWorker::~LiveWorker()
{
    close();
}

void LiveWorker::listen(bool lan, quint16 port, const QByteArray &key, const LiveLimits &limits)
{
    close();
    m_key = key;
    m_limits = limits;
    auto *tcp = new CappedTcpServer(limits, this);
    if (!tcp->listen(lan ? QHostAddress::Any : QHostAddress::LocalHost, port)) {
        const QString message = tcp->serverError() == QAbstractSocket::AddressInUseError
                                    ? Texts::livePortInUse.arg(port)
                                    : Texts::liveCannotListen.arg(tcp->errorString());
        delete tcp;
        Q_EMIT failed(message);
        return;
    }
    m_port = tcp->serverPort();
    m_hosts.clear();
    for (const QHostAddress &a : served(lan))
        m_hosts.insert(hostOf(a));
    m_hosts.insert(QStringLiteral("localhost"));
    if (lan) {
        const QString name = QHostInfo::localHostName().toLower();
        m_hosts.insert(name);
        m_hosts.insert(name + QStringLiteral(".local"));
    }
    m_http = new HttpServer(this);
    connect(m_http, &QAbstractHttpServer::newWebSocketConnection, this, &LiveWorker::takeWebSockets);
    m_http->bind(tcp);
    m_tcp = tcp;
    Q_EMIT listening(m_port);
}

void LiveWorker::close()
{
    const bool wasOpen = m_http != nullptr;
    for (QWebSocket *client : m_clients.keys())
        delete client;
    m_clients.clear();
    delete m_http; // with the TCP server it was bound to, and its connections
    m_http = nullptr;
    m_tcp = nullptr;
    m_port = 0;
    if (wasOpen) {
        Q_EMIT clientsChanged(0);
        Q_EMIT stopped();
    }
}

void LiveWorker::publish(const QByteArray &readouts)
{
    // Updates that come faster than they are sent go as one, the last: a page shows only the
    // readouts of now.
    m_readouts = readouts;
    if (std::exchange(m_sendDue, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_sendDue = false;
            const QString text = QString::fromUtf8(m_readouts);
            for (QWebSocket *client : m_clients.keys())
                send(client, text);
        },
        Qt::QueuedConnection);
}

void LiveWorker::send(QWebSocket *client, const QString &message)
{
    // A page that stopped reading gets no more than the backlog (the answers to its pings count):
    // then it is let go, and reconnects when it reads again.
    if (client->bytesToWrite() + m_readouts.size() > m_limits.backlogBytes) {
        drop(client);
        return;
    }
    client->sendTextMessage(message);
    // Out now, in this turn of the loop, rather than each socket waiting for a turn of its own.
    client->flush();
}

void LiveWorker::drop(QWebSocket *client)
{
    if (!m_clients.remove(client))
        return;
    client->abort();
    client->deleteLater();
    Q_EMIT clientsChanged(int(m_clients.size()));
}

void LiveWorker::takeWebSockets()
{
    while (m_http->hasPendingWebSocketConnections()) {
        // Its path, Host and Origin were checked in handle(), before the upgrade; its connection is
        // one of those the TCP server counts.
        QWebSocket *client = m_http->nextPendingWebSocketConnection().release();
        client->setParent(this);
        client->setMaxAllowedIncomingMessageSize(1024);
        client->setMaxAllowedIncomingFrameSize(1024);
        m_clients.insert(client, -1);
        // Its TCP socket goes with it: the HTTP server let go of it at the upgrade.
        if (LiveSocket *socket = static_cast<const CappedTcpServer *>(m_tcp)->gate().find(
                client->peerAddress(), client->peerPort())) {
            socket->setParent(client);
            socket->watchFrames(client);
        }
        // Asked for a pong now and then; one that answers none in time is let go.
        auto *ping = new QTimer(client);
        connect(ping, &QTimer::timeout, this, [this, client] {
            const auto it = m_clients.find(client);
            if (it == m_clients.end())
                return;
            if (*it >= 0 && m_clock.elapsed() - *it > m_limits.pongMs) {
                drop(client);
                return;
            }
            if (*it < 0)
                *it = m_clock.elapsed();
            client->ping();
        });
        connect(client, &QWebSocket::pong, this, [this, client] {
            if (auto it = m_clients.find(client); it != m_clients.end())
                *it = -1;
        });
        ping->start(m_limits.pingMs);
        connect(client, &QWebSocket::disconnected, this, [this, client] {
            if (m_clients.remove(client))
                Q_EMIT clientsChanged(int(m_clients.size()));
            client->deleteLater();
        });
        send(client, QString::fromUtf8(m_readouts));
        Q_EMIT clientsChanged(int(m_clients.size()));
    }
}

bool LiveWorker::knownHost(const QByteArray &host) const
{
    const int colon = host.lastIndexOf(':');
    if (colon < 0 || host.indexOf(']', colon) >= 0)
        return false; // our port is never the default one
    bool ok = false;
    if (host.mid(colon + 1).toUShort(&ok) != m_port || !ok)
        return false;
    return m_hosts.contains(QString::fromLatin1(host.left(colon)).toLower());
}

bool LiveWorker::knownOrigin(const QByteArray &origin) const
{
    if (origin.isEmpty())
        return true;
    return origin.startsWith("http://") && knownHost(origin.mid(7));
}

bool LiveWorker::keyMatches(const QByteArray &authorization) const
{
    static const QByteArray scheme = QByteArrayLiteral("Bearer ");
    if (m_key.isEmpty() || !authorization.startsWith(scheme))
        return false;
    // Digests of equal length, compared without an early end: the time tells nothing of the key.
    const QByteArray given =
        QCryptographicHash::hash(authorization.mid(scheme.size()), QCryptographicHash::Sha256);
    const QByteArray ours = QCryptographicHash::hash(m_key, QCryptographicHash::Sha256);
    unsigned char difference = 0;
    for (qsizetype i = 0; i < ours.size(); ++i)
        difference |= static_cast<unsigned char>(given[i] ^ ours[i]);
    return difference == 0;
}

QByteArray LiveWorker::page() const
{
    static const QByteArray source = [] {
        QFile file(QStringLiteral(":/tarvo/live.html"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The page's own words in the program's language, each with what stands around it in the
    // page, so that no other part of it changes.
    static const struct
    {
        const char *before, *text, *after;
    } words[] = {
        {"<html lang=\"", QT_TRANSLATE_NOOP("LivePage", "de"), "\">"},
        {">", QT_TRANSLATE_NOOP("LivePage", "Start"), "</button>"},
        {">", QT_TRANSLATE_NOOP("LivePage", "Warten"), "</button>"},
        {">", QT_TRANSLATE_NOOP("LivePage", "Neustart"), "</button>"},
        {"\"", QT_TRANSLATE_NOOP("LivePage", "Verbindung unterbrochen – neuer Versuch …"), "\""},
        {"\"", QT_TRANSLATE_NOOP("LivePage", "Dieser Schlüssel gilt nicht (mehr): nur Ansicht."), "\""},
        {"\"", QT_TRANSLATE_NOOP("LivePage", "Dieser Schlüssel gilt nicht (mehr)."), "\""},
        {"\"", QT_TRANSLATE_NOOP("LivePage", "Keine Verbindung"), "\""},
    };
    QByteArray page = source;
    for (const auto &w : words) {
        const QByteArray translated = QCoreApplication::translate("LivePage", w.text).toUtf8();
        if (translated != w.text)
            page.replace(w.before + QByteArray(w.text) + w.after, w.before + translated + w.after);
    }
    // The readouts of now are in the page itself: its first picture is already the meter's.
    QByteArray readouts = m_readouts;
    readouts.replace('<', "\\u003c");
    return page.replace("/*READOUTS*/null", readouts);
}

bool LiveWorker::handle(const QHttpServerRequest &request, QTcpSocket *socket)
{
    auto responder = [&] {
        // makeResponder is protected: the request reaches it through a server of ours.
        struct Maker : QAbstractHttpServer
        {
            using QAbstractHttpServer::makeResponder;
        };
        return Maker::makeResponder(request, socket);
    };
    const bool known = knownHost(request.value("Host")) && knownOrigin(request.value("Origin"));
    // An upgrade to a WebSocket that is let through gets no answer here: the socket then goes to
    // takeWebSockets(). One that is not is closed unanswered.
    if (request.value("Upgrade").toLower() == "websocket")
        return known && request.url().path().toUtf8() == WebSocketPath;
    if (!known) {
        responder().write(QCoreApplication::translate("LivePage", "Unbekannte Adresse\n").toUtf8(), "text/plain; charset=utf-8",
                          Status::Forbidden);
        return true;
    }
    const QByteArray path = request.url().path().toUtf8();
    const auto method = request.method();
    static const QHash<QByteArray, QString> commands{{"/api/start", QStringLiteral("start")},
                                                     {"/api/pause", QStringLiteral("pause")},
                                                     {"/api/restart", QStringLiteral("restart")},
                                                     {"/api/key", QString()}};
    if (path == "/" || path == "/index.html" || path == "/readouts") {
        if (method != QHttpServerRequest::Method::Get) {
            responder().write({{"Allow", "GET"}}, Status::MethodNotAllowed);
            return true;
        }
        const bool html = path != "/readouts";
        responder().write(html ? page() : m_readouts,
                          {{"Content-Type", html ? "text/html; charset=utf-8" : "application/json"},
                           {"Cache-Control", "no-store"},
                           {"X-Content-Type-Options", "nosniff"},
                           {"X-Frame-Options", "DENY"},
                           {"Referrer-Policy", "no-referrer"},
                           {"Content-Security-Policy",
                            "default-src 'none'; style-src 'unsafe-inline'; script-src 'unsafe-inline'; "
                            "connect-src 'self'; img-src 'self' data:; frame-ancestors 'none'"}});
        return true;
    }
    if (const auto it = commands.find(path); it != commands.end()) {
        if (method != QHttpServerRequest::Method::Post) {
            responder().write({{"Allow", "POST"}}, Status::MethodNotAllowed);
            return true;
        }
        if (!keyMatches(request.value("Authorization"))) {
            responder().write(Status::Forbidden);
            return true;
        }
        if (!it->isEmpty())
            Q_EMIT command(*it);
        responder().write(Status::NoContent);
        return true;
    }
    return false;
}

QList<QUrl> liveAddresses(bool lan, quint16 port)
{
    QList<QUrl> urls;
    for (const QHostAddress &a : served(lan))
        urls.append(QUrl(QStringLiteral("http://%1:%2/").arg(hostOf(a)).arg(port)));
    return urls;
}
