// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterState.h"

#include <QDialog>
#include <QVector>

class QDialogButtonBox;
class QLabel;
class QPushButton;
class RolesTable;
class TForm1;

// "Rollen": the people a run charges by role, each role with its name, hourly rate and count.
// Taken as a whole with OK, when the meter can take it; no roles go back to the one rate times the
// attendees. The rates are shown here and nowhere else. The cells are edited as any item view's
// are: Tab and Shift+Tab walk them, Escape drops the cell's edit, the sum follows what is typed.
class RolesDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit RolesDialog(TForm1 *form);

    // The table anew from the meter's roles.
    void refresh();
    // The roles as the table has them now.
    QVector<MeterRole> roles() const;
    void addRole(const MeterRole &role = {});

  private:
    void removeRole();
    void showSum();
    void take();

    TForm1 *m_form;
    RolesTable *m_table;
    QPushButton *m_add;
    QPushButton *m_remove;
    QLabel *m_sum;
    QDialogButtonBox *m_buttons;
};
