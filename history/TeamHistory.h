// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>

#include "history/HistoryStore.h"
#include "history/RunRecord.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QThread;
class TeamWorker;

// Where the team's history lives: a PostgreSQL server named by a libpq connection URI without
// the password (postgresql://anna@db.example.org:5432/tarvo?sslmode=require), or by a service
// of the user's pg_service.conf (service=team). The password is never part of it.
struct TeamConnection
{
    QString server;
    QString person;   // the name the rows carry in the team
    QString password; // from the secret store, or asked; kept in memory only
    bool operator==(const TeamConnection &) const = default;

    // The parts of the address: nothing when it is no address this program takes (another
    // scheme, a password in it, an option value that would change others).
    struct Parts
    {
        QString host; // a name, an address, or a folder of a Unix socket
        int port = 5432;
        QString database;
        QString user;
        QStringList options; // libpq keywords as key=value: sslmode, service, ...
    };
    static std::optional<Parts> parse(const QString &server);
    // An address from its parts; sslmode=require unless the host is this machine or one is chosen.
    static QString compose(const Parts &parts);
    static bool isLocalHost(const QString &host);
    // The server as a person names it in a sentence: its host, or its service.
    static QString shownName(const QString &server);
};

// What the user is told of the team's history.
struct TeamState
{
    bool configured = false;
    bool connected = false;
    std::int64_t waiting = 0; // rows of the local history the server has not got yet, as far as known
    QString problem;          // one short, clear sentence; empty when all is well
    QString detail;           // the server's own words on it, for whoever wants them
    bool wantsPassword = false; // the server asks for a password it did not get, or refuses the one it got
    QString notice;           // what the user is told beside it (settings from another machine)
    bool operator==(const TeamState &) const = default;
};

// The team's sums of a period, as the server computed them.
struct TeamSums
{
    struct Person
    {
        QString name;
        // A person's rows of each currency are summed apart, each currency a line of its own.
        QString currency = QStringLiteral("EUR");
        std::int64_t rows = 0, seconds = 0, money = 0, excessSeconds = 0, excessMoney = 0;
        bool operator==(const Person &) const = default;
    };
    QVector<Person> people; // by name
    // The bars of the period (of the team's first and last day where it is open): each one's first
    // day, and its money.
    int step = 0; // HistoryPeriod::Step
    std::vector<QDate> barDays;
    // The money of each bar in the period's first currency; every currency's in `money` (the
    // euro first, then by code).
    std::vector<std::int64_t> barMoney;
    std::vector<HistoryStore::Money> money;
    QString problem; // why there are none
    QString detail;  // the server's own words on it
};

Q_DECLARE_METATYPE(TeamConnection)
Q_DECLARE_METATYPE(TeamState)
Q_DECLARE_METATYPE(TeamSums)

// The history shared in PostgreSQL, beside the local one, which stays the first record: each row
// of the local history is sent once, under a name unique across machines, by an insert that
// leaves a row the server has alone; the server writes who sent it, and the local history marks
// what the server acknowledged, so what goes is what the local history has not seen arrive (a new
// history, a copied settings file, a new server send it all). Rows wait while the server is away
// and go when it is back (tried again after a pause that grows to a minute). The server's schema
// is made and migrated here by its administrator's program alone; a newer one is reported and
// never changed. Everything that touches the network or the disk runs on a thread of its own: the
// caller's thread never waits for it.
class TeamHistory : public QObject
{
    Q_OBJECT
  public:
    static constexpr int SchemaVersion = 3;

    // historyPath: the local history; source: this history's own name among the team's (made
    // once and kept beside the settings); notice: said with every state.
    TeamHistory(const QString &historyPath, const QString &source, QObject *parent = nullptr,
                const QString &notice = QString());
    ~TeamHistory() override;

    // Starts, changes or (an empty server) stops sending.
    void configure(const TeamConnection &connection);
    const TeamConnection &connection() const { return m_connection; }
    // New rows in the local history: sent soon.
    void rowsRecorded();
    // The team's sums of the local days [from, to] (either end open), with a bar a day, week,
    // month or year; answered by sumsReady with the same request.
    int askSums(const std::optional<QDate> &from, const std::optional<QDate> &to);
    // The team's rows of the local days [from, to] (either end open), oldest first, with the
    // person of each; answered by rowsReady with the same request.
    int askRows(const std::optional<QDate> &from, const std::optional<QDate> &to);
    // A page of them, the newest first: from a place on, so many; answered by rowsReady.
    int askPage(const std::optional<QDate> &from, const std::optional<QDate> &to, std::int64_t offset, int limit);
    const TeamState &state() const { return m_state; }

    // The steps of a send, in their order; a hook, when set, is called on the sender's thread as
    // each begins: for tests of a kill, or of the server stopped, at every one of them.
    enum class SendStep { Connect, Schema, Team, Read, Insert, Commit, Mark };
    static void setSendStepHook(std::function<void(SendStep)> hook);

    // How long a server that does not answer is waited for, and the longest pause between tries.
    static constexpr int ConnectTimeoutSeconds = 5;
    static constexpr int LongestPauseMs = 60000;

  Q_SIGNALS:
    void stateChanged(const TeamState &state);
    void sumsReady(int request, const TeamSums &sums);
    void rowsReady(int request, const QVector<RunRecord> &rows, const QStringList &people, const QString &problem);

  private:
    QThread *m_thread;
    TeamWorker *m_worker;
    TeamConnection m_connection;
    TeamState m_state;
    int m_requests = 0;
    int m_generation = 0; // of the connection last configured
};
