// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/CommandDrive.h"
#include "app/HistoryExport.h"
#include "history/ExportFile.h"
#include "history/HistoryStore.h"
#include "meter/LanguagePreferences.h"
#include "settings/SettingsPath.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef TARVO_VERSION_TEXT
#error "TARVO_VERSION_TEXT is set by the build"
#endif

namespace CommandLine {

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

namespace {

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

} // namespace

void askStartMeter()
{
    startMeter = true;
}

void askCalendar(const QString &path)
{
    calendar = path;
}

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
    if (argc > 1)
        attachOutput();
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
