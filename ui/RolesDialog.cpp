// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/RolesDialog.h"

#include "meter/MeterTexts.h"
#include "resources/Texts.h"
#include "ui/TForm1.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

enum Column { NameColumn, RateColumn, PeopleColumn };

// A rate above this is no one's hourly rate; the file may hold more, the box shows this much.
constexpr double MostRate = 1e9;

double shownRate(Currency::Raw raw)
{
    return std::round(std::clamp(Currency::toUnits(raw), 0.0, MostRate) * 100) / 100;
}

// The cells' editors. What is typed goes to the table at once, so the sum and OK follow it;
// Escape puts back what the cell held when its editor opened.
class RoleDelegate : public QStyledItemDelegate
{
  public:
    // The rates are in the run's currency: its symbol after them.
    RoleDelegate(const QString &unit, QObject *parent) : QStyledItemDelegate(parent), m_unit(unit) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        m_opened = index;
        m_before = index.data(Qt::EditRole);
        auto *self = const_cast<RoleDelegate *>(this);
        const QString title = Texts::rolesColumns.value(index.column());
        if (index.column() == NameColumn) {
            auto *name = new QLineEdit(parent);
            name->setObjectName(QStringLiteral("roleName"));
            name->setMaxLength(MeterRun::MaxRoleName);
            name->setAccessibleName(title);
            name->setFrame(false);
            connect(name, &QLineEdit::textEdited, self, [self, name] { Q_EMIT self->commitData(name); });
            return name;
        }
        if (index.column() == RateColumn) {
            auto *rate = new QDoubleSpinBox(parent);
            rate->setObjectName(QStringLiteral("roleRate"));
            rate->setLocale(parent->locale());
            rate->setDecimals(2);
            rate->setRange(0, MostRate);
            rate->setSuffix(QStringLiteral(" ") + m_unit);
            rate->setGroupSeparatorShown(true);
            rate->setAccessibleName(title);
            rate->setFrame(false);
            connect(rate, &QDoubleSpinBox::valueChanged, self, [self, rate] { Q_EMIT self->commitData(rate); });
            return rate;
        }
        auto *people = new QSpinBox(parent);
        people->setObjectName(QStringLiteral("rolePeople"));
        people->setRange(0, MeterRun::MaxAttendees);
        people->setAccessibleName(title);
        people->setFrame(false);
        connect(people, &QSpinBox::valueChanged, self, [self, people] { Q_EMIT self->commitData(people); });
        return people;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // What the table took from the editor comes back to it: left as typed, the cursor where
        // it is, rather than the text put anew (a "95," typed would lose its comma).
        const QMetaProperty typed = editor->metaObject()->userProperty();
        if (typed.isValid() && typed.read(editor) == index.data(Qt::EditRole))
            return;
        // Filled, not typed: nothing to take back yet.
        const QSignalBlocker quiet(editor);
        QStyledItemDelegate::setEditorData(editor, index);
    }

  protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == RateColumn)
            option->text = option->locale.toString(index.data(Qt::EditRole).toDouble(), 'f', 2) +
                           QStringLiteral(" ") + m_unit;
    }

    bool eventFilter(QObject *editor, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape &&
            m_opened.isValid())
            const_cast<QAbstractItemModel *>(m_opened.model())->setData(m_opened, m_before, Qt::EditRole);
        return QStyledItemDelegate::eventFilter(editor, event);
    }

  private:
    QString m_unit;
    mutable QPersistentModelIndex m_opened;
    mutable QVariant m_before;
};

} // namespace

// The roles' cells as one input: Tab goes from cell to cell, and after the last one (Shift+Tab
// before the first) on to the dialog's buttons instead of round the table again. A cell's editor
// opens where the user is, never because the dialog moved the current cell behind the user's back.
class RolesTable : public QTableWidget
{
  public:
    using QTableWidget::QTableWidget;
    using QTableWidget::edit;

  protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex at = currentIndex();
        if (action == MoveNext && at.isValid() && at.row() == rowCount() - 1 && at.column() == columnCount() - 1)
            return {};
        if (action == MovePrevious && at.isValid() && at.row() == 0 && at.column() == 0)
            return {};
        return QTableWidget::moveCursor(action, modifiers);
    }

    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        const bool next = hint == QAbstractItemDelegate::EditNextItem;
        const bool leaving =
            (next || hint == QAbstractItemDelegate::EditPreviousItem) &&
            !moveCursor(next ? MoveNext : MovePrevious, Qt::NoModifier).isValid();
        QTableWidget::closeEditor(editor, leaving ? QAbstractItemDelegate::NoHint : hint);
        if (leaving)
            QAbstractScrollArea::focusNextPrevChild(next);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        // The dialog opening puts the focus here: the first cell is then current, not open, so
        // that Escape closes the dialog at once. Reached by Tab, the first cell opens (by
        // Shift+Tab the last), as the next input of a form would.
        const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
        m_arriving = !byTab;
        QTableWidget::focusInEvent(event);
        m_arriving = false;
        if (byTab && rowCount() > 0) {
            const QModelIndex to = event->reason() == Qt::TabFocusReason
                                       ? model()->index(0, 0)
                                       : model()->index(rowCount() - 1, columnCount() - 1);
            if (to != currentIndex())
                setCurrentIndex(to);
            else if (!indexWidget(to))
                edit(to);
        }
    }

    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        if (trigger == CurrentChanged && (m_arriving || (!hasFocus() && !isAncestorOf(QApplication::focusWidget()))))
            return false;
        return QTableWidget::edit(index, trigger, event);
    }

  private:
    bool m_arriving = false;
};

RolesDialog::RolesDialog(TForm1 *form)
    : QDialog(form), m_form(form), m_table(new RolesTable(0, 3, this)),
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
    // A click opens the cell at once, the current one too (not after a double-click's wait).
    m_table->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                             QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    connect(m_table, &QTableWidget::clicked, this, [this](const QModelIndex &index) {
        if (!m_table->indexWidget(index))
            m_table->edit(index);
    });
    m_table->setTabKeyNavigation(true);
    m_table->setItemDelegate(
        new RoleDelegate(MeterTexts::currencySymbol(form->Meter.currency(), locale()), m_table));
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
        // The new role's name open for typing, its text selected.
        QTableWidgetItem *name = m_table->item(m_table->rowCount() - 1, NameColumn);
        m_table->setCurrentItem(name);
        m_table->editItem(name);
    });
    connect(m_remove, &QPushButton::clicked, this, &RolesDialog::removeRole);
    connect(m_table, &QTableWidget::itemChanged, this, &RolesDialog::showSum);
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
    {
        // Filled before the sum is asked for.
        const QSignalBlocker quiet(m_table);
        m_table->insertRow(row);
        auto *name = new QTableWidgetItem(role.name);
        auto *rate = new QTableWidgetItem;
        rate->setData(Qt::EditRole, shownRate(role.hourlyRate));
        auto *people = new QTableWidgetItem;
        people->setData(Qt::EditRole, std::clamp(role.people, 0, MeterRun::MaxAttendees));
        people->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rate->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(row, NameColumn, name);
        m_table->setItem(row, RateColumn, rate);
        m_table->setItem(row, PeopleColumn, people);
    }
    m_add->setEnabled(m_table->rowCount() < MeterRun::MaxRoles);
    showSum();
}

void RolesDialog::removeRole()
{
    int row = m_table->currentRow();
    const int column = m_table->currentColumn();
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
        m_table->setCurrentCell(std::min(row, m_table->rowCount() - 1), std::max(column, 0));
    showSum();
}

QVector<MeterRole> RolesDialog::roles() const
{
    QVector<MeterRole> roles;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QTableWidgetItem *name = m_table->item(row, NameColumn);
        const QTableWidgetItem *rate = m_table->item(row, RateColumn);
        const QTableWidgetItem *people = m_table->item(row, PeopleColumn);
        if (!name || !rate || !people)
            continue;
        MeterRole role;
        role.name = name->text();
        role.hourlyRate = Currency::fromUnits(rate->data(Qt::EditRole).toDouble()).value_or(-1);
        role.people = people->data(Qt::EditRole).toInt();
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
        m_sum->setText(Texts::rolesSum(meter.moneyText(*MeterRun::chargedRate(now), locale()),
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
