// SPDX-License-Identifier: GPL-3.0-or-later
// A meeting from a calendar file, however it comes: the menu, a file dropped on the window, the
// command line, another program over the bus. Its length becomes the time limit, its people the
// attendees, its name the note of the rows it counts; a running meter is changed only when the
// user says so.
#include "ui/CalendarOpening.h"

#include "calendar/CalendarFile.h"
#include "meter/MeterRun.h"
#include "resources/Texts.h"
#include "ui/ErrorReport.h"
#include "ui/HandlerGuard.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <utility>

// Turns a calendar file into the meter's meeting. open() has a worker thread read the file, and
// the thread's end or a timer at the deadline, whichever comes first, hands a reading to take().
// There a problem is worded and shown, or the open questions are asked and the length, attendees
// and name go to the meter. m_thread marks a read under way; it is set and cleared on the window's
// thread, so it needs no lock, and while it is set another open() is refused.
CalendarOpening::CalendarOpening(MeterRun &meter, HandlerGuard &guard, const QLocale &locale, QWidget *window)
    : QObject(window), m_meter(meter), m_guard(guard), m_locale(locale), m_window(window)
{
}

CalendarOpening::~CalendarOpening()
{
    // A calendar still being read stops at its deadline.
    if (m_thread) {
        // A QThread must not be destroyed while it runs. m_thread is null once the finished
        // handler has run, so this delete never meets that handler's deleteLater().
        m_thread->wait();
        delete m_thread;
    }
}

void CalendarOpening::open(const QString &path, std::function<void(const QString &problem)> answered)
{
    const QString shown = QFileInfo(path).fileName();
    if (m_thread) {
        const QString problem = Texts::calendarBusy.arg(shown);
        if (answered)
            answered(problem);
        ErrorReport::show(m_window, problem);
        return;
    }
    // Read away from the window's thread: a file that takes its time leaves the meter counting and
    // the window answering. Its end or the deadline, whichever comes first, is answered.
    auto result = std::make_shared<CalendarReading>();
    // Shared by the two handlers below: whichever runs first sets it, and the other then finds it
    // true and stays silent, so the caller is answered once.
    auto done = std::make_shared<bool>(false);
    auto reply = std::make_shared<std::function<void(const QString &)>>(std::move(answered));
    // Both are fixed before the thread starts and copied into it, so a slow start of the thread
    // uses up its own reading time.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDeadlineTimer deadline(deadlineMs);
    m_thread =
        QThread::create([result, path, now, deadline] { *result = CalendarFile::readFile(path, now, deadline); });
    QThread *thread = m_thread;
    // With this object as context the handler runs on the window's thread, not the worker's, and
    // may therefore touch widgets. m_thread is cleared before take(), so another file can be
    // opened while the questions wait.
    connect(thread, &QThread::finished, this, [this, thread, result, done, reply, shown] {
        thread->deleteLater();
        m_thread = nullptr;
        if (!std::exchange(*done, true))
            take(shown, *result, *reply);
    });
    QTimer::singleShot(deadlineMs, this, [this, done, reply, shown] {
        if (std::exchange(*done, true))
            return;
        // A reading of its own, because the worker may still be writing to *result. m_thread stays
        // set until the thread really ends, so a file opened just after this answer can still be
        // told that one is being read.
        CalendarReading late;
        late.found = CalendarReading::Found::TooSlow;
        take(shown, late, *reply);
    });
    thread->start(QThread::LowPriority);
}

