// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/TeamHistory.h"

#include "history/HistoryFiles.h"
#include "history/HistoryPeriod.h"
#include "history/HistoryStore.h"
#include "meter/CurrencyCodes.h"
#include "resources/Texts.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>

#include <algorithm>
#include <limits>

namespace {

// The server's schema, one list of steps a version, in a transaction with the others' tries held
// off by a lock of the transaction. A new schema is made as the role that owns it, never as a
// member: only who may act as tarvo_owner (the database's administrator) makes or migrates it.
const char *const serverAsOwner[] = {
    "SET LOCAL ROLE tarvo_owner",
};
const char *const serverVersion1[] = {
    "CREATE SCHEMA IF NOT EXISTS tarvo",
    "CREATE TABLE tarvo.schema_version(version integer NOT NULL)",
    "INSERT INTO tarvo.schema_version VALUES (0)",
    "CREATE TABLE tarvo.runs(id text PRIMARY KEY, source text NOT NULL, local_id bigint NOT NULL, "
    "person text NOT NULL, start_ms bigint NOT NULL, end_ms bigint NOT NULL, seconds bigint NOT NULL, "
    "time_limit boolean NOT NULL, count_down boolean NOT NULL, rate bigint NOT NULL, "
    "attendees integer NOT NULL, money bigint NOT NULL, excess boolean NOT NULL, note text NOT NULL, "
    "roles_rate bigint)",
    "CREATE INDEX runs_by_start ON tarvo.runs(start_ms)",
    "CREATE INDEX runs_by_source ON tarvo.runs(source, local_id)",
    // Whoever may connect to the team's database reads its rows and adds their own; no one changes
    // or deletes another's. (Who may connect is the server's to say: see the manual.)
    "GRANT USAGE ON SCHEMA tarvo TO PUBLIC",
    "GRANT SELECT ON tarvo.schema_version TO PUBLIC",
    "GRANT SELECT, INSERT ON tarvo.runs TO PUBLIC",
    "UPDATE tarvo.schema_version SET version = 1",
};
// Version 2: the schema is the owner's; the server says who wrote a row (the connecting role,
// row-level security refusing any other), a row's name is its sender's alone, and each person's
// name in the team is kept in a row only that person changes. The server's own name tells a
// local history which server acknowledged its rows.
const char *const serverVersion2[] = {
    // The first version's objects were a member's: handed over (by the administrator).
    "ALTER SCHEMA tarvo OWNER TO tarvo_owner",
    "ALTER TABLE tarvo.schema_version OWNER TO tarvo_owner",
    "ALTER TABLE tarvo.runs OWNER TO tarvo_owner",
    "SET LOCAL ROLE tarvo_owner",
    "REVOKE ALL ON SCHEMA tarvo FROM PUBLIC",
    "REVOKE ALL ON tarvo.schema_version, tarvo.runs FROM PUBLIC",
    "ALTER TABLE tarvo.schema_version ADD COLUMN team text NOT NULL DEFAULT gen_random_uuid()::text",
    "ALTER TABLE tarvo.runs DROP CONSTRAINT runs_pkey",
    "ALTER TABLE tarvo.runs ADD PRIMARY KEY (person, id)",
    "ALTER TABLE tarvo.runs ALTER COLUMN person SET DEFAULT session_user",
    "ALTER TABLE tarvo.runs ENABLE ROW LEVEL SECURITY",
    "ALTER TABLE tarvo.runs FORCE ROW LEVEL SECURITY",
    "CREATE POLICY runs_read ON tarvo.runs FOR SELECT TO tarvo_team USING (true)",
    "CREATE POLICY runs_own ON tarvo.runs FOR INSERT TO tarvo_team WITH CHECK (person = session_user)",
    "CREATE TABLE tarvo.people(person text PRIMARY KEY DEFAULT session_user, name text NOT NULL)",
    "ALTER TABLE tarvo.people ENABLE ROW LEVEL SECURITY",
    "ALTER TABLE tarvo.people FORCE ROW LEVEL SECURITY",
    "CREATE POLICY people_read ON tarvo.people FOR SELECT TO tarvo_team USING (true)",
    "CREATE POLICY people_own ON tarvo.people FOR INSERT TO tarvo_team WITH CHECK (person = session_user)",
    "CREATE POLICY people_change ON tarvo.people FOR UPDATE TO tarvo_team USING (person = session_user)",
    "GRANT USAGE ON SCHEMA tarvo TO tarvo_team",
    "GRANT SELECT ON tarvo.schema_version TO tarvo_team",
    "GRANT SELECT, INSERT ON tarvo.runs TO tarvo_team",
    "GRANT SELECT, INSERT, UPDATE (name) ON tarvo.people TO tarvo_team",
    "UPDATE tarvo.schema_version SET version = 2",
};
// Version 3: the currency of each row (an ISO 4217 code; the rows before it were counted in euros).
const char *const serverVersion3[] = {
    "SET LOCAL ROLE tarvo_owner",
    "ALTER TABLE tarvo.runs ADD COLUMN currency text NOT NULL DEFAULT 'EUR'",
    "UPDATE tarvo.schema_version SET version = 3",
};
constexpr qint64 SchemaLock = 0x7461727630; // "tarv0"
constexpr int BatchRows = 2000;      // a transaction
constexpr int RowsAStatement = 200;  // fifteen values each, well within the server's bound

std::function<void(TeamHistory::SendStep)> &sendStepHook()
{
    static std::function<void(TeamHistory::SendStep)> hook;
    return hook;
}

void stepBegins(TeamHistory::SendStep step)
{
    if (sendStepHook())
        sendStepHook()(step);
}

} // namespace

