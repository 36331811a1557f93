// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/ViewPreferences.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class HandlerGuard;
class MeterRun;
class TeamHistory;
class QWidget;

// The team's history: started when one is set, its password from the desktop's secret store
// (never the settings file), its choices through the core. A server that wants a password this
// run has not got (no secret store, say) has it asked for, once for each one that did not do; kept
// for the run. A write error leaves the choices as they were.
class TeamSharing : public QObject
{
    Q_OBJECT
  public:
    // questionsOver: the window the password's question stands over.
    TeamSharing(MeterRun &meter, HandlerGuard &guard, std::function<QWidget *()> questionsOver, QObject *parent);
    ~TeamSharing() override;

    // The team's history as stored, after the first frame.
    void start();
    TeamPreferences::Choices choices() const;
    void setChoices(const TeamPreferences::Choices &choices, const QString &password);
    TeamHistory *team() const { return m_team; }

    // Answers the password's question in tests (nothing: the question turned down).
    std::function<std::optional<QString>(const QString &server)> askPassword;

  Q_SIGNALS:
    // Made, set up anew or gone (null).
    void teamChanged(TeamHistory *team);

  private:
    void putInForce(const TeamPreferences::Choices &choices, const QString &password);
    void keepPassword(const QString &server, const QString &password);
    void askForPassword();

    MeterRun &m_meter;
    HandlerGuard &m_guard;
    std::function<QWidget *()> m_questionsOver;
    TeamHistory *m_team = nullptr;
    QStringList m_passwordsAsked; // each server with the password that did not do
    bool m_asking = false;
};
