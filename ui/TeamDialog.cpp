// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/TeamDialog.h"

#include "history/TeamHistory.h"
#include "resources/Texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// libpq's sslmode values, as the dialog offers them; the first for a host that is not this machine.
const char *const tlsModes[] = {"require", "verify-full", "verify-ca", "prefer", "disable"};

} // namespace

// Edits the team server's address, the password and the user's name in the team, and turns them
// into the choices that are stored. load() fills the fields from a stored address and choices()
// builds the address back from them, without the password, which password() hands out separately.
// Each edit that bears on the answer runs problem(), directly or through showKind(), and OK is
// enabled only while problem() returns an empty string. A service name takes the place of host,
// port, database, user and TLS mode, so these are disabled while it is filled in.
TeamDialog::TeamDialog(QWidget *parent)
    : QDialog(parent), m_on(new QCheckBox(Texts::teamOn, this)), m_host(new QLineEdit(this)),
      m_port(new QSpinBox(this)), m_database(new QLineEdit(this)), m_user(new QLineEdit(this)),
      m_service(new QLineEdit(this)), m_tls(new QComboBox(this)), m_password(new QLineEdit(this)),
      m_name(new QLineEdit(this)), m_problem(new QLabel(this))
{
    setObjectName(QStringLiteral("TeamDialog"));
    setWindowTitle(Texts::teamTitle);
    setMinimumWidth(460);
    const std::pair<QWidget *, const char *> names[] = {
        {m_on, "teamOn"},         {m_host, "teamHost"},   {m_port, "teamPort"},   {m_database, "teamDatabase"},
        {m_user, "teamUser"},     {m_service, "teamService"}, {m_tls, "teamTls"}, {m_password, "teamPassword"},
        {m_name, "teamName"},     {m_problem, "teamProblem"}};
    for (const auto &[w, name] : names)
        w->setObjectName(QString::fromLatin1(name));
    // The range must come first: a QSpinBox ends at 99 by default, and 5432 set before it would be
    // cut down to 99.
    m_port->setRange(1, 65535);
    m_port->setValue(5432);
    m_port->setGroupSeparatorShown(false);
    m_host->setPlaceholderText(QStringLiteral("db.example.org"));
    m_database->setText(QStringLiteral("tarvo"));
    m_service->setPlaceholderText(Texts::teamServiceHint);
    for (const char *mode : tlsModes)
        m_tls->addItem(QString::fromLatin1(mode));
    m_password->setEchoMode(QLineEdit::Password);
    // The line's room kept whether it says something or not: ticking the box or typing brings
    // it and takes it away, and the fields above and the buttons below must stay where the user
    // is about to click. Three lines hold the longest of its sentences at the dialog's width.
    m_problem->setWordWrap(true);
    m_problem->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_problem->setFixedHeight(3 * m_problem->fontMetrics().lineSpacing());

    auto *hint = new QLabel(Texts::teamHint, this);
    hint->setWordWrap(true);
    auto *form = new QFormLayout;
    form->addRow(Texts::teamHost, m_host);
    form->addRow(Texts::teamPort, m_port);
    form->addRow(Texts::teamDatabase, m_database);
    form->addRow(Texts::teamUser, m_user);
    form->addRow(Texts::teamService, m_service);
    form->addRow(Texts::teamTls, m_tls);
    form->addRow(Texts::teamPassword, m_password);
    form->addRow(Texts::teamName, m_name);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_on);
    layout->addLayout(form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);

    connect(m_on, &QCheckBox::toggled, this, &TeamDialog::showKind);
    connect(m_service, &QLineEdit::textChanged, this, &TeamDialog::showKind);
    // The password is left out because problem() does not look at it.
    for (QLineEdit *e : {m_host, m_database, m_user, m_service, m_name})
        connect(e, &QLineEdit::textChanged, this, &TeamDialog::check);
    connect(m_host, &QLineEdit::textChanged, this, [this](const QString &host) {
        // Off this machine, TLS is required unless the user asks for more; on it, used if there.
        const QString mode = m_tls->currentText();
        // Only the two verify modes outlast an edit of the host. With verify-ca chosen a remote
        // name changes nothing, while prefer turns into require.
        if (mode != QStringLiteral("verify-full") && mode != QStringLiteral("verify-ca"))
            m_tls->setCurrentText(TeamConnection::isLocalHost(host.trimmed()) ? QStringLiteral("prefer")
                                                                               : QStringLiteral("require"));
    });
    // The host's handler has not run yet and the box stands at its first entry, require, so the
    // starting mode is set here.
    m_tls->setCurrentText(QStringLiteral("prefer"));
    showKind();
}