QString TeamConnection::shownName(const QString &server)
{
    const auto parts = parse(server);
    if (!parts)
        return server;
    for (const QString &o : parts->options) {
        if (o.startsWith(QStringLiteral("service=")))
            return o.mid(8);
    }
    return parts->host.isEmpty() ? server : parts->host;
}

bool TeamConnection::isLocalHost(const QString &host)
{
    if (host.isEmpty() || host.startsWith(QLatin1Char('/')) || host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    static const QRegularExpression loopback(QStringLiteral("^(127\\.[0-9.]+|::1|\\[::1\\])$"));
    return loopback.match(host).hasMatch();
}

std::optional<TeamConnection::Parts> TeamConnection::parse(const QString &server)
{
    Parts p;
    const QString text = server.trimmed();
    if (text.startsWith(QStringLiteral("service="))) {
        // A service of pg_service.conf names everything; its value is one word.
        const QString name = text.mid(8);
        static const QRegularExpression word(QStringLiteral("^[A-Za-z0-9_.-]+$"));
        if (!word.match(name).hasMatch())
            return std::nullopt;
        p.options << QStringLiteral("service=") + name;
        p.port = 0;
        return p;
    }
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QStringLiteral("postgresql") && url.scheme() != QStringLiteral("postgres")) ||
        !url.password().isEmpty() || !url.fragment().isEmpty())
        return std::nullopt;
    p.host = url.host(QUrl::FullyDecoded);
    p.port = url.port(5432);
    p.user = url.userName(QUrl::FullyDecoded);
    p.database = url.path(QUrl::FullyDecoded).mid(1);
    if (p.database.contains(QLatin1Char('/')))
        return std::nullopt;
    for (const auto &[key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        // One keyword, one value: nothing in it may start another option of the connection.
        static const QRegularExpression keyword(QStringLiteral("^[a-z_]+$"));
        if (!keyword.match(key).hasMatch() || value.contains(QLatin1Char(';')) || value.contains(QLatin1Char('\'')) ||
            value.contains(QLatin1Char(' ')) || key == QStringLiteral("password"))
            return std::nullopt;
        if (key == QStringLiteral("host"))
            p.host = value; // a socket's folder, as libpq takes it
        else
            p.options << key + QLatin1Char('=') + value;
    }
    const bool ssl = std::any_of(p.options.begin(), p.options.end(),
                                 [](const QString &o) { return o.startsWith(QStringLiteral("sslmode=")); });
    if (!ssl && !isLocalHost(p.host))
        p.options << QStringLiteral("sslmode=require");
    return p;
}

