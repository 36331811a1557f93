// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout: the money area, the splitter, the time readout, the strip and the status
// bar, and how they follow a resize, a drag of the splitter and the strip shown or hidden.
#include "settings/UserError.h"
#include "statusbar/SMBar.h"
#include "ui/ConfigurationStrip.h"
#include "ui/Panel.h"
#include "ui/SplitterBar.h"
#include "ui/TForm1.h"
#include "ui/WindowMetrics.h"
#include "ui/WindowPlacer.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <utility>

using namespace WindowMetrics;

int TForm1::moneyAreaHeight(int outerHeight, int splitPercent)
{
    const long long h = static_cast<long long>(outerHeight / 100) * splitPercent;
    return static_cast<int>(std::clamp<long long>(h, MinSizerHeight, 1 << 24));
}

int TForm1::settingsHeight() const
{
    return Settings ? Settings->neededHeight() : ConfigurationStrip::DesignedHeight;
}

int TForm1::outerHeight() const
{
    // Before the window is shown there is no frame yet: the client height stands for it.
    return isVisible() ? frameGeometry().height() : height();
}

void TForm1::setSizerHeight(int height)
{
    m_sizerHeight = std::max(height, MinSizerHeight);
    layoutChildren();
}

void TForm1::layoutChildren()
{
    if (stripShown())
        Settings->arrange();
    if (m_placer->frame())
        applyMinimumSize(); // once placed: before, the frame is not known; may widen the window
    const int w = width();
    const int h = height();
    int sizerHeight = m_sizerHeight;
    if (stripShown()) {
        // While the strip is shown the money area gives way first, down to its least height, so the
        // time readout keeps the height it is fitted at as long as the window has it (one the screen
        // keeps small: less, down to its least); the minimum size keeps both.
        const int readouts =
            h - 2 * StatusBarMargin - StatusBarHeight - Settings->neededHeight() - m_splitterHeight - 2 * HeaderHeight;
        const int time = std::clamp(readouts - MinReadoutHeight, MinReadoutHeight, FitLeastHeight);
        const int room = readouts + HeaderHeight - time;
        sizerHeight = std::max(HeaderHeight + MinReadoutHeight, std::min(sizerHeight, room));
    }
    int y = 0;
    if (!Sizer->isHidden()) {
        Sizer->setGeometry(0, 0, w, sizerHeight);
        y = sizerHeight;
    }
    pCostHeader->setGeometry(0, 0, w, HeaderHeight);
    pCost->setGeometry(0, HeaderHeight, w, std::max(MinReadoutHeight, sizerHeight - HeaderHeight));

    Splitter->setGeometry(0, y, w, m_splitterHeight);
    y += m_splitterHeight;
    pTimeHeader->setGeometry(0, y, w, HeaderHeight);
    y += HeaderHeight;
    // The logo keeps to the right edge of whichever header holds it, placed once that header has
    // its new width (in time-limit mode it is the time header, laid out after the money area).
    imgOrlaLogo->move(imgOrlaLogo->parentWidget()->width() - 5 - imgOrlaLogo->width(), 8);
    lbVersionshinweis->adjustSize();

    int bottom = h - StatusBarMargin - StatusBarHeight;
    SysBar->setGeometry(StatusBarMargin, bottom, w - 2 * StatusBarMargin, StatusBarHeight);
    bottom -= StatusBarMargin;
    if (stripShown()) {
        bottom -= Settings->neededHeight();
        Settings->place(bottom, w);
    }
    // The readout keeps its minimum and overlaps what lies below when the window is too small.
    pTime->setGeometry(0, y, w, std::max(MinReadoutHeight, bottom - y));
}

void TForm1::FormResize(QObject *)
{
    m_sizerHeight = moneyAreaHeight(outerHeight(), m_preferences.splitPercent());
    layoutChildren();
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::SplitterMoved(QObject *)
{
    m_preferences.setSplitPercent(
        static_cast<std::int32_t>(static_cast<long long>(Sizer->height()) * 100 / outerHeight()));
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::Konfiguration1Click(QObject *)
{
    ensureStrip();
    const bool byKey = std::exchange(m_stripByKey, false);
    if (!Settings->isHidden()) {
        hideStrip();
        setFocus();
        return;
    }
    m_sizeBeforeStrip = size();
    Settings->show();
    layoutChildren();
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
    layoutChildren();
    if (giveBack && size() != m_sizeBeforeStrip) {
        setMinimumSize(minimumSize().boundedTo(m_sizeBeforeStrip));
        resize(m_sizeBeforeStrip);
    }
    ShowTimeReadout();
    ShowMoneyReadout();
}

void TForm1::applyMinimumSize()
{
    // The 410 x 410 minimum is of the outer window; the strip, while shown, may need more width.
    const QMargins frame = m_placer->frame().value_or(QMargins());
    QSize least(MinOuterWidth - frame.left() - frame.right(), MinOuterHeight - frame.top() - frame.bottom());
    if (stripShown()) {
        // Both readouts fitted above the strip: a window too small for it grows, within the screen.
        const int money = Sizer->isHidden() ? 0 : HeaderHeight + FitLeastHeight + m_splitterHeight;
        int height =
            money + HeaderHeight + FitLeastHeight + Settings->neededHeight() + 2 * StatusBarMargin + StatusBarHeight;
        if (const QScreen *s = screen())
            height = std::min(height, s->availableGeometry().height() - frame.top() - frame.bottom());
        least = least.expandedTo(QSize(Settings->neededWidth(), height));
    }
    if (least != minimumSize())
        setMinimumSize(least);
}
