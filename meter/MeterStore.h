// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistoryStore.h"
#include "history/RunRecord.h"
#include "meter/Currency.h"
#include "meter/MeterState.h"
#include "settings/IniFile.h"

#include <QLocale>
#include <QString>
#include <QVector>

#include <cstdint>
#include <memory>
#include <optional>

// The meter's two stores: the settings file and the run history. The only code that knows the
// settings keys; it keeps no rules of the run (MeterRun does), only how each value is stored.
//
// One commit for both: the rows an operation finishes are written into the settings file's
// replacement, under [PendingRuns], together with the operation's keys. Only after that
// replacement are they handed to the history, each under its own uid, which the history keeps
// once; the file's next write leaves them out. A kill or a failed write at any point leaves the
// file and the history agreeing: before the operation, or after it, each row in the history or
// still listed in the file, which the next start hands on.
class MeterStore
{
  public:
    MeterStore(const QString &settingsPath, const QLocale &locale);
    ~MeterStore();
    MeterStore(const MeterStore &) = delete;
    MeterStore &operator=(const MeterStore &) = delete;

    TIniFile &settingsFile() { return m_file; }
    const TIniFile &settingsFile() const { return m_file; }
    // The history beside the settings file, opened when first needed.
    HistoryStore &history();

    // A stored value that is missing, unparsable or out of range reads as its default.
    std::int32_t splitPercent() const;
    Currency::Raw hourlyRate() const;
    std::int32_t attendees(std::int32_t most) const;
    std::int32_t warningMinutes(std::int32_t most) const;
    Currency::Raw budget() const;
    double hours() const;
    double minutes() const;
    static double defaultHours();
    static double defaultMinutes();
    bool timeLimit() const;
    bool countDown() const;
    bool timeReset() const;
    bool trayClose() const;
    bool clickstart() const;
    bool onTop() const;
    QString note() const;
    // The currency the next run counts in: one of CurrencyCodes::all(), EUR for anything else.
    QString currency() const;
    // The roles a run charges, in their order: none when the file has none, or has one that is no
    // role (no rate, a rate below zero, people that are no whole number up to mostPeople), or
    // more than mostRoles.
    QVector<MeterRole> roles(int mostRoles, std::int32_t mostPeople) const;
    // The live view and the second screen: the window's, not the meter's.
    struct LiveViewChoices
    {
        bool on = false;
        bool lan = false;
        quint16 port = 8733;
        QByteArray key;
        bool secondScreen = false;
        QString secondScreenName;
        bool operator==(const LiveViewChoices &) const = default;
    };
    LiveViewChoices liveView() const;
    // The team's history: the server (none: off), the name in the team (the login name when none
    // is stored), and this history's own name among the team's (made and stored when first asked).
    struct TeamChoices
    {
        QString server;
        QString name;
        bool operator==(const TeamChoices &) const = default;
    };
    TeamChoices team() const;
    void setTeam(const TeamChoices &choices);
    // The CalDAV calendar: its address (none: off), the user, and whether a meeting's start starts
    // the meter (else it asks).
    struct CalendarChoices
    {
        QString server;
        QString user;
        bool start = false;
        bool operator==(const CalendarChoices &) const = default;
    };
    CalendarChoices calendarServer() const;
    void setCalendarServer(const CalendarChoices &choices);
    // This history's name among the team's, bound to this machine: a settings file copied from
    // another machine gets a name of its own here (and *madeAnew says so).
    QString teamSource(bool *madeAnew = nullptr);

    void setSplit(std::int32_t percent);
    void setHourlyRate(Currency::Raw rate);
    void setAttendees(std::int32_t attendees);
    void setWarningMinutes(std::int32_t minutes);
    void setBudget(Currency::Raw budget);
    void setHours(double hours);
    void setMinutes(double minutes);
    void setTimeLimit(bool on);
    void setCountDown(bool on);
    void setTimeReset(bool on);
    void setTrayClose(bool on);
    void setClickstart(bool on);
    void setOnTop(bool on);
    void setNote(const QString &note);
    void setCurrency(const QString &code);
    // The roles' section written whole; removed for none.
    void setRoles(const QVector<MeterRole> &roles);
    // Every key of the live view and the second screen in one write.
    void setLiveView(const LiveViewChoices &choices);

    // The stored run of a mode: its amount (the fallback when there is none, or none that fits)
    // and alarm state.
    Currency::Raw runAmount(bool timeLimit, double fallbackUnits) const;
    std::int32_t runAlarm(bool timeLimit) const;
    // The currency the stored run of a mode was counted in: EUR for a run an older program stored.
    // A mode without a stored run gives the fallback.
    QString runCurrency(bool timeLimit, const QString &fallback) const;
    void setRun(bool timeLimit, Currency::Raw amount, std::int32_t alarmState, const QString &currency);
    // The time-limit run in units as stored, not rounded to the meter's money (a rate change
    // rescales it); and stored so.
    double timeLimitRunUnits(double fallback) const;
    void setTimeLimitRunUnits(double units);
    void setTimeLimitAlarm(std::int32_t alarmState);

    // The rows listed in the file, waiting for the history; rows the file lists in a form this
    // program does not read are left out. The settings file lists the newest MaxListedRows; older
    // ones wait in a side file beside the history (the owner's alone), MaxSideRows of them, so
    // that neither grows past what its reader takes. Rows beyond both wait in memory only.
    QVector<RunRecord> pendingRows() const;
    void setPendingRows(const QVector<RunRecord> &rows);
    static constexpr qsizetype MaxListedRows = 100;
    static constexpr qsizetype MaxSideRows = 400;
    static QString sidePath(const QString &settingsPath);
    // A note as it is kept: at most MaxNote characters (a row of the list stays short).
    static constexpr qsizetype MaxNote = 200;
    static QString boundedNote(const QString &note);
    // The texts typed or found for the team and the second screen, cut to what a start reads back.
    static constexpr qsizetype MaxName = 200;
    static constexpr qsizetype MaxServer = 2000;

    // Writes between beginWrites() and commitWrites() reach the file in one replacement;
    // dropWrites() drops them.
    void beginWrites() { m_file.beginBatch(); }
    void commitWrites() { m_file.commitBatch(); }
    void dropWrites() { m_file.abortBatch(); }

    // A row of the file's list as text, and back.
    static QString rowText(const RunRecord &row);
    static std::optional<RunRecord> rowFromText(const QString &uid, const QString &text);

  private:
    TIniFile m_file;
    QString m_historyPath;
    TIniFile m_side;
    std::unique_ptr<HistoryStore> m_history;
};