QString TeamConnection::compose(const Parts &parts)
{
    for (const QString &o : parts.options) {
        if (o.startsWith(QStringLiteral("service=")) && parts.host.isEmpty() && parts.database.isEmpty())
            return o;
    }
    QUrl url;
    url.setScheme(QStringLiteral("postgresql"));
    QUrlQuery query;
    if (parts.host.startsWith(QLatin1Char('/'))) {
        url.setHost(QStringLiteral("localhost"));
        query.addQueryItem(QStringLiteral("host"), parts.host);
    } else {
        url.setHost(parts.host);
    }
    url.setPort(parts.port);
    if (!parts.user.isEmpty())
        url.setUserName(parts.user);
    url.setPath(QLatin1Char('/') + parts.database);
    bool ssl = false;
    for (const QString &o : parts.options) {
        const qsizetype eq = o.indexOf(QLatin1Char('='));
        query.addQueryItem(o.left(eq), o.mid(eq + 1));
        ssl = ssl || o.startsWith(QStringLiteral("sslmode="));
    }
    if (!ssl && !isLocalHost(parts.host))
        query.addQueryItem(QStringLiteral("sslmode"), QStringLiteral("require"));
    url.setQuery(query);
    return url.toString(QUrl::FullyEncoded);
}

// The sender, on its own thread: the local history read through a connection of its own, the
// server through another.
class TeamWorker : public QObject
{
    Q_OBJECT
  public:
    TeamWorker(const QString &historyPath, const QString &source, const QString &notice)
        : m_historyPath(historyPath), m_source(source), m_notice(notice)
    {
    }
    ~TeamWorker() override { disconnectServer(); }

    QAtomicInt stopping;

