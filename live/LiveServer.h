// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "live/LiveBackend.h"
#include "meter/MeterCommand.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

// The live view's web server: the page, its updates over a WebSocket, and the remote's commands.
// It runs on a thread of its own, so no socket ever holds up the meter; this object is its face on
// the caller's thread, where its signals arrive. Nothing starts before start(), and the module with
// the server's code is loaded then.
//
// Safe by default: only 127.0.0.1 unless the network was chosen; only GET for the view and POST
// for commands; a Host and Origin of the addresses it serves (a page of another site that renamed
// itself to ours gets nothing); commands only with the remote key, compared in constant time and
// never written anywhere; a cap on connections, on what a client sends unanswered, and on what
// waits to be sent to a client that does not read (answers to its pings included); a few seconds
// for a request's head, a cap on its size and on frames a second; a page that answers no ping is
// let go, one that sends a frame without a mask closed.
class LiveServer : public QObject
{
    Q_OBJECT
  public:
    using Limits = LiveLimits;

    explicit LiveServer(QObject *parent = nullptr);
    ~LiveServer() override;

    // Listens on 127.0.0.1 or, with lan, on every address: listening() or failed() follows.
    void start(bool lan, quint16 port, const QByteArray &key, Limits limits = Limits());
    void stop();
    void setKey(const QByteArray &key);
    // The readouts as the page takes them (MeterReadouts::json()): sent to every page.
    void publish(const QByteArray &readouts);

    bool isListening() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // The addresses the page is opened at: 127.0.0.1, or this machine's addresses in the network.
    static QList<QUrl> addresses(bool lan, quint16 port);
    // A new remote key: random, fit for an address.
    static QByteArray newKey();

  Q_SIGNALS:
    void listening(quint16 port);
    void failed(const QString &message);
    // Start, Pause or Restart, from a remote with the key.
    void command(MeterCommand command);
    // Pages connected for updates.
    void clientsChanged(int count);

  private:
    std::unique_ptr<LiveBackend> m_backend;
    quint16 m_port = 0;
    QByteArray m_readouts;
};
