// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/HistoryExport.h"
#include "bus/BusNames.h"
#include "history/ExportFile.h"
#include "history/HistoryStore.h"
#include "meter/LanguagePreferences.h"
#include "settings/SettingsPath.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QFileInfo>
#include <QScopeGuard>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef TARVO_VERSION_TEXT
#error "TARVO_VERSION_TEXT is set by the build"
#endif

namespace CommandLine {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("CommandLine", text);
}

// The messages in the language the settings file beside the program chose, as the window's; the
// application object is there.
void speakChosenLanguage()
{
    LanguagePreferences::install(
        LanguagePreferences::readFrom(SettingsPath::forProgram(QCoreApplication::applicationFilePath())));
}

// One line on the error output, in the chosen language where an application object is there to
// read the choice; otherwise (while the window's connects to the display) in German.
void say(const QString &line)
{
    std::fprintf(stderr, "tarvo: %s\n", qPrintable(line));
}

const char *env(const char *name)
{
    const char *value = std::getenv(name);
    return value && *value ? value : nullptr;
}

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

QtMessageHandler qtHandler = nullptr;

// Qt ends a failed connection to the display with a fatal message after its own warnings; the
// user gets one clear line instead, and the exit code 1.
void onConnectingMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        sayNoDisplay(QT_TRANSLATE_NOOP("CommandLine", "die Anzeige ist nicht erreichbar"));
        std::fflush(stderr);
        std::_Exit(1);
    }
    if (type == QtWarningMsg && context.category && std::strncmp(context.category, "qt.qpa", 6) == 0)
        return;
    if (qtHandler)
        qtHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

bool startMeter = false;
QString calendar;

// A command to the running copy over the session bus: its meter's method, or its readouts for
// --status. None runs: exit 1, except for --start and a calendar, which then start the program
// and go to it.
std::optional<int> drive(int argc, char *argv[], const char *option, const QString &path = {})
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
                                              QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"));
        call << BusNames::MeterInterface;
    } else {
        const QString method = std::strcmp(option, "--ics") == 0 ? BusNames::OpenCalendar
                               : BusNames::method(std::strcmp(option, "--start") == 0   ? MeterCommand::Start
                                                  : std::strcmp(option, "--pause") == 0 ? MeterCommand::Pause
                                                                                        : MeterCommand::Restart);
        call = QDBusMessage::createMethodCall(BusNames::Program, BusNames::MeterPath, BusNames::MeterInterface, method);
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
            startMeter = true;
            return std::nullopt;
        }
        if (!path.isEmpty() && displayNamed(&noDisplay)) {
            calendar = QFileInfo(path).absoluteFilePath();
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

} // namespace

bool startMeterAsked()
{
    return startMeter;
}

QString calendarAsked()
{
    return calendar;
}

const char *const usage = QT_TRANSLATE_NOOP(
    "CommandLine", "Aufruf: tarvo [--help] [--version] [--export-csv DATEI [--from JJJJ-MM-TT] [--to "
                   "JJJJ-MM-TT] [--separator ';'|','|tab]]\n"
                   "       tarvo --start | --pause | --restart | --status\n"
                   "       tarvo [--ics] DATEI.ics\n");
const char *const help = QT_TRANSLATE_NOOP(
    "CommandLine", "Tarvo misst die laufenden Kosten von allem, was nach Stunden abgerechnet wird.\n"
                   "Bedienung: Rechtsklick ins Fenster; Anleitung: F1 oder Klick auf das Logo.\n"
                   "--export-csv schreibt den Verlauf als CSV (\"-\": auf die Standardausgabe); eine\n"
                   "vorhandene Datei wird ersetzt, in eine Pipe oder ein Terminal wird geschrieben;\n"
                   "Dateien von Tarvo selbst, Ordner und Verknüpfungen werden abgelehnt.\n"
                   "Trennzeichen: ohne --separator ';' bei deutschem Dezimalkomma, sonst ','.\n"
                   "--start, --pause, --restart steuern das laufende Tarvo (--start startet es, wenn\n"
                   "keines läuft); --status zeigt Aussehen, Geld und Zeit (Ende mit 1: keines läuft).\n"
                   "--ics DATEI oder DATEI.ics übernimmt einen Termin aus einer Kalenderdatei: ins\n"
                   "laufende Tarvo, oder es startet damit.\n");

std::optional<int> handle(int argc, char *argv[])
{
    // These two answer whatever else is written beside them.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tarvo %s\n", TARVO_VERSION_TEXT);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            QCoreApplication app(argc, argv);
            speakChosenLanguage();
            std::printf("%s%s", qPrintable(tr(usage)), qPrintable(tr(help)));
            return 0;
        }
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--export-csv") == 0) {
            // No display: the core alone, with an application object for Qt SQL's driver.
            QCoreApplication app(argc, argv);
            speakChosenLanguage();
            const QString program = QCoreApplication::applicationFilePath();
            const QString settings = SettingsPath::forProgram(program);
            const QString history = HistoryStore::besideSettings(settings);
            return HistoryExport::run(QCoreApplication::arguments().mid(1), history,
                                      ExportFile::ownFiles(history, settings, program));
        }
    }
    for (int i = 1; i < argc; ++i) {
        for (const char *option : {"--start", "--pause", "--restart", "--status"}) {
            if (std::strcmp(argv[i], option) == 0)
                return drive(argc, argv, option);
        }
        // A meeting from a calendar file: "--ics FILE", or a file named *.ics.
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (std::strcmp(argv[i], "--ics") == 0) {
            if (i + 1 >= argc) {
                QCoreApplication app(argc, argv);
                speakChosenLanguage();
                say(tr("--ics braucht eine Datei"));
                return 2;
            }
            return drive(argc, argv, "--ics", QString::fromLocal8Bit(argv[i + 1]));
        }
        if (!argument.startsWith(QLatin1Char('-')) &&
            argument.endsWith(QLatin1String(".ics"), Qt::CaseInsensitive))
            return drive(argc, argv, "--ics", argument);
        // An option this program does not know is a mistake to say, not to pass over: the user
        // would otherwise wait for an effect that never comes.
        if (argument.startsWith(QLatin1Char('-')) && argument != QLatin1String("-")) {
            QCoreApplication app(argc, argv);
            speakChosenLanguage();
            say(tr("unbekannte Option „%1“ (tarvo --help zeigt alle)").arg(argument));
            return 2;
        }
    }
    const char *why = nullptr;
    if (!displayNamed(&why)) {
        QCoreApplication app(argc, argv);
        speakChosenLanguage();
        sayNoDisplay(why);
        return 1;
    }
    return std::nullopt;
}

void reportUnreachableDisplay(bool on)
{
    if (on)
        qtHandler = qInstallMessageHandler(onConnectingMessage);
    else
        qInstallMessageHandler(qtHandler);
}

} // namespace CommandLine
