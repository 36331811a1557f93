// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout as its handlers change it: a resize, a drag of the splitter, the strip
// shown or hidden and the room it took given back. The arithmetic is the display's.
#include "ui/ConfigurationStrip.h"
#include "ui/MeterDisplay.h"
#include "ui/TForm1.h"
#include "ui/WindowMenu.h"

int TForm1::moneyAreaHeight(int outerHeight, int splitPercent)
{
    return MeterDisplay::moneyAreaHeight(outerHeight, splitPercent);
}

int TForm1::settingsHeight() const
{
    return m_display->stripHeight();
}

int TForm1::splitterHeight() const
{
    return m_display->splitterHeight();
}

void TForm1::FormResize(QObject *)
{
    m_display->splitAt(m_preferences.splitPercent());
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::SplitterMoved(QObject *)
{
    m_preferences.setSplitPercent(m_display->splitPercent());
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::Konfiguration1Click(QObject *)
{
    ensureStrip();
    const bool byKey = m_menu->takeByKey();
    if (!Settings->isHidden()) {
        hideStrip();
        setFocus();
        return;
    }
    m_sizeBeforeStrip = size();
    Settings->show();
    m_display->layOut();
    ShowTimeReadout();
    ShowMoneyReadout(); // the money area may have given way to the strip
    if (byKey)
        Settings->focusFirstInput();
}

void TForm1::hideStrip()
{
    if (!stripShown())
        return;
    // Grown for the strip and left so, the window goes back to the size it had; one the user
    // resized meanwhile, or maximised, keeps its size. The grown size is known from the minimum
    // the strip asked for: the window manager may still be taking it when the strip was shown.
    const QSize grown = m_sizeBeforeStrip.expandedTo(minimumSize());
    const bool giveBack =
        m_sizeBeforeStrip.isValid() && size() == grown && !(windowState() & ~Qt::WindowActive);
    Settings->hide();
    m_display->layOut();
    if (giveBack && size() != m_sizeBeforeStrip) {
        setMinimumSize(minimumSize().boundedTo(m_sizeBeforeStrip));
        resize(m_sizeBeforeStrip);
    }
    ShowTimeReadout();
    ShowMoneyReadout();
}
