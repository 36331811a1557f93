// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/MeterBus.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

namespace {

// The interface as Qt exports it: its methods and properties are this class's slots and
// properties.
class MeterAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.tarvo.Meter")
    Q_PROPERTY(bool Running READ running)
    Q_PROPERTY(QString Money READ money)
    Q_PROPERTY(QString Time READ time)
    Q_PROPERTY(qlonglong MoneyTenThousandths READ moneyTenThousandths)
    Q_PROPERTY(qlonglong TimeSeconds READ timeSeconds)
    Q_PROPERTY(QString Look READ look)

  public:
    explicit MeterAdaptor(MeterBus *bus) : QDBusAbstractAdaptor(bus), m_bus(bus) {}

    bool running() const { return m_bus->current().value(QStringLiteral("Running")).toBool(); }
    QString money() const { return m_bus->current().value(QStringLiteral("Money")).toString(); }
    QString time() const { return m_bus->current().value(QStringLiteral("Time")).toString(); }
    qlonglong moneyTenThousandths() const
    {
        return m_bus->current().value(QStringLiteral("MoneyTenThousandths")).toLongLong();
    }
    qlonglong timeSeconds() const
    {
        return m_bus->current().value(QStringLiteral("TimeSeconds")).toLongLong();
    }
    QString look() const { return m_bus->current().value(QStringLiteral("Look")).toString(); }

  public Q_SLOTS:
    void Start() { Q_EMIT m_bus->command(MeterCommand::Start); }
    void Pause() { Q_EMIT m_bus->command(MeterCommand::Pause); }
    void Restart() { Q_EMIT m_bus->command(MeterCommand::Restart); }
    void Show() { Q_EMIT m_bus->command(MeterCommand::Show); }
    // Answered when the file is read (on a thread of the window's): an error for a file that gives
    // no meeting; the questions a meeting may ask come after the answer.
    void OpenCalendar(const QString &path, const QDBusMessage &call)
    {
        if (!m_bus->openCalendar)
            return;
        call.setDelayedReply(true);
        m_bus->openCalendar(path, [call](const QString &problem) {
            QDBusConnection::sessionBus().send(problem.isEmpty()
                                                   ? call.createReply()
                                                   : call.createErrorReply(MeterBus::CalendarRefused, problem));
        });
    }

  private:
    // Not owned: the bus object is this adaptor's QObject parent and deletes it.
    MeterBus *m_bus;
};

} // namespace

MeterBus::MeterBus(QObject *parent) : QObject(parent)
{
    new MeterAdaptor(this);
}

QVariantMap MeterBus::properties(const MeterReadouts &r)
{
    return {{QStringLiteral("Running"), r.running},
            {QStringLiteral("Money"), r.moneyShown ? r.money : QString()},
            {QStringLiteral("Time"), r.time},
            // The numbers of the texts; 0 where the text is empty or reads "--:--:--".
            {QStringLiteral("MoneyTenThousandths"), qlonglong(r.moneyShown ? r.moneyRaw : 0)},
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
    // On failure m_registered stays false and published() is not emitted; show() still keeps the
    // properties up to date but sends no signals.
    if (!bus.isConnected() || !bus.registerObject(Path, this, QDBusConnection::ExportAdaptors))
        return;
    m_registered = true;
    // Asked for, not waited for: one copy runs per user, so the name is free unless another
    // program holds it.
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    // RequestName takes a string and an unsigned 32-bit integer; the u suffix keeps the flags from
    // going out as a signed one.
    request << Service << 4u; // DO_NOT_QUEUE
    bus.asyncCall(request);
    Q_EMIT published();
}

void MeterBus::show(const MeterReadouts &readouts)
{
    const QVariantMap now = properties(readouts);
    QVariantMap changed;
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        if (m_properties.value(it.key()) != it.value())
            changed.insert(it.key(), it.value());
    }
    m_properties = now;
    if (changed.isEmpty() || !m_registered)
        return;
    QDBusMessage signal = QDBusMessage::createSignal(Path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    signal << Interface << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

#include "MeterBus.moc"
