// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QObject>
#include <QString>

#include <functional>

class HandlerGuard;
class MeterRun;
class QThread;
class QWidget;
struct CalendarReading;

// A meeting from a calendar file taken into the meter: the file read on a thread of its own, the
// meter counting on, within deadlineMs; the questions a meeting may ask (which one, how long, while
// the meter runs) asked over the window. One file at a time.
class CalendarOpening : public QObject
{
    Q_OBJECT
  public:
    CalendarOpening(MeterRun &meter, HandlerGuard &guard, const QLocale &locale, QWidget *window);
    ~CalendarOpening() override;

    // `answered` learns once the file is read whether it gives a meeting (an empty problem; the
    // questions follow) or what was said instead.
    void open(const QString &path, std::function<void(const QString &problem)> answered = {});
    bool reading() const { return m_thread != nullptr; }
    int deadlineMs = 5000;

  Q_SIGNALS:
    // A recurring meeting taken: what it costs at its rule.
    void meetingRepeats(const QString &meeting, const QString &cost);

  private:
    void take(const QString &shown, const CalendarReading &r, const std::function<void(const QString &problem)> &answered);

    MeterRun &m_meter;
    HandlerGuard &m_guard;
    QLocale m_locale;
    QWidget *m_window;
    QThread *m_thread = nullptr;
};
