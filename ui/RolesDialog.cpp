// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RolesDialog.h"

#include "meter/MeterTexts.h"
#include "resources/Texts.h"
#include "ui/TForm1.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { NameColumn, RateColumn, PeopleColumn };

// A rate above this is no one's hourly rate; the file may hold more, the box shows this much.
constexpr double MostRate = 1e9;

} // namespace

RolesDialog::RolesDialog(TForm1 *form)
    : QDialog(form), m_form(form), m_table(new QTableWidget(0, 3, this)),
      m_add(new QPushButton(Texts::rolesAdd, this)), m_remove(new QPushButton(Texts::rolesRemove, this)),
      m_sum(new QLabel(this)),
      m_buttons(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this))
{
    setObjectName(QStringLiteral("RolesDialog"));
    setWindowTitle(Texts::rolesTitle);
    m_table->setObjectName(QStringLiteral("rolesTable"));
    m_table->setHorizontalHeaderLabels(Texts::rolesColumns);
    m_table->setAccessibleName(Texts::rolesTitle);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(RateColumn, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(PeopleColumn, QHeaderView::ResizeToContents);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // The cells are inputs of their own: Tab goes from one to the next, not through the table.
    m_table->setTabKeyNavigation(false);
    m_add->setObjectName(QStringLiteral("rolesAdd"));
    m_remove->setObjectName(QStringLiteral("rolesRemove"));
    m_sum->setObjectName(QStringLiteral("rolesSum"));
    m_sum->setWordWrap(true);

    auto *hint = new QLabel(Texts::rolesHint, this);
    hint->setWordWrap(true);
    auto *edit = new QHBoxLayout;
    edit->addWidget(m_add);
    edit->addWidget(m_remove);
    edit->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addWidget(m_table);
    layout->addLayout(edit);
    layout->addWidget(m_sum);
    layout->addWidget(m_buttons);
    resize(480, 320);

    connect(m_add, &QPushButton::clicked, this, [this] {
        addRole({Texts::rolesNewName, 0, 1});
        if (auto *name = m_table->cellWidget(m_table->rowCount() - 1, NameColumn)) {
            name->setFocus(Qt::OtherFocusReason);
            static_cast<QLineEdit *>(name)->selectAll();
        }
    });
    connect(m_remove, &QPushButton::clicked, this, &RolesDialog::removeRole);
    connect(m_table, &QTableWidget::itemSelectionChanged, this, &RolesDialog::showSum);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &RolesDialog::take);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    refresh();
}

void RolesDialog::refresh()
{
    m_table->setRowCount(0);
    for (const MeterRole &role : m_form->Meter.state().roles)
        addRole(role);
    showSum();
}

void RolesDialog::addRole(const MeterRole &role)
{
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    auto *name = new QLineEdit(role.name);
    name->setObjectName(QStringLiteral("roleName"));
    name->setMaxLength(MeterRun::MaxRoleName);
    name->setAccessibleName(Texts::rolesColumns[NameColumn]);
    name->setFrame(false);
    auto *rate = new QDoubleSpinBox;
    rate->setObjectName(QStringLiteral("roleRate"));
    rate->setLocale(locale());
    rate->setDecimals(2);
    rate->setRange(0, MostRate);
    rate->setSuffix(QStringLiteral(" ") + Texts::unitEuro);
    rate->setGroupSeparatorShown(true);
    rate->setValue(Currency::toUnits(role.hourlyRate));
    rate->setAccessibleName(Texts::rolesColumns[RateColumn]);
    rate->setFrame(false);
    auto *people = new QSpinBox;
    people->setObjectName(QStringLiteral("rolePeople"));
    people->setRange(0, MeterRun::MaxAttendees);
    people->setValue(role.people);
    people->setAccessibleName(Texts::rolesColumns[PeopleColumn]);
    people->setFrame(false);
    m_table->setCellWidget(row, NameColumn, name);
    m_table->setCellWidget(row, RateColumn, rate);
    m_table->setCellWidget(row, PeopleColumn, people);
    // A cell's input in focus selects its row, for "Rolle entfernen".
    for (QWidget *w : std::initializer_list<QWidget *>{name, rate, people})
        w->installEventFilter(this);
    connect(name, &QLineEdit::textChanged, this, &RolesDialog::showSum);
    connect(rate, &QDoubleSpinBox::valueChanged, this, &RolesDialog::showSum);
    connect(people, &QSpinBox::valueChanged, this, &RolesDialog::showSum);
    m_add->setEnabled(m_table->rowCount() < MeterRun::MaxRoles);
    showSum();
}

bool RolesDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        for (int row = 0; row < m_table->rowCount(); ++row) {
            for (int column : {NameColumn, RateColumn, PeopleColumn}) {
                if (m_table->cellWidget(row, column) == watched)
                    m_table->selectRow(row);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RolesDialog::removeRole()
{
    int row = m_table->currentRow();
    if (row < 0)
        row = m_table->rowCount() - 1;
    if (row < 0)
        return;
    {
        // The row's inputs go with it: nothing may read them while they do.
        const QSignalBlocker quiet(m_table);
        m_table->removeRow(row);
    }
    m_add->setEnabled(m_table->rowCount() < MeterRun::MaxRoles);
    if (m_table->rowCount() > 0)
        m_table->selectRow(std::min(row, m_table->rowCount() - 1));
    showSum();
}

QVector<MeterRole> RolesDialog::roles() const
{
    QVector<MeterRole> roles;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const auto *name = qobject_cast<QLineEdit *>(m_table->cellWidget(row, NameColumn));
        const auto *rate = qobject_cast<QDoubleSpinBox *>(m_table->cellWidget(row, RateColumn));
        const auto *people = qobject_cast<QSpinBox *>(m_table->cellWidget(row, PeopleColumn));
        if (!name || !rate || !people)
            continue;
        MeterRole role;
        role.name = name->text();
        role.hourlyRate = Currency::fromUnits(rate->value()).value_or(-1);
        role.people = people->value();
        roles.push_back(role);
    }
    return roles;
}

void RolesDialog::showSum()
{
    m_remove->setEnabled(m_table->rowCount() > 0);
    const QVector<MeterRole> now = roles();
    const MeterRun &meter = m_form->Meter;
    const bool fits = meter.rolesFit(now);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(fits);
    if (now.isEmpty()) {
        m_sum->setText(Texts::rolesNone);
        return;
    }
    const std::int64_t people = MeterRun::people(now);
    if (people < 1)
        m_sum->setText(Texts::rolesNobody);
    else if (!fits)
        m_sum->setText(Texts::rolesTooMuch);
    else
        m_sum->setText(Texts::rolesSum(MeterTexts::moneyText(*MeterRun::chargedRate(now), locale()),
                                       static_cast<int>(people)));
}

void RolesDialog::take()
{
    const QVector<MeterRole> taken = roles();
    if (!m_form->Meter.rolesFit(taken))
        return;
    if (m_form->guarded([&] { m_form->Meter.rolesEntered(taken); }))
        accept();
}
