// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's Linux part: the display it needs, and the running copy driven over the
// session bus.
#include "app/CommandDrive.h"

#include "bus/BusNames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QScopeGuard>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace CommandLine {

namespace {

const char *env(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

} // namespace

void attachOutput() {}

// A display Qt can use: the offscreen platform needs none; otherwise an X display named, or a
// Wayland one. Whether a named X display answers is found out by Qt's own connection.
bool displayNamed(const char **why)
{
    const char *platform = env("QT_QPA_PLATFORM");
    if (platform && std::strncmp(platform, "xcb", 3) != 0 && std::strncmp(platform, "wayland", 7) != 0)
        return true;
    if (env("WAYLAND_DISPLAY") && (!platform || std::strncmp(platform, "wayland", 7) == 0))
        return true;
    if (!env("DISPLAY")) {
        *why = QT_TRANSLATE_NOOP("CommandLine", "keine Anzeige gefunden (DISPLAY ist nicht gesetzt)");
        return false;
    }
    return true;
}

void sayNoDisplay(const char *why)
{
    const char *display = env("DISPLAY");
    say(tr("%1; Tarvo braucht eine grafische Oberfläche.")
            .arg(tr(why) + (display ? QStringLiteral(" (DISPLAY=%1)").arg(QString::fromLocal8Bit(display))
                                    : QString())));
}

// A command to the running copy over the session bus: its meter's method, or its readouts for
// --status. None runs: exit 1, except for --start and a calendar, which then start the program
// and go to it.
std::optional<int> drive(int argc, char *argv[], const char *option, const QString &path)
{
    QCoreApplication app(argc, argv);
    speakChosenLanguage();
    const bool status = std::strcmp(option, "--status") == 0;
    // A connection of its own, closed before a window's program may go on in this process with the
    // session bus of its own.
    const QString name = QStringLiteral("tarvo-command");
    const auto closed = qScopeGuard([&name] { QDBusConnection::disconnectFromBus(name); });
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
    QDBusMessage call;
    if (status) {
        call = QDBusMessage::createMethodCall(BusNames::Program, BusNames::MeterPath,
                                              QStringLiteral("org.freedesktop.DBus.Properties"),
                                              QStringLiteral("GetAll"));
        call << BusNames::MeterInterface;
    } else {
        const QString method =
            std::strcmp(option, "--ics") == 0
                ? BusNames::OpenCalendar
                : BusNames::method(std::strcmp(option, "--start") == 0   ? MeterCommand::Start
                                   : std::strcmp(option, "--pause") == 0 ? MeterCommand::Pause
                                                                         : MeterCommand::Restart);
        call = QDBusMessage::createMethodCall(BusNames::Program, BusNames::MeterPath,
                                              BusNames::MeterInterface, method);
        if (!path.isEmpty())
            call << QFileInfo(path).absoluteFilePath();
    }
    const QDBusMessage reply = bus.isConnected() ? bus.call(call, QDBus::Block, 10000) : QDBusMessage();
    // The running copy could not take the file: its message, and no copy of our own for it.
    if (reply.errorName() == BusNames::CalendarRefused) {
        std::fprintf(stderr, "tarvo: %s\n", qPrintable(reply.errorMessage()));
        return 1;
    }
    if (reply.type() != QDBusMessage::ReplyMessage) {
        const char *noDisplay = nullptr;
        if (std::strcmp(option, "--start") == 0 && displayNamed(&noDisplay)) {
            askStartMeter();
            return std::nullopt;
        }
        if (!path.isEmpty() && displayNamed(&noDisplay)) {
            askCalendar(QFileInfo(path).absoluteFilePath());
            return std::nullopt;
        }
        say(!bus.isConnected() ? tr("der Sitzungsbus ist nicht erreichbar; Tarvo läuft hier nicht")
            : reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown") ||
                    reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner")
                ? tr("Tarvo läuft nicht")
                : reply.errorMessage());
        return 1;
    }
    if (status) {
        const QVariantMap p = QDBusReply<QVariantMap>(reply).value();
        std::printf("%s\t%s\t%s\n", qPrintable(p.value(QStringLiteral("Look")).toString()),
                    qPrintable(p.value(QStringLiteral("Money")).toString()),
                    qPrintable(p.value(QStringLiteral("Time")).toString()));
    }
    return 0;
}

} // namespace CommandLine