  public Q_SLOTS:
    void configure(const TeamConnection &connection, int generation)
    {
        disconnectServer();
        m_connection = connection;
        m_generation = generation;
        m_team.clear();
        m_teamLearnt = false;
        m_pauseMs = 1000;
        if (!m_retry) {
            m_retry = new QTimer(this);
            m_retry->setSingleShot(true);
            connect(m_retry, &QTimer::timeout, this, &TeamWorker::send);
        }
        m_retry->stop();
        m_state = TeamState();
        m_state.configured = !connection.server.isEmpty();
        m_state.notice = m_notice;
        if (!m_state.configured) {
            Q_EMIT stateChanged(m_state, m_generation);
            return;
        }
        send();
    }
    void nudge()
    {
        if (!m_state.configured)
            return;
        // A server away is tried again when its pause is over, not at every row.
        if (m_retry && m_retry->isActive()) {
            countWaiting();
            Q_EMIT stateChanged(m_state, m_generation);
            return;
        }
        send();
    }
    void sums(int request, const std::optional<QDate> &fromDay, const std::optional<QDate> &toDay)
    {
        TeamSums result;
        const auto fail = [&](const Failure &f) {
            result.problem = f.problem;
            result.detail = f.detail;
            Q_EMIT sumsReady(request, result);
        };
        if (!m_state.configured)
            return fail({Texts::teamNotSet, QString(), false});
        if (!connectServer() || !schemaReady())
            return fail({m_state.problem, m_state.detail, m_state.wantsPassword});
        QSqlQuery q(database());
        q.setForwardOnly(true);
        const qint64 from = fromDay ? fromDay->startOfDay().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min();
        const qint64 to = toDay ? toDay->addDays(1).startOfDay().toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
        // Only the ends that are given: bounds of the widest numbers are a range to the planner,
        // which guesses it small and reads the whole table through the index where a scan of it
        // is the fastest way; a period takes the index.
        QStringList bounds;
        if (fromDay)
            bounds << QStringLiteral("start_ms >= ?");
        if (toDay)
            bounds << QStringLiteral("start_ms < ?");
        const QString where =
            bounds.isEmpty() ? QString() : QStringLiteral(" WHERE ") + bounds.join(QStringLiteral(" AND "));
        const auto bindPeriod = [&] {
            if (fromDay)
                q.addBindValue(from);
            if (toDay)
                q.addBindValue(to);
        };
        std::optional<QDate> first = fromDay, last = toDay;
        if (!first || !last) {
            // Open ends: the team's own first and last day.
            q.prepare(QStringLiteral("SELECT min(start_ms), max(start_ms) FROM tarvo.runs") + where);
            bindPeriod();
            if (!q.exec() || !q.next())
                return fail(failed(q.lastError()));
            if (!q.isNull(0)) {
                first = first.value_or(QDateTime::fromMSecsSinceEpoch(q.value(0).toLongLong(), Qt::UTC).toLocalTime().date());
                last = last.value_or(QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC).toLocalTime().date());
            }
        }
        const HistoryPeriod::Bars bars = HistoryPeriod::bars({first, last});
        const std::vector<qint64> &barStarts = bars.starts;
        result.step = int(bars.step);
        result.barDays = bars.days;
        // Each currency's money apart, never added to another's; a code this program does not
        // know is the euro's, as a row reads.
        const auto moneyOf = [&](const QString &code) -> HistoryStore::Money & {
            for (HistoryStore::Money &m : result.money) {
                if (m.currency == code)
                    return m;
            }
            result.money.push_back({code, 0, 0, std::vector<std::int64_t>(barStarts.size(), 0)});
            return result.money.back();
        };
        // The server groups: per person and currency, the excess apart; per bar by its thresholds.
        // Each person by the role that wrote the rows, under the name that role gave itself.
        q.prepare(QStringLiteral("SELECT coalesce(p.name, r.person), r.excess, count(*), sum(r.seconds)::bigint, "
                                 "sum(r.money)::bigint, r.person, r.currency FROM tarvo.runs r LEFT JOIN "
                                 "tarvo.people p ON p.person = r.person%1 GROUP BY r.person, p.name, r.currency, "
                                 "r.excess ORDER BY 1, r.person, r.currency <> 'EUR', r.currency, r.excess")
                      .arg(where));
        bindPeriod();
        if (!q.exec())
            return fail(failed(q.lastError()));
        QString role;
        while (q.next()) {
            const QString name = q.value(0).toString();
            const QString currency = CurrencyCodes::normalized(q.value(6).toString());
            if (result.people.isEmpty() || role != q.value(5).toString() ||
                result.people.back().currency != currency)
                result.people.push_back({name, currency});
            role = q.value(5).toString();
            TeamSums::Person &p = result.people.back();
            HistoryStore::Money &m = moneyOf(currency);
            p.rows += q.value(2).toLongLong();
            if (q.value(1).toBool()) {
                p.excessSeconds += q.value(3).toLongLong();
                p.excessMoney += q.value(4).toLongLong();
                m.excess += q.value(4).toLongLong();
            } else {
                p.seconds += q.value(3).toLongLong();
                p.money += q.value(4).toLongLong();
                m.counted += q.value(4).toLongLong();
            }
        }
        if (!barStarts.empty()) {
            QStringList thresholds;
            for (const std::int64_t b : barStarts)
                thresholds << QString::number(b);
            q.prepare(QStringLiteral("SELECT width_bucket(start_ms, ?::bigint[]) AS bar, sum(money)::bigint, "
                                     "currency FROM tarvo.runs%1 GROUP BY bar, currency")
                          .arg(where));
            q.addBindValue(QLatin1Char('{') + thresholds.join(QLatin1Char(',')) + QLatin1Char('}'));
            bindPeriod();
            if (!q.exec())
                return fail(failed(q.lastError()));
            while (q.next()) {
                const int bar = q.value(0).toInt() - 1; // 0: before the first
                if (bar >= 0 && bar < int(barStarts.size()))
                    moneyOf(CurrencyCodes::normalized(q.value(2).toString())).bars[std::size_t(bar)] +=
                        q.value(1).toLongLong();
            }
        }
        HistoryStore::orderMoney(result.money, barStarts.size());
        result.barMoney = result.money.front().bars;
        Q_EMIT sumsReady(request, result);
    }

    void rows(int request, const std::optional<QDate> &fromDay, const std::optional<QDate> &toDay,
              std::int64_t offset = 0, int limit = -1)
    {
        QVector<RunRecord> rows;
        QStringList people;
        if (!m_state.configured || !connectServer() || !schemaReady()) {
            Q_EMIT rowsReady(request, rows, people, m_state.configured ? m_state.problem : Texts::teamNotSet);
            return;
        }
        QSqlQuery q(database());
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT r.local_id, r.start_ms, r.end_ms, r.seconds, r.time_limit, r.count_down, "
                                 "r.rate, r.attendees, r.money, r.excess, r.note, r.roles_rate, r.id, "
                                 "coalesce(p.name, r.person), r.currency FROM tarvo.runs r LEFT JOIN tarvo.people p "
                                 "ON p.person = r.person WHERE r.start_ms >= ? AND r.start_ms < ? ORDER BY %1 "
                                 "LIMIT ? OFFSET ?")
                      .arg(limit < 0 ? QStringLiteral("r.start_ms, r.id, r.person")
                                     : QStringLiteral("r.start_ms DESC, r.id DESC, r.person DESC")));
        q.addBindValue(fromDay ? fromDay->startOfDay().toMSecsSinceEpoch() : std::numeric_limits<qint64>::min());
        q.addBindValue(toDay ? toDay->addDays(1).startOfDay().toMSecsSinceEpoch() : std::numeric_limits<qint64>::max());
        // All of them (an export), or a page of the table.
        q.addBindValue(limit < 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(qint64(limit)));
        q.addBindValue(qint64(offset));
        if (!q.exec()) {
            Q_EMIT rowsReady(request, rows, people, failed(q.lastError()).problem);
            return;
        }
        while (q.next()) {
            RunRecord r;
            r.id = q.value(0).toLongLong();
            r.start = QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC);
            r.end = QDateTime::fromMSecsSinceEpoch(q.value(2).toLongLong(), Qt::UTC);
            r.seconds = q.value(3).toLongLong();
            r.timeLimit = q.value(4).toBool();
            r.countDown = q.value(5).toBool();
            r.hourlyRate = q.value(6).toLongLong();
            r.attendees = q.value(7).toInt();
            r.money = q.value(8).toLongLong();
            r.excess = q.value(9).toBool();
            r.note = q.value(10).toString();
            if (!q.isNull(11))
                r.rolesRate = q.value(11).toLongLong();
            r.uid = q.value(12).toString();
            r.currency = CurrencyCodes::normalized(q.value(14).toString());
            rows << r;
            people << q.value(13).toString();
        }
        Q_EMIT rowsReady(request, rows, people, QString());
    }

  Q_SIGNALS:
    // generation: of the connection the state is of, for the caller to tell a late one.
    void stateChanged(const TeamState &state, int generation);
    void sumsReady(int request, const TeamSums &sums);
    void rowsReady(int request, const QVector<RunRecord> &rows, const QStringList &people, const QString &problem);

  private:
    QSqlDatabase database() const { return QSqlDatabase::database(m_name, false); }

    // A failure in a short sentence, the server's own words (libpq's, several lines at times) apart.
    struct Failure
    {
        QString problem, detail;
        bool wantsPassword = false;
    };
    Failure failed(const QSqlError &error) const
    {
        const QString why = error.databaseText().trimmed().isEmpty() ? error.text().trimmed() : error.databaseText().trimmed();
        const QString where = TeamConnection::shownName(m_connection.server);
        // libpq's own words when it has no password to give, the server's when it refuses one.
        if (why.contains(QStringLiteral("no password supplied")))
            return {Texts::teamNeedsPassword.arg(where), why, true};
        if (why.contains(QStringLiteral("password authentication failed")) ||
            why.contains(QStringLiteral("Passwort-Authentifizierung")))
            return {Texts::teamWrongPassword.arg(where), why, true};
        return {Texts::teamCannotConnect.arg(where), why, false};
    }
    void tell(const Failure &f)
    {
        m_state.problem = f.problem;
        m_state.detail = f.detail;
        m_state.wantsPassword = f.wantsPassword;
    }
    void tell(const QString &problem, const QString &detail = QString())
    {
        tell(Failure{problem, detail, false});
    }

    bool connectServer()
    {
        if (database().isOpen())
            return true;
        const auto parts = TeamConnection::parse(m_connection.server);
        if (!parts) {
            tell(Texts::teamBadAddress.arg(m_connection.server));
            return false;
        }
        if (!QSqlDatabase::contains(m_name))
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
        QSqlDatabase db = database();
        db.setHostName(parts->host);
        if (parts->port > 0)
            db.setPort(parts->port);
        db.setDatabaseName(parts->database);
        db.setUserName(parts->user);
        db.setPassword(m_connection.password);
        // A server that never answers is given up on, and one that stops answering mid-send too.
        QStringList options = parts->options;
        options << QStringLiteral("connect_timeout=%1").arg(TeamHistory::ConnectTimeoutSeconds)
                << QStringLiteral("keepalives_idle=5") << QStringLiteral("keepalives_interval=2")
                << QStringLiteral("keepalives_count=2") << QStringLiteral("tcp_user_timeout=10000")
                << QStringLiteral("application_name=tarvo");
        db.setConnectOptions(options.join(QLatin1Char(';')));
        stepBegins(TeamHistory::SendStep::Connect);
        if (!db.open()) {
            m_state.connected = false;
            tell(failed(db.lastError()));
            return false;
        }
        QSqlQuery(db).exec(QStringLiteral("SET statement_timeout = 30000"));
        m_schemaReady = false;
        return true;
    }

    void disconnectServer()
    {
        if (QSqlDatabase::contains(m_name)) {
            database().close();
            QSqlDatabase::removeDatabase(m_name);
        }
        m_schemaReady = false;
        m_state.connected = false;
    }

    // The schema this program writes: made where there is none, migrated where it is older; a
    // newer one is left as it is and nothing is sent.
    bool schemaReady()
    {
        if (m_schemaReady)
            return true;
        stepBegins(TeamHistory::SendStep::Schema);
        QSqlDatabase db = database();
        QSqlQuery q(db);
        auto version = [&]() -> std::optional<int> {
            if (!q.exec(QStringLiteral("SELECT to_regclass('tarvo.schema_version') IS NOT NULL")) || !q.next())
                return std::nullopt;
            if (!q.value(0).toBool())
                return 0;
            if (!q.exec(QStringLiteral("SELECT max(version) FROM tarvo.schema_version")) || !q.next())
                return std::nullopt;
            return q.value(0).toInt();
        };
        std::optional<int> v = version();
        if (!v) {
            tell(failed(q.lastError()));
            return false;
        }
        if (*v < TeamHistory::SchemaVersion) {
            if (!db.transaction()) {
                tell(failed(db.lastError()));
                return false;
            }
            bool ok = q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(SchemaLock));
            // Another program may have made it meanwhile.
            v = ok ? version() : std::nullopt;
            ok = ok && v;
            const auto apply = [&](const auto &steps) {
                for (const char *step : steps) {
                    if (!(ok = q.exec(QString::fromLatin1(step))))
                        break;
                }
            };
            if (ok && *v < 1)
                apply(serverAsOwner);
            if (ok && *v < 1)
                apply(serverVersion1);
            if (ok && *v < 2)
                apply(serverVersion2);
            if (ok && *v < 3)
                apply(serverVersion3);
            if (!ok || !db.commit()) {
                tell(Texts::teamCannotMake.arg(TeamConnection::shownName(m_connection.server)),
                     q.lastError().databaseText().trimmed());
                db.rollback();
                return false;
            }
            v = TeamHistory::SchemaVersion;
        }
        if (*v > TeamHistory::SchemaVersion) {
            tell(Texts::teamNewerSchema.arg(m_connection.server).arg(*v).arg(TeamHistory::SchemaVersion));
            return false;
        }
        m_schemaReady = true;
        return true;
    }

    // The local history, read and marked through a connection of its own; a file put in its place
    // (a damaged one moved aside, a history replaced) is opened anew.
    HistoryStore &local()
    {
        const auto now = HistoryFiles::fileId(m_historyPath);
        if (m_local && now && now != m_localFile)
            m_local.reset();
        if (!m_local) {
            m_local = std::make_unique<HistoryStore>(m_historyPath);
            m_localFile = now;
        }
        return *m_local;
    }

    QString rowName(const RunRecord &r) const
    {
        return r.uid.isEmpty() ? m_source + QLatin1Char(':') + QString::number(r.id) : r.uid;
    }

    // The server's own name, which the local history keeps with each row it acknowledged, and
    // this person's name in the team, kept in the row only they may change.
    bool learnTeam()
    {
        stepBegins(TeamHistory::SendStep::Team);
        QSqlQuery q(database());
        if (!q.exec(QStringLiteral("SELECT team FROM tarvo.schema_version LIMIT 1")) || !q.next()) {
            tell(failed(q.lastError()));
            return false;
        }
        m_team = q.value(0).toString();
        q.finish();
        if (!m_connection.person.isEmpty()) {
            q.prepare(QStringLiteral("INSERT INTO tarvo.people(name) VALUES (?) ON CONFLICT (person) DO UPDATE "
                                     "SET name = excluded.name WHERE tarvo.people.name <> excluded.name"));
            q.addBindValue(m_connection.person);
            if (!q.exec()) {
                tell(Texts::teamCannotWrite.arg(TeamConnection::shownName(m_connection.server)),
                     q.lastError().databaseText().trimmed());
                return false;
            }
        }
        m_teamLearnt = true;
        return true;
    }

    void countWaiting()
    {
        if (QFileInfo::exists(m_historyPath))
            m_state.waiting = local().countUnsent(m_team).value_or(m_state.waiting);
        else
            m_state.waiting = 0;
    }

    void send()
    {
        if (stopping.loadRelaxed())
            return;
        const bool sent = connectServer() && schemaReady() && (m_teamLearnt || learnTeam()) && sendRows();
        countWaiting();
        if (sent) {
            m_state.connected = true;
            tell(QString());
            m_pauseMs = 1000;
        } else if (!stopping.loadRelaxed()) {
            // Away, or refusing: the connection begins anew after a pause that grows to a minute.
            disconnectServer();
            m_retry->start(m_pauseMs);
            m_pauseMs = std::min(m_pauseMs * 2, TeamHistory::LongestPauseMs);
        }
        Q_EMIT stateChanged(m_state, m_generation);
    }

    // What the local history has not marked as acknowledged by this server goes, a transaction at
    // a time, and is marked once the server committed it. A row sent and not marked (the program
    // ended between the two) goes again, and the server keeps it once under its name.
    bool sendRows()
    {
        if (!QFileInfo::exists(m_historyPath))
            return true;
        QSqlDatabase db = database();
        QSqlQuery insert(db);
        std::int64_t after = 0; // each pass goes forward, whatever the marks do
        while (!stopping.loadRelaxed()) {
            stepBegins(TeamHistory::SendStep::Read);
            const auto rows = local().unsent(m_team, after, BatchRows);
            if (!rows) {
                tell(local().takeReport().value_or(QString()));
                return false;
            }
            if (rows->isEmpty())
                return true;
            if (!db.transaction()) {
                tell(failed(db.lastError()));
                return false;
            }
            // Many rows a statement: one round trip for each, not for each row. The person is the
            // server's to say.
            for (qsizetype at = 0; at < rows->size(); at += RowsAStatement) {
                const qsizetype n = std::min<qsizetype>(RowsAStatement, rows->size() - at);
                QStringList values;
                for (qsizetype i = 0; i < n; ++i)
                    values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
                insert.prepare(QStringLiteral(
                                   "INSERT INTO tarvo.runs(id, source, local_id, start_ms, end_ms, seconds, "
                                   "time_limit, count_down, rate, attendees, money, excess, note, roles_rate, currency) VALUES %1 "
                                   "ON CONFLICT (person, id) DO NOTHING")
                                   .arg(values.join(QStringLiteral(", "))));
                for (qsizetype i = at; i < at + n; ++i) {
                    const RunRecord &r = (*rows)[i];
                    insert.addBindValue(rowName(r));
                    insert.addBindValue(m_source);
                    insert.addBindValue(qint64(r.id));
                    insert.addBindValue(r.start.toMSecsSinceEpoch());
                    insert.addBindValue(r.end.toMSecsSinceEpoch());
                    insert.addBindValue(qint64(r.seconds));
                    insert.addBindValue(r.timeLimit);
                    insert.addBindValue(r.countDown);
                    insert.addBindValue(qint64(r.hourlyRate));
                    insert.addBindValue(r.attendees);
                    insert.addBindValue(qint64(r.money));
                    insert.addBindValue(r.excess);
                    insert.addBindValue(r.note);
                    insert.addBindValue(r.rolesRate ? QVariant(qint64(*r.rolesRate))
                                                    : QVariant(QMetaType(QMetaType::LongLong)));
                    insert.addBindValue(CurrencyCodes::normalized(r.currency));
                }
                stepBegins(TeamHistory::SendStep::Insert);
                if (!insert.exec()) {
                    tell(Texts::teamCannotWrite.arg(TeamConnection::shownName(m_connection.server)),
                         insert.lastError().databaseText().trimmed());
                    db.rollback();
                    return false;
                }
            }
            stepBegins(TeamHistory::SendStep::Commit);
            if (!db.commit()) {
                tell(failed(db.lastError()));
                db.rollback();
                return false;
            }
            stepBegins(TeamHistory::SendStep::Mark);
            if (!local().markSent(m_team, *rows)) {
                tell(local().takeReport().value_or(QString()));
                return false;
            }
            after = rows->back().id;
        }
        return false;
    }

    QString m_historyPath;
    QString m_source;
    QString m_notice;
    QString m_name = QStringLiteral("tarvo-team-%1").arg(quintptr(this));
    TeamConnection m_connection;
    TeamState m_state;
    std::unique_ptr<HistoryStore> m_local;
    std::optional<std::pair<quint64, quint64>> m_localFile;
    QString m_team; // the server's own name; empty until it is learnt
    bool m_teamLearnt = false;
    QTimer *m_retry = nullptr;
    int m_pauseMs = 1000;
    int m_generation = 0;
    bool m_schemaReady = false;
};

