// SPDX-License-Identifier: GPL-3.0-or-later
// A desktop notification service for the end-to-end tests: takes the name
// org.freedesktop.Notifications on the session bus and appends each notification it gets to a
// file, one line "summary|body|urgency" (with "|replaces N" when it replaces notification N), and
// "closed|N" for each one withdrawn; the icon each one asks for goes to the same file's name with
// ".icons" appended, a line each. Prints "ready" once it holds the name.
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
    uint Notify(const QString &, uint replaces, const QString &icon, const QString &summary,
                const QString &body, const QStringList &, const QVariantMap &hints, int)
    {
        QFile icons(m_log + QStringLiteral(".icons"));
        if (icons.open(QIODevice::Append))
            icons.write((icon + QLatin1Char('\n')).toUtf8());
        write(QStringLiteral("%1|%2|%3%4")
                  .arg(summary, body, QString::number(hints.value(QStringLiteral("urgency")).toInt()),
                       replaces ? QStringLiteral("|replaces %1").arg(replaces) : QString()));
        return replaces ? replaces : ++m_id;
    }
    QStringList GetCapabilities() { return {QStringLiteral("body")}; }
    QString GetServerInformation(QString &vendor, QString &version, QString &protocol)
    {
        vendor = QStringLiteral("tests");
        version = QStringLiteral("1");
        protocol = QStringLiteral("1.2");
        return QStringLiteral("notifyserver");
    }
    void CloseNotification(uint id) { write(QStringLiteral("closed|%1").arg(id)); }

  private:
    void write(const QString &line)
    {
        QFile f(m_log);
        if (f.open(QIODevice::Append))
            f.write((line + QLatin1Char('\n')).toUtf8());
    }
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
