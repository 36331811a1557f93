// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

class MeterStore;

// The window's own choices, kept in the settings file beside the run but no part of it: the money
// area's share of the window, above other windows, closing into the notification area, and start
// and stop by a click on a readout. The meter knows none of them. Each change is one write: stored,
// or SettingsWriteError and the choice as it was.
class WindowPreferences
{
  public:
    explicit WindowPreferences(MeterStore &store) : m_store(store) {}

    std::int32_t splitPercent() const { return m_splitPercent; }
    bool onTop() const { return m_onTop; }
    bool trayClose() const { return m_trayClose; }
    bool clickstart() const { return m_clickstart; }

    // As a start reads them: a box read as set stores itself again, as a click on it would.
    void readAtStart();

    void setSplitPercent(std::int32_t percent);
    void setOnTop(bool on);
    void setTrayClose(bool on);
    void setClickstart(bool on);

  private:
    MeterStore &m_store;
    std::int32_t m_splitPercent = 50;
    bool m_onTop = false;
    bool m_trayClose = false;
    bool m_clickstart = false;
};
