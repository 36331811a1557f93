// SPDX-License-Identifier: GPL-3.0-or-later
// Many pages of the live view at once, for its load test and benchmark: READERS WebSockets that
// read every update, and SILENT connections that complete the WebSocket handshake and then never
// read. After SECONDS it prints one line of figures and, for the readers, whether each saw every
// second the meter counted (its time readout, one second apart, without a gap).
//   liveclients PORT READERS SILENT SECONDS
// Prints: "readers R connected C updates MIN..MAX gaps G dropped D silent S"
#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTimer>
#include <QWebSocket>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// "HH:MM:SS" (hours may be more digits, a sign may lead) as seconds; -1 when it is none.
long long seconds(const QString &time)
{
    const QStringList parts = QString(time).remove(QLatin1Char('-')).split(QLatin1Char(':'));
    if (parts.size() != 3)
        return -1;
    return parts[0].toLongLong() * 3600 + parts[1].toLongLong() * 60 + parts[2].toLongLong();
}

struct Reader
{
    std::unique_ptr<QWebSocket> socket = std::make_unique<QWebSocket>();
    bool connected = false;
    bool dropped = false;
    int updates = 0;
    long long last = -1;
    int gaps = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr, "usage: liveclients PORT READERS SILENT SECONDS\n");
        return 2;
    }
    const quint16 port = static_cast<quint16>(QByteArray(argv[1]).toUShort());
    const int readers = QByteArray(argv[2]).toInt();
    const int silent = QByteArray(argv[3]).toInt();
    const int duration = QByteArray(argv[4]).toInt();
    const QUrl url(QStringLiteral("ws://127.0.0.1:%1/live").arg(port));

    std::vector<Reader> pages(readers);
    for (Reader &r : pages) {
        QObject::connect(r.socket.get(), &QWebSocket::connected, r.socket.get(),
                         [&r] { r.connected = true; });
        QObject::connect(r.socket.get(), &QWebSocket::disconnected, r.socket.get(), [&r] {
            if (r.connected)
                r.dropped = true;
        });
        QObject::connect(
            r.socket.get(), &QWebSocket::textMessageReceived, r.socket.get(), [&r](const QString &m) {
                ++r.updates;
                const long long now =
                    seconds(QJsonDocument::fromJson(m.toUtf8())[QStringLiteral("time")].toString());
                // Counting up, each update a second on; the first one sets where it starts.
                if (r.last >= 0 && now >= 0 && std::llabs(now - r.last) > 1)
                    ++r.gaps;
                if (now >= 0)
                    r.last = now;
            });
        r.socket->open(url);
    }
    std::vector<std::unique_ptr<QTcpSocket>> quiet;
    for (int i = 0; i < silent; ++i) {
        auto s = std::make_unique<QTcpSocket>();
        s->setReadBufferSize(1);
        QTcpSocket *raw = s.get();
        QObject::connect(raw, &QTcpSocket::connected, raw, [raw, port] {
            raw->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
            raw->write("GET /live HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                       "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n");
        });
        raw->connectToHost(QHostAddress::LocalHost, port);
        quiet.push_back(std::move(s));
    }

    QTimer::singleShot(duration * 1000, &app, [&] {
        int connected = 0, gaps = 0, dropped = 0, least = 1 << 30, most = 0;
        for (const Reader &r : pages) {
            connected += r.connected;
            gaps += r.gaps;
            dropped += r.dropped;
            least = std::min(least, r.updates);
            most = std::max(most, r.updates);
        }
        int silentOpen = 0;
        for (const auto &s : quiet)
            silentOpen += s->state() == QAbstractSocket::ConnectedState;
        std::printf("readers %d connected %d updates %d..%d gaps %d dropped %d silent %d\n", readers,
                    connected, readers ? least : 0, most, gaps, dropped, silentOpen);
        std::fflush(stdout);
        QCoreApplication::quit();
    });
    return app.exec();
}
