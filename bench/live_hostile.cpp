// SPDX-License-Identifier: GPL-3.0-or-later
// Hostile clients against a running program's live view, on loopback, while 20 honest pages each
// ask for the readouts every second: prints the program's memory (its RSS, sampled ten times a
// second), how long the honest pages waited for their answers, and how many got none.
//   live_hostile PORT PID SCENARIO SECONDS
// SCENARIO: quiet (no attacker), pingflood (8 pages pinging without reading), sessions (1,000
// WebSocket sessions opened and closed, then one more that must get the readouts), slowloris (300
// connections sending their heads a byte each half second), idle (300 connections that send
// nothing). Attackers whose connection is cut connect again, within the run.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

quint16 port = 0;
bool stopping = false; // the run is over: no attacker connects again

qint64 residentKiB(const QByteArray &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(QString::fromLatin1(pid)));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

QByteArray host()
{
    return "Host: 127.0.0.1:" + QByteArray::number(port) + "\r\n";
}

QByteArray handshake()
{
    return "GET /live HTTP/1.1\r\n" + host() +
           "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
}

QByteArray maskedFrame(quint8 opcode, const QByteArray &payload)
{
    QByteArray f;
    f.append(char(0x80 | opcode));
    f.append(char(0x80 | payload.size())); // under 126 bytes
    const char mask[4] = {0x1, 0x2, 0x3, 0x4};
    f.append(mask, 4);
    for (qsizetype i = 0; i < payload.size(); ++i)
        f.append(char(payload[i] ^ mask[i % 4]));
    return f;
}

// One honest page's request for the readouts, on a connection of its own: latency, or -1.
struct Honest
{
    std::vector<double> latencies;
    int failed = 0;
};

void askOnce(QObject *context, Honest *honest)
{
    auto *socket = new QTcpSocket(context);
    auto *clock = new QElapsedTimer;
    clock->start();
    auto answered = std::make_shared<bool>(false);
    auto finish = [socket, clock, honest, answered](bool ok) {
        if (std::exchange(*answered, true))
            return;
        if (ok)
            honest->latencies.push_back(double(clock->nsecsElapsed()) / 1e6);
        else
            ++honest->failed;
        delete clock;
        socket->abort();
        socket->deleteLater();
    };
    QObject::connect(socket, &QTcpSocket::connected, socket, [socket] {
        socket->write("GET /readouts HTTP/1.1\r\n" + host() + "Connection: close\r\n\r\n");
    });
    auto head = std::make_shared<QByteArray>();
    QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, head, finish] {
        *head += socket->readAll();
        if (head->contains("\r\n"))
            finish(head->startsWith("HTTP/1.1 200"));
    });
    QObject::connect(socket, &QTcpSocket::disconnected, socket, [finish] { finish(false); });
    QObject::connect(socket, &QAbstractSocket::errorOccurred, socket, [finish] { finish(false); });
    // A page that waited five seconds counts as not served.
    QTimer::singleShot(5000, socket, [finish] { finish(false); });
    socket->connectToHost(QHostAddress::LocalHost, port);
}

// An attacker's connection, made again whenever the program cuts it, until the run ends.
class Attacker : public QObject
{
  public:
    enum Kind { PingFlood, SlowHead, Idle };
    Attacker(Kind kind, QObject *parent) : QObject(parent), m_kind(kind) { connectAgain(); }
    int cut = 0;

  private:
    void connectAgain()
    {
        m_socket = std::make_unique<QTcpSocket>();
        QTcpSocket *s = m_socket.get();
        if (m_kind == PingFlood)
            s->setReadBufferSize(1);
        connect(s, &QTcpSocket::connected, this, [this, s] {
            if (m_kind == PingFlood) {
                s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
                s->write(handshake());
            }
            m_sent = 0;
        });
        connect(s, &QTcpSocket::disconnected, this, [this] {
            if (stopping)
                return;
            ++cut;
            QTimer::singleShot(10, this, [this] { connectAgain(); });
        });
        s->connectToHost(QHostAddress::LocalHost, port);
    }

  public:
    // A step of the attack: pings while little waits to go out, or the next byte of a head.
    void step()
    {
        QTcpSocket *s = m_socket.get();
        if (!s || s->state() != QAbstractSocket::ConnectedState)
            return;
        if (m_kind == PingFlood) {
            static const QByteArray pings = maskedFrame(0x9, QByteArray(125, 'p')).repeated(256);
            if (s->bytesToWrite() < 256 * 1024)
                s->write(pings);
        } else if (m_kind == SlowHead) {
            static const QByteArray head = "GET / HTTP/1.1\r\n" + host() + "X-Slow: " + QByteArray(4000, 'a');
            s->write(head.mid(m_sent++ % head.size(), 1));
        }
    }

