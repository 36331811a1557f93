// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterStore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;

// "Team-Verlauf": the PostgreSQL server the history is shared in (host or a socket's folder, port,
// database, user, or a libpq service instead; TLS as libpq offers it, required for a host that is
// not this machine), the password, and the name the rows carry in the team.
class TeamDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit TeamDialog(QWidget *parent = nullptr);

    void load(const MeterStore::TeamChoices &choices, const QString &password);
    // What was entered: the server's address without the password (empty: no team history).
    MeterStore::TeamChoices choices() const;
    QString password() const;
    // Why what was entered is no address; empty when it is one.
    QString problem() const;

  private:
    void showKind();
    void check();

    QCheckBox *m_on;
    QLineEdit *m_host;
    QSpinBox *m_port;
    QLineEdit *m_database;
    QLineEdit *m_user;
    QLineEdit *m_service;
    QComboBox *m_tls;
    QLineEdit *m_password;
    QLineEdit *m_name;
    QLabel *m_problem;
    QPushButton *m_ok = nullptr;
};