void CalendarOpening::take(const QString &shown, const CalendarReading &r,
                          const std::function<void(const QString &problem)> &answered)
{
    using Found = CalendarReading::Found;
    // Stays empty for the three outcomes that give a meeting; below, emptiness alone decides
    // between reporting and going on. A new outcome needs a text here or must come with at least
    // one event.
    QString problem;
    switch (r.found) {
    case Found::Unreadable:
        problem = Texts::calendarUnreadable.arg(shown, r.problem);
        break;
    case Found::NotACalendar:
        problem = Texts::calendarNotACalendar.arg(shown);
        break;
    case Found::TooLarge:
        problem = Texts::calendarTooLarge.arg(shown);
        break;
    case Found::NoEvent:
        problem = Texts::calendarNoEvent.arg(shown);
        break;
    case Found::NotAFile:
        problem = Texts::calendarNotAFile.arg(shown);
        break;
    case Found::TooDeep:
        problem = Texts::calendarTooDeep.arg(shown, m_locale.toString(CalendarFile::MaxDepth));
        break;
    case Found::TooManyZones:
        problem = Texts::calendarTooManyZones.arg(shown, m_locale.toString(CalendarFile::MaxZones));
        break;
    case Found::TooManyParts:
        problem = Texts::calendarTooManyParts.arg(shown, m_locale.toString(CalendarFile::MaxLines),
                                                  m_locale.toString(CalendarFile::MaxComponents));
        break;
    case Found::TooManyRepeats:
        problem = Texts::calendarTooManyRepeats.arg(shown, m_locale.toString(CalendarFile::MaxRepeats));
        break;
    case Found::TooSlow:
        // Rounded up to whole seconds and at least 1: a deadline of 1500 ms is told as 2, one of
        // 200 ms as 1.
        problem = Texts::calendarTooSlow.arg(shown, m_locale.toString(std::max(1, (deadlineMs + 999) / 1000)));
        break;
    case Found::InProgress:
    case Found::NextToday:
    case Found::Choice:
        break;
    }
    // The caller hears before anyone is asked anything.
    if (answered)
        answered(problem);
    if (!problem.isEmpty()) {
        ErrorReport::show(m_window, problem);
        return;
    }
    // The reading must hold an event by now, as constFirst() on an empty list is undefined. For a
    // meeting in progress or next today the first event is the one taken; only Choice asks.
    CalendarEvent chosen = r.events.constFirst();
    if (r.found == Found::Choice) {
        QStringList items;
        const QDate today = QDate::currentDate();
        for (const CalendarEvent &e : r.events) {
            const QDateTime from = e.start.toLocalTime(), to = e.end.toLocalTime();
            const QString day = from.date() == today ? Texts::calendarToday : Texts::calendarTomorrow;
            const QString begins = m_locale.toString(from.time(), QStringLiteral("HH:mm"));
            items << (e.noEnd ? QStringLiteral("%1 %2 · %3 · %4").arg(day, begins, e.summary, Texts::calendarPeople(e.attendees))
                              : QStringLiteral("%1 %2–%3 · %4 · %5")
                                    .arg(day, begins, m_locale.toString(to.time(), QStringLiteral("HH:mm")), e.summary,
                                         Texts::calendarPeople(e.attendees)));
        }
        bool ok = false;
        const QString item =
            QInputDialog::getItem(m_window, Texts::calendarTitle, Texts::calendarChoose, items, 0, false, &ok);
        if (!ok)
            return;
        chosen = r.events.at(items.indexOf(item));
    }
    // Its length in whole minutes, as the strip takes them (the budget is what they cost); asked
    // for where the file gives none.
    qint64 minutes = (chosen.seconds() + 30) / 60;
    // Without an end the length comes from the user, 60 minutes offered and 1 to 1440 allowed.
    // With one, a meeting beyond the working day must be confirmed, its hours shown to one
    // decimal: 34200 seconds give 95 tenths, so 9.5. Cancelling or declining leaves the meter as
    // it was.
    if (chosen.noEnd) {
        bool ok = false;
        minutes = QInputDialog::getInt(m_window, Texts::calendarTitle, Texts::calendarNoEnd.arg(chosen.summary), 60, 1,
                                       24 * 60, 5, &ok);
        if (!ok)
            return;
    } else if (chosen.seconds() > CalendarFile::WorkingDaySeconds &&
               QMessageBox::question(m_window, Texts::calendarTitle,
                                     Texts::calendarAskLong.arg(chosen.summary,
                                                                m_locale.toString(qRound(chosen.seconds() / 360.0) / 10.0)),
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes) {
        return;
    }
    // Asked last, once the meeting and its length are settled, and with No as the default, so that
    // Enter alone does not alter a running count.
    if (m_meter.running() &&
        QMessageBox::question(m_window, Texts::calendarTitle, Texts::calendarAskRunning.arg(chosen.summary),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    // The meter takes hours and minutes apart: 95 minutes become 1 and 35. Attendees beyond the
    // meter's maximum are cut to it.
    const bool taken = m_guard.run([&] {
        m_meter.takeMeeting(static_cast<double>(minutes / 60), static_cast<double>(minutes % 60),
                          std::min<std::int32_t>(chosen.attendees, MeterRun::MaxAttendees), chosen.summary);
    });
    // The budget is read only after the meter has taken the meeting, so that the cost belongs to
    // this meeting and not the one before; -1 stands in where it gives no amount.
    if (taken)
        Q_EMIT meetingRepeats(chosen.summary,
                              CalendarFile::repeatCost(
                                  chosen.repeat, Currency::fromUnits(m_meter.choices().budget).value_or(-1),
                                  m_locale, m_meter.currency()));
}