  private:
    Kind m_kind;
    std::unique_ptr<QTcpSocket> m_socket;
    int m_sent = 0;
};

// WebSocket sessions one after another, each opened (101 seen) and closed; then the last one must
// get the readouts as its first message.
class Sessions : public QObject
{
  public:
    explicit Sessions(int count, QObject *parent) : QObject(parent), m_left(count) { next(); }
    int opened = 0;
    int refused = 0;
    bool lastServed = false;
    bool done = false;

  private:
    void next()
    {
        auto *s = new QTcpSocket(this);
        auto got = std::make_shared<QByteArray>();
        const bool last = m_left == 0;
        connect(s, &QTcpSocket::connected, s, [s] { s->write(handshake()); });
        connect(s, &QTcpSocket::readyRead, s, [this, s, got, last] {
            *got += s->readAll();
            const qsizetype end = got->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            if (!got->startsWith("HTTP/1.1 101")) {
                s->abort();
                return;
            }
            if (last) {
                // The readouts, a text frame, behind the handshake's answer.
                if (got->size() > end + 4 && quint8(got->at(end + 4)) == 0x81) {
                    lastServed = true;
                    done = true;
                    s->abort();
                }
                return;
            }
            ++opened;
            // Half close as a page does, half cut.
            if (opened % 2)
                s->write(maskedFrame(0x8, QByteArray("\x03\xe8", 2)));
            s->abort();
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s, got, last] {
            if (stopping)
                return;
            if (!got->startsWith("HTTP/1.1 101"))
                ++refused;
            s->deleteLater();
            if (last) {
                done = true;
                return;
            }
            --m_left;
            QTimer::singleShot(0, this, [this] { next(); });
        });
        s->connectToHost(QHostAddress::LocalHost, port);
    }
    int m_left;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 5) {
        std::fprintf(stderr,
                     "usage: live_hostile PORT PID quiet|pingflood|sessions|slowloris|idle SECONDS\n");
        return 2;
    }
    port = static_cast<quint16>(QByteArray(argv[1]).toUShort());
    const QByteArray pid = argv[2];
    const QByteArray scenario = argv[3];
    const int seconds = std::clamp(QByteArray(argv[4]).toInt(), 1, 600);

    const qint64 before = residentKiB(pid);
    qint64 most = before;
    QTimer memory;
    QObject::connect(&memory, &QTimer::timeout, &app, [&] { most = std::max(most, residentKiB(pid)); });
    memory.start(100);

    std::vector<Attacker *> attackers;
    const auto kind = scenario == "pingflood"   ? Attacker::PingFlood
                      : scenario == "slowloris" ? Attacker::SlowHead
                                                : Attacker::Idle;
    const int count = scenario == "pingflood" ? 8 : scenario == "slowloris" || scenario == "idle" ? 300 : 0;
    for (int i = 0; i < count; ++i)
        attackers.push_back(new Attacker(kind, &app));
    QTimer attack;
    QObject::connect(&attack, &QTimer::timeout, &app, [&] {
        for (Attacker *a : attackers)
            a->step();
    });
    attack.start(scenario == "slowloris" ? 500 : 5);
    Sessions *sessions = scenario == "sessions" ? new Sessions(1000, &app) : nullptr;

    // The honest pages start a second in, when the attack is on.
    Honest honest;
    QTimer pages;
    QObject::connect(&pages, &QTimer::timeout, &app, [&] {
        for (int i = 0; i < 20; ++i)
            askOnce(&app, &honest);
    });
    QTimer::singleShot(1000, &app, [&] { pages.start(1000); });

    QTimer::singleShot(seconds * 1000, &app, [&] {
        pages.stop();
        attack.stop();
        stopping = true;
        // The last answers come in, five seconds at most.
        QTimer::singleShot(5100, &app, [&] {
            std::vector<double> l = honest.latencies;
            std::sort(l.begin(), l.end());
            auto at = [&l](double q) {
                return l.empty() ? -1.0 : l[std::min(l.size() - 1, size_t(q * l.size()))];
            };
            int cut = 0;
            for (const Attacker *a : attackers)
                cut += a->cut;
            std::printf("%-9s rss %lld..%lld KiB (max +%lld)  honest %zu served %d not  latency ms p50 %.1f "
                        "p99 %.1f max %.1f  attackers cut %d",
                        scenario.constData(), before, most, most - before, l.size(), honest.failed, at(0.5),
                        at(0.99), l.empty() ? -1.0 : l.back(), cut);
            if (sessions)
                std::printf("  sessions %d opened %d refused, last %s", sessions->opened, sessions->refused,
                            sessions->lastServed ? "served" : "not served");
            std::printf("\n");
            std::fflush(stdout);
            for (Attacker *a : attackers)
                delete a;
            delete sessions;
            QCoreApplication::quit();
        });
    });
    return app.exec();
}
