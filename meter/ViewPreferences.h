// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "meter/MeterStore.h"

#include <QString>

// The choices of the views away from the window, kept in the settings file beside the run but no
// part of it; the meter knows none of them. Each change is one write: stored, or SettingsWriteError
// and the choices as they were.

// The live view in a browser and the second screen.
class LivePreferences
{
  public:
    using Choices = MeterStore::LiveViewChoices;

    explicit LivePreferences(MeterStore &store) : m_store(store) {}

    const Choices &choices() const { return m_choices; }
    void readAtStart() { m_choices = m_store.liveView(); }
    // Written only when they differ from what is stored.
    void set(const Choices &choices)
    {
        if (choices != m_choices)
            m_store.setLiveView(choices);
        m_choices = choices;
    }

  private:
    MeterStore &m_store;
    Choices m_choices;
};

// The team's history: its server and the name in the team, and this history's own name among the
// team's.
class TeamPreferences
{
  public:
    using Choices = MeterStore::TeamChoices;

    explicit TeamPreferences(MeterStore &store) : m_store(store) {}

    Choices choices() const { return m_store.team(); }
    void set(const Choices &choices) { m_store.setTeam(choices); }
    // Made and stored when first asked; a settings file copied from another machine gets a name of
    // its own here (and *madeAnew says so).
    QString source(bool *madeAnew = nullptr) { return m_store.teamSource(madeAnew); }

  private:
    MeterStore &m_store;
};

// The CalDAV calendar: its address and user (the password is the desktop's secret store's), and
// what a meeting's start does.
class CalendarPreferences
{
  public:
    using Choices = MeterStore::CalendarChoices;

    explicit CalendarPreferences(MeterStore &store) : m_store(store) {}

    Choices choices() const { return m_store.calendarServer(); }
    // Written only when they differ from what is stored.
    void set(const Choices &choices)
    {
        if (choices != m_store.calendarServer())
            m_store.setCalendarServer(choices);
    }

  private:
    MeterStore &m_store;
};
