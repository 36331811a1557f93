// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter/WindowPreferences.h"

#include "meter/MeterStore.h"

// Loads the window's choices and passes changes on to the store, where each setter writes first
// and assigns its member last, so that a store call that throws leaves the getters on the old
// value.
void WindowPreferences::readAtStart()
{
    m_splitPercent = m_store.splitPercent();
    m_onTop = m_store.onTop();
    if (m_store.trayClose())
        setTrayClose(true);
    if (m_store.clickstart())
        setClickstart(true);
}

void WindowPreferences::setSplitPercent(std::int32_t percent)
{
    m_store.setSplit(percent);
    m_splitPercent = percent;
}

void WindowPreferences::setOnTop(bool on)
{
    m_store.setOnTop(on);
    m_onTop = on;
}

void WindowPreferences::setTrayClose(bool on)
{
    m_store.setTrayClose(on);
    m_trayClose = on;
}

void WindowPreferences::setClickstart(bool on)
{
    m_store.setClickstart(on);
    m_clickstart = on;
}
