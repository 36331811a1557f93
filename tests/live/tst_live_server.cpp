// SPDX-License-Identifier: GPL-3.0-or-later
// The live view's server on its thread, over real loopback sockets: the page, its updates, the
// remote's commands and what is refused, and the limits a client meets.
#include "meter/MeterReadouts.h"
#include "live/LiveServer.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QWebSocket>

#include <memory>

namespace {

// startServer() hands this key to each server, and the command rows build on its spelling:
// "the-remote-kez" has the same length and differs in the last byte, "the-remote" is a prefix of
// it. Change it only together with those rows, or they stop testing near misses.
const QByteArray Key = QByteArrayLiteral("the-remote-key");

// What exchange() made of the reply. A status of 0 means no status line came, either because the
// connection failed or because the server closed it unanswered; the connection cap test relies on
// that value.
struct Answer
{
    int status = 0;
    QByteArray head;
    QByteArray body;
};

// One request as bytes, answered over a connection of its own.
Answer exchange(quint16 port, const QByteArray &request)
{
    // Everything here uses the blocking wait calls, so a test gets its answer without running its
    // own event loop. That works because the server has a thread of its own and goes on serving
    // while this one is blocked.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    if (!socket.waitForConnected(5000))
        return {};
    socket.write(request);
    QByteArray all;
    QElapsedTimer waited;
    waited.start();
    // Until the whole answer is in: its head, and a body as long as it says.
    while (waited.elapsed() < 10000) {
        // A false return means either that 200 ms passed or that the connection ended. Only the
        // second leaves the loop; after a mere timeout readAll() adds nothing and the wait goes
        // on, up to 10 s in all.
        if (!socket.waitForReadyRead(200) && socket.state() != QAbstractSocket::ConnectedState)
            break;
        all += socket.readAll();
        const qsizetype end = all.indexOf("\r\n\r\n");
        if (end < 0)
            continue;
        // Stays 0 for an answer without a Content-Length line, which then counts as complete as
        // soon as its head is in.
        qsizetype length = 0;
        for (const QByteArray &line : all.left(end).split('\n')) {
            // The field name is compared in lower case, since header names ignore case. The prefix
            // is 15 characters long, hence mid(15), and trimmed() also drops the carriage return
            // that splitting at '\n' leaves behind.
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        }
        // With the blank line found at offset 100 and a length of 20, the answer is whole at 100 +
        // 4 + 20 = 124 bytes. Leaving here spares the test from waiting for the server to close.
        if (all.size() >= end + 4 + length)
            break;
    }
    // The break on a closed connection skips the read inside the loop, so bytes that came just
    // before the close are fetched here.
    all += socket.readAll();
    Answer a;
    const qsizetype end = all.indexOf("\r\n\r\n");
    a.head = all.left(end);
    // Without the check, an end of -1 would give mid(3) and pass a piece of an unfinished head off
    // as the body.
    a.body = end < 0 ? QByteArray() : all.mid(end + 4);
    const QList<QByteArray> statusLine = a.head.split(' ');
    // "HTTP/1.1 200 OK" splits at its spaces into a second part of "200"; a reply with fewer than
    // two parts gives 0.
    a.status = statusLine.size() > 1 ? statusLine[1].toInt() : 0;
    return a;
}

// The extra text goes in between the Host and Content-Length lines as it is, so it has to be whole
// header lines, each with its own "\r\n". Leaving that out would run it into the next header.
QByteArray request(const QByteArray &method, const QByteArray &path, const QByteArray &host,
                   const QByteArray &extra = {})
{
    return method + ' ' + path + " HTTP/1.1\r\nHost: " + host + "\r\n" + extra +
           "Content-Length: 0\r\nConnection: close\r\n\r\n";
}

// Builds both what is published and what is expected back, so tests can compare the json() bytes
// exactly. The fields are filled by position and have to follow the order in MeterReadouts.
MeterReadouts readouts(const QString &money, const QString &time, MeterLook look = MeterLook::Normal)
{
    return {QStringLiteral("Kosten:"), money, QStringLiteral("Dauer:"), time, true, look, true};
}

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so every row meets a fresh
// server on a fresh port. A test that needs other limits calls startServer() again, which replaces
// the server from init() and renews the port and host. Plain requests go through request() and
// exchange(), which block; pages are real QWebSockets from page(), whose messages come in only
// while the test runs the event loop through a QTRY macro, a spy's wait() or qWait().
class TestLiveServer : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<LiveServer> m_server;
    // Both this and m_host belong to the server started last: read them after startServer(), not
    // before.
    quint16 m_port = 0;
    QByteArray m_host;

