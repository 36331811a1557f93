// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/RunRecord.h"
#include "meter/LanguagePreferences.h"
#include "meter/MeterState.h"
#include "meter/MeterStore.h"
#include "meter/Tick.h"
#include "meter/ViewPreferences.h"
#include "meter/WindowPreferences.h"

#include <QDateTime>
#include <QLocale>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QVector>

#include <functional>
#include <optional>

// The meter apart from any window: the run, the choices it depends on, the one-second clock, and
// every operation on them with what each one stores, in its order. An operation's writes reach
// the settings file together, with the stretches of counting it finished; when they cannot,
// SettingsWriteError is raised and the whole run is as it was before the operation (the stretch
// being counted included, and a clock that counted still counting), as the file and the history
// are; the error then says that the meter counts on. A kill leaves one or the other.
//
// It shows nothing and reads no control: the caller hands in what the user entered, and the meter
// announces what changed with its signals; every view listens to them. It plays no sound either:
// overrun() and warningReached() say when a sound is due. Which keys hold what is the store's.
class MeterRun : public QObject
{
    Q_OBJECT
  public:
    MeterRun(const QString &settingsPath, const QLocale &locale, QObject *parent = nullptr);

    const MeterState &state() const { return m_run.state; }
    const MeterChoices &choices() const { return m_run.choices; }
    // The history beside the settings file, opened when first needed.
    HistoryStore &history() { return m_store.history(); }
    // The choices of the views, kept beside the run but no part of it: the window's, the live
    // view's and the second screen's, the team's, the texts' language. Written through these alone.
    WindowPreferences &windowPreferences() { return m_windowPreferences; }
    LivePreferences &livePreferences() { return m_livePreferences; }
    const LivePreferences &livePreferences() const { return m_livePreferences; }
    TeamPreferences &teamPreferences() { return m_teamPreferences; }
    LanguagePreferences &languagePreferences() { return m_languagePreferences; }
    CalendarPreferences &calendarPreferences() { return m_calendarPreferences; }
    TIniFile &settingsFile() { return m_store.settingsFile(); }
    const TIniFile &settingsFile() const { return m_store.settingsFile(); }
    // Whether the clock runs; there is no other flag. Its timeout is the caller's to connect to
    // whatever calls tick().
    QTimer &clock() { return m_clock; }
    bool running() const { return m_clock.isActive(); }

    bool timeLimitMode() const { return m_run.choices.timeLimit; }
    // The mode put in force last (true: time-limit mode); none before the first applyLimitMode().
    std::optional<bool> modeInForce() const { return m_run.modeInForce; }

    static constexpr std::int32_t MaxAttendees = 10000;
    static constexpr std::int32_t MaxWarningMinutes = 10000;
    static constexpr int MaxRoles = 100;
    static constexpr int MaxRoleName = 100;

    // The rate the meter charges: the hourly rate times the attendees, or with roles the sum of
    // each role's rate times its people; nothing when it leaves the raw range.
    static std::optional<Currency::Raw> chargedRate(Currency::Raw hourlyRate, std::int32_t attendees);
    static std::optional<Currency::Raw> chargedRate(const QVector<MeterRole> &roles);
    Currency::Raw chargedRate() const;
    // The people charged: the attendees, or with roles the people of all roles.
    static std::int64_t people(const QVector<MeterRole> &roles);
    std::int32_t people() const;
    bool chargedByRoles() const { return !m_run.state.roles.isEmpty(); }
    // Whether a rate (in units) or a number of attendees can be taken: the product and the time
    // limit's money at it fit the meter. With roles the attendees are the first role's people.
    bool rateFits(double units) const;
    bool attendeesFit(double attendees) const;
    static bool warningFits(double minutes);
    // Whether roles can be taken: at most MaxRoles, each rate money the file can hold and not
    // below zero, each role's people whole and at most MaxAttendees, one to MaxAttendees people in
    // all, and the charge and the time limit's money at it fit the meter. None is always taken.
    bool rolesFit(const QVector<MeterRole> &roles) const;
    // A role's name as it is kept: one line, no control characters, at most MaxRoleName long.
    static QString roleName(const QString &typed);

    // Whether the run is within the early warning of its limit: the time the money left lasts (or,
    // counting up, the time still to the limit) is at most the warning, no overrun is on, and a
    // warning is set.
    bool inWarning() const;
    // The overrun before the warning: the look every view of the meter shows.
    MeterLook look() const;
    // The money still to be counted before the limit, and the time it lasts.
    Currency::Raw moneyLeft() const;
    // A budget typed while a count-down run is stored applies to the next run: true while the
    // budget in force differs from the one the stored run was counted from (as far as this copy
    // of the program saw it begin or kept it across a new budget).
    bool budgetWaits() const;

    // The money the time limit costs at the current rate, rounded to Currency (the limit in force
    // when it does not fit), and unrounded in units.
    Currency::Raw timeLimitValue() const;
    double timeLimitUnits() const;
    // Whether a time limit of these hours and minutes fits the meter at the current rate.
    bool timeLimitFits(double hours, double minutes) const;

