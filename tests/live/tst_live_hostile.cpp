// SPDX-License-Identifier: GPL-3.0-or-later
// The live view's server against clients that mean it harm, each a raw socket on loopback: pings
// without reading, a flood of frames, sessions opened and closed without end, connections that say
// nothing or say it slowly, frames without a mask. Every loop is bounded in count and in time.
#include "meter/MeterReadouts.h"
#include "live/LiveServer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <memory>
#include <vector>

namespace {

const QByteArray Key = QByteArrayLiteral("the-remote-key");

// The process's resident memory in KiB: the server runs in this one.
qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// A client frame: masked, as a browser's are, unless told otherwise.
QByteArray frame(quint8 opcode, const QByteArray &payload, bool masked = true)
{
    QByteArray f;
    f.append(char(0x80 | opcode));
    const char mask[4] = {0x12, 0x34, 0x56, 0x78};
    const char maskBit = masked ? char(0x80) : char(0);
    if (payload.size() < 126) {
        f.append(char(maskBit | char(payload.size())));
    } else { // up to 64 KiB
        f.append(char(maskBit | 126));
        f.append(char(payload.size() >> 8));
        f.append(char(payload.size() & 0xff));
    }
    if (masked)
        f.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        f.append(masked ? char(payload[i] ^ mask[i % 4]) : payload[i]);
    return f;
}

QByteArray handshake(quint16 port)
{
    return "GET /live HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
}

// A WebSocket on a bare TCP socket, its handshake answered: what follows is frames.
std::unique_ptr<QTcpSocket> rawSession(quint16 port, bool reading = true)
{
    auto socket = std::make_unique<QTcpSocket>();
    if (!reading)
        socket->setReadBufferSize(1);
    socket->connectToHost(QHostAddress::LocalHost, port);
    if (!socket->waitForConnected(5000))
        return {};
    if (!reading)
        socket->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    socket->write(handshake(port));
    QByteArray head;
    QElapsedTimer waited;
    waited.start();
    while (!head.contains("\r\n\r\n") && waited.elapsed() < 5000 && socket->waitForReadyRead(200))
        head += socket->read(1024);
    if (!head.startsWith("HTTP/1.1 101"))
        return {};
    return socket;
}

// GET /readouts on a connection of its own, waiting no longer than given: the status, or 0.
int readoutsStatus(quint16 port, int waitMs)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(waitMs))
        return 0;
    socket.write("GET /readouts HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                 "\r\nConnection: close\r\n\r\n");
    QByteArray all;
    QElapsedTimer waited;
    waited.start();
    while (!all.contains("\r\n") && waited.elapsed() < waitMs) {
        if (!socket.waitForReadyRead(50) && socket.state() != QAbstractSocket::ConnectedState)
            break;
        all += socket.readAll();
    }
    return all.startsWith("HTTP/1.1 ") ? all.mid(9, 3).toInt() : 0;
}

// Waits, reading what comes, until the server ends the connection: true when it did.
bool endedByServer(QTcpSocket &socket, int waitMs, QByteArray *received = nullptr)
{
    QElapsedTimer waited;
    waited.start();
    while (socket.state() == QAbstractSocket::ConnectedState && waited.elapsed() < waitMs) {
        socket.waitForReadyRead(50);
        const QByteArray got = socket.readAll();
        if (received)
            *received += got;
    }
    return socket.state() != QAbstractSocket::ConnectedState;
}

} // namespace

