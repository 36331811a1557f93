// SPDX-License-Identifier: GPL-3.0-or-later
#include "live/LiveSocket.h"

#include <QWebSocket>
#include <QtEndian>

#include <algorithm>
#include <utility>

namespace {

constexpr quint16 CloseProtocolError = 1002;
constexpr quint16 ClosePolicyViolated = 1008;
// A client that does not take our close frame is cut after this.
constexpr int CloseGraceMs = 1000;

// A header's value as the head gives it, its name in any case; empty when it has none.
QByteArray headerValue(const QByteArray &head, const QByteArray &lowerName)
{
    for (const QByteArray &line : head.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == lowerName)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

bool LiveGate::admit(LiveSocket *socket)
{
    if (int(m_open.size()) >= m_slots) {
        const auto owing =
            std::find_if(m_open.begin(), m_open.end(), [](const LiveSocket *s) { return s->owesRequest(); });
        if (owing == m_open.end())
            return false;
        (*owing)->evict(); // gives its slot back, out of the list
    }
    m_open.push_back(socket);
    return true;
}

void LiveGate::release(LiveSocket *socket)
{
    m_open.remove(socket);
}

LiveSocket *LiveGate::find(const QHostAddress &peer, quint16 peerPort) const
{
    const auto it = std::find_if(m_open.begin(), m_open.end(), [&](const LiveSocket *s) {
        return s->peerPort() == peerPort && s->peerAddress() == peer;
    });
    return it == m_open.end() ? nullptr : *it;
}

LiveSocket::LiveSocket(const LiveLimits &limits, std::shared_ptr<LiveGate> gate, QObject *parent)
    : QTcpSocket(parent), m_limits(limits), m_gate(std::move(gate))
{
    m_second.start();
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        if (!isWebSocket())
            evict();
    });
}

LiveSocket::~LiveSocket()
{
    if (!std::exchange(m_released, true))
        m_gate->release(this);
}

bool LiveSocket::setDescriptor(qintptr descriptor)
{
    if (!setSocketDescriptor(descriptor))
        return false;
    m_released = !m_gate->admit(this);
    if (m_released)
        return false;
    m_deadline.start(m_limits.requestMs);
    // Connected before the HTTP server's reader, which takes all there is each time: what is there
    // now is what came since.
    connect(this, &QIODevice::readyRead, this, [this] { look(bytesAvailable()); });
    return true;
}

void LiveSocket::watchFrames(QWebSocket *owner)
{
    // Frames are counted as Qt WebSockets tells of them, and a ping by the pong it writes.
    m_phase = Phase::Frames;
    m_deadline.stop();
    connect(owner, &QWebSocket::textFrameReceived, this, [this] { countFrame(); });
    connect(owner, &QWebSocket::binaryFrameReceived, this, [this] { countFrame(); });
    connect(owner, &QWebSocket::pong, this, [this] { countFrame(); });
    // After the WebSocket's reader: what it leaves, the next look has seen already.
    connect(this, &QIODevice::readyRead, this, [this] { m_left = bytesAvailable(); });
    lookAtFrames(); // sent right behind the handshake
}

void LiveSocket::lookAtFrames()
{
    if (m_refused || !isWebSocket())
        return;
    const qint64 waiting = bytesAvailable();
    const QByteArray bytes = peek(waiting).mid(std::min(m_left, waiting));
    m_left = waiting;
    for (qsizetype i = 0; i < bytes.size() && !m_refused;) {
        if (m_payloadLeft > 0) {
            const qint64 step = qint64(std::min<quint64>(m_payloadLeft, quint64(bytes.size() - i)));
            i += step;
            m_payloadLeft -= quint64(step);
            continue;
        }
        m_frameHead.append(bytes[i++]);
        if (m_frameHead.size() < 2)
            continue;
        const auto second = quint8(m_frameHead[1]);
        if (!(second & 0x80)) {
            refuse(CloseProtocolError); // a client's frames are masked, each one
            return;
        }
        const int lengthCode = second & 0x7f;
        const int extended = lengthCode == 126 ? 2 : lengthCode == 127 ? 8 : 0;
        if (m_frameHead.size() < 2 + extended + 4)
            continue;
        const auto *length = reinterpret_cast<const uchar *>(m_frameHead.constData()) + 2;
        m_payloadLeft = extended == 2   ? qFromBigEndian<quint16>(length)
                        : extended == 8 ? qFromBigEndian<quint64>(length)
                                        : quint64(lengthCode);
        m_frameHead.clear();
    }
}

void LiveSocket::look(qint64 fresh)
{
    if (m_refused || fresh <= 0 || m_phase == Phase::Upgrading || isWebSocket())
        return;
    const QByteArray bytes = peek(fresh);
    m_unanswered += bytes.size();
    if (m_unanswered > m_limits.unansweredBytes) {
        evict();
        return;
    }
    watch(bytes.constData(), bytes.size());
}

void LiveSocket::evict()
{
    if (!std::exchange(m_released, true))
        m_gate->release(this);
    m_refused = true;
    m_deadline.stop();
    // Not at once: its owner may be reading from it right now.
    QMetaObject::invokeMethod(this, &QAbstractSocket::abort, Qt::QueuedConnection);
}

