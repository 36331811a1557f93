// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/CalDavBackend.h"
#include "meter/MeterStore.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Kalender": the CalDAV address (a calendar, or a server whose calendars are found), the user,
// the password (for the secret store, never the settings file), the calendar chosen among those
// found, and what a meeting's start does. An empty address is no calendar.
class CalendarServerDialog : public QDialog
{
    Q_OBJECT
  public:
    explicit CalendarServerDialog(QWidget *parent = nullptr);

    void load(const MeterStore::CalendarChoices &choices, const QString &password, const QString &state);
    MeterStore::CalendarChoices choices() const;
    QString password() const;

    // "Kalender suchen" asks this; found() or failed() answers.
    std::function<void(const QUrl &address, const QString &user, const QString &password)> search;
    void found(const QList<CalDavCalendarInfo> &calendars);
    void failed(const QString &message);
    void setState(const QString &state);

  private:
    QLineEdit *m_address;
    QLineEdit *m_user;
    QLineEdit *m_password;
    QPushButton *m_find;
    QComboBox *m_calendar;
    QComboBox *m_arm;
    QLabel *m_state;
};
