// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/RunRecord.h"
#include "meter/MeterState.h"
#include "meter/Tick.h"
#include "settings/IniFile.h"

#include <QLocale>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace Keys {
struct Key;
}

// The meter apart from any window: the run, the choices it depends on, the one-second clock, and
// every operation on them with the settings writes each one makes, in their order. The writes of
// one operation reach the file together; when they cannot, SettingsWriteError is raised and the
// meter is as it was before the operation, as the file is (a kill leaves one or the other too).
//
// It shows nothing and reads no control: the caller hands in what the user entered and shows the
// state afterwards. It does not play the alarm either; tick() says when one is due.
class MeterRun
{
  public:
    MeterRun(const QString &settingsPath, const QLocale &locale);

    const MeterState &state() const { return m_state; }
    const MeterChoices &choices() const { return m_choices; }
    TIniFile &settingsFile() { return m_file; }
    const TIniFile &settingsFile() const { return m_file; }

    // Whether the clock runs; there is no other flag. Its timeout is the caller's to connect to
    // whatever calls tick().
    QTimer &clock() { return m_clock; }
    bool running() const { return m_clock.isActive(); }

    bool timeLimitMode() const { return m_choices.timeLimit; }
    // Set by the first applyLimitMode(); the mode it put in force last.
    bool modeApplied() const { return m_modeApplied; }
    bool appliedMode() const { return m_appliedMode; }

    static constexpr std::int32_t MaxAttendees = 10000;
    static constexpr std::int32_t MaxWarningMinutes = 10000;

    // The rate the meter charges: the hourly rate times the attendees; nothing when the product
    // leaves the raw range.
    static std::optional<Currency::Raw> chargedRate(Currency::Raw hourlyRate, std::int32_t attendees);
    Currency::Raw chargedRate() const;
    // Whether a rate (in units) or a number of attendees can be taken: the product and the time
    // limit's money at it fit the meter.
    bool rateFits(double units) const;
    bool attendeesFit(double attendees) const;
    static bool warningFits(double minutes);

    // Whether the run is within the early warning of its limit: the time the money left lasts (or,
    // counting up, the time still to the limit) is at most the warning, no overrun is on, and a
    // warning is set.
    bool inWarning() const;
    // The money still to be counted before the limit, and the time it lasts.
    Currency::Raw moneyLeft() const;

    // The money the time limit costs at the current rate, rounded to Currency (the limit in force
    // when it does not fit), and unrounded in units.
    Currency::Raw timeLimitValue() const;
    double timeLimitUnits() const;
    // Whether a time limit of these hours and minutes fits the meter at the current rate.
    bool timeLimitFits(double hours, double minutes) const;

    QString moneyText(const QLocale &locale) const;
    QString remainingTimeText(const QLocale &locale) const;

    // Every setting and the stored run of the stored mode, read as a start does: a box read as
    // set stores itself again as a click would, and the mode is put in force at the end. A file
    // that cannot be read gives the defaults and is not written.
    void startUp();

    // The run of the current mode: read from the file (with limit and cost per second derived
    // anew), stored, or put at the start of a fresh run (alarm cleared, stored).
    void reload();
    void save();
    void reset();

    // One second: the charge and the limit test. The caller shows an announced overrun, plays the
    // alarm and then calls save(), which the announcement needs. A tick that takes the run into the
    // early warning says so once (warn); a start inside it does not.
    TickResult tick();

    // Start reloads a waiting meter before its clock runs; a second start changes nothing. Stop
    // halts the clock and saves the run; the clock stays halted when the save fails.
    void start();
    void stop();

    // Stores the mode, parks the run of a mode being left and resumes the one entered (from the
    // second call on).
    void applyLimitMode(bool timeLimit);

    // The strip's boxes, as a click (or a change from code) on them.
    void timeLimitClicked(bool checked);
    // Only stores the choice while the window is not shown; else restarts the run.
    void countDownClicked(bool checked, bool windowShown);
    void timeResetClicked(bool checked);
    void trayCloseClicked(bool checked);
    void clickstartClicked(bool checked);

    // The strip's number inputs, with the value the user left in them.
    void rateEntered(double units);
    void budgetEntered(double units);
    void hoursEntered(double hours);
    void minutesEntered(double minutes);
    // Whole numbers; one the meter cannot take leaves the value as it was.
    void attendeesEntered(double attendees);
    void warningEntered(double minutes);
    void onTopClicked(bool checked);

    // The money area's share of the window, in percent, as the splitter left it.
    void splitMoved(std::int32_t percent);

    // Each stretch of counting, from a start of the clock to its stop, goes to the recorder when it
    // ends: at Warten, Neustart, a switch of mode or a new rate or attendee count while counting,
    // and at the overrun, whose excess is a stretch of its own; and at finishStretch(), which the
    // program's ends call. Nothing goes on an ordinary tick.
    void setRecorder(std::function<void(const RunRecord &)> recorder) { m_recorder = std::move(recorder); }
    // Records the stretch being counted; a clock that goes on counts a new one.
    void finishStretch();
    // Where the stretches' times come from (the current UTC time unless set): for tests.
    void setTimeSource(std::function<QDateTime()> now) { m_now = std::move(now); }

    // Puts the run in a given state without the file: for tests and benchmarks.
    void setAmount(Currency::Raw amount) { m_state.amount = amount; }
    void setAlarmState(std::int32_t state) { m_state.alarmState = state; }
    void setCountdownRanOut(std::int32_t value) { m_state.countdownRanOut = value; }
    void setRate(Currency::Raw hourlyRate);
    void setChoices(const MeterChoices &choices) { m_choices = choices; }

  private:
    // One operation: its writes reach the file in one replacement at its end; when that, or any
    // step, fails, the meter is put back as it was before the operation (the file is too).
    class Transaction;

    // The stored run of a mode: its amount (default: the fallback) and alarm state.
    void readRun(bool timeLimit, double fallbackUnits);
    void timeLimitEntered(double &part, const Keys::Key &key, double value);
    // A new rate or attendee count: take() puts it in the state, store() writes its key; the
    // stored time-limit run keeps its time, and a stretch being counted ends with the old charge.
    void changeCharge(const std::function<void()> &take, const std::function<void()> &store);
    // The charged rate the stored runs were counted at.
    Currency::Raw storedChargedRate() const;
    // Puts a new charged rate in force: the stored time-limit run keeps its time at it.
    void rescaleTimeLimitRun(Currency::Raw previousRate);
    // A box that only stores itself.
    void storeBox(const Keys::Key &key, bool &choice, bool checked);

    // The stretch being counted: since when, how many seconds and how much money.
    struct Stretch
    {
        bool open = false;
        QDateTime start;
        std::int64_t seconds = 0;
        Currency::Raw money = 0;
        bool excess = false;
    };
    void openStretch(bool excess);
    void closeStretch();
    // The money one tick moved the run by, and how much of it lay before the limit.
    void countStretch(const TickState &before, const TickResult &after);

    TIniFile m_file;
    QTimer m_clock;
    Stretch m_stretch;
    std::function<void(const RunRecord &)> m_recorder;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTimeUtc(); };
    MeterState m_state;
    MeterChoices m_choices;
    bool m_modeApplied = false;
    bool m_appliedMode = false;
};
