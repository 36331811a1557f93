// SPDX-License-Identifier: GPL-3.0-or-later
// Windows has no session bus: the meter takes the same commands at the session door, a local
// socket only this user's processes may open (platform/SessionDoor.h).
#include "bus/MeterBus.h"

#include "bus/BusNames.h"
#include "platform/SessionDoor.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QTimer>

// The door: one line in, one line out, then the connection closes.
class MeterObject : public QObject
{
  public:
    explicit MeterObject(MeterBus *bus) : QObject(bus), m_bus(bus) {}

    bool listen()
    {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &MeterObject::take);
        return m_server->listen(SessionDoor::name());
    }

  private:
    // A caller has ten seconds and one line; more open at once than a person's scripts make are
    // turned away.
    static constexpr int MaxOpen = 16;

    void take()
    {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            if (m_open >= MaxOpen) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            ++m_open;
            connect(socket, &QObject::destroyed, this, [this] { --m_open; });
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QTimer::singleShot(10000, socket, [socket] { socket->abort(); socket->deleteLater(); });
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        }
    }

    void read(QLocalSocket *socket)
    {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > SessionDoor::MaxLine)
                socket->abort();
            return;
        }
        const QString line = QString::fromUtf8(socket->readLine(SessionDoor::MaxLine)).trimmed();
        disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
        const auto answer = [socket = QPointer<QLocalSocket>(socket)](const QByteArray &text) {
            if (!socket)
                return;
            socket->write(text + '\n');
            socket->flush();
            socket->disconnectFromServer();
        };
        for (MeterCommand c : {MeterCommand::Start, MeterCommand::Pause, MeterCommand::Restart, MeterCommand::Show}) {
            if (line == BusNames::method(c)) {
                answer("ok");
                Q_EMIT m_bus->command(c);
                return;
            }
        }
        if (line == QLatin1String("Status")) {
            const QVariantMap &p = m_bus->current();
            answer("ok\t" + p.value(QStringLiteral("Look")).toString().toUtf8() + '\t' +
                   p.value(QStringLiteral("Money")).toString().toUtf8() + '\t' +
                   p.value(QStringLiteral("Time")).toString().toUtf8());
            return;
        }
        const QString open = BusNames::OpenCalendar + QLatin1Char(' ');
        if (line.startsWith(open) && m_bus->openCalendar) {
            m_bus->openCalendar(line.mid(open.size()), [answer](const QString &problem) {
                answer(problem.isEmpty() ? QByteArray("ok")
                                         : "refused\t" + QString(problem).replace(QLatin1Char('\n'), QLatin1Char(' ')).toUtf8());
            });
            return;
        }
        answer("refused\tunbekannter Befehl");
    }

    MeterBus *m_bus;
    QLocalServer *m_server = nullptr;
    int m_open = 0;
};

MeterBus::MeterBus(QObject *parent) : QObject(parent), m_object(new MeterObject(this)) {}

MeterBus::~MeterBus() = default;

QVariantMap MeterBus::properties(const MeterReadouts &r)
{
    return {{QStringLiteral("Running"), r.running},
            {QStringLiteral("Money"), r.moneyShown ? r.money : QString()},
            {QStringLiteral("Time"), r.time},
            {QStringLiteral("MoneyTenThousandths"), qlonglong(r.moneyShown ? r.moneyRaw : 0)},
            {QStringLiteral("TimeSeconds"), qlonglong(r.seconds.value_or(0))},
            {QStringLiteral("Look"), r.running ? MeterReadouts::lookName(r.look) : QStringLiteral("waiting")}};
}

void MeterBus::publish()
{
    QMetaObject::invokeMethod(this, &MeterBus::registerObject, Qt::QueuedConnection);
}

void MeterBus::registerObject()
{
    // Another program holding the name keeps the door shut; the window runs on.
    if (!m_object->listen())
        return;
    m_registered = true;
    Q_EMIT published();
}

void MeterBus::show(const MeterReadouts &readouts)
{
    // Asked for, never sent: the door answers from the readouts last shown.
    m_properties = properties(readouts);
}