void TeamDialog::load(const MeterStore::TeamChoices &c, const QString &password)
{
    m_on->setChecked(!c.server.isEmpty());
    m_name->setText(c.name);
    m_password->setText(password);
    if (const auto parts = TeamConnection::parse(c.server)) {
        // Setting the host runs the handler that picks a TLS mode, so the stored sslmode has to be
        // set after it, in the loop below, to win.
        m_host->setText(parts->host);
        // An address without a port leaves the field as it is; a 0 would be raised to 1 by the
        // range.
        if (parts->port > 0)
            m_port->setValue(parts->port);
        // False only for an address with no database whose first option is a service, such as
        // service=team; the database field then keeps its text. Any other address without a
        // database shows tarvo.
        if (!parts->database.isEmpty() || parts->options.isEmpty() ||
            !parts->options.front().startsWith(QStringLiteral("service=")))
            m_database->setText(parts->database.isEmpty() ? QStringLiteral("tarvo") : parts->database);
        m_user->setText(parts->user);
        for (const QString &o : parts->options) {
            if (o.startsWith(QStringLiteral("service=")))
                m_service->setText(o.mid(8));
            if (o.startsWith(QStringLiteral("sslmode=")))
                m_tls->setCurrentText(o.mid(8));
        }
    }
    // LOGNAME counts only where USER is not set at all.
    if (m_user->text().isEmpty())
        m_user->setText(qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME")));
    // The setters above signal only real changes, so the enabled fields and the problem line are
    // brought up to date once more.
    showKind();
}

MeterStore::TeamChoices TeamDialog::choices() const
{
    MeterStore::TeamChoices c;
    // The name is returned even with the box unticked, so switching the team history off does not
    // lose it.
    c.name = m_name->text().trimmed();
    if (!m_on->isChecked())
        return c;
    // The service wins over whatever the disabled fields still hold: "team" gives service=team,
    // with no host, port or sslmode added.
    if (!m_service->text().trimmed().isEmpty()) {
        c.server = QStringLiteral("service=") + m_service->text().trimmed();
        return c;
    }
    TeamConnection::Parts p;
    p.host = m_host->text().trimmed();
    p.port = m_port->value();
    p.database = m_database->text().trimmed();
    p.user = m_user->text().trimmed();
    p.options << QStringLiteral("sslmode=") + m_tls->currentText();
    c.server = TeamConnection::compose(p);
    return c;
}

QString TeamDialog::password() const
{
    return m_password->text();
}

QString TeamDialog::problem() const
{
    const MeterStore::TeamChoices c = choices();
    // Unticked is a valid answer, so OK stays enabled and the empty server can be accepted.
    if (!m_on->isChecked())
        return QString();
    if (c.name.isEmpty())
        return Texts::teamNoName;
    // Host and database are needed only without a service, as choices() ignores them otherwise.
    if (m_service->text().trimmed().isEmpty() && (m_host->text().trimmed().isEmpty() || m_database->text().trimmed().isEmpty()))
        return Texts::teamNoHost;
    return TeamConnection::parse(c.server) ? QString() : Texts::teamBadAddress.arg(c.server);
}

void TeamDialog::showKind()
{
    const bool on = m_on->isChecked();
    const bool service = !m_service->text().trimmed().isEmpty();
    for (QWidget *w : std::initializer_list<QWidget *>{m_host, m_port, m_database, m_user, m_tls})
        w->setEnabled(on && !service);
    for (QWidget *w : std::initializer_list<QWidget *>{m_service, m_password, m_name})
        w->setEnabled(on);
    // Ticking the box reaches check() only through here.
    check();
}

void TeamDialog::check()
{
    const QString why = problem();
    m_problem->setText(why);
    m_problem->setToolTip(why);
    if (m_ok)
        m_ok->setEnabled(why.isEmpty());
}
