// SPDX-License-Identifier: GPL-3.0-or-later
// The team's history from the window: started after the first frame when one is set, its password
// from the desktop's secret store (never the settings file), and "Team-Verlauf…" to set it up.
#include "history/TeamHistory.h"
#include "resources/Texts.h"
#include "ui/HistoryWindow.h"
#include "ui/TForm1.h"
#include "ui/TeamDialog.h"
#include "resources/Texts.h"

#include <qt6keychain/keychain.h>

#include <QInputDialog>
#include <QTimer>

namespace {

const QString KeychainService = QStringLiteral("org.tarvo.Tarvo");
constexpr int KeychainPatienceMs = 3000;

} // namespace

void TForm1::startTeam()
{
    const MeterStore::TeamChoices c = Meter.store().team();
    if (c.server.isEmpty())
        return;
    // The password as the secret store has it; without one libpq may still find it (~/.pgpass),
    // else the history window says it is missing and the dialog asks for it.
    auto *job = new QKeychain::ReadPasswordJob(KeychainService, this);
    job->setKey(c.server);
    connect(job, &QKeychain::Job::finished, this, [this, c, job] {
        const QString password = job->error() == QKeychain::NoError ? job->textData() : QString();
        if (!m_team || m_team->connection().server != c.server || !password.isEmpty())
            guarded([&] { putTeamInForce(c, password); });
    });
    job->start();
    // A secret store that does not answer (a session bus still being started, say) holds nothing
    // up: the rows begin to go without the password, and take it when it comes.
    QTimer::singleShot(KeychainPatienceMs, this, [this, c] {
        if (!m_team)
            guarded([&] { putTeamInForce(c, QString()); });
    });
}

void TForm1::putTeamInForce(const MeterStore::TeamChoices &c, const QString &password)
{
    if (c.server.isEmpty()) {
        delete m_team;
        m_team = nullptr;
    } else {
        if (!m_team) {
            bool copied = false;
            const QString source = Meter.store().teamSource(&copied);
            m_team = new TeamHistory(history().path(), source, this, copied ? Texts::teamSettingsCopied : QString());
            connect(&Meter, &MeterRun::rowsRecorded, m_team, &TeamHistory::rowsRecorded);
            connect(m_team, &TeamHistory::stateChanged, this, [this](const TeamState &s) {
                if (s.wantsPassword)
                    askForTeamPassword();
            });
        }
        m_team->configure({c.server, c.name, password});
    }
    if (m_historyWindow)
        m_historyWindow->setTeam(m_team);
}

void TForm1::keepTeamPassword(const QString &server, const QString &password)
{
    // Kept by the secret store where there is one; else in memory for this run only.
    auto *write = new QKeychain::WritePasswordJob(KeychainService, this);
    write->setKey(server);
    write->setTextData(password);
    write->start();
}

void TForm1::askForTeamPassword()
{
    if (!m_team || m_askingTeamPassword)
        return;
    const TeamConnection c = m_team->connection();
    // Once for each password that did not do: a wrong one typed is asked for again, a question
    // turned down is not put again in this run ("Team-Verlauf…" still takes one).
    const QString asked = c.server + QLatin1Char('\n') + c.password;
    if (m_teamPasswordsAsked.contains(asked))
        return;
    m_teamPasswordsAsked << asked;
    const auto take = [this, server = c.server](const QString &password) {
        if (!m_team || m_team->connection().server != server)
            return; // set up anew meanwhile
        keepTeamPassword(server, password);
        guarded([&] { putTeamInForce(Meter.store().team(), password); });
    };
    const QString where = TeamConnection::shownName(c.server);
    if (askTeamPassword) {
        if (const std::optional<QString> password = askTeamPassword(where))
            take(*password);
        return;
    }
    // Not in the way of the meter: the window goes on counting while the question is open.
    auto *ask = new QInputDialog(m_historyWindow && m_historyWindow->isVisible() ? static_cast<QWidget *>(m_historyWindow)
                                                                                 : this);
    ask->setWindowTitle(Texts::teamTitle);
    ask->setLabelText(Texts::teamAskPassword.arg(where));
    ask->setTextEchoMode(QLineEdit::Password);
    m_askingTeamPassword = true;
    connect(ask, &QInputDialog::textValueSelected, this, take);
    connect(ask, &QDialog::finished, this, [this, ask] {
        m_askingTeamPassword = false;
        ask->deleteLater();
    });
    ask->open();
}

void TForm1::setTeamChoices(const MeterStore::TeamChoices &c, const QString &password)
{
    const MeterStore::TeamChoices was = Meter.store().team();
    Meter.store().setTeam(c);
    if (!c.server.isEmpty())
        keepTeamPassword(c.server, password);
    if (!was.server.isEmpty() && was.server != c.server) {
        auto *forget = new QKeychain::DeletePasswordJob(KeychainService, this);
        forget->setKey(was.server);
        forget->start();
    }
    putTeamInForce(c, password);
}

void TForm1::TeamVerlauf1Click(QObject *)
{
    QWidget *over = m_historyWindow && m_historyWindow->isVisible() ? static_cast<QWidget *>(m_historyWindow) : this;
    TeamDialog dialog(over);
    dialog.load(Meter.store().team(), m_team ? m_team->connection().password : QString());
    if (askTeam ? !askTeam(dialog) : dialog.exec() != QDialog::Accepted)
        return;
    setTeamChoices(dialog.choices(), dialog.password());
}