TeamHistory::TeamHistory(const QString &historyPath, const QString &source, QObject *parent, const QString &notice)
    : QObject(parent), m_thread(new QThread), m_worker(new TeamWorker(historyPath, source, notice))
{
    m_state.notice = notice;
    qRegisterMetaType<TeamConnection>();
    qRegisterMetaType<TeamState>();
    qRegisterMetaType<TeamSums>();
    qRegisterMetaType<QVector<RunRecord>>();
    m_thread->setObjectName(QStringLiteral("team history"));
    m_worker->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &TeamWorker::stateChanged, this, [this](const TeamState &state, int generation) {
        // A state of the connection before the last one configured is no news: it would say again
        // that a password is wanted when one was just given.
        if (generation != m_generation)
            return;
        m_state = state;
        Q_EMIT stateChanged(state);
    });
    connect(m_worker, &TeamWorker::sumsReady, this, &TeamHistory::sumsReady);
    connect(m_worker, &TeamWorker::rowsReady, this, &TeamHistory::rowsReady);
    m_thread->start();
}

TeamHistory::~TeamHistory()
{
    m_worker->stopping.storeRelaxed(1);
    m_thread->quit();
    // A connection being tried ends within its timeout; past that the thread is left to the end of
    // the process rather than waited for.
    if (m_thread->wait((ConnectTimeoutSeconds + 5) * 1000))
        delete m_thread;
}

