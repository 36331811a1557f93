// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/LiveWorker.h"

#include "resources/Texts.h"

#include <QAbstractHttpServer>
#include <QCryptographicHash>
#include <QFile>
#include <QHostInfo>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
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

// Refuses connections beyond the cap, and cuts a client that sends more than a request's worth
// without an answer (a body without end, headers without end).
class CappedTcpServer : public QTcpServer
{
  public:
    CappedTcpServer(const LiveLimits &limits, QObject *parent) : QTcpServer(parent), m_limits(limits)
    {}

  protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        if (m_open >= m_limits.connections) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        ++m_open;
        connect(socket, &QObject::destroyed, this, [this] { --m_open; });
        // Connected before the HTTP server's own reader, which takes all there is each time.
        auto unanswered = std::make_shared<std::int64_t>(0);
        connect(socket, &QIODevice::readyRead, socket, [socket, unanswered, most = m_limits.unansweredBytes] {
            *unanswered += socket->bytesAvailable();
            if (*unanswered > most)
                QMetaObject::invokeMethod(socket, &QAbstractSocket::abort, Qt::QueuedConnection);
        });
        connect(socket, &QIODevice::bytesWritten, socket, [unanswered] { *unanswered = 0; });
        addPendingConnection(socket);
    }

  private:
    LiveLimits m_limits;
    int m_open = 0;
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
    // A page that stopped reading gets no more than the backlog: then it is let go, and reconnects
    // when it reads again.
    std::int64_t &waiting = m_clients[client];
    waiting += m_readouts.size(); // the message is always the readouts
    if (waiting > m_limits.backlogBytes) {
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
        m_clients.insert(client, 0);
        connect(client, &QWebSocket::bytesWritten, this, [this, client](qint64 bytes) {
            if (auto it = m_clients.find(client); it != m_clients.end())
                *it = std::max<std::int64_t>(0, *it - bytes);
        });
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
    static const QByteArray page = [] {
        QFile file(QStringLiteral(":/tarvo/live.html"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // The readouts of now are in the page itself: its first picture is already the meter's.
    QByteArray readouts = m_readouts;
    readouts.replace('<', "\\u003c");
    return QByteArray(page).replace("/*READOUTS*/null", readouts);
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
        responder().write(QByteArrayLiteral("Unbekannte Adresse\n"), "text/plain; charset=utf-8",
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