    QString moneyText(const QLocale &locale) const;
    // Money of this run (a rate, a budget) as text, in the run's currency.
    QString moneyText(Currency::Raw amount, const QLocale &locale) const;
    // The currency the run counts in, and whether the one chosen differs: it applies from the
    // next run on (Neustart), and the stored run keeps its own.
    const QString &currency() const { return m_run.state.currency; }
    bool currencyWaits() const { return m_run.choices.currency != m_run.state.currency; }
    // "Währung": the currency of the next run, stored. A run that has counted nothing yet takes it
    // at once; one that has keeps its own until it is restarted.
    void currencyChosen(const QString &code);
    QString remainingTimeText(const QLocale &locale) const;

    // Every setting and the stored run of the stored mode, read as a start does: a box read as
    // set stores itself again as a click would, and the mode is put in force at the end. Rows a
    // killed program left listed in the file go into the history first. A file that cannot be
    // read gives the defaults and is not written. The window's own settings are read where the
    // sequence has always read them (windowSettings), in the same replacement.
    void startUp(const std::function<void()> &windowSettings = {});

    // The run of the current mode: read from the file (with limit and cost per second derived
    // anew); a mode without a stored run starts fresh. Stored, or put at the start of a fresh run
    // (alarm cleared, stored).
    void reload();
    void save();
    void reset();
    // The program ends (or the session does): the stretch being counted goes into the history and
    // the run is stored, in one step. A clock that goes on counts a new stretch. When the settings
    // file takes nothing, the history is given what was counted on its own, and the error says
    // what was kept: the counting meter itself when the program goes on after the message.
    void saveAtEnd(bool goesOnWhenFailing = false);

    // The seconds since the last tick by the monotonic clock, each charged with its own limit
    // test (at least one a call: a call without the clock's timer is one second). A tick that
    // announces the overrun stores the run, which may raise SettingsWriteError after the
    // announcement. A tick that takes the run into the early warning says so once (warn); a start
    // inside it does not.
    TickResult tick();

    // Start reloads a waiting meter before its clock runs; a second start changes nothing. Stop
    // halts the clock and saves the run; when the save fails the meter counts on as it was, and
    // the next stop that can save stores all it counted.
    void start();
    // A start that counts the seconds since a moment gone by as the first stretch (a meeting
    // begun before the meter was started): one stretch, from its true start, charged at once.
    void startSince(std::int64_t secondsAgo);
    void stop();

    // A meeting taken from a calendar, in one write: budget mode with what the meeting costs as
    // planned (the charged rate at its people for its length, as the time limit's money) as the
    // budget, its length as the time limit (for a switch to time-limit mode), its people as the
    // attendees, a fresh run, and its name as the note of the rows the run counts. Its cost is the
    // money time-limit mode would count, so the run overruns when that would: at the planned end.
    // A cost the meter cannot hold leaves the budget as it was.
    void takeMeeting(double hours, double minutes, std::int32_t attendees, const QString &note);
    // The meeting the run counts, if one was taken: its name (the rows' note).
    const QString &meeting() const { return m_run.choices.note; }
    // Neustart: a fresh run, for no meeting in particular.
    void newRun();

    // Stores the mode, parks the run of a mode being left and resumes the one entered (from the
    // second call on).
    void applyLimitMode(bool timeLimit);

    // The strip's boxes, as a click (or a change from code) on them.
    void timeLimitClicked(bool checked);
    // Only stores the choice while the window is not shown; else restarts the run.
    void countDownClicked(bool checked, bool windowShown);
    void timeResetClicked(bool checked);

    // The strip's number inputs, with the value the user left in them.
    void rateEntered(double units);
    void budgetEntered(double units);
    void hoursEntered(double hours);
    void minutesEntered(double minutes);
    // Whole numbers; one the meter cannot take leaves the value as it was.
    void attendeesEntered(double attendees);
    void warningEntered(double minutes);
    // The roles dialog's table; roles the meter cannot take leave the roles as they were. None
    // goes back to the single rate and its attendees.
    void rolesEntered(const QVector<MeterRole> &roles);

    // Each stretch of counting, from a start of the clock to its stop, becomes a row of the
    // history when it ends: at Warten, Neustart, a switch of mode or direction, a rate or attendee
    // count that really changes while counting, the overrun (whose excess is a stretch of its
    // own), and saveAtEnd(). Nothing goes on an ordinary tick. A stretch keeps the mode, direction,
    // rate and attendees it was counted with, and ends at its start plus the seconds it counted.
    // Strikes from the settings file's list the rows the history has taken, so that rows deleted
    // from the history stay deleted.
    void settleRows();
    // Rows waiting for the history (it could not be written): for tests and the history window.
    const QVector<RunRecord> &waitingRows() const { return m_run.finished; }
    // Where the stretches' times come from (the current UTC time unless set): for tests.
    void setTimeSource(std::function<QDateTime()> now) { m_now = std::move(now); }
    // The monotonic clock in milliseconds the tick counts seconds by: for tests.
    void setMonotonicSource(std::function<std::int64_t()> ms) { m_monotonic = std::move(ms); }

