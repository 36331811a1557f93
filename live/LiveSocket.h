// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "live/LiveBackend.h"

#include <QElapsedTimer>
#include <QTcpSocket>
#include <QTimer>

#include <list>
#include <memory>

class LiveSocket;
class QWebSocket;

// The server's connections as slots: taken when a connection comes, given back when it ends, by
// whatever object owns it by then (the HTTP server, or a WebSocket after the upgrade). When all are
// taken, the oldest connection that still owes a whole request gives its slot to the newcomer.
class LiveGate
{
  public:
    explicit LiveGate(int slots) : m_slots(slots) {}
    // False when every slot is held by a connection that already made its request.
    bool admit(LiveSocket *socket);
    void release(LiveSocket *socket);
    // The open connection to that peer, if it is one of ours.
    LiveSocket *find(const QHostAddress &peer, quint16 peerPort) const;
    int open() const { return int(m_open.size()); }

  private:
    int m_slots;
    std::list<LiveSocket *> m_open; // oldest first
};

// A connection of the live view's server, watched on what comes in before its owner reads it: the
// HTTP server and Qt WebSockets have no limits of their own on what is said slowly, at length or too
// often, nor on what waits to be written to a client that does not read. The watch only follows the
// stream, it parses nothing for them: a request's head must end in time and within its cap; after
// the upgrade, each client frame must carry a mask, frames may come no faster than the cap, and no
// more may wait to be written to it than its budget. A client over a limit gets nothing more read
// nor written: a WebSocket is closed with its code (1002 for the protocol, 1008 for the rest),
// anything else cut.
class LiveSocket : public QTcpSocket
{
  public:
    LiveSocket(const LiveLimits &limits, std::shared_ptr<LiveGate> gate, QObject *parent);
    ~LiveSocket() override;

    bool setDescriptor(qintptr descriptor);
    // After the upgrade, when the WebSocket owns it.
    void watchFrames(QWebSocket *owner);
    // The slot given back and the connection cut: it owes a request, or the gate needs its place.
    void evict();
    bool owesRequest() const { return m_phase == Phase::Head; }
    bool isWebSocket() const { return m_phase == Phase::Frames; }
    // More waits to be written to it than its budget: an update or a pong would only pile up.
    bool overBudget(qint64 more = 0) const { return bytesToWrite() + more > m_limits.backlogBytes; }

    qint64 bytesAvailable() const override;

  protected:
    qint64 writeData(const char *data, qint64 size) override;

  private:
    enum class Phase { Head, Body, Upgrading, Frames };
    // The fresh bytes waiting to be read, before the HTTP server reads them.
    void look(qint64 fresh);
    void watch(const char *data, qint64 size);
    void headEnded();
    void lookAtFrames();
    void followWritten(const char *data, qint64 size);
    void countFrame();
    void refuse(quint16 closeCode);

    LiveLimits m_limits;
    std::shared_ptr<LiveGate> m_gate;
    bool m_released = false;
    bool m_refused = false;
    Phase m_phase = Phase::Head;
    QByteArray m_head;
    qint64 m_bodyLeft = 0;
    qint64 m_unanswered = 0;
    bool m_looking = false;
    qint64 m_left = 0; // what the WebSocket left to read, looked at already
    QByteArray m_frameHead;
    quint64 m_payloadLeft = 0;
    quint64 m_writtenPayloadLeft = 0;
    QElapsedTimer m_second;
    int m_framesThisSecond = 0;
    QTimer m_deadline;
};