    // The order matters: the spy is in place before start(), so the listening signal can't be
    // missed, and the readouts are published before it, so the first request already finds them.
    // Port 0 leaves the choice to the system, which is why the port is read only once the server
    // listens.
    void startServer(LiveLimits limits = LiveLimits())
    {
        m_server = std::make_unique<LiveServer>();
        QSignalSpy up(m_server.get(), &LiveServer::listening);
        m_server->publish(readouts(QStringLiteral("12,50 €"), QStringLiteral("00:30:00")).json());
        m_server->start(false, 0, Key, limits);
        QVERIFY(up.wait(5000));
        m_port = m_server->port();
        m_host = "127.0.0.1:" + QByteArray::number(m_port);
    }

    // A page's WebSocket, connected and with its first message.
    std::unique_ptr<QWebSocket> page(QStringList *received, const QString &origin = {})
    {
        // The list is held by pointer and has to live as long as messages may arrive. open() only
        // begins the handshake, so a caller waits for the first message in the list before it
        // counts the page as connected.
        auto socket = std::make_unique<QWebSocket>(origin);
        connect(socket.get(), &QWebSocket::textMessageReceived, this,
                [received](const QString &m) { received->append(m); });
        socket->open(QUrl(QStringLiteral("ws://127.0.0.1:%1/live").arg(m_port)));
        return socket;
    }

  private Q_SLOTS:
    void init() { startServer(); }
    void cleanup() { m_server.reset(); }

    void thePageShouldCarryTheReadoutsOfNowAndNothingElse()
    {
        const Answer a = exchange(m_port, request("GET", "/", m_host));
        QCOMPARE(a.status, 200);
        QVERIFY(a.head.contains("text/html"));
        QVERIFY(a.head.contains("X-Frame-Options: DENY"));
        // The readouts of now are in the page, so its first picture is already the meter's.
        QVERIFY2(a.body.contains("\"money\":\"12,50 €\""), a.body.left(400).constData());
        // Finding the readouts in the page does not show that they took the marker's place, so the
        // marker must be gone too.
        QVERIFY(!a.body.contains("/*READOUTS*/null"));

        const Answer json = exchange(m_port, request("GET", "/readouts", m_host));
        QCOMPARE(json.status, 200);
        QCOMPARE(json.body, readouts(QStringLiteral("12,50 €"), QStringLiteral("00:30:00")).json());
    }

