// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "live/LiveBackend.h"

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <memory>

class QAbstractHttpServer;
class QHttpServerRequest;
class QTcpServer;
class QTcpSocket;
class QWebSocket;

// The server itself: lives and works on its thread only.
class LiveWorker : public QObject
{
    Q_OBJECT
  public:
    LiveWorker() { m_clock.start(); }
    ~LiveWorker() override;

    void listen(bool lan, quint16 port, const QByteArray &key, const LiveLimits &limits);
    void close();
    void setKey(const QByteArray &key) { m_key = key; }
    void publish(const QByteArray &readouts);

    // What the HTTP server hands on: true when answered.
    bool handle(const QHttpServerRequest &request, QTcpSocket *socket);

  Q_SIGNALS:
    void listening(quint16 port);
    void failed(const QString &message);
    void stopped();
    void command(const QString &name);
    void clientsChanged(int count);

  private:
    void takeWebSockets();
    void send(QWebSocket *client, const QString &message);
    void drop(QWebSocket *client);
    // The Host a request names: one of the addresses served, with the port listened on.
    bool knownHost(const QByteArray &host) const;
    // No Origin (not a browser), or a page of ours.
    bool knownOrigin(const QByteArray &origin) const;
    bool keyMatches(const QByteArray &authorization) const;
    QByteArray page() const;

    QAbstractHttpServer *m_http = nullptr;
    LiveLimits m_limits;
    QByteArray m_key;
    QByteArray m_readouts = QByteArrayLiteral("null");
    QSet<QString> m_hosts;
    quint16 m_port = 0;
    bool m_sendDue = false;
    QTcpServer *m_tcp = nullptr;
    // Each page, with when it was first asked for a pong it has not given (-1: none owed).
    QHash<QWebSocket *, qint64> m_clients;
    QElapsedTimer m_clock;
};

// The addresses the page is opened at: 127.0.0.1, or this machine's addresses in the network.
QList<QUrl> liveAddresses(bool lan, quint16 port);
