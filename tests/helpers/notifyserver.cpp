// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop notification service for the end-to-end tests: takes the name
// org.freedesktop.Notifications on the session bus and appends each notification it gets to a
// file, one line "summary|body|urgency". Prints "ready" once it holds the name.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QFile>
#include <QVariantMap>

#include <cstdio>

class Notifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
  public:
    explicit Notifications(const QString &log) : m_log(log) {}

  public Q_SLOTS:
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int)
    {
        QFile f(m_log);
        if (f.open(QIODevice::Append)) {
            f.write(QStringLiteral("%1|%2|%3\n")
                        .arg(summary, body, QString::number(hints.value(QStringLiteral("urgency")).toInt()))
                        .toUtf8());
        }
        return ++m_id;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    QString GetServerInformation(QString &vendor, QString &version, QString &protocol)
    {
        vendor = QStringLiteral("tests");
        version = QStringLiteral("1");
        protocol = QStringLiteral("1.2");
        return QStringLiteral("notifyserver");
    }
    void CloseNotification(uint) {}

  private:
    QString m_log;
    uint m_id = 0;
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    Notifications service(QString::fromLocal8Bit(argv[1]));
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), &service,
                            QDBusConnection::ExportAllSlots) ||
        !bus.registerService(QStringLiteral("org.freedesktop.Notifications")))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "notifyserver.moc"
