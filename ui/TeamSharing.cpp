// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TeamSharing.h"

#include "bus/BusNames.h"
#include "history/HistoryStore.h"
#include "history/TeamHistory.h"
#include "meter/MeterRun.h"
#include "resources/Texts.h"
#include "ui/HandlerGuard.h"

#include <qt6keychain/keychain.h>

#include <QInputDialog>
#include <QTimer>

namespace {

constexpr int KeychainPatienceMs = 3000;

} // namespace

TeamSharing::TeamSharing(MeterRun &meter, HandlerGuard &guard, std::function<QWidget *()> questionsOver,
                         QObject *parent)
    : QObject(parent), m_meter(meter), m_guard(guard), m_questionsOver(std::move(questionsOver))
{
}

TeamSharing::~TeamSharing()
{
    delete m_team;
}

TeamPreferences::Choices TeamSharing::choices() const
{
    return m_meter.teamPreferences().choices();
}

void TeamSharing::start()
{
    const TeamPreferences::Choices c = choices();
    if (c.server.isEmpty())
        return;
    // The password as the secret store has it; without one libpq may still find it (~/.pgpass),
    // else the history window says it is missing and the dialog asks for it.
    auto *job = new QKeychain::ReadPasswordJob(BusNames::Program, this);
    job->setKey(c.server);
    connect(job, &QKeychain::Job::finished, this, [this, c, job] {
        const QString password = job->error() == QKeychain::NoError ? job->textData() : QString();
        if (!m_team || m_team->connection().server != c.server || !password.isEmpty())
            m_guard.run([&] { putInForce(c, password); });
    });
    job->start();
    // A secret store that does not answer (a session bus still being started, say) holds nothing
    // up: the rows begin to go without the password, and take it when it comes.
    QTimer::singleShot(KeychainPatienceMs, this, [this, c] {
        if (!m_team)
            m_guard.run([&] { putInForce(c, QString()); });
    });
}

void TeamSharing::putInForce(const TeamPreferences::Choices &c, const QString &password)
{
    if (c.server.isEmpty()) {
        delete m_team;
        m_team = nullptr;
    } else {
        if (!m_team) {
            bool copied = false;
            const QString source = m_meter.teamPreferences().source(&copied);
            m_team = new TeamHistory(m_meter.history().path(), source, this,
                                     copied ? Texts::teamSettingsCopied : QString());
            connect(&m_meter, &MeterRun::rowsRecorded, m_team, &TeamHistory::rowsRecorded);
            connect(m_team, &TeamHistory::stateChanged, this, [this](const TeamState &s) {
                if (s.wantsPassword)
                    askForPassword();
            });
        }
        m_team->configure({c.server, c.name, password});
    }
    Q_EMIT teamChanged(m_team);
}

void TeamSharing::keepPassword(const QString &server, const QString &password)
{
    // Kept by the secret store where there is one; else in memory for this run only.
    auto *write = new QKeychain::WritePasswordJob(BusNames::Program, this);
    write->setKey(server);
    write->setTextData(password);
    write->start();
}

void TeamSharing::askForPassword()
{
    if (!m_team || m_asking)
        return;
    const TeamConnection c = m_team->connection();
    // Once for each password that did not do: a wrong one typed is asked for again, a question
    // turned down is not put again in this run ("Team-Verlauf…" still takes one).
    const QString asked = c.server + QLatin1Char('\n') + c.password;
    if (m_passwordsAsked.contains(asked))
        return;
    m_passwordsAsked << asked;
    const auto take = [this, server = c.server](const QString &password) {
        if (!m_team || m_team->connection().server != server)
            return; // set up anew meanwhile
        keepPassword(server, password);
        m_guard.run([&] { putInForce(choices(), password); });
    };
    const QString where = TeamConnection::shownName(c.server);
    if (askPassword) {
        if (const std::optional<QString> password = askPassword(where))
            take(*password);
        return;
    }
    // Not in the way of the meter: the window goes on counting while the question is open.
    auto *ask = new QInputDialog(m_questionsOver());
    ask->setWindowTitle(Texts::teamTitle);
    ask->setLabelText(Texts::teamAskPassword.arg(where));
    ask->setTextEchoMode(QLineEdit::Password);
    m_asking = true;
    connect(ask, &QInputDialog::textValueSelected, this, take);
    connect(ask, &QDialog::finished, this, [this, ask] {
        m_asking = false;
        ask->deleteLater();
    });
    ask->open();
}

void TeamSharing::setChoices(const TeamPreferences::Choices &c, const QString &password)
{
    const TeamPreferences::Choices was = choices();
    m_meter.teamPreferences().set(c);
    if (!c.server.isEmpty())
        keepPassword(c.server, password);
    if (!was.server.isEmpty() && was.server != c.server) {
        auto *forget = new QKeychain::DeletePasswordJob(BusNames::Program, this);
        forget->setKey(was.server);
        forget->start();
    }
    putInForce(c, password);
}
