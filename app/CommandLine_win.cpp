// SPDX-License-Identifier: GPL-3.0-or-later
// The command line's Windows part: the desktop is always there, and the running copy is reached at
// its session door.
#include "app/CommandDrive.h"

#include "bus/BusNames.h"
#include "platform/SessionDoor.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalSocket>

#include <cstdio>
#include <cstring>

#include <windows.h>

namespace CommandLine {

void attachOutput()
{
    // Started from a console: the answers go there, unless they are sent elsewhere already.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    if (::GetFileType(::GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN)
        [[maybe_unused]] const auto *out = std::freopen("CONOUT$", "w", stdout);
    if (::GetFileType(::GetStdHandle(STD_ERROR_HANDLE)) == FILE_TYPE_UNKNOWN)
        [[maybe_unused]] const auto *err = std::freopen("CONOUT$", "w", stderr);
}

bool displayNamed(const char **)
{
    return true;
}

void sayNoDisplay(const char *why)
{
    say(tr("%1; Tarvo braucht eine grafische Oberfläche.").arg(tr(why)));
}

std::optional<int> drive(int argc, char *argv[], const char *option, const QString &path)
{
    QCoreApplication app(argc, argv);
    speakChosenLanguage();
    const bool status = std::strcmp(option, "--status") == 0;
    QString line = status                              ? QStringLiteral("Status")
                   : std::strcmp(option, "--ics") == 0 ? BusNames::OpenCalendar
                   : BusNames::method(std::strcmp(option, "--start") == 0   ? MeterCommand::Start
                                      : std::strcmp(option, "--pause") == 0 ? MeterCommand::Pause
                                                                            : MeterCommand::Restart);
    if (!path.isEmpty())
        line += QLatin1Char(' ') + QFileInfo(path).absoluteFilePath();

    QLocalSocket door;
    door.connectToServer(SessionDoor::name());
    QByteArray answer;
    if (door.waitForConnected(2000)) {
        door.write(line.toUtf8() + '\n');
        // The running copy answers a calendar once the file is read: as long as the bus waits.
        while (!door.canReadLine() && door.bytesAvailable() < SessionDoor::MaxLine && door.waitForReadyRead(10000)) {
        }
        answer = door.readLine(SessionDoor::MaxLine).trimmed();
    }
    if (answer.startsWith("refused\t")) {
        std::fprintf(stderr, "tarvo: %s\n", answer.mid(8).constData());
        return 1;
    }
    if (!answer.startsWith("ok")) {
        const char *noDisplay = nullptr;
        if (std::strcmp(option, "--start") == 0 && displayNamed(&noDisplay)) {
            askStartMeter();
            return std::nullopt;
        }
        if (!path.isEmpty()) {
            askCalendar(QFileInfo(path).absoluteFilePath());
            return std::nullopt;
        }
        say(tr("Tarvo läuft nicht"));
        return 1;
    }
    if (status)
        std::printf("%s\n", answer.mid(3).constData());
    return 0;
}

} // namespace CommandLine