void TeamHistory::setSendStepHook(std::function<void(SendStep)> hook)
{
    sendStepHook() = std::move(hook);
}

void TeamHistory::configure(const TeamConnection &connection)
{
    m_connection = connection;
    const QString notice = m_state.notice;
    m_state = TeamState();
    m_state.configured = !connection.server.isEmpty();
    m_state.notice = notice;
    const int generation = ++m_generation;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, connection, generation] { worker->configure(connection, generation); },
        Qt::QueuedConnection);
}

void TeamHistory::rowsRecorded()
{
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->nudge(); }, Qt::QueuedConnection);
}

int TeamHistory::askSums(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    const int request = ++m_requests;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, request, from, to] { worker->sums(request, from, to); }, Qt::QueuedConnection);
    return request;
}


int TeamHistory::askRows(const std::optional<QDate> &from, const std::optional<QDate> &to)
{
    const int request = ++m_requests;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, request, from, to] { worker->rows(request, from, to); }, Qt::QueuedConnection);
    return request;
}

int TeamHistory::askPage(const std::optional<QDate> &from, const std::optional<QDate> &to, std::int64_t offset,
                         int limit)
{
    const int request = ++m_requests;
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker, request, from, to, offset, limit] { worker->rows(request, from, to, offset, limit); },
        Qt::QueuedConnection);
    return request;
}

#include "TeamHistory.moc"
