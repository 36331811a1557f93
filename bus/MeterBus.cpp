// SPDX-License-Identifier: GPL-3.0-or-later
#include "bus/MeterBus.h"

#include "bus/BusNames.h"
#include "bus/MeterObject.h"
#include "meteradaptor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

// Serves the meter's readouts and commands on the session bus. show() turns each set of readouts
// into a property map, keeps it in m_properties and sends the differences as PropertiesChanged;
// the object's getters read that same map, so a poll and the signal agree. Commands go the other
// way, from a bus call through the object's slots to a signal of MeterBus. Nothing is sent until
// publish() has led to registerObject() and m_registered is set.
MeterObject::MeterObject(MeterBus *bus) : QObject(bus), m_bus(bus)
{
    // Attaches itself as a child, which is how ExportAdaptors finds it; no pointer is needed.
    new MeterAdaptor(this);
}

// Before the first show() the map is empty and a missing key gives an invalid QVariant, so the
// getters answer false, 0 or an empty text.
QVariant MeterObject::value(const QString &name) const
{
    return m_bus->current().value(name);
}

bool MeterObject::running() const
{
    return value(QStringLiteral("Running")).toBool();
}

QString MeterObject::money() const
{
    return value(QStringLiteral("Money")).toString();
}

QString MeterObject::time() const
{
    return value(QStringLiteral("Time")).toString();
}

qlonglong MeterObject::moneyTenThousandths() const
{
    return value(QStringLiteral("MoneyTenThousandths")).toLongLong();
}

QString MeterObject::currency() const
{
    return value(QStringLiteral("Currency")).toString();
}

qlonglong MeterObject::timeSeconds() const
{
    return value(QStringLiteral("TimeSeconds")).toLongLong();
}

QString MeterObject::look() const
{
    return value(QStringLiteral("Look")).toString();
}

void MeterObject::Start()
{
    Q_EMIT m_bus->command(MeterCommand::Start);
}

void MeterObject::Pause()
{
    Q_EMIT m_bus->command(MeterCommand::Pause);
}

void MeterObject::Restart()
{
    Q_EMIT m_bus->command(MeterCommand::Restart);
}

void MeterObject::Show()
{
    Q_EMIT m_bus->command(MeterCommand::Show);
}

void MeterObject::OpenCalendar(const QString &path)
{
    if (!m_bus->openCalendar || !calledFromDBus())
        return;
    // Keeps QtDBus from replying when this slot returns. The callback must then send the one
    // reply, or the caller waits until its own timeout; it takes a copy of the message because
    // message() holds only during the call.
    setDelayedReply(true);
    m_bus->openCalendar(path, [call = message()](const QString &problem) {
        QDBusConnection::sessionBus().send(problem.isEmpty() ? call.createReply()
                                                             : call.createErrorReply(BusNames::CalendarRefused, problem));
    });
}

MeterBus::MeterBus(QObject *parent) : QObject(parent), m_object(new MeterObject(this)) {}

MeterBus::~MeterBus() = default;

// The keys must match the names the getters ask for, and the qlonglong casts keep the variants'
// type equal to the declared one.
QVariantMap MeterBus::properties(const MeterReadouts &r)
{
    return {{QStringLiteral("Running"), r.running},
            {QStringLiteral("Money"), r.moneyShown ? r.money : QString()},
            {QStringLiteral("Time"), r.time},
            // The numbers of the texts; 0 where the text is empty or reads "--:--:--".
            {QStringLiteral("MoneyTenThousandths"), qlonglong(r.moneyShown ? r.moneyRaw : 0)},
            {QStringLiteral("Currency"), r.currency},
            {QStringLiteral("TimeSeconds"), qlonglong(r.seconds.value_or(0))},
            {QStringLiteral("Look"), r.running ? MeterReadouts::lookName(r.look) : QStringLiteral("waiting")}};
}

void MeterBus::publish()
{
    // After the first frame: the connection is the one the notification area and the notices
    // share (made when first needed, as theirs is).
    QMetaObject::invokeMethod(this, &MeterBus::registerObject, Qt::QueuedConnection);
}

void MeterBus::registerObject()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.registerObject(BusNames::MeterPath, m_object, QDBusConnection::ExportAdaptors))
        return;
    m_registered = true;
    // Asked for, not waited for: one copy runs per user, so the name is free unless another
    // program holds it.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << BusNames::Program << 4u; // DO_NOT_QUEUE
    bus.asyncCall(request);
    Q_EMIT published();
}

void MeterBus::show(const MeterReadouts &readouts)
{
    const QVariantMap now = properties(readouts);
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // On the first call no key is in m_properties yet, and an invalid QVariant differs from
        // each value, so all count as changed.
        if (m_properties.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    // Kept even while unregistered, so that the getters are right as soon as the object is on the
    // bus.
    m_properties = now;
    if (changed.isEmpty() || !m_registered)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(BusNames::MeterPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The last list names properties sent without a value: none. A second that moves only Time and
    // TimeSeconds sends just these two.
    signal << BusNames::MeterInterface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

