// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "caldav/MeetingArming.h"
#include "meter/ViewPreferences.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class CalendarServer;
class CalendarServerDialog;
class HandlerGuard;
class MeterRun;
class QMessageBox;
class QWidget;

// The CalDAV calendar in the window: "Kalender…", the stored calendar watched from the start, and
// its meetings armed at their starts. A meeting due is taken as a file's meeting is (its planned
// cost, its people, its name) and then started or asked about, as the user chose; one begun a
// while ago asks whether to count from its start; a running meter is never changed without
// asking. The server and its module come with the first calendar.
class CalendarServerView : public QObject
{
    Q_OBJECT
  public:
    // `toFront` brings the window to the front, with a desktop notice of what is asked where it was
    // away.
    CalendarServerView(MeterRun &meter, HandlerGuard &guard, const QLocale &locale, QWidget *window,
                       std::function<void(const QString &asked)> toFront);
    ~CalendarServerView() override;

    // The stored calendar, if there is one, watched.
    void start();
    // "Kalender…"
    void openDialog();
    // What the calendar is doing, in the user's words: shown in the dialog.
    const QString &state() const { return m_state; }
    CalendarServer *server() const { return m_server; }

    // The time meetings are armed by: for tests.
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
    // The dialog shown and answered: for tests (true: accepted).
    std::function<bool(CalendarServerDialog &)> askDialog;
    // The calendar read now, and a meeting due taken.
    void look();
    // Every few minutes; TARVO_CALENDAR_REFRESH_SECONDS sets it (the tests).
    static int refreshMs();

  Q_SIGNALS:
    void stateChanged(const QString &state);
    // A meeting was taken from the calendar (and perhaps started).
    void meetingTaken(const QString &name);
    // A look at the calendar is done (what it took, taken; what it asks, asked).
    void looked();
    // A recurring meeting taken: what it costs at its rule.
    void meetingRepeats(const QString &meeting, const QString &cost);

  private:
    CalendarServer &ensureServer();
    void watch(const CalendarPreferences::Choices &choices, const QString &password);
    void setState(const QString &state);
    void take(const MeetingArming::Due &due);
    // The meeting taken; what it costs at its rule, if it recurs (for the question).
    QString takeMeeting(const CalendarEvent &e);
    // A question over the window that leaves the meter counting; `answer` hears the button.
    void ask(const QString &text, int buttons, std::function<void(int button)> answer);

    MeterRun &m_meter;
    HandlerGuard &m_guard;
    QLocale m_locale;
    QWidget *m_window;
    std::function<void(const QString &asked)> m_toFront;
    CalendarServer *m_server = nullptr;
    MeetingArming m_arming;
    QTimer m_next;
    QString m_state;
    QString m_password;
    QPointer<QMessageBox> m_question;
    QPointer<CalendarServerDialog> m_dialog;
};