    // Only the addresses it serves: a page of another site that had its name turned to ours
    // (DNS rebinding) gets nothing, nor does a request with another port or no Host at all.
    void aRequestForAnotherHostShouldBeRefused_data()
    {
        QTest::addColumn<QByteArray>("host");
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<int>("status");
        QTest::newRow("ours") << QByteArray("127.0.0.1:%") << QByteArray() << 200;
        QTest::newRow("localhost") << QByteArray("localhost:%") << QByteArray() << 200;
        QTest::newRow("LOCALHOST") << QByteArray("LOCALHOST:%") << QByteArray() << 200;
        QTest::newRow("IPv6 loopback, not served") << QByteArray("[::1]:%") << QByteArray() << 403;
        QTest::newRow("our own page") << QByteArray("127.0.0.1:%") << QByteArray("http://127.0.0.1:%") << 200;
        QTest::newRow("another name") << QByteArray("attacker.example:%") << QByteArray() << 403;
        QTest::newRow("another port") << QByteArray("127.0.0.1:1") << QByteArray() << 403;
        QTest::newRow("no port") << QByteArray("127.0.0.1") << QByteArray() << 403;
        QTest::newRow("another site's page")
            << QByteArray("127.0.0.1:%") << QByteArray("http://attacker.example") << 403;
        QTest::newRow("no host") << QByteArray("") << QByteArray() << 403;
    }
    void aRequestForAnotherHostShouldBeRefused()
    {
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, origin);
        QFETCH(int, status);
        const QByteArray port = QByteArray::number(m_port);
        // An empty origin sends no Origin line at all, as a client that is no web page would. The
        // first rows expect 200 for that, so a missing Origin alone is no ground for refusal.
        const QByteArray extra =
            origin.isEmpty() ? QByteArray() : "Origin: " + origin.replace('%', port) + "\r\n";
        const Answer a = exchange(m_port, request("GET", "/", host.replace('%', port), extra));
        QCOMPARE(a.status, status);
        // A refusal must not give away the amount in its body either.
        if (status != 200)
            QVERIFY(!a.body.contains("12,50"));
    }

    // "Im Netzwerk": each address the dialog gives out is served, IPv6 ones in brackets included.
    void everyAddressOfTheNetworksModeShouldBeServed()
    {
        // A second server beside the one from init(), started for the network. The loopback mode
        // refuses "[::1]" with 403; here the same address has to be offered and served.
        LiveServer lan;
        QSignalSpy up(&lan, &LiveServer::listening);
        lan.start(true, 0, Key);
        QVERIFY(up.wait(5000));
        const QList<QUrl> addresses = LiveServer::addresses(true, lan.port());
        QVERIFY(addresses.contains(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(lan.port()))));
        QVERIFY(addresses.contains(QUrl(QStringLiteral("http://[::1]:%1/").arg(lan.port()))));
        for (const QUrl &url : addresses) {
            // The authority is host and port as a Host header carries them, brackets included,
            // such as "[::1]:8080". exchange() still connects over IPv4 loopback, so this tests
            // which Host values are accepted, not whether each address can be reached.
            const QByteArray host = url.authority(QUrl::FullyEncoded).toLatin1();
            QCOMPARE(exchange(lan.port(), request("GET", "/readouts", host)).status, 200);
        }
        QCOMPARE(exchange(lan.port(),
                          request("GET", "/readouts", "attacker.example:" + QByteArray::number(lan.port())))
                     .status,
                 403);
    }

    void commandsShouldNeedTheKey_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("command");
        // The wrong keys each catch a different careless comparison: one that stops early, one
        // that accepts a prefix, one that ignores what follows the key. The 405 and 404 rows carry
        // the right key, so only method or path can be the reason.
        const QByteArray ours = "Authorization: Bearer " + Key + "\r\n";
        QTest::newRow("start") << QByteArray("POST") << QByteArray("/api/start") << ours << 204 << "start";
        QTest::newRow("pause") << QByteArray("POST") << QByteArray("/api/pause") << ours << 204 << "pause";
        QTest::newRow("restart") << QByteArray("POST") << QByteArray("/api/restart") << ours << 204
                                 << "restart";
        // Accepted like a command, yet no command may come of it: a remote can test its key
        // without touching the meter.
        QTest::newRow("key check") << QByteArray("POST") << QByteArray("/api/key") << ours << 204 << "";
        QTest::newRow("no key") << QByteArray("POST") << QByteArray("/api/start") << QByteArray() << 403
                                << "";
        QTest::newRow("wrong key") << QByteArray("POST") << QByteArray("/api/start")
                                   << QByteArray("Authorization: Bearer the-remote-kez\r\n") << 403 << "";
        QTest::newRow("key as prefix") << QByteArray("POST") << QByteArray("/api/start")
                                       << QByteArray("Authorization: Bearer the-remote\r\n") << 403 << "";
        QTest::newRow("key longer") << QByteArray("POST") << QByteArray("/api/start")
                                    << QByteArray("Authorization: Bearer " + Key + "x\r\n") << 403 << "";
        QTest::newRow("other scheme") << QByteArray("POST") << QByteArray("/api/start")
                                      << QByteArray("Authorization: Basic " + Key + "\r\n") << 403 << "";
        QTest::newRow("GET a command") << QByteArray("GET") << QByteArray("/api/start") << ours << 405 << "";
        QTest::newRow("POST the page") << QByteArray("POST") << QByteArray("/") << ours << 405 << "";
        QTest::newRow("unknown path") << QByteArray("GET") << QByteArray("/etc/passwd") << ours << 404 << "";
    }
    void commandsShouldNeedTheKey()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, authorization);
        QFETCH(int, status);
        QFETCH(QString, command);
        QSignalSpy commands(m_server.get(), &LiveServer::command);
        const Answer a = exchange(m_port, request(method, path, m_host, authorization));
        QCOMPARE(a.status, status);
        // The command reaches this thread after its answer: wait for it, or for a while for none.
        if (command.isEmpty()) {
            // Absence can only be shown by waiting, so each refused row costs these 300 ms.
            QVERIFY(!commands.wait(300));
        } else {
            // wait() sees only signals that come after it begins, so one that is already recorded
            // has to be checked for first.
            QVERIFY(commands.size() == 1 || commands.wait(5000));
            QCOMPARE(commands.size(), 1);
            // The page's words for the commands, taken at the server's edge.
            const QHash<QString, MeterCommand> words{{QStringLiteral("start"), MeterCommand::Start},
                                                     {QStringLiteral("pause"), MeterCommand::Pause},
                                                     {QStringLiteral("restart"), MeterCommand::Restart}};
            QVERIFY(words.contains(command));
            QVERIFY(commands.at(0).at(0).value<MeterCommand>() == words.value(command));
        }
    }

    void aRenewedKeyShouldRetireTheOldOne()
    {
        // Changed while the server runs: the very next request with the old key must fail, with no
        // restart in between.
        m_server->setKey("a-new-key");
        QSignalSpy commands(m_server.get(), &LiveServer::command);
        QCOMPARE(
            exchange(m_port, request("POST", "/api/start", m_host, "Authorization: Bearer " + Key + "\r\n"))
                .status,
            403);
        QCOMPARE(
            exchange(m_port, request("POST", "/api/start", m_host, "Authorization: Bearer a-new-key\r\n"))
                .status,
            204);
        QVERIFY(commands.size() == 1 || commands.wait(5000));
    }

    void aPageShouldGetTheReadoutsAndEachChange()
    {
        QStringList received;
        auto socket = page(&received, QStringLiteral("http://127.0.0.1:%1").arg(m_port));
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);
        QCOMPARE(received.at(0).toUtf8(),
                 readouts(QStringLiteral("12,50 €"), QStringLiteral("00:30:00")).json());
        const QByteArray over =
            readouts(QStringLiteral("0,01 €"), QStringLiteral("00:00:01"), MeterLook::Overrun).json();
        m_server->publish(over);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 2, 5000);
        QCOMPARE(received.at(1).toUtf8(), over);
        // The comparison above has json() on both sides and would pass whatever the look were
        // called, so its spelling is checked on its own.
        QVERIFY(over.contains("\"look\":\"overrun\""));
    }

    void aSocketFromAnotherSiteOrPathShouldBeClosed_data()
    {
        // Each row is wrong in one thing only: the first has the right path and a foreign origin,
        // the second no origin and a wrong path.
        QTest::addColumn<QString>("origin");
        QTest::addColumn<QString>("path");
        QTest::newRow("another site's page") << "http://attacker.example"
                                             << "/live";
        QTest::newRow("another path") << ""
                                      << "/other";
    }
    void aSocketFromAnotherSiteOrPathShouldBeClosed()
    {
        QFETCH(QString, origin);
        QFETCH(QString, path);
        QWebSocket socket(origin);
        QStringList received;
        connect(&socket, &QWebSocket::textMessageReceived, this,
                [&](const QString &m) { received.append(m); });
        QSignalSpy closed(&socket, &QWebSocket::disconnected);
        socket.open(QUrl(QStringLiteral("ws://127.0.0.1:%1%2").arg(m_port).arg(path)));
        QVERIFY(closed.wait(5000));
        QVERIFY(received.isEmpty());
    }

    void aPortInUseShouldBeToldNotCrash()
    {
        // Takes a port the system picks and keeps it open, so the second server is sure to find it
        // in use.
        QTcpServer holder;
        QVERIFY(holder.listen(QHostAddress::LocalHost));
        LiveServer second;
        QSignalSpy failed(&second, &LiveServer::failed);
        second.start(false, holder.serverPort(), Key);
        QVERIFY(failed.wait(5000));
        QVERIFY2(failed.at(0).at(0).toString().contains(QString::number(holder.serverPort())),
                 qPrintable(failed.at(0).at(0).toString()));
        QVERIFY(!second.isListening());
        // The one that runs is not disturbed.
        QCOMPARE(exchange(m_port, request("GET", "/readouts", m_host)).status, 200);
    }

    // Held by pages that made their request: a connection that still owes one would give its place.
    void connectionsBeyondTheCapShouldBeRefused()
    {
        LiveLimits limits;
        limits.connections = 3;
        startServer(limits);
        std::vector<std::unique_ptr<QWebSocket>> held;
        QStringList received;
        for (int i = 0; i < 3; ++i)
            held.push_back(page(&received));
        // Each page gets one message on connecting, so three messages mean that all three hold
        // their places.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 3, 5000);
        // The fourth is accepted by the kernel and closed at once, unanswered.
        const Answer refused = exchange(m_port, request("GET", "/readouts", m_host));
        QCOMPARE(refused.status, 0);
        held.clear();
        // The server notices the closed pages in its own time, so the request is repeated until a
        // place is free.
        QTRY_COMPARE_WITH_TIMEOUT(exchange(m_port, request("GET", "/readouts", m_host)).status, 200, 5000);
    }

    void aClientSendingWithoutEndShouldBeCut()
    {
        QTcpSocket endless;
        endless.connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(endless.waitForConnected(5000));
        QSignalSpy gone(&endless, &QTcpSocket::disconnected);
        // Announces 100,000,000 bytes, while the loop below sends at most 64 chunks of 16 KiB, 1
        // MiB in all. The server has to cut the connection long before the announced end.
        endless.write("POST /api/start HTTP/1.1\r\nHost: " + m_host +
                      "\r\nContent-Length: 100000000\r\n\r\n");
        const QByteArray chunk(16 * 1024, 'x');
        for (int i = 0; i < 64 && gone.isEmpty(); ++i) {
            endless.write(chunk);
            endless.waitForBytesWritten(1000);
            QTest::qWait(10);
        }
        QVERIFY(!gone.isEmpty() || gone.wait(5000));
        // Others are served as before.
        QCOMPARE(exchange(m_port, request("GET", "/readouts", m_host)).status, 200);
    }

    // A page that stops reading is let go once its backlog is full; one that reads gets every
    // update, in order.
    void aPageThatDoesNotReadShouldBeLetGo()
    {
        LiveLimits limits;
        limits.backlogBytes = 64 * 1024;
        startServer(limits);
        QTcpSocket silent;
        // Qt takes at most one byte from the system at a time, and the small receive buffer set
        // below fills quickly. What the server sends then soon backs up on its side, where the
        // backlog limit applies.
        silent.setReadBufferSize(1);
        silent.connectToHost(QHostAddress::LocalHost, m_port);
        QVERIFY(silent.waitForConnected(5000));
        silent.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
        // The handshake is written by hand because a QWebSocket would read by itself whenever the
        // event loop runs.
        silent.write("GET /live HTTP/1.1\r\nHost: " + m_host +
                     "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
        QVERIFY(silent.waitForBytesWritten(5000));
        QSignalSpy clients(m_server.get(), &LiveServer::clientsChanged);
        // The silent page has to be counted before the reader joins, so that the 2 awaited below
        // means both.
        QVERIFY(clients.wait(5000));

        QStringList received;
        auto reader = page(&received);
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(clients.last().at(0).toInt(), 2, 5000);

        // Each update waits for the reader, as the meter's seconds do; the silent one's share piles up.
        const QString filler(8000, QLatin1Char('0'));
        // At over 8000 bytes an update, nine already exceed the 64 KiB backlog. 2000 make more
        // than 16 MB, enough to fill the system's socket buffers first as well.
        constexpr int updates = 2000;
        QSignalSpy arrived(reader.get(), &QWebSocket::textMessageReceived);
        for (int i = 0; i < updates; ++i) {
            m_server->publish(readouts(filler, QString::number(i)).json());
            // The closing quote belongs to the mark: without it, update 1 would also be found in
            // "10".
            const QString mark = QStringLiteral("\"time\":\"%1\"").arg(i);
            while (!received.last().contains(mark))
                QVERIFY2(arrived.wait(5000), qPrintable(QStringLiteral("update %1 did not arrive").arg(i)));
        }
        // The message on connecting plus one for each update: none was dropped, merged or sent
        // twice.
        QCOMPARE(received.size(), updates + 1);
        QCOMPARE(clients.last().at(0).toInt(), 1); // the silent one went; the reader stayed
    }
};

// Gives the tests a QCoreApplication, whose event loop the sockets and spies need, without asking
// for a display.
QTEST_GUILESS_MAIN(TestLiveServer)
#include "tst_live_server.moc"
