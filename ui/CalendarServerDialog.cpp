// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/CalendarServerDialog.h"

#include "caldav/CalendarServerTexts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Lets the user enter a calendar server, search it for calendars and pick one. The dialog does no
// network work: the find button hands the entries to the search callback, and its owner answers
// through found() or failed(). load() fills the fields before the dialog is shown, and choices()
// and password() read them back afterwards. The calendar box carries the address of each entry as
// item data, and that is what gets stored, not the visible name.
CalendarServerDialog::CalendarServerDialog(QWidget *parent)
    : QDialog(parent), m_address(new QLineEdit(this)), m_user(new QLineEdit(this)), m_password(new QLineEdit(this)),
      m_find(new QPushButton(Texts::calendarServerFind, this)), m_calendar(new QComboBox(this)),
      m_arm(new QComboBox(this)), m_state(new QLabel(this))
{
    setObjectName(QStringLiteral("CalendarServerDialog"));
    setWindowTitle(Texts::calendarServerTitle);
    m_address->setObjectName(QStringLiteral("edCalendarServer"));
    m_address->setPlaceholderText(QStringLiteral("https://"));
    m_address->setMinimumWidth(420);
    m_user->setObjectName(QStringLiteral("edCalendarUser"));
    m_password->setObjectName(QStringLiteral("edCalendarPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_find->setObjectName(QStringLiteral("btCalendarFind"));
    m_calendar->setObjectName(QStringLiteral("cbCalendar"));
    m_arm->setObjectName(QStringLiteral("cbCalendarArm"));
    // The order matters: load() and choices() take index 1 as starting by itself and index 0 as
    // asking.
    m_arm->addItems({Texts::calendarServerArmAsk, Texts::calendarServerArmStart});
    m_state->setObjectName(QStringLiteral("lbCalendarState"));
    m_state->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(Texts::calendarServerAddress, m_address);
    form->addRow(Texts::calendarServerUser, m_user);
    form->addRow(Texts::calendarServerPassword, m_password);
    form->addRow(QString(), m_find);
    form->addRow(Texts::calendarServerChoice, m_calendar);
    form->addRow(Texts::calendarServerArm, m_arm);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_state);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_find, &QPushButton::clicked, this, [this] {
        const QUrl address = QUrl::fromUserInput(m_address->text().trimmed());
        if (m_address->text().trimmed().isEmpty() || !address.isValid()) {
            m_state->setText(Texts::calendarServerNoAddress);
            return;
        }
        m_state->setText(Texts::calendarServerSearching);
        // Off until found() or failed() turns it on again, so a second click cannot start another
        // search while one runs.
        m_find->setEnabled(false);
        if (search)
            search(address, m_user->text(), m_password->text());
    });
    // Another address: the calendars found at the old one are no choice.
    connect(m_address, &QLineEdit::textEdited, this, [this] { m_calendar->clear(); });
}

// Setting the address here does not clear the calendar box, since textEdited fires for the user's
// typing only.
void CalendarServerDialog::load(const MeterStore::CalendarChoices &c, const QString &password, const QString &state)
{
    m_address->setText(c.server);
    m_user->setText(c.user);
    m_password->setText(password);
    m_arm->setCurrentIndex(c.start ? 1 : 0);
    // The stored calendar becomes the sole entry, so accepting the dialog without a search keeps
    // it. Its name is not stored, so the address serves as the text too.
    m_calendar->clear();
    if (!c.server.isEmpty())
        m_calendar->addItem(c.server, c.server);
    setState(state);
}

MeterStore::CalendarChoices CalendarServerDialog::choices() const
{
    MeterStore::CalendarChoices c;
    // The calendar chosen, else the address as given (a calendar's own).
    c.server = m_calendar->currentData().toString();
    // Reached when the box is empty, as after the address was edited or a search found nothing. An
    // address left blank gives an empty server, which means no calendar.
    if (c.server.isEmpty() && !m_address->text().trimmed().isEmpty())
        c.server = QUrl::fromUserInput(m_address->text().trimmed()).toString();
    c.user = m_user->text().trimmed();
    c.start = m_arm->currentIndex() == 1;
    return c;
}

QString CalendarServerDialog::password() const
{
    // Handed over as typed, unlike the address and user, because spaces may belong to a password.
    return m_password->text();
}

void CalendarServerDialog::found(const QList<CalDavCalendarInfo> &calendars)
{
    m_find->setEnabled(true);
    // The first entry added to an empty box becomes the current one, so after a search OK takes
    // the first calendar found unless the user picks another.
    m_calendar->clear();
    for (const CalDavCalendarInfo &c : calendars)
        m_calendar->addItem(c.name.isEmpty() ? c.url.toString() : c.name, c.url.toString());
    m_state->setText(Texts::calendarServerFound.arg(calendars.size()));
}

void CalendarServerDialog::failed(const QString &message)
{
    // The calendar box is left as it is, so a failed search does not lose the calendar chosen
    // before.
    m_find->setEnabled(true);
    m_state->setText(message);
}

void CalendarServerDialog::setState(const QString &state)
{
    m_state->setText(state);
}
