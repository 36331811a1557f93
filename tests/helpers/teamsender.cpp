// SPDX-License-Identifier: GPL-3.0-or-later
// A team's sender alone, killed (SIGKILL, by itself) as a step of its send begins: the kill of
// the fault loop, at a moment chosen exactly, in a process of its own.
//   teamsender HISTORY SOURCE ADDRESS PASSWORD STEP|none
// Ends 0 once everything is sent, 2 when it is not within a minute.
#include "history/TeamHistory.h"

#include <QCoreApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        std::fprintf(stderr, "usage: teamsender HISTORY SOURCE ADDRESS PASSWORD STEP|none\n");
        return 64;
    }
    const QStringList steps = {QStringLiteral("Connect"), QStringLiteral("Schema"), QStringLiteral("Team"),
                               QStringLiteral("Read"),    QStringLiteral("Insert"), QStringLiteral("Commit"),
                               QStringLiteral("Mark")};
    const qsizetype killAt = steps.indexOf(args[5]);
    if (killAt >= 0)
        TeamHistory::setSendStepHook([killAt](TeamHistory::SendStep step) {
            if (int(step) == killAt)
                ::raise(SIGKILL);
        });
    TeamHistory team(args[1], args[2]);
    QObject::connect(&team, &TeamHistory::stateChanged, &app, [&](const TeamState &s) {
        if (s.connected && s.waiting == 0 && s.problem.isEmpty())
            app.exit(0);
    });
    team.configure({args[3], QStringLiteral("Anna"), args[4]});
    QTimer::singleShot(60000, &app, [&] { app.exit(2); });
    return app.exec();
}
