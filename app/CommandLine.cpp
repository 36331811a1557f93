// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/HistoryExport.h"
#include "history/HistoryStore.h"
#include "settings/SettingsPath.h"

#include <QCoreApplication>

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
        *why = "keine Anzeige gefunden (DISPLAY ist nicht gesetzt)";
        return false;
    }
    return true;
}

void sayNoDisplay(const char *why)
{
    const char *display = env("DISPLAY");
    std::fprintf(stderr, "tarvo: %s%s%s%s; Tarvo braucht eine grafische Oberfläche.\n", why,
                 display ? " (DISPLAY=" : "", display ? display : "", display ? ")" : "");
}

QtMessageHandler qtHandler = nullptr;

// Qt ends a failed connection to the display with a fatal message after its own warnings; the
// user gets one clear line instead, and the exit code 1.
void onConnectingMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtFatalMsg) {
        sayNoDisplay("die Anzeige ist nicht erreichbar");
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

} // namespace

std::optional<int> handle(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--export-csv") == 0) {
            // No display: the core alone, with an application object for Qt SQL's driver.
            QCoreApplication app(argc, argv);
            const QString settings = SettingsPath::forProgram(QCoreApplication::applicationFilePath());
            return HistoryExport::run(QCoreApplication::arguments().mid(1),
                                      HistoryStore::besideSettings(settings));
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tarvo %s\n", TARVO_VERSION_TEXT);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("Aufruf: tarvo [--help] [--version] [--export-csv DATEI [--from JJJJ-MM-TT] [--to "
                        "JJJJ-MM-TT] [--separator ';'|','|tab]]\n"
                        "Tarvo misst die laufenden Kosten von allem, was nach Stunden abgerechnet wird.\n"
                        "Bedienung: Rechtsklick ins Fenster; Anleitung: Klick auf das Logo.\n"
                        "--export-csv schreibt den Verlauf als CSV (\"-\": auf die Standardausgabe); eine\n"
                        "vorhandene Datei wird ersetzt, in eine Pipe oder ein Gerät wird geschrieben.\n"
                        "Trennzeichen: ohne --separator ';' bei deutschem Dezimalkomma, sonst ','.\n");
            return 0;
        }
    }
    const char *why = nullptr;
    if (!displayNamed(&why)) {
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
