// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A PostgreSQL server of the test's own: a cluster made with initdb in a temporary folder,
// listening only on a Unix socket in it, with password logins (scram-sha-256) for two members of
// the team (anna, ben) and for its administrator (verwalter, who may act as the role tarvo_owner
// that owns the schema), and a database "tarvo" only they may connect to, as the manual sets it
// up. Run as root, the server runs as the postgres user.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <pwd.h>
#include <unistd.h>

struct PostgresServer
{
    QTemporaryDir dir;
    QString bin;
    QString error; // why there is none
    bool up = false;

    PostgresServer()
    {
        for (const QString &candidate : {QStringLiteral("/usr/lib/postgresql/15/bin"),
                                         QStringLiteral("/usr/lib/postgresql/16/bin"),
                                         QStringLiteral("/usr/lib/postgresql/17/bin")}) {
            if (QFile::exists(candidate + QStringLiteral("/initdb"))) {
                bin = candidate;
                break;
            }
        }
        if (bin.isEmpty()) {
            error = QStringLiteral("no PostgreSQL server installed");
            return;
        }
        dir.setAutoRemove(true);
        const QString pw = dir.filePath(QStringLiteral("pw"));
        QFile f(pw);
        f.open(QIODevice::WriteOnly);
        f.write("postgres-pw\n");
        f.close();
        if (::geteuid() == 0) {
            // PostgreSQL does not run as root: the folder and its files are postgres's.
            const passwd *pg = ::getpwnam("postgres");
            if (!pg) {
                error = QStringLiteral("no user postgres");
                return;
            }
            for (const QString &p : {dir.path(), pw})
                if (::chown(QFile::encodeName(p).constData(), pg->pw_uid, pg->pw_gid) != 0) {
                    error = QStringLiteral("cannot give %1 to postgres").arg(p);
                    return;
                }
        }
        if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data(), QStringLiteral("-A"),
                                            QStringLiteral("scram-sha-256"), QStringLiteral("--pwfile=") + pw,
                                            QStringLiteral("-U"), QStringLiteral("postgres"),
                                            QStringLiteral("--no-sync"), QStringLiteral("--no-instructions")}))
            return;
        if (!start())
            return;
        for (const char *statement :
             {"CREATE ROLE tarvo_owner NOLOGIN", "CREATE ROLE tarvo_team NOLOGIN",
              "CREATE ROLE anna LOGIN PASSWORD 'anna-pw' IN ROLE tarvo_team",
              "CREATE ROLE ben LOGIN PASSWORD 'ben-pw' IN ROLE tarvo_team",
              "CREATE ROLE verwalter LOGIN PASSWORD 'verwalter-pw' IN ROLE tarvo_owner", "CREATE DATABASE tarvo",
              "REVOKE CONNECT ON DATABASE tarvo FROM PUBLIC", "GRANT CONNECT ON DATABASE tarvo TO tarvo_team, verwalter",
              "GRANT CREATE ON DATABASE tarvo TO tarvo_owner"}) {
            if (!sql(QString::fromLatin1(statement))) {
                error = QStringLiteral("%1: %2").arg(QString::fromLatin1(statement), m_lastError);
                return;
            }
        }
        up = true;
    }
    ~PostgresServer()
    {
        if (!bin.isEmpty() && QFile::exists(data() + QStringLiteral("/postmaster.pid")))
            stop();
    }

    QString data() const { return dir.filePath(QStringLiteral("data")); }
    QString socket() const { return dir.path(); }
    // The address a person's program is given: no password in it.
    QString address(const QString &user) const
    {
        return QStringLiteral("postgresql://%1@localhost/tarvo?host=%2").arg(user, socket());
    }

    bool start()
    {
        return run(QStringLiteral("pg_ctl"),
                   {QStringLiteral("-D"), data(), QStringLiteral("-w"), QStringLiteral("-l"),
                    dir.filePath(QStringLiteral("log")), QStringLiteral("-o"),
                    QStringLiteral("-k %1 -c listen_addresses='' -c fsync=off").arg(socket()), QStringLiteral("start")});
    }
    bool stop()
    {
        return run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data(), QStringLiteral("-w"), QStringLiteral("-m"),
                                              QStringLiteral("immediate"), QStringLiteral("stop")});
    }

    // A statement as the superuser, in the database "postgres" or "tarvo"; its rows, '|' between
    // fields; nothing when it failed.
    std::optional<QString> sql(const QString &statement, const QString &database = QStringLiteral("postgres")) const
    {
        return sqlAs(QStringLiteral("postgres"), statement, database);
    }
    std::optional<QString> inTarvo(const QString &statement) const { return sql(statement, QStringLiteral("tarvo")); }
    // A statement as one of the roles (its password is its name with "-pw"); lastError() says why
    // one failed.
    std::optional<QString> sqlAs(const QString &user, const QString &statement,
                                 const QString &database = QStringLiteral("tarvo")) const
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), user + QStringLiteral("-pw"));
        p.setProcessEnvironment(env);
        p.start(bin + QStringLiteral("/psql"),
                {QStringLiteral("-h"), socket(), QStringLiteral("-U"), user, QStringLiteral("-d"),
                 database, QStringLiteral("-AtX"), QStringLiteral("-v"), QStringLiteral("ON_ERROR_STOP=1"),
                 QStringLiteral("-c"), statement});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            m_lastError = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
            return std::nullopt;
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QString lastError() const { return m_lastError; }

  private:
    mutable QString m_lastError;
    bool run(const QString &tool, QStringList args)
    {
        QProcess p;
        QString program = bin + QLatin1Char('/') + tool;
        if (::geteuid() == 0) {
            args.prepend(program);
            args.prepend(QStringLiteral("--"));
            args.prepend(QStringLiteral("postgres"));
            args.prepend(QStringLiteral("-u"));
            program = QStandardPaths::findExecutable(QStringLiteral("runuser"));
        }
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, args);
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
            error = tool + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()).trimmed();
            return false;
        }
        return true;
    }
};

#include "history/TeamHistory.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

// The team's schema made as a program of the administrator's makes it, started first with no
// history of its own; what went wrong when it was not.
inline QString setUpTeam(const PostgresServer &pg)
{
    QTemporaryDir none;
    TeamHistory admin(none.filePath(QStringLiteral("none.sqlite")), QStringLiteral("set-up"));
    admin.configure({pg.address(QStringLiteral("verwalter")), QString(), QStringLiteral("verwalter-pw")});
    QDeadlineTimer patience(60000);
    while (!patience.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        const TeamState s = admin.state();
        if (s.connected && s.problem.isEmpty())
            return QString();
        if (!s.problem.isEmpty())
            return s.problem;
        QThread::msleep(10);
    }
    return QStringLiteral("the set-up did not end");
}