    // Puts the run in a given state without the file: for tests and benchmarks.
    void setAmount(Currency::Raw amount) { m_run.state.amount = amount; }
    void setAlarmState(std::int32_t state) { m_run.state.alarmState = state; }
    void setCountdownRanOut(std::int32_t value) { m_run.state.countdownRanOut = value; }
    void setRate(Currency::Raw hourlyRate);
    void setChoices(const MeterChoices &choices) { m_run.choices = choices; }
    // Says what changed since the last announcement: after a test put the run in a state.
    void announce();

  Q_SIGNALS:
    // The boxes and the mode in force (its placement) changed.
    void choicesChanged();
    // A number of the strip changed: rate, budget, attendees, time limit, warning.
    void inputsChanged();
    // The look changed: overrun, early warning, or normal; waiting or counting.
    void lookChanged();
    // The money or the time it stands for changed.
    void readoutsChanged();
    void runningChanged(bool running);
    // Due once per overrun and per crossing into the early warning: the sound, the notice.
    void overrun();
    void warningReached();
    // The history could not take a row (it waits in the settings file), or a damaged one was
    // moved aside: to be told once.
    void historyProblem(const QString &message);
    // The history took rows: for those that pass them on (the team's history).
    void rowsRecorded();

  private:
    // One operation: its writes reach the file in one replacement at its end, with the rows it
    // finished; when that, or any step, fails, the whole run is put back as it was.
    class Operation;

    // The stretch being counted: its own name, since when, how many seconds and how much money,
    // and what it was counted with.
    struct Stretch
    {
        bool open = false;
        QString uid;
        QDateTime start;
        std::int64_t seconds = 0;
        Currency::Raw money = 0;
        bool excess = false;
        bool timeLimit = false;
        bool countDown = false;
        Currency::Raw hourlyRate = 0;
        std::int32_t attendees = 1;
        std::optional<Currency::Raw> rolesRate;
        QString note;
        QString currency;

        RunRecord row() const;
    };
    // The whole run, copied before an operation and put back when it fails.
    struct Run
    {
        MeterState state;
        MeterChoices choices;
        std::optional<bool> modeInForce;
        Stretch stretch;
        // The stretch as it was when the run was last stored: what the file says was counted.
        Stretch storedStretch;
        // Finished rows the history has not taken yet.
        QVector<RunRecord> finished;
        // The budget the budget mode's count-down run began from, where known.
        std::optional<Currency::Raw> runBudget;
    };
    // What the views were last told.
    struct Shown
    {
        MeterState state;
        MeterChoices choices;
        std::optional<bool> modeInForce;
        bool running = false;
        bool warning = false;
        bool budgetWaits = false;
        bool currencyWaits = false;
    };

    // The amount a mode's run starts from when none is stored: the limit counting down, else 0.
    double freshRunUnits(bool timeLimit) const;
    // The stored amount of a mode's run (a fresh one when none is stored); an overrun's amount
    // below zero, as an older program left it, is its excess. readRun takes it with its alarm state.
    Currency::Raw storedAmount(bool timeLimit) const;
    void readRun(bool timeLimit);
    void storeRun(bool timeLimit);
    void timeLimitEntered(double &part, bool hours, double value);
    // Whether the charge at this rate fits the meter with the time limit's money.
    bool chargeFits(std::optional<Currency::Raw> rate) const;
    // A new rate, attendee count or roles: take() puts it in the state, store() writes its key; the
    // stored time-limit run keeps its time, and a stretch being counted ends with the old charge.
    void changeCharge(const std::function<void()> &take, const std::function<void()> &store);
    // The charged rate the stored runs were counted at.
    Currency::Raw storedChargedRate() const;
    // Puts a new charged rate in force: the stored time-limit run keeps its time at it.
    void rescaleTimeLimitRun(Currency::Raw previousRate);
    void openStretch(bool excess);
    void closeStretch();
    // The money one second moved the run by, and how much of it lay before the limit.
    void countStretch(const TickState &before, const TickResult &after);
    TickResult tickOneSecond();
    // The rows the file lists: those not yet in the history, and the stretch as stored.
    QVector<RunRecord> listedRows() const;
    // Hands the finished rows to the history.
    void handOver();
    // The same when the settings file could not take them: the best a full disk allows. True when
    // the history took them.
    bool handOverAnyway();

    MeterStore m_store;
    WindowPreferences m_windowPreferences{m_store};
    LivePreferences m_livePreferences{m_store};
    TeamPreferences m_teamPreferences{m_store};
    LanguagePreferences m_languagePreferences{m_store.settingsFile()};
    CalendarPreferences m_calendarPreferences{m_store};
    QTimer m_clock;
    Run m_run;
    Shown m_shown;
    bool m_announced = false;
    int m_depth = 0;
    std::function<QDateTime()> m_now = [] { return QDateTime::currentDateTimeUtc(); };
    std::function<std::int64_t()> m_monotonic;
    std::int64_t m_startedAt = 0; // on the monotonic clock
    std::int64_t m_counted = 0;   // seconds charged since
};