qint64 LiveSocket::bytesAvailable() const
{
    // A refused client's frames are not handed on: the WebSocket reads while there is something.
    return m_refused ? 0 : QTcpSocket::bytesAvailable();
}

qint64 LiveSocket::writeData(const char *data, qint64 size)
{
    if (m_refused)
        return size; // nothing more for it but our close frame
    // Pongs and pages pile up for a client that does not read: it is let go instead.
    if (overBudget(size)) {
        evict();
        return size;
    }
    m_unanswered = 0;
    if (isWebSocket())
        followWritten(data, size);
    // The handshake's answer goes out before the WebSocket connects its reader: connected now, the
    // look at each frame comes before the WebSocket takes it.
    if (m_phase == Phase::Upgrading && !m_looking &&
        QByteArray::fromRawData(data, size).startsWith("HTTP/1.1 101")) {
        m_looking = true;
        connect(this, &QIODevice::readyRead, this, &LiveSocket::lookAtFrames);
    }
    return QTcpSocket::writeData(data, size);
}

void LiveSocket::followWritten(const char *data, qint64 size)
{
    // Our own frames, unmasked, each header written whole: a pong answers one of the client's pings.
    for (qint64 i = 0; i < size;) {
        if (m_writtenPayloadLeft > 0) {
            const qint64 step = qint64(std::min<quint64>(m_writtenPayloadLeft, quint64(size - i)));
            i += step;
            m_writtenPayloadLeft -= quint64(step);
            continue;
        }
        const auto first = quint8(data[i]);
        if (size - i < 2)
            return;
        const int lengthCode = quint8(data[i + 1]) & 0x7f;
        const int extended = lengthCode == 126 ? 2 : lengthCode == 127 ? 8 : 0;
        if (size - i < 2 + extended)
            return;
        const auto *bytes = reinterpret_cast<const uchar *>(data + i + 2);
        m_writtenPayloadLeft = extended == 2   ? qFromBigEndian<quint16>(bytes)
                               : extended == 8 ? qFromBigEndian<quint64>(bytes)
                                               : quint64(lengthCode);
        i += 2 + extended;
        if ((first & 0x0f) == 0xA)
            countFrame();
    }
}

void LiveSocket::countFrame()
{
    if (m_second.elapsed() >= 1000) {
        m_second.restart();
        m_framesThisSecond = 0;
    }
    if (++m_framesThisSecond > m_limits.framesPerSecond)
        refuse(ClosePolicyViolated);
}

void LiveSocket::watch(const char *data, qint64 size)
{
    qint64 i = 0;
    while (i < size && !m_refused) {
        switch (m_phase) {
        case Phase::Head:
            m_head.append(data[i++]);
            if (m_head.size() > m_limits.headerBytes)
                evict();
            else if (m_head.endsWith("\n\r\n") || m_head.endsWith("\n\n"))
                headEnded(); // lines may end in a bare LF, as the HTTP server takes them too
            break;
        case Phase::Body: {
            const qint64 step = std::min(m_bodyLeft, size - i);
            i += step;
            m_bodyLeft -= step;
            if (m_bodyLeft == 0)
                m_phase = Phase::Head;
            break;
        }
        case Phase::Upgrading:
        case Phase::Frames:
            return; // the rest is the WebSocket's
        }
    }
}

void LiveSocket::headEnded()
{
    const QByteArray head = std::exchange(m_head, {});
    if (headerValue(head, "upgrade").toLower() == "websocket") {
        // Once a WebSocket, the page's liveness is told by its pongs; until then the deadline holds.
        m_phase = Phase::Upgrading;
        return;
    }
    bool ok = true;
    const QByteArray length = headerValue(head, "content-length");
    m_bodyLeft = length.isEmpty() ? 0 : length.toLongLong(&ok);
    if (!ok || m_bodyLeft < 0 || m_bodyLeft > m_limits.unansweredBytes) {
        evict();
        return;
    }
    m_phase = m_bodyLeft > 0 ? Phase::Body : Phase::Head;
    // The next request, on the same connection, has the same time to come whole.
    m_deadline.start(m_limits.requestMs);
}

void LiveSocket::refuse(quint16 closeCode)
{
    if (!std::exchange(m_released, true))
        m_gate->release(this);
    m_refused = true;
    // Queued: the WebSocket is reading from us now. What it has written so far ends on a whole
    // frame, so the close frame can follow.
    QMetaObject::invokeMethod(
        this,
        [this, closeCode] {
            if (state() != ConnectedState)
                return;
            QByteArray close("\x88\x02", 2);
            const quint16 code = qToBigEndian(closeCode);
            close.append(reinterpret_cast<const char *>(&code), 2);
            if (!overBudget(close.size()))
                QTcpSocket::writeData(close.constData(), close.size());
            disconnectFromHost();
            QTimer::singleShot(CloseGraceMs, this, &QAbstractSocket::abort);
        },
        Qt::QueuedConnection);
}