class TestLiveHostile : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<LiveServer> m_server;
    quint16 m_port = 0;

    void startServer(LiveLimits limits = LiveLimits())
    {
        m_server = std::make_unique<LiveServer>();
        QSignalSpy up(m_server.get(), &LiveServer::listening);
        m_server->publish(MeterReadouts{QStringLiteral("Kosten:"), QStringLiteral("12,50 €"),
                                       QStringLiteral("Dauer:"), QStringLiteral("00:30:00"), true,
                                       MeterLook::Normal, true}
                              .json());
        m_server->start(false, 0, Key, limits);
        QVERIFY(up.wait(5000));
        m_port = m_server->port();
    }

  private Q_SLOTS:
    void cleanup() { m_server.reset(); }

    // Pongs wait to be written like any update: a page that pings and never reads is let go once
    // they fill its budget, and one that reads but floods is let go at the frame cap.
    void aPageFloodingFramesShouldBeLetGo_data()
    {
        QTest::addColumn<quint8>("opcode");
        QTest::addColumn<bool>("reading");
        QTest::addColumn<int>("framesPerSecond");
        QTest::newRow("pings, never reading") << quint8(0x9) << false << LiveLimits().framesPerSecond;
        QTest::newRow("pings, never reading, under the frame cap") << quint8(0x9) << false << (1 << 30);
        QTest::newRow("pings, reading") << quint8(0x9) << true << LiveLimits().framesPerSecond;
        QTest::newRow("pongs, reading") << quint8(0xA) << true << LiveLimits().framesPerSecond;
        QTest::newRow("text, reading") << quint8(0x1) << true << LiveLimits().framesPerSecond;
    }
    void aPageFloodingFramesShouldBeLetGo()
    {
        QFETCH(quint8, opcode);
        QFETCH(bool, reading);
        QFETCH(int, framesPerSecond);
        LiveLimits limits;
        limits.framesPerSecond = framesPerSecond; // without a cap that bites, the budget must
        startServer(limits);
        const qint64 before = residentKiB();
        auto flooder = rawSession(m_port, reading);
        QVERIFY(flooder);
        const QByteArray batch = frame(opcode, QByteArray(125, 'p')).repeated(512); // 64 KiB
        QElapsedTimer waited;
        waited.start();
        // At most 256 MiB of frames; each ping is answered by 127 bytes to write: far beyond any budget.
        for (int i = 0;
             i < 4096 && flooder->state() == QAbstractSocket::ConnectedState && waited.elapsed() < 20000;
             ++i) {
            if (flooder->bytesToWrite() < 1024 * 1024)
                flooder->write(batch);
            flooder->waitForBytesWritten(20);
            if (reading && flooder->state() == QAbstractSocket::ConnectedState)
                flooder->readAll();
        }
        QVERIFY2(flooder->state() != QAbstractSocket::ConnectedState || endedByServer(*flooder, 5000),
                 "the flooding page was kept");
        QVERIFY2(residentKiB() - before < 64 * 1024,
                 qPrintable(QStringLiteral("%1 KiB more").arg(residentKiB() - before)));
        QCOMPARE(readoutsStatus(m_port, 5000), 200);
    }

    // Each page's connection is given back when it ends, however it ends.
    void sessionsOpenedAndClosedShouldGiveTheirSlotsBack_data()
    {
        QTest::addColumn<bool>("closeFrame");
        QTest::newRow("closed by the page") << true;
        QTest::newRow("cut by the page") << false;
    }
    void sessionsOpenedAndClosedShouldGiveTheirSlotsBack()
    {
        QFETCH(bool, closeFrame);
        LiveLimits limits;
        limits.connections = 16;
        startServer(limits);
        for (int i = 0; i < 1000; ++i) {
            std::unique_ptr<QTcpSocket> session;
            QElapsedTimer waited;
            waited.start();
            // A slot given back a moment after the page went: tried again for a while.
            while (!(session = rawSession(m_port)) && waited.elapsed() < 5000)
                QTest::qWait(5);
            QVERIFY2(session, qPrintable(QStringLiteral("session %1 was refused").arg(i)));
            if (closeFrame) {
                session->write(frame(0x8, QByteArray("\x03\xe8", 2)));
                endedByServer(*session, 5000);
            }
            session->abort();
        }
        QTRY_COMPARE_WITH_TIMEOUT(readoutsStatus(m_port, 1000), 200, 5000);
        QStringList received;
        QWebSocket last;
        connect(&last, &QWebSocket::textMessageReceived, this,
                [&received](const QString &m) { received.append(m); });
        last.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(m_port)));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);
    }

    // Every slot held by connections that send nothing, or a head a byte at a time: a page asked for
    // now is still served, long before their time is up.
    void connectionsHoldingSlotsShouldNotKeepOthersOut_data()
    {
        QTest::addColumn<QByteArray>("dribble");
        QTest::newRow("idle") << QByteArray();
        QTest::newRow("slow heads") << QByteArray("GET / HTTP/1.1\r\nX-a: b\r\n");
    }
    void connectionsHoldingSlotsShouldNotKeepOthersOut()
    {
        QFETCH(QByteArray, dribble);
        LiveLimits limits;
        limits.connections = 32;
        limits.requestMs = 60000; // the honest one must not wait for these to time out
        startServer(limits);
        std::vector<std::unique_ptr<QTcpSocket>> held;
        for (int i = 0; i < 64; ++i) {
            held.push_back(std::make_unique<QTcpSocket>());
            held.back()->connectToHost(QHostAddress::LocalHost, m_port);
            QVERIFY(held.back()->waitForConnected(5000));
        }
        for (int round = 0; round < 3; ++round) {
            for (auto &s : held) {
                if (!dribble.isEmpty() && s->state() == QAbstractSocket::ConnectedState)
                    s->write(dribble.mid(round, 1));
                s->flush();
            }
            QCOMPARE(readoutsStatus(m_port, 1000), 200);
        }
    }

    // A connection gets a few seconds for a whole request's head, and no more than a cap of bytes:
    // one that says nothing, says it a byte at a time, says too much or says nothing more is cut.
    void aHeadThatDoesNotEndShouldBeCut_data()
    {
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("then");
        QTest::addColumn<int>("requestMs");
        QTest::newRow("nothing at all") << QByteArray() << QByteArray() << 1500;
        QTest::newRow("a byte at a time")
            << QByteArray("GET / HTTP/1.1\r\nX-Slow: ") << QByteArray("a") << 1500;
        QTest::newRow("a head beyond the cap")
            << QByteArray("GET / HTTP/1.1\r\n") << "X-Long: " + QByteArray(1024, 'a') + "\r\n"
            << 60000;
        QTest::newRow("silence after an answer")
            << QByteArray("GET /readouts HTTP/1.1\r\nHost: 127.0.0.1:%\r\n\r\n") << QByteArray() << 1500;
    }
    void aHeadThatDoesNotEndShouldBeCut()
    {
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, then);
        QFETCH(int, requestMs);
        LiveLimits limits;
        limits.requestMs = requestMs;
        startServer(limits);
        QTcpSocket slow;
        slow.connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(slow.waitForConnected(5000));
        slow.write(first.replace('%', QByteArray::number(m_port)));
        // A byte every 100 ms, or a kilobyte line: at most 32 KiB, under the cap of what is sent
        // unanswered, in at most 20 s.
        QElapsedTimer waited;
        waited.start();
        for (int i = 0; i < 200 && !then.isEmpty() && slow.state() == QAbstractSocket::ConnectedState &&
                        waited.elapsed() < 20000 && i * then.size() < 32 * 1024;
             ++i) {
            slow.write(then);
            slow.waitForBytesWritten(100);
            if (!slow.waitForReadyRead(100))
                continue;
            slow.readAll();
        }
        QVERIFY2(endedByServer(slow, 10000), "the connection was kept");
    }

    // A page that answers no ping is let go; a browser's socket, which answers them, stays.
    void aPageThatAnswersNoPingShouldBeLetGo()
    {
        LiveLimits limits;
        limits.pingMs = 200;
        limits.pongMs = 1000;
        startServer(limits);
        QWebSocket browser;
        QSignalSpy browserGone(&browser, &QWebSocket::disconnected);
        browser.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(m_port)));
        QTRY_COMPARE_WITH_TIMEOUT(browser.state(), QAbstractSocket::ConnectedState, 5000);
        auto mute = rawSession(m_port);
        QVERIFY(mute);
        QByteArray received;
        QVERIFY2(endedByServer(*mute, 15000, &received), "the page that answers no ping was kept");
        QVERIFY(received.contains(char(0x89))); // it was asked
        QVERIFY(browserGone.isEmpty());
        QCOMPARE(browser.state(), QAbstractSocket::ConnectedState);
    }

    // What a page may do: frames of each length, even a byte at a time, within the cap; it stays,
    // and its pings are answered.
    void aPageWithinTheLimitsShouldStay_data()
    {
        QTest::addColumn<QByteArray>("frames");
        QTest::addColumn<int>("chunk");
        QTest::newRow("pings") << frame(0x9, "are you there").repeated(20) + frame(0x9, "?") << 4096;
        QTest::newRow("lengths of 16 bits, a byte at a time")
            << (frame(0x1, QByteArray(300, 'a')) + frame(0x9, "?")).repeated(3) << 1;
        QTest::newRow("one frame split across writes")
            << frame(0x2, QByteArray(1000, 'b')) + frame(0x9, "?") << 7;
    }
    void aPageWithinTheLimitsShouldStay()
    {
        QFETCH(QByteArray, frames);
        QFETCH(int, chunk);
        startServer();
        auto session = rawSession(m_port);
        QVERIFY(session);
        for (qsizetype at = 0; at < frames.size(); at += chunk) {
            session->write(frames.mid(at, chunk));
            QVERIFY(session->waitForBytesWritten(5000));
        }
        // The last ping's pong says everything before it was taken.
        QByteArray received;
        QElapsedTimer waited;
        waited.start();
        while (!received.contains("\x8a\x01?") && session->state() == QAbstractSocket::ConnectedState &&
               waited.elapsed() < 5000) {
            session->waitForReadyRead(100);
            received += session->readAll();
        }
        QVERIFY2(received.contains("\x8a\x01?"), received.toHex().constData());
        QCOMPARE(session->state(), QAbstractSocket::ConnectedState);
        QVERIFY(!received.contains('\x88'));
    }

    // A client's frames carry a mask: one without is a breach of the protocol, closed with 1002.
    void anUnmaskedFrameShouldBeClosedAsAProtocolError_data()
    {
        QTest::addColumn<quint8>("opcode");
        QTest::newRow("text") << quint8(0x1);
        QTest::newRow("ping") << quint8(0x9);
    }
    void anUnmaskedFrameShouldBeClosedAsAProtocolError()
    {
        QFETCH(quint8, opcode);
        startServer();
        auto session = rawSession(m_port);
        QVERIFY(session);
        session->write(frame(opcode, "hello", false));
        QByteArray received;
        QVERIFY2(endedByServer(*session, 5000, &received), "an unmasked frame was taken");
        const QByteArray close = QByteArray("\x88", 1);
        const qsizetype at = received.indexOf(close);
        QVERIFY2(at >= 0, received.toHex().constData());
        QCOMPARE(received.mid(at + 2, 2), QByteArray("\x03\xea", 2));
    }
};

QTEST_GUILESS_MAIN(TestLiveHostile)
#include "tst_live_hostile.moc"
